/*
 * Checks the values read from the keyboard against the ranges it can hold and turns what fails
 * into one BadReply status. Each check adds to a Problems collector, which keeps the first four
 * messages and counts the rest, so a garbage reply gives a short message rather than one per
 * field. CheckHeldFields and DescribeUnheldValues run the same checks over a whole image and
 * differ only in returning a status or the bare text.
 */
#include "link/ReadChecks.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "link/KeyMapWire.h"

namespace solvane {
namespace {

// Names what is wrong, a few at a time: garbage would otherwise list every field.
class Problems {
public:
    void Add(std::string problem) {
        // With six problems the text lists four and ends "; and 2 more".
        if (m_list.size() < kShown) {
            m_list.push_back(std::move(problem));
        }
        ++m_count;
    }
    void Range(const char* field, unsigned value, unsigned low, unsigned high) {
        // Both bounds are inclusive.
        if (value < low || value > high) {
            Add(std::string(field) + " " + std::to_string(value) + " (the keyboard holds " + std::to_string(low) +
                ".." + std::to_string(high) + ")");
        }
    }
    std::string Text() const {
        std::string text;
        for (std::size_t i = 0; i < m_list.size(); ++i) {
            text += (i == 0 ? "" : "; ") + m_list[i];
        }
        if (m_count > m_list.size()) {
            text += "; and " + std::to_string(m_count - m_list.size()) + " more";
        }
        return text;
    }
    Status ToStatus() const {
        if (m_count == 0) {
            return Status::Ok();
        }
        return {ErrorCode::BadReply, "the keyboard's answer cannot be what it holds: " + Text()};
    }

private:
    static constexpr std::size_t kShown = 4;
    std::vector<std::string> m_list;
    std::size_t m_count = 0;
};

std::string Hex(std::uint8_t byte) {
    char text[8];
    // "0x" and two digits use 4 of the 8 chars, leaving room for the terminator.
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// HID Keyboard/Keypad usages (modifiers included) and the keyboard's mouse codes.
bool IsDeviceCode(std::uint8_t code) {
    // Code 0 passes, so a keys entry with fewer than three keys can pad with zeros.
    return code <= 0xA4 || (code >= 0xB0 && code <= 0xDD) || (code >= 0xE0 && code <= 0xE7) ||
           (code >= 0xF0 && code <= 0xF9);
}

// Empty when the entry is one the keyboard can hold; otherwise why not.
std::string EntryProblem(std::span<const std::uint8_t, kKeyMapEntrySize> e) {
    // Only the first failing byte of an entry is reported.
    switch (e[0]) {
        case ENTRY_KEYS:
            for (std::size_t i = 1; i < kKeyMapEntrySize; ++i) {
                if (!IsDeviceCode(e[i])) {
                    return "device code " + Hex(e[i]);
                }
            }
            return {};
        case ENTRY_FACTORY_ONLY:
            return e[1] == 0 && e[2] == 0 && e[3] == 0 ? std::string() : "bytes after kind 2";
        case ENTRY_CONSUMER:
            return e[1] == 0 ? std::string() : "Consumer entry with byte 1 " + Hex(e[1]);
        case ENTRY_MACRO:
            // Byte 1 must be the marker and byte 3 zero before byte 2, the block number, is
            // checked against kMacroBlockCount.
            if (e[1] != kMacroEntryMarker || e[3] != 0) {
                return "macro entry " + Hex(e[1]) + " " + Hex(e[2]) + " " + Hex(e[3]);
            }
            return e[2] < image::kMacroBlockCount ? std::string() : "macro " + std::to_string(e[2]);
        default:
            return "no known kind (" + Hex(e[0]) + ")";
    }
}

void AddLighting(Problems& problems, const LightingValues& l) {
    if (std::ranges::find(held::kEffects, l.effect) == held::kEffects.end()) {
        problems.Add("lighting effect " + Hex(l.effect) + " (no effect of the keyboard)");
    }
    problems.Range("lighting speed", l.speed, 0, held::kSpeedStepMax);
    problems.Range("brightness", l.brightness, 0, held::kBrightnessMax);
    problems.Range("lighting direction", l.direction, 0, held::kDirectionMax);
}

}  // namespace

Status CheckLighting(const LightingValues& lighting) {
    Problems problems;
    AddLighting(problems, lighting);
    return problems.ToStatus();
}

namespace {

Problems FindUnheld(const DeviceImage& image) {
    Problems problems;
    // Checks run in this order, so when more than four fail, the earliest fields here are the ones
    // named.
    problems.Range("report-rate step", image.reportRateStep(), 0, held::kReportRateStepMax);
    problems.Range("key response", image.keyResponse(), 0, held::kKeyResponseMax);
    AddLighting(problems, image.lighting());
    problems.Range("game mode", image.gameMode(), 0, held::kGameModeMax);
    const auto keyMap = image.keyMapBlock();
    for (std::size_t entry = 0; entry < kKeyMapEntryCount; ++entry) {
        // Entry n takes bytes 4n..4n+3; the last, 127, starts at 508, exactly filling the 512-byte
        // block.
        const auto bytes = keyMap.subspan(entry * kKeyMapEntrySize).first<kKeyMapEntrySize>();
        if (auto problem = EntryProblem(bytes); !problem.empty()) {
            problems.Add("key map entry " + std::to_string(entry) + ": " + problem);
        }
    }
    return problems;
}

}  // namespace

Status CheckHeldFields(const DeviceImage& image) { return FindUnheld(image).ToStatus(); }

// Empty text when nothing fails.
std::string DescribeUnheldValues(const DeviceImage& image) { return FindUnheld(image).Text(); }

}  // namespace solvane
