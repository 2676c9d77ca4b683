/*
 * Turns locale and language tags into translation codes and picks the interface language.
 * NormaliseLanguage reduces a tag to a lowercase language and an uppercase region. MatchLanguage
 * maps one wanted tag onto the available translations, with Chinese and C meaning the source
 * texts. ChooseLanguage walks the preferences in order and falls back to English.
 */
#include "common/Language.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace solvane {
namespace {

constexpr std::string_view kSourceLanguage = "zh";
constexpr std::string_view kFallbackLanguage = "en";

bool IsLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

bool IsAlphanumeric(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The part before '_', which is the whole code when there is no region: 'pt_BR' gives 'pt'.
std::string_view LanguageOf(std::string_view code) { return code.substr(0, code.find('_')); }

}  // namespace

std::string NormaliseLanguage(std::string_view tag) {
    // The encoding and the modifier say nothing about the language.
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX") {
        return "C";
    }
    std::vector<std::string_view> parts;
    // The <= lets a trailing separator give an empty last part and an empty tag give one empty
    // part, so parts is never empty and front() is valid; 'en_' then fails the region check below.
    for (std::size_t from = 0; from <= tag.size();) {
        const std::size_t end = std::min(tag.find_first_of("-_", from), tag.size());
        parts.push_back(tag.substr(from, end - from));
        from = end + 1;
    }
    const std::string_view language = parts.front();
    // A script ("Hans", "Latn") names no other language; the region follows it.
    std::size_t next = 1;
    if (next < parts.size() && parts[next].size() == 4 && IsLetters(parts[next])) {
        ++next;
    }
    const std::string_view region = next < parts.size() ? parts[next] : std::string_view();
    // 'zh-Hans-CN' splits into zh, Hans, CN; Hans is skipped as a script, CN is the region and
    // nothing follows, so it becomes 'zh_CN', while 'en_US_x' has a part after the region and
    // becomes ''.
    if (language.size() < 2 || language.size() > 3 || !IsLetters(language) || next + 1 < parts.size() ||
        (next < parts.size() && (region.size() < 2 || region.size() > 3 || !IsAlphanumeric(region)))) {
        return {};
    }
    std::string code;
    for (const char c : language) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!region.empty()) {
        code += '_';
        for (const char c : region) {
            code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return code;
}

std::optional<std::string> MatchLanguage(std::string_view wanted, std::span<const std::string> translations) {
    const std::string code = NormaliseLanguage(wanted);
    if (code.empty()) {
        return std::nullopt;
    }
    // Any Chinese region, zh_TW included, goes to the source texts before the translations are
    // looked at.
    if (code == "C" || LanguageOf(code) == kSourceLanguage) {
        return std::string();
    }
    if (std::find(translations.begin(), translations.end(), code) != translations.end()) {
        return code;
    }
    const auto sameLanguage = [&](const std::string& translation) {
        return LanguageOf(translation) == LanguageOf(code);
    };
    // The language alone first ("en" for "en_GB"), else any of its regions.
    if (const auto plain = std::find(translations.begin(), translations.end(), std::string(LanguageOf(code)));
        plain != translations.end()) {
        return *plain;
    }
    // The first translation of the same language in list order: 'pt_PT' wanted with only 'pt_BR'
    // listed gives 'pt_BR'.
    if (const auto regional = std::find_if(translations.begin(), translations.end(), sameLanguage);
        regional != translations.end()) {
        return *regional;
    }
    return std::nullopt;
}

std::string ChooseLanguage(std::span<const std::string> preferred, std::span<const std::string> translations) {
    // Empty preferences keep the source texts and skip the English fallback.
    if (preferred.empty()) {
        return {};
    }
    for (const std::string& wanted : preferred) {
        if (auto match = MatchLanguage(wanted, translations)) {
            return *match;
        }
    }
    // The fallback goes through MatchLanguage too, so a listed 'en_US' serves it when plain 'en'
    // is missing; with no English at all the source texts stay.
    return MatchLanguage(kFallbackLanguage, translations).value_or(std::string());
}

}  // namespace solvane
