// Rules of the skinned controls that need no window.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "common/ProgramFolder.h"
#include "controls/BitWndState.h"
#include "controls/BitmapStripLayout.h"
#include "controls/HotArea.h"
#include "controls/ListItemRules.h"
#include "controls/SkinFolder.h"
#include "controls/TrackbarMath.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// A hot area's rect includes its right and bottom edges, unlike a fill. (81, 57) lies in the
// second and third areas and goes to the second; (0, 37) is below the first area's bottom, 36, so
// it also goes to the second.
TEST(HotAreaTest, HitTestIncludesBothEdgesAndTakesTheFirstMatch) {
    // The first area also overlaps the second on rows 31..36, where the first wins.
    const std::array<HotArea, 3> areas{
        HotArea{{0, 30, 325, 36}, "strip.png", "strip.png", 0},
        HotArea{{0, 31, 81, 57}, "tab.png", "tab.png", 0},
        HotArea{{81, 31, 162, 57}, "tab.png", "tab.png", 0},
    };
    struct Case {
        int x, y;
        std::optional<std::size_t> hit;
    };
    const Case cases[] = {
        {0, 30, 0},  {325, 36, 0},           {0, 37, 1},  {81, 57, 1},  // shared edge: first wins
        {82, 57, 2}, {162, 40, 2},           {163, 40, std::nullopt},
        {-1, 30, std::nullopt},              {40, 29, std::nullopt},    {40, 58, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitTest(areas, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST(HotAreaTest, StateSelectsTheImage) {
    // The last field is the state: 0 picks the first image, 1 the second.
    HotArea area{{0, 0, 10, 10}, "button-save-normal.png", "button-save-over.png", 0};
    EXPECT_EQ(area.ImageForState(), "button-save-normal.png");
    area.state = 1;
    EXPECT_EQ(area.ImageForState(), "button-save-over.png");
}

// On a 0..9 slider with a channel 200 pixels wide: exactly one half rounds up.
TEST(TrackbarMathTest, ClickValueRoundsHalfUp) {
    const Rect channel{8, 0, 208, 4};
    struct Case {
        int fromLeft;
        int value;
    };
    // The channel is 200 pixels for 9 steps, 22.2 each: 100 pixels is 4.5 and rounds up to 5, 99
    // is 4.46 and gives 4, 111 is 4.995 and gives 5, 11 is 0.495 and gives 0, 12 is 0.54 and gives
    // 1.
    const Case cases[] = {{100, 5}, {99, 4}, {111, 5}, {0, 0}, {200, 9}, {12, 1}, {11, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClickValue(channel, 0, 9, channel.left + c.fromLeft), c.value) << c.fromLeft;
    }
    // Left of the channel the result is at most 0; the slider raises it to its minimum.
    EXPECT_LE(ClickValue(channel, 0, 9, channel.left - 30), 0);
    EXPECT_EQ(ClickValue(Rect{5, 0, 5, 4}, 0, 9, 50), 0) << "an empty channel gives the minimum";
}

TEST(TrackbarMathTest, ThumbImageSpansTheTrackFromEndToEnd) {
    // The channel of a 220 by 17 track; the thumb image is 15 wide in the calls below.
    const Rect channel = ChannelRect(220, 17);
    const auto imageLeft = [&](int max, int value) {
        return ThumbImagePoint(ThumbRect(channel, 17, 0, max, value), 15, 0).x;
    };
    for (const int max : {3, 9, 50}) {
        // For every maximum the image runs from 0 at the minimum to 205, the track's width less
        // the thumb's, at the maximum.
        EXPECT_EQ(imageLeft(max, 0), 0) << max;
        EXPECT_EQ(imageLeft(max, max), 220 - 15) << max;
    }
    // A click on the middle of the thumb image asks for the value it shows.
    for (int value = 0; value <= 9; ++value) {
        // 7 is half the 15-pixel image rounded down, so this is the image's middle column.
        const int middle = imageLeft(9, value) + 7;
        EXPECT_EQ(ClickValue(channel, 0, 9, middle), value) << value;
    }
    // A thumb rect given directly: the image point's y takes the offset 4.
    EXPECT_EQ(ThumbImagePoint(Rect{20, 0, 31, 17}, 15, 4), (Point{20 + 2 - 10, 4}));
}

TEST(BitmapStripLayoutTest, FramesRunAlongTheLongerSide) {
    // A 45 by 14 bitmap with 15 by 14 frames holds 3 frames side by side; frame 2 spans x 30..45,
    // and indexes outside 0..2 give no rect.
    const StripLayout horizontal = MakeStripLayout(45, 14, 15, 14);
    EXPECT_EQ(horizontal.frameCount, 3);
    EXPECT_FALSE(horizontal.vertical);
    EXPECT_EQ(FrameRect(horizontal, 2), (Rect{30, 0, 45, 14}));
    EXPECT_EQ(FrameRect(horizontal, 3), std::nullopt);
    EXPECT_EQ(FrameRect(horizontal, -1), std::nullopt);

    // Taller than wide, the strip runs down: frame 1 spans y 14..28.
    const StripLayout vertical = MakeStripLayout(15, 42, 15, 14);
    EXPECT_TRUE(vertical.vertical);
    EXPECT_EQ(vertical.frameCount, 3);
    EXPECT_EQ(FrameRect(vertical, 1), (Rect{0, 14, 15, 28}));

    // A frame size of 0 makes the whole bitmap one frame.
    const StripLayout whole = MakeStripLayout(220, 17, 0, 0);
    EXPECT_EQ(whole.frameCount, 1);
    EXPECT_EQ(FrameRect(whole, 0), (Rect{0, 0, 220, 17}));

    EXPECT_EQ(MakeStripLayout(0, 0, 0, 0).frameCount, 0) << "no bitmap, no frames";
    // A frame that does not fit gives no frames rather than a partial one.
    EXPECT_EQ(MakeStripLayout(10, 5, 20, 5).frameCount, 0) << "a frame wider than the bitmap";
}

// The argument is the strip's frame count; with one frame each state shows frame 0.
TEST(BitWndStateTest, OneFrameStripShowsFrameZeroInEveryState) {
    BitWndState state;
    state.OnHover(1);
    EXPECT_EQ(state.frame, 0);
    state.OnPress(1);
    EXPECT_EQ(state.frame, 0);
    state.OnRelease(1);
    EXPECT_EQ(state.frame, 0);
    state.OnLeave(1);
    EXPECT_EQ(state.frame, 0);
}

TEST(BitWndStateTest, ToggleWithThreeFrames) {
    BitWndState state;
    state.toggle = true;
    // In toggle mode a press checks the window and shows the last frame, 2.
    state.OnPress(3);
    EXPECT_EQ(state.frame, 2);
    EXPECT_TRUE(state.checked);
    state.OnRelease(3);
    EXPECT_EQ(state.frame, 2) << "a checked window keeps its pressed frame on release";
    state.OnLeave(3);
    EXPECT_EQ(state.frame, 2);
    state.OnHover(3);
    EXPECT_EQ(state.frame, 2);
    // A second press unchecks it and shows frame 0; the release shows frame 1 while the pointer is
    // still over it, and leaving returns to frame 0 and ends tracking.
    state.OnPress(3);
    EXPECT_EQ(state.frame, 0);
    EXPECT_FALSE(state.checked);
    state.OnRelease(3);
    EXPECT_EQ(state.frame, 1);
    state.OnLeave(3);
    EXPECT_EQ(state.frame, 0);
    EXPECT_FALSE(state.tracking);
}

TEST(BitWndStateTest, ClickIsReportedOncePerClick) {
    BitWndState onRelease;
    // By default the command goes with the release; commandOnPress moves it to the press. Either
    // way exactly one per click.
    EXPECT_FALSE(onRelease.OnPress(3).sendCommand);
    EXPECT_TRUE(onRelease.OnRelease(3).sendCommand);

    BitWndState onPress;
    onPress.commandOnPress = true;
    EXPECT_TRUE(onPress.OnPress(3).sendCommand);
    EXPECT_FALSE(onPress.OnRelease(3).sendCommand);
}

TEST(ListItemRulesTest, MacroEventRowsShowIconsAndLoseTheirMarks) {
    struct Case {
        ListMode mode;
        std::u16string text;
        std::u16string shown;
        ListItemIcon icon;
    };
    // In MacroEvents mode a " dn" or " up" mark sets the icon and leaves the text; with both in
    // "dn up dn" the two "dn" go, " up " stays and the icon is KeyDown. Delays keep their text
    // with a Delay icon. The other modes show the text as it is.
    const Case cases[] = {
        {ListMode::MacroEvents, u"A dn", u"A ", ListItemIcon::KeyDown},
        {ListMode::MacroEvents, u"A up", u"A ", ListItemIcon::KeyUp},
        {ListMode::MacroEvents, u"120 ms", u"120 ms", ListItemIcon::Delay},
        {ListMode::MacroEvents, u"MsLB", u"MsLB", ListItemIcon::None},
        {ListMode::MacroEvents, u"dn up dn", u" up ", ListItemIcon::KeyDown},
        {ListMode::Plain, u"A dn", u"A dn", ListItemIcon::None},
        {ListMode::Profiles, u"120 ms", u"120 ms", ListItemIcon::None},
    };
    for (const Case& c : cases) {
        const ShownListItem shown = ShowListItem(c.mode, c.text);
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.icon, c.icon);
    }
}

TEST(ListItemRulesTest, OnlyMacroKeyEventsRefuseTheInPlaceEdit) {
    EXPECT_FALSE(OpensInPlaceEdit(ListMode::MacroEvents, u"A dn"));
    EXPECT_FALSE(OpensInPlaceEdit(ListMode::MacroEvents, u"Caps up"));
    EXPECT_TRUE(OpensInPlaceEdit(ListMode::MacroEvents, u"35 ms"));
    // Outside MacroEvents every row opens the edit, even one containing "dn".
    EXPECT_TRUE(OpensInPlaceEdit(ListMode::Plain, u"Sundnight"));
    EXPECT_TRUE(OpensInPlaceEdit(ListMode::Profiles, u"dn"));
    // Only MacroEvents delays drop their " ms" for editing.
    EXPECT_EQ(EditTextOf(ListMode::MacroEvents, u"120 ms"), u"120");
    EXPECT_EQ(EditTextOf(ListMode::Plain, u"120 ms"), u"120 ms");
}

TEST(ListItemRulesTest, DelayIsTheLeadingNumberHeldToItsLimits) {
    struct Case {
        std::u16string text;
        int delay;
    };
    // Delays are held to 2..60000: empty, non-numeric and negative text gives 2; leading spaces
    // and a plus sign are skipped; digits stop at the first other character; a number too long for
    // any integer gives 60000.
    const Case cases[] = {
        {u"", 2},          {u"0", 2},       {u"1", 2},          {u"2", 2},
        {u"35", 35},       {u"60000", 60000}, {u"60001", 60000}, {u"70000", 60000},
        {u"99999999999999999999", 60000},     {u"12abc", 12},    {u"abc", 2},
        {u"  40", 40},     {u"-5", 2},      {u"+7", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DelayFromEditText(c.text), c.delay);
    }
    // The row text is the delay followed by " ms".
    EXPECT_EQ(DelayItemText(2), u"2 ms");
    EXPECT_EQ(DelayItemText(60000), u"60000 ms");
}

class SkinFolderTest : public ::testing::Test {
protected:
    // Makes the folders and a one-byte file; the tests look only at names.
    void Touch(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    testing::TempFolder folder;
};

TEST_F(SkinFolderTest, FindsImagesIgnoringLetterCase) {
    Touch(folder / "PNG" / "custom" / "Disable.png");
    Touch(folder / "PNG" / "custom" / PathFromUtf8("宏-底.png"));
    // The sub-folder name matches the folder on disk whatever its case, and Path reports the
    // disk's spelling.
    const SkinFolder skin(folder.path(), "Custom");
    EXPECT_EQ(skin.Path(), folder / "PNG" / "custom");
    EXPECT_EQ(skin.Find("disable.png"), folder / "PNG" / "custom" / "Disable.png");
    EXPECT_EQ(skin.Find("DISABLE.PNG"), folder / "PNG" / "custom" / "Disable.png");
    EXPECT_EQ(skin.Find("宏-底.png"), folder / "PNG" / "custom" / PathFromUtf8("宏-底.png"));
    EXPECT_EQ(skin.Find("enable.png"), std::nullopt);
    // An empty name finds nothing.
    EXPECT_EQ(skin.Find(""), std::nullopt);
}

TEST_F(SkinFolderTest, ExactSpellingWinsOverAnotherCase) {
    Touch(folder / "png" / "a.png");
    // With both spellings present, each name finds its own file rather than the first match
    // ignoring case.
    Touch(folder / "png" / "A.png");
    const SkinFolder skin(folder.path(), "");
    EXPECT_EQ(skin.Find("A.png"), folder / "png" / "A.png");
    EXPECT_EQ(skin.Find("a.png"), folder / "png" / "a.png");
}

TEST_F(SkinFolderTest, ALanguagesOwnImagesComeFirstAndTheProgramsOwnServeTheRest) {
    Touch(folder / "png" / "Custom" / PathFromUtf8("浏览.png"));
    Touch(folder / "png" / "Custom" / "cursor.png");
    Touch(folder / "png" / "main.png");
    Touch(folder / "png" / "en" / "custom" / PathFromUtf8("浏览.png"));
    Touch(folder / "png" / "en" / "Main.png");
    // Looks under png/en/ before png/ for every name.
    const SkinFolder english(folder.path(), "", "en");
    // Sub keeps the language, so Custom also looks in png/en/custom/ first.
    const SkinFolder custom = english.Sub("Custom");
    EXPECT_EQ(custom.Find("浏览.png"), folder / "png" / "en" / "custom" / PathFromUtf8("浏览.png"));
    EXPECT_EQ(custom.Find("cursor.png"), folder / "png" / "Custom" / "cursor.png") << "not drawn for English";
    EXPECT_EQ(english.Find("main.png"), folder / "png" / "en" / "Main.png") << "letter case ignored here too";
    // The program's own texts, and a language without pictures of its own, use png/ alone.
    EXPECT_EQ(SkinFolder(folder.path(), "Custom").Find("浏览.png"), folder / "png" / "Custom" / PathFromUtf8("浏览.png"));
    // A language with no png/ folder of its own falls back to png/ alone.
    EXPECT_EQ(SkinFolder(folder.path(), "Custom", "de").Find("浏览.png"),
              folder / "png" / "Custom" / PathFromUtf8("浏览.png"));
}

TEST_F(SkinFolderTest, ProgramFolderIsWhereThePngFolderIs) {
    const auto beside = folder / "bin";
    const auto installed = folder / "share" / "solvane";
    std::filesystem::create_directories(beside);
    Touch(installed / "png" / "main.png");
    // Beside the binary exists but has no png/ folder, so the installed folder is taken.
    EXPECT_EQ(ChooseProgramFolder(beside, installed), installed);
    Touch(beside / "png" / "main.png");
    EXPECT_EQ(ChooseProgramFolder(beside, installed), beside) << "a build tree or portable copy";
    // If neither has png/, the first is returned.
    EXPECT_EQ(ChooseProgramFolder(folder / "nowhere", folder / "neither"), folder / "nowhere");
}

TEST(SkinFolderNamesTest, CaseFoldingTouchesOnlyAsciiLetters) {
    EXPECT_TRUE(EqualIgnoringAsciiCase("Button-Save-Normal.PNG", "button-save-normal.png"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("a.png", "a.pn"));
    // "[" and "{" differ only by the bit that separates a letter's cases, yet they are not letters
    // and stay different.
    EXPECT_FALSE(EqualIgnoringAsciiCase("[", "{")) << "only letters fold";
    // Bytes outside ASCII are compared as they are; only the extension's letters fold here.
    EXPECT_TRUE(EqualIgnoringAsciiCase("宏-底.png", "宏-底.PNG"));
}

}  // namespace
}  // namespace solvane
