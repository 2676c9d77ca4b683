#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Geometry.h"
#include "common/Result.h"

namespace solvane {

// Where the main window was last, kept in the data folder across starts.
inline constexpr std::string_view kWindowPlacementFile = "window-position";

// The file's text: "x y" and a line feed.
std::string FormatWindowPosition(Point position);
// The position the text holds; none for anything else (empty, damaged, out of range).
std::optional<Point> ParseWindowPosition(std::string_view text);

Status SaveWindowPosition(const std::filesystem::path& dataFolder, Point position);
std::optional<Point> LoadWindowPosition(const std::filesystem::path& dataFolder);

// Where a window of `size` goes when it was last at `saved`: there, when enough of it lands on
// one of the screens' available areas to be seen and dragged back (its top strip, where it is
// grabbed, inside a screen); none (the desktop places it) when the screens changed so that it
// would be lost.
std::optional<Point> PlaceWindow(std::optional<Point> saved, Point size, std::span<const Rect> screens);

}  // namespace solvane
