#pragma once

#include "common/Geometry.h"
#include "controls/Canvas.h"
#include "controls/ColorRef.h"

namespace solvane {

// The keyboard focus as the skinned windows draw it: a white ring around a red one, just
// outside the part, so it shows on the dark picture and on the red buttons alike.
inline constexpr ColorRef kFocusOuter = Rgb(255, 255, 255);
inline constexpr ColorRef kFocusInner = Rgb(220, 40, 50);

// A one-pixel ring on `r`, both edges included.
inline void DrawRing(Canvas& canvas, const Rect& r, ColorRef colour) {
    canvas.FillRect({r.left, r.top, r.right + 1, r.top + 1}, colour);
    canvas.FillRect({r.left, r.bottom, r.right + 1, r.bottom + 1}, colour);
    canvas.FillRect({r.left, r.top, r.left + 1, r.bottom + 1}, colour);
    canvas.FillRect({r.right, r.top, r.right + 1, r.bottom + 1}, colour);
}

// `part` includes both of its edges, as the hit tests do.
inline void DrawFocusFrame(Canvas& canvas, const Rect& part) {
    DrawRing(canvas, {part.left - 2, part.top - 2, part.right + 2, part.bottom + 2}, kFocusOuter);
    DrawRing(canvas, {part.left - 1, part.top - 1, part.right + 1, part.bottom + 1}, kFocusInner);
}

// A part waiting for the keys it is to capture: the focus frame with a red ring around it.
inline void DrawListeningFrame(Canvas& canvas, const Rect& part) {
    DrawFocusFrame(canvas, part);
    DrawRing(canvas, {part.left - 3, part.top - 3, part.right + 3, part.bottom + 3}, kFocusInner);
}

}  // namespace solvane
