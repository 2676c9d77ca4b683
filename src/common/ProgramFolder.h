#pragma once

#include <filesystem>

namespace solvane {

// The folder of the program's read-only files (png/, VER.bin, the updater): beside the
// executable when a png folder is there (build tree, portable copy), else the installed one.
// When neither has it, the executable's folder, where nothing will be found.
std::filesystem::path ChooseProgramFolder(const std::filesystem::path& executableFolder,
                                          const std::filesystem::path& installedFolder);

// ChooseProgramFolder between `executableFolder` and share/solvane of the prefix an executable
// there is installed in, for every program of the package alike.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& executableFolder);

}  // namespace solvane
