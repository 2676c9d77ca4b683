/*
 * Stores the main window's position as a short text file in the data folder and checks a saved
 * position against the current screens before reuse. Parsing is strict, so a damaged file gives no
 * position and the desktop places the window.
 */
#include "app/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/AtomicFile.h"

namespace solvane {
namespace {

// The longest valid text, "-1048576 -1048576" and a line feed, is 18 bytes.
constexpr std::size_t kMaxFileBytes = 64;
// Coordinates beyond this are no desktop's: a damaged file.
constexpr int kMaxCoordinate = 1 << 20;
// How much of the window's top strip must lie on a screen: enough to grab it.
constexpr int kGrabWidth = 48;
constexpr int kGrabHeight = 16;

std::optional<int> ParseInt(std::string_view& text) {
    int value = 0;
    // from_chars takes no leading space or plus sign; a value too big for int fails with an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || value < -kMaxCoordinate || value > kMaxCoordinate) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::string FormatWindowPosition(Point position) {
    return std::to_string(position.x) + ' ' + std::to_string(position.y) + '\n';
}

std::optional<Point> ParseWindowPosition(std::string_view text) {
    const auto x = ParseInt(text);
    // Exactly one space must follow x: "10 20\n" gives (10, 20), while "10  20" fails at the
    // second number.
    if (!x || text.empty() || text.front() != ' ') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const auto y = ParseInt(text);
    if (!y || (text != "\n" && !text.empty())) {
        return std::nullopt;
    }
    return Point{*x, *y};
}

Status SaveWindowPosition(const std::filesystem::path& dataFolder, Point position) {
    const std::string text = FormatWindowPosition(position);
    return WriteFileAtomically(dataFolder / kWindowPlacementFile,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<Point> LoadWindowPosition(const std::filesystem::path& dataFolder) {
    const auto bytes = ReadFileBounded(dataFolder / kWindowPlacementFile, kMaxFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return ParseWindowPosition(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::optional<Point> PlaceWindow(std::optional<Point> saved, Point size, std::span<const Rect> screens) {
    if (!saved) {
        return std::nullopt;
    }
    // A window narrower than 48 pixels must have all of its width on the screen.
    const int grabWidth = std::min(kGrabWidth, size.x);
    for (const Rect& screen : screens) {
        // Some of the top strip on this screen, from the window's left end or its right end.
        const int left = std::max(saved->x, screen.left);
        // Example: x 1900, width 800, and a screen from left 0 to right 1920 give an overlap of 20
        // pixels, under 48, so that screen does not count.
        const int right = std::min(saved->x + size.x, screen.right);
        const bool topOnScreen = saved->y >= screen.top && saved->y + kGrabHeight <= screen.bottom;
        if (topOnScreen && right - left >= grabWidth) {
            return saved;
        }
    }
    return std::nullopt;
}

}  // namespace solvane
