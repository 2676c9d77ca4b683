/*
 * Joins the fixed file names onto the folders: keymap and macros under the data folder, and the
 * updater beside the program.
 */
#include "app/AppFolders.h"

#include "keys/KeymapFile.h"
#include "link/FirmwareCheck.h"
#include "macros/MacroFile.h"

namespace solvane {

std::filesystem::path AppFolders::keymapPath() const { return data / keymap_file::kFileName; }
std::filesystem::path AppFolders::macroPath() const { return data / macro_file::kFileName; }
std::filesystem::path AppFolders::updaterPath() const { return program / kUpdaterFileName; }

}  // namespace solvane
