#include "controls/SkinFolder.h"

#include <string>
#include <system_error>

namespace solvane {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

bool HasEntryIgnoringCase(const std::filesystem::path& folder, std::string_view name) {
    return FindFileIgnoringCase(folder, name).has_value();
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
    if (std::filesystem::exists(exact, error)) {
        return exact;
    }
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return std::nullopt;
    }
    for (const auto& entry : entries) {
        if (EqualIgnoringAsciiCase(Utf8Of(entry.path().filename()), name)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::filesystem::path ChooseProgramFolder(const std::filesystem::path& executableFolder,
                                          const std::filesystem::path& installedFolder) {
    if (HasEntryIgnoringCase(executableFolder, "png")) {
        return executableFolder;
    }
    if (!installedFolder.empty() && HasEntryIgnoringCase(installedFolder, "png")) {
        return installedFolder;
    }
    return executableFolder;
}

SkinFolder::SkinFolder(const std::filesystem::path& programFolder, std::string_view subFolder,
                       std::string_view language)
    : m_programFolder(programFolder), m_language(language) {
    const auto below = [](const std::filesystem::path& folder, std::string_view name) {
        return FindFileIgnoringCase(folder, name).value_or(folder / PathFromUtf8(name));
    };
    const std::filesystem::path png = below(programFolder, "png");
    m_path = subFolder.empty() ? png : below(png, subFolder);
    if (!language.empty()) {
        const std::filesystem::path own = below(png, language);
        m_languagePath = subFolder.empty() ? own : below(own, subFolder);
    }
}

SkinFolder SkinFolder::Sub(std::string_view subFolder) const {
    return SkinFolder(m_programFolder, subFolder, m_language);
}

std::string DenseImageName(std::string_view imageName) {
    const std::size_t dot = imageName.rfind('.');
    const std::size_t stem = dot == std::string_view::npos ? imageName.size() : dot;
    return std::string(imageName.substr(0, stem)) + "@2x" + std::string(imageName.substr(stem));
}

std::optional<std::filesystem::path> SkinFolder::Find(std::string_view imageName) const {
    return Find(imageName, 1.0);
}

std::optional<std::filesystem::path> SkinFolder::Find(std::string_view imageName, double scale) const {
    if (m_path.empty()) {
        return std::nullopt;
    }
    const std::string dense = scale > 1.0 ? DenseImageName(imageName) : std::string();
    for (const std::filesystem::path* folder : {&m_languagePath, &m_path}) {
        if (folder->empty()) {
            continue;
        }
        if (!dense.empty()) {
            if (auto found = FindFileIgnoringCase(*folder, dense)) {
                return found;
            }
        }
        if (auto found = FindFileIgnoringCase(*folder, imageName)) {
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace solvane
