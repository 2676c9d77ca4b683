#pragma once

namespace solvane {

// Which edge of a label stays where the skin puts it when the label shows a translation: the
// skin's places are measured for the program's own texts, so a button's caption keeps its
// centre, a label at the right end of a row its right edge, any other its left edge. The
// program's own text stands exactly at its place whatever the anchor.
enum class TextAnchor { Left, Centre, Right };

}  // namespace solvane
