#pragma once

#include <QIcon>

#include <filesystem>

namespace solvane {

// The program's own icon at every size the desktop icon is drawn in, so a tray or a taskbar gets
// a picture drawn at its size: from the icon folder beside the program (a build tree) or beside
// its read-only files (an installation), else from the desktop's icon theme.
QIcon ProgramIcon(const std::filesystem::path& programFolder);

}  // namespace solvane
