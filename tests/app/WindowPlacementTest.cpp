/*
 * Checks that a saved window position survives a save and load, that malformed position text reads
 * as nothing, and that a saved position is used only while the window can still be grabbed on one
 * of the given screens.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/WindowPlacement.h"
#include "common/AtomicFile.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

TEST(WindowPlacementTest, ThePositionFileHoldsWhatWasSavedOrNothing) {
    testing::TempFolder folder;
    // A folder with no position file gives nothing, not a default position.
    EXPECT_EQ(LoadWindowPosition(folder.path()), std::nullopt);
    ASSERT_TRUE(SaveWindowPosition(folder.path(), {-120, 340}));
    EXPECT_EQ(LoadWindowPosition(folder.path()), (Point{-120, 340}));

    // Each text must be rejected by the parser and also when it is read from the file: empty text,
    // one number, a non-number, three numbers, a very large coordinate, and stray spaces before or
    // between the numbers.
    const std::array<std::string, 8> damaged{"", "12", "12 ", "12 x\n", "1 2 3\n", "99999999 1\n", " 1 2\n", "1  2\n"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseWindowPosition(text), std::nullopt);
        ASSERT_TRUE(WriteFileAtomically(folder / std::string(kWindowPlacementFile),
                                        std::vector<std::uint8_t>(text.begin(), text.end())));
        EXPECT_EQ(LoadWindowPosition(folder.path()), std::nullopt);
    }
    // The trailing newline is optional.
    EXPECT_EQ(ParseWindowPosition("5 6"), (Point{5, 6}));
}

TEST(WindowPlacementTest, TheWindowGoesBackWhereItWasWhileItCanStillBeGrabbed) {
    const Point size{1000, 640};
    const std::vector<Rect> one{{0, 0, 1920, 1080}};
    const std::vector<Rect> two{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    struct Case {
        const char* what;
        std::optional<Point> saved;
        const std::vector<Rect>& screens;
        std::optional<Point> placed;
    };
    // With a 1000-wide window, x = -900 leaves 100 pixels on the screen and is kept, while x =
    // -990 leaves only 10 and is dropped.
    const Case cases[] = {
        {"nothing saved", std::nullopt, one, std::nullopt},
        {"inside the screen", Point{300, 200}, one, Point{300, 200}},
        {"partly off the left edge", Point{-900, 200}, one, Point{-900, 200}},
        {"too far off the left edge to grab", Point{-990, 200}, one, std::nullopt},
        {"its top above the screen", Point{300, -5}, one, std::nullopt},
        {"its top at the bottom edge", Point{300, 1070}, one, std::nullopt},
        {"on the second screen", Point{2500, 100}, two, Point{2500, 100}},
        {"on a screen that is gone", Point{2500, 100}, one, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceWindow(c.saved, size, c.screens), c.placed);
    }
}

}  // namespace
}  // namespace solvane
