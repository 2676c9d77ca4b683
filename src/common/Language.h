#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace solvane {

// The languages of the interface. The program's own texts are Simplified Chinese; every other
// language is a translation of them, named by a code such as "en" or "pt_BR".

// A language as a code: "en-US", "en_US.UTF-8" and "EN_us@euro" are "en_US"; "C" and "POSIX"
// (with or without an encoding) are "C"; anything that is not a language tag is "".
std::string NormaliseLanguage(std::string_view tag);

// What the interface shows for a wanted language: "" for the source texts (any Chinese, and
// the C locale), the code of the translation that serves it (exact, else the same language in
// another region: "en_GB" is served by "en"), or nothing when neither fits.
std::optional<std::string> MatchLanguage(std::string_view wanted, std::span<const std::string> translations);

// The interface's language for a desktop that wants `preferred`, most wanted first (Qt's
// reading of LANGUAGE, LC_ALL, LC_MESSAGES and LANG): the first that MatchLanguage serves.
// Empty `preferred` (the C or POSIX locale) keeps the source texts; a desktop in languages the
// program has no translation for gets English, if it is there.
std::string ChooseLanguage(std::span<const std::string> preferred, std::span<const std::string> translations);

}  // namespace solvane
