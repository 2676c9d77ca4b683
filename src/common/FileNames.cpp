/*
 * Maps UTF-8 names onto paths and looks files up ignoring ASCII case. FindFileIgnoringCase tries
 * the exact name first and only then scans the folder, comparing each entry's UTF-8 name with
 * EqualIgnoringAsciiCase.
 */
#include "common/FileNames.h"

#include <string>
#include <system_error>

namespace solvane {
namespace {

char FoldAscii(char c) {
    // Only A to Z fold. The bytes of multibyte UTF-8 characters lie above 0x7F and compare
    // exactly, so 'É' and 'é' differ.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path exact = folder / PathFromUtf8(name);
    // With the error_code form, a failing check returns false and the search moves on to the scan.
    if (std::filesystem::exists(exact, error)) {
        return exact;
    }
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return std::nullopt;
    }
    // The directory's own order decides, so with two entries differing only in case and no exact
    // match, either one may be returned.
    for (const auto& entry : entries) {
        if (EqualIgnoringAsciiCase(Utf8Of(entry.path().filename()), name)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

}  // namespace solvane
