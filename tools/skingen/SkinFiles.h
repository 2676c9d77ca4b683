#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <vector>

namespace skingen {

// One picture of the skin and where it goes, relative to the png folder. Its device pixel ratio
// is the scale it was drawn at.
struct SkinFile {
    QString path;
    QImage image;
};
using SkinFiles = std::vector<SkinFile>;

// Each window's pictures, appended in the order they are drawn, `scale` times as dense as the
// windows' pixels (1, or 2 for HiDPI screens).
void AddMainWindow(SkinFiles& files, int scale);    // png/: background, buttons, keyboard, logo, splash
void AddPanel(SkinFiles& files, int scale);         // png/: the lighting and performance panel
void AddKeyAssignment(SkinFiles& files, int scale); // png/Custom/
void AddMacroManager(SkinFiles& files, int scale);  // png/MacroManagement/
void AddProfileManager(SkinFiles& files, int scale);// png/Config/
void AddAutoSwitch(SkinFiles& files, int scale);    // png/Config/: automatic switching
void AddBitmaps(SkinFiles& files, int scale);      // png/bitmaps/: the compiled-in bitmaps, for reference

// The desktop icon in its hicolor sizes ("256x256/apps/solvane.png"), kept apart from png/.
void AddAppIcons(SkinFiles& files);

}  // namespace skingen
