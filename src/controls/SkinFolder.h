#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/FileNames.h"

namespace solvane {

// The name of an image's picture drawn twice as dense: "main.png" gives "main@2x.png".
std::string DenseImageName(std::string_view imageName);

// The png folder of the program, or one of its sub-folders, that a skinned window draws from.
// Images with texts in them are drawn once per language: a language other than the program's
// own keeps its images in png/<language>/ (the same sub-folders), and an image it lacks is the
// program's own.
class SkinFolder {
public:
    SkinFolder() = default;
    // `subFolder` is "" for png/ itself, or "Config", "Custom", "MacroManagement"; `language`
    // is the interface's translation ("en"), "" for the program's own texts.
    SkinFolder(const std::filesystem::path& programFolder, std::string_view subFolder,
               std::string_view language = {});

    // The same skin's sub-folder: a window's own images.
    SkinFolder Sub(std::string_view subFolder) const;

    const std::filesystem::path& Path() const { return m_path; }

    // The file for an image name, looked up ignoring case, in the language's folder first; none
    // when it is missing.
    std::optional<std::filesystem::path> Find(std::string_view imageName) const;
    // The same for a screen `scale` times as dense as the windows' pixels: above 1 the picture
    // drawn twice as dense ("main@2x.png") where there is one, else the plain one. A language's
    // own pictures come before the program's at either density, so its texts always show.
    std::optional<std::filesystem::path> Find(std::string_view imageName, double scale) const;

private:
    std::filesystem::path m_programFolder;
    std::string m_language;
    std::filesystem::path m_path;
    // The language's own images of this folder; empty for the program's own texts.
    std::filesystem::path m_languagePath;
};

}  // namespace solvane
