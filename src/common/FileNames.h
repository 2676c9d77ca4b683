#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace solvane {

// A path from UTF-8 text on every platform (the skin's file names are Chinese).
std::filesystem::path PathFromUtf8(std::string_view utf8);

// ASCII letters compare without case; every other byte must be equal.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The entry of `folder` named `name` ignoring letter case, as the skin's names are spelt
// inconsistently ("Disable.png" and "disable.png" are one file). An exact match wins.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view name);

}  // namespace solvane
