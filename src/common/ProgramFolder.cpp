/*
 * Picks the folder of the program's read-only files: the executable's own folder when
 * FindFileIgnoringCase finds png there, else the installed folder derived from it, else the
 * executable's folder again.
 */
#include "common/ProgramFolder.h"

#include "common/FileNames.h"

namespace solvane {

std::filesystem::path ChooseProgramFolder(const std::filesystem::path& executableFolder,
                                          const std::filesystem::path& installedFolder) {
    if (FindFileIgnoringCase(executableFolder, "png")) {
        return executableFolder;
    }
    if (!installedFolder.empty() && FindFileIgnoringCase(installedFolder, "png")) {
        return installedFolder;
    }
    return executableFolder;
}

std::filesystem::path ProgramFolderOf(const std::filesystem::path& executableFolder) {
    // The installed folder is SOLVANE_DATA_FROM_BIN taken relative to the executable's folder, and
    // lexically_normal resolves dot and dot-dot steps by text alone, without touching the file
    // system.
    return ChooseProgramFolder(executableFolder,
                               (executableFolder / PathFromUtf8(SOLVANE_DATA_FROM_BIN)).lexically_normal());
}

}  // namespace solvane
