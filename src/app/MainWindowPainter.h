#pragma once

#include <QtCore/QString>

#include <optional>

#include "app/MainWindowModel.h"
#include "common/Geometry.h"
#include "controls/Canvas.h"

namespace solvane {

// A slider's window as it stands: its rectangle in the main window and where its thumb is
// drawn (the slider works that out from its value).
struct SliderLook {
    Rect rect;
    Point thumb;
    int value = 0;
};

// The line under the keyboard: what a transfer does, that it is done, or what failed.
struct StatusLine {
    QString text;         // in the interface's language; empty: no line
    bool failed = false;  // drawn in the skin's red
};

// What the picture shows besides the model: the sliders' windows, the help panel's web address
// and how far a running transfer has come.
struct MainWindowExtras {
    SliderLook speed;
    SliderLook brightness;
    SliderLook reportRate;
    QString supportUrl;
    std::optional<double> progress;  // 0..1 while a transfer of known length runs
    bool unsavedChanges = false;     // the window holds changes that are not on the keyboard
    StatusLine status;
    QString transferNote;            // above the progress track: why the transfer is held up
};

// Draws the whole main window over its background, in the picture's own order: frame, help
// panel, keyboard with the key under the pointer and the changed keys, buttons (the save button
// marked while changes are not on the keyboard), then the panel and its open list. Reads the model and changes nothing.
void PaintMainWindow(Canvas& canvas, const MainWindowModel& model, const MainWindowExtras& extras);

}  // namespace solvane
