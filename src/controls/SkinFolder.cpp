/*
 * Works out a skin's png folder, and its language folder if any, once at construction, then finds
 * image files in them. Each folder name is matched ignoring case. When no entry matches, the name
 * is used as written, so the path exists even if the folder does not. Find searches the language
 * folder before the program's own, and in each it tries the dense "@2x" name before the plain one.
 */
#include "controls/SkinFolder.h"

#include <string>
#include <system_error>

namespace solvane {

SkinFolder::SkinFolder(const std::filesystem::path& programFolder, std::string_view subFolder,
                       std::string_view language)
    : m_programFolder(programFolder), m_language(language) {
    const auto below = [](const std::filesystem::path& folder, std::string_view name) {
        // Without a match the path is still formed, and a later Find simply finds nothing there.
        return FindFileIgnoringCase(folder, name).value_or(folder / PathFromUtf8(name));
    };
    const std::filesystem::path png = below(programFolder, "png");
    m_path = subFolder.empty() ? png : below(png, subFolder);
    if (!language.empty()) {
        // The language folder sits under png/, and the sub-folder is looked up below it: "en" with
        // "Config" gives png/en/Config.
        const std::filesystem::path own = below(png, language);
        m_languagePath = subFolder.empty() ? own : below(own, subFolder);
    }
}

SkinFolder SkinFolder::Sub(std::string_view subFolder) const {
    // The new sub-folder is resolved from png/ again, not below this folder's own sub-folder, and
    // the language is kept.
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
    // Only a default-constructed folder has an empty path; it finds nothing.
    if (m_path.empty()) {
        return std::nullopt;
    }
    const std::string dense = scale > 1.0 ? DenseImageName(imageName) : std::string();
    // The search order is language dense, language plain, program dense, program plain. So a
    // language's plain picture wins over the program's dense one.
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
