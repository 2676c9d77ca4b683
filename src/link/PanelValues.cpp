/*
 * Translates between the panel's codes and the names a user types or sees, by linear search of the
 * effect, direction and report-rate tables. A number typed in is accepted only when it matches a
 * code or step the table has.
 */
#include "link/PanelValues.h"

#include <cctype>

#include "common/ParseNumber.h"

namespace solvane {

std::optional<std::string_view> EffectName(std::uint8_t code) {
    for (const auto& effect : kLightingEffects) {
        if (effect.code == code) {
            return effect.name;
        }
    }
    return std::nullopt;
}

namespace {

// Lower case ASCII without blanks and hyphens: "Record pattern", "record-pattern" and
// "RecordPattern" are one name.
std::string Folded(std::string_view text) {
    // Underscores are dropped as well, so "record_pattern" matches too.
    std::string folded;
    for (const char c : text) {
        if (c != ' ' && c != '-' && c != '_') {
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return folded;
}

// A byte as the command line writes it: decimal, or hexadecimal after 0x.
std::optional<std::uint8_t> ByteNumber(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return ParseNumber<std::uint8_t>(text.substr(2), 16);
    }
    return ParseNumber<std::uint8_t>(text);
}

}  // namespace

std::optional<std::uint8_t> EffectByName(std::string_view text) {
    for (const auto& effect : kLightingEffects) {
        // The stored name must match exactly; only the English name is folded. Empty text skips
        // the folded comparison.
        if (text == effect.name || (!text.empty() && Folded(text) == Folded(effect.englishName))) {
            return effect.code;
        }
    }
    // A number counts only when the list has that code: "0x32" gives 0x32, "7" gives none.
    if (const auto code = ByteNumber(text); code && EffectName(*code)) {
        return code;
    }
    return std::nullopt;
}

std::optional<std::string_view> EffectEnglishName(std::uint8_t code) {
    for (const auto& effect : kLightingEffects) {
        if (effect.code == code) {
            return effect.englishName;
        }
    }
    return std::nullopt;
}

std::optional<std::uint8_t> DirectionByName(std::string_view text) {
    for (const auto& direction : kLightingDirections) {
        // The stored names are lower case, so folding the text suffices: "Left" and "0x01" both
        // give 1.
        if (Folded(text) == direction.name || ByteNumber(text) == direction.code) {
            return direction.code;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> DirectionName(std::uint8_t code) {
    for (const auto& direction : kLightingDirections) {
        if (direction.code == code) {
            return direction.name;
        }
    }
    return std::nullopt;
}

std::optional<std::uint8_t> ReportRateStepByName(std::string_view text) {
    // "1000", "1000Hz" and "1000 Hz" are rates; a bare 0..3 is a step.
    const bool hertz = Folded(text).ends_with("hz");
    if (hertz) {
        text.remove_suffix(2);
        while (text.ends_with(' ')) {
            text.remove_suffix(1);
        }
    }
    const auto number = ParseNumber<unsigned>(text);
    if (!number) {
        return std::nullopt;
    }
    for (std::size_t step = 0; step < kReportRatesHz.size(); ++step) {
        // Tried as a rate, and without Hz also as a step: "2" and "500" both give step 2, "2Hz"
        // gives none.
        if (*number == kReportRatesHz[step] || (!hertz && *number == step)) {
            return static_cast<std::uint8_t>(step);
        }
    }
    return std::nullopt;
}

std::optional<unsigned> ReportRateHz(std::uint8_t step) {
    return step < kReportRatesHz.size() ? std::optional(kReportRatesHz[step]) : std::nullopt;
}

// Wave (0x03) has a speed; solid (0x01) and 0x32 do not.
bool EffectHasSpeed(std::uint8_t code) { return code != kEffectSolid && code < kFirstPictureEffect; }

bool EffectHasDirection(std::uint8_t code) { return code == kEffectWave; }

std::string ResponseText(std::uint8_t keyResponse) {
    // Row k of kResponseRows stores k + 1, so value 1 shows "2 ms".
    return std::to_string(keyResponse * 2) + " ms";
}

}  // namespace solvane
