/*
 * Exercises KeyMapModel, the logic behind the key assignment dialog, along with its helpers
 * ShownPath, CombinationText and ChooserRequest. The model opens on a Configuration and macro
 * store and fills the fixture's AssignmentDraft from the slot's record. It takes keys from the
 * hook and answers clicks, given as dialog coordinates, with a KeyMapAction: accept, reject,
 * repaint, show a message or open a chooser. The fixture's seen flag backs the callback the model
 * asks whether the program sees a key, which advanced assignments need. The last tests run the
 * whole path from PrepareAssignment through the dialog to CompleteAssignment, and the chooser
 * requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KeyMapFixture.h"
#include "keys/ApplyAssignment.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeyMapModel.h"
#include "keys/KeymapFile.h"
#include "link/KeyNameTable.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using namespace keymap;
using testing::AreaPoint;
using testing::BrowsePoint;
using testing::KeyRowPoint;
using testing::MarkerPoint;

// Slot indexes, not key codes.
constexpr std::uint8_t kEsc = 0;
constexpr std::uint8_t kSlotA = 63;

class KeyMapModelTest : public ::testing::Test, protected testing::KeyMapConfiguration {
protected:
    // The draft is prepared before Open, and the hook is switched on so that HookKey takes keys.
    void OpenOn(std::uint8_t slot) {
        PrepareDraft(slot);
        model.Open(configuration, macros);
        model.SetHookActive(true);
    }
    KeyMapAction Click(Point point) { return model.LeftButtonUp(point.x, point.y); }
    KeyMapAction Click(std::uint8_t area) { return Click(AreaPoint(area)); }
    void Press(std::initializer_list<std::uint8_t> keys) {
        for (const std::uint8_t key : keys) {
            model.HookKey(key);
        }
    }
    // Only the first CapturedCount keys count as handed over; later array entries may hold
    // leftovers.
    std::vector<std::uint8_t> Handed() const {
        return {draft.CapturedKeys.begin(), draft.CapturedKeys.begin() + draft.CapturedCount};
    }

    bool seen = true;
    // The callback ignores the key it is given and answers with seen, so a test can switch whether
    // the program sees the key.
    KeyMapModel model{draft, [this](std::uint8_t) { return seen; }};
};

TEST_F(KeyMapModelTest, OpeningOnADefaultKeyHandsOverNoKey) {
    OpenOn(kEsc);
    EXPECT_EQ(model.category(), CATEGORY_KEYS);
    EXPECT_EQ(model.SingleKeyEditText(), u"");  // the name of code 0
    EXPECT_EQ(draft.CapturedCount, 1u);
    EXPECT_EQ(draft.CapturedKeys[0], 0);
    EXPECT_EQ(model.Title(), u"当前按键：Esc ");
    // Saving a slot as shipped hands over no keys, although the draft held one key after opening.
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(draft.kind, KIND_SINGLE_KEY);
    EXPECT_EQ(draft.CapturedCount, 0u);
    EXPECT_EQ(draft.KeyEnabled, 1);
}

TEST_F(KeyMapModelTest, OpeningOnACombinationAndSavingKeepsIt) {
    SetKeys(kSlotA, KIND_COMBINATION, {0xA2, 0x43});
    OpenOn(kSlotA);
    EXPECT_EQ(model.CombinationEditText(), u"LCtrl + C ");
    EXPECT_EQ(model.SingleKeyEditText(), u"");
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(draft.kind, KIND_COMBINATION);
    EXPECT_EQ(Handed(), (std::vector<std::uint8_t>{0xA2, 0x43}));
}

TEST_F(KeyMapModelTest, CapturingKeysShowsAndHandsOverWhatWasPressed) {
    OpenOn(kEsc);
    Press({0x41});
    EXPECT_EQ(model.SingleKeyEditText(), u"A ");
    Press({0x42});
    EXPECT_EQ(model.SingleKeyEditText(), u"B ");

    // Arming the combination edit switches the draft's kind and empties the single-key edit.
    model.ArmCapture(KIND_COMBINATION);
    EXPECT_EQ(draft.kind, KIND_COMBINATION);
    EXPECT_EQ(model.SingleKeyEditText(), u"") << "the other edit is emptied";
    Press({0xA2});
    EXPECT_EQ(model.CombinationEditText(), u"LCtrl ");
    Press({0xA4, 0x2E});
    EXPECT_EQ(model.CombinationEditText(), u"LCtrl + LAlt + Del ");
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(Handed(), (std::vector<std::uint8_t>{0xA2, 0xA4, 0x2E}));
}

TEST_F(KeyMapModelTest, AFourthKeyBeginsANewCombinationAndOnlyShownKeysAreSaved) {
    OpenOn(kEsc);
    model.ArmCapture(KIND_COMBINATION);
    // Three keys fill a combination, so D starts a new one and the count drops back to one.
    Press({'A', 'B', 'C', 'D'});
    EXPECT_EQ(draft.CapturedCount, 1u);
    EXPECT_EQ(model.CombinationEditText(), u"D ");
    Press({'E'});
    EXPECT_EQ(model.CombinationEditText(), u"D + E ");
    // C of the first combination is not kept behind D and E.
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(Handed(), (std::vector<std::uint8_t>{'D', 'E'}));
}

// Arming an edit is the user's fresh start, even on the edit the opening filled: the keys that
// follow replace what it showed instead of adding to it.
TEST_F(KeyMapModelTest, ArmingAnEditBeginsANewCaptureOfItsKind) {
    SetKeys(kSlotA, KIND_COMBINATION, {'X', 'Y'});
    OpenOn(kSlotA);
    model.ArmCapture(KIND_COMBINATION);
    Press({'Q'});
    EXPECT_EQ(model.CombinationEditText(), u"Q ");
    model.ArmCapture(KIND_SINGLE_KEY);
    EXPECT_EQ(draft.kind, KIND_SINGLE_KEY);
    EXPECT_EQ(model.CombinationEditText(), u"");
    Press({'W'});
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(Handed(), (std::vector<std::uint8_t>{'W'}));
}

TEST_F(KeyMapModelTest, SwitchingEditsResetsTheCountButKeepsTheKeysUntilANewCapture) {
    SetKeys(kSlotA, KIND_COMBINATION, {'X', 'Y'});
    OpenOn(kSlotA);
    // Switching to the other edit zeroes the count and clears the shown text, but the keys stay in
    // the array.
    model.ArmCapture(KIND_SINGLE_KEY);
    EXPECT_EQ(draft.kind, KIND_SINGLE_KEY);
    EXPECT_EQ(draft.CapturedCount, 0u);
    EXPECT_EQ(model.CombinationEditText(), u"");
    EXPECT_EQ(draft.CapturedKeys[1], 'Y');
    {
        // Saved untouched, the old keys are handed over.
        AssignmentDraft before = draft;
        EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
        EXPECT_EQ(Handed(), (std::vector<std::uint8_t>{'X', 'Y'}));
        // The draft is put back, so the rest of the test continues from before that save.
        draft = before;
    }
    Press({'Q'});
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(Handed(), (std::vector<std::uint8_t>{'Q'}));
}

TEST_F(KeyMapModelTest, KeyRowsChooseSingleKeyOrCombination) {
    OpenOn(kEsc);
    Press({'A'});
    // A click in a key row picks its kind and restarts the count, and asks for no repaint.
    EXPECT_EQ(Click(KeyRowPoint(kCombinationRow)), KeyMapAction::None);
    EXPECT_EQ(draft.kind, KIND_COMBINATION);
    EXPECT_EQ(draft.CapturedCount, 0u);
    Click(KeyRowPoint(kSingleKeyRow));
    EXPECT_EQ(draft.kind, KIND_SINGLE_KEY);
}

// The macro tab's number equals KIND_COMBINATION, so hooked keys still go into a combination
// there; the function and advanced tabs refuse keys and leave the array untouched.
TEST_F(KeyMapModelTest, KeysOutsideTheKeysCategoryCountOnlyForACombination) {
    OpenOn(kEsc);
    EXPECT_EQ(Click(kTabMacro), KeyMapAction::RedrawCategory);
    EXPECT_EQ(draft.kind, KIND_COMBINATION) << "the macro tab's number";
    EXPECT_TRUE(model.HookKey('A'));
    const auto captured = draft.CapturedKeys;
    EXPECT_NE(std::ranges::find(captured, 'A'), captured.end());
    Click(kTabFunction);
    EXPECT_FALSE(model.HookKey('B'));
    Click(kTabAdvanced);
    EXPECT_FALSE(model.HookKey('B'));
    EXPECT_EQ(draft.CapturedKeys, captured);
}

// With the hook off, HookKey returns false and the array stays untouched.
TEST_F(KeyMapModelTest, WithoutTheHookKeysAreIgnored) {
    OpenOn(kEsc);
    model.SetHookActive(false);
    EXPECT_FALSE(model.HookKey('A'));
    EXPECT_EQ(draft.CapturedKeys[0], 0);
}

// Only the keys tab shows the two edits; the advanced tab shows none of the four controls.
TEST_F(KeyMapModelTest, TabsShowTheirControls) {
    OpenOn(kEsc);
    const auto shown = [&] {
        const KeyMapControls c = model.ShownControls();
        return std::vector<bool>{c.singleKeyEdit, c.combinationEdit, c.macroList, c.functionTree};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
    Click(kTabMacro);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    Click(kTabFunction);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    Click(kTabAdvanced);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(draft.kind, 3);
}

// Restore default accepts at once, with RESTORE_DEFAULT_COUNT in the count, and ignores the
// toggle, so KeyEnabled stays as it was opened.
TEST_F(KeyMapModelTest, RestoreDefaultEndsWithOkAndKeepsTheEnableState) {
    OpenOn(kEsc);
    EXPECT_EQ(Click(kDisableToggle), KeyMapAction::Repaint);
    EXPECT_EQ(model.disableToggle(), 1);
    EXPECT_EQ(model.hotAreas()[kDisableToggle].ImageForState(), "Enable.png");
    EXPECT_EQ(Click(kRestoreDefault), KeyMapAction::Accept);
    EXPECT_EQ(draft.CapturedCount, RESTORE_DEFAULT_COUNT);
    EXPECT_EQ(draft.KeyEnabled, 1);
}

// Save sets KeyEnabled to the opposite of the toggle: a toggle of 1 gives 0, and a toggle of 0
// gives 1.
TEST_F(KeyMapModelTest, TheToggleDecidesTheEnableStateOnSave) {
    SetKeyEnabled(configuration.image, kSlotA, false);
    OpenOn(kSlotA);
    EXPECT_EQ(model.disableToggle(), 1);
    EXPECT_EQ(draft.KeyEnabled, 0);
    Click(kDisableToggle);
    Click(kSave);
    EXPECT_EQ(draft.KeyEnabled, 1);
    // Reopening sets the toggle again from the new slot's enable bit.
    OpenOn(kEsc);
    Click(kDisableToggle);
    Click(kSave);
    EXPECT_EQ(draft.KeyEnabled, 0);
}

// Cancel zeroes the whole captured array and its count, dropping the A; close rejects as well.
TEST_F(KeyMapModelTest, CancelAndCloseEndWithCancel) {
    OpenOn(kEsc);
    Press({'A'});
    EXPECT_EQ(Click(kCancel), KeyMapAction::Reject);
    EXPECT_EQ(draft.CapturedCount, 0u);
    EXPECT_TRUE(std::ranges::all_of(draft.CapturedKeys, [](auto k) { return k == 0; }));
    OpenOn(kEsc);
    EXPECT_EQ(Click(kClose), KeyMapAction::Reject);
}

// A group name is refused with a message, although the draft kind already reads KIND_FUNCTION; a
// leaf is handed over by name.
TEST_F(KeyMapModelTest, FunctionTreeParentsAreRefusedAndLeavesHandedOver) {
    OpenOn(kEsc);
    Click(kTabFunction);
    model.SetSelectedFunction(u"多媒体");
    EXPECT_EQ(Click(kSave), KeyMapAction::ShowMessage);
    EXPECT_EQ(model.Message(), u"请选择子项");
    EXPECT_EQ(draft.kind, KIND_FUNCTION);
    model.SetSelectedFunction(u"搜索");
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(draft.FunctionName, u"搜索");
    // No selection is handed over as an empty name.
    OpenOn(kEsc);
    Click(kTabFunction);
    model.SetSelectedFunction(u"");
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(draft.FunctionName, u"");
}

// Every leaf, whether a childless top item or a child, must name a function in FunctionCodeTable
// and no parent may; the leaf total must match the table size.
TEST_F(KeyMapModelTest, EveryTreeLeafIsAFunctionAndNoParentIs) {
    std::size_t leaves = 0;
    for (const FunctionTreeItem& item : kFunctionTree) {
        const auto isFunction = [](std::u16string_view text) {
            return std::ranges::any_of(FunctionCodeTable, [&](auto& f) { return f.name == text; });
        };
        if (item.children.empty()) {
            EXPECT_TRUE(isFunction(item.text));
            ++leaves;
        } else {
            EXPECT_TRUE(IsFunctionGroup(item.text));
            EXPECT_FALSE(isFunction(item.text));
        }
        for (const auto child : item.children) {
            EXPECT_TRUE(isFunction(child));
            ++leaves;
        }
    }
    EXPECT_EQ(leaves, FunctionCodeTable.size());
}

// Opening picks the tab from the record's kind and preselects its function, macro or advanced row.
TEST_F(KeyMapModelTest, OpeningShowsTheRecordsCategory) {
    SetEntryCode(1, KIND_FUNCTION, {{0x03, 0x00, 0xB7, 0x00}});
    OpenOn(1);
    EXPECT_EQ(model.category(), CATEGORY_FUNCTION);
    EXPECT_EQ(model.FunctionToSelect(), u"暂停");

    SetEntryCode(2, KIND_MACRO, {{0x04, 0x01, 0x02, 0x00}});
    OpenOn(2);
    EXPECT_EQ(model.category(), CATEGORY_MACRO);
    EXPECT_EQ(model.MacroToSelect(), 2);
    EXPECT_TRUE(model.FocusMacroList());
    EXPECT_EQ(model.MacroNames().size(), 3u);
    EXPECT_EQ(model.FunctionToSelect(), u"暂停") << "kept from the last opening";

    SetLaunch(3, KIND_LAUNCH_PROGRAM, u"/usr/bin/true");
    OpenOn(3);
    EXPECT_EQ(model.category(), CATEGORY_ADVANCED);
    EXPECT_EQ(draft.TargetPath, u"/usr/bin/true");
    EXPECT_EQ(model.advancedRow(), ROW_LAUNCH_PROGRAM);
    EXPECT_EQ(model.markedRow(), kNone) << "no marker is lit until a row is clicked";
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(draft.kind, KIND_LAUNCH_PROGRAM);
}

// Index 31 is accepted and 32 refused; this test pins that boundary.
TEST_F(KeyMapModelTest, MacrosTheKeyboardCannotHoldAreRefused) {
    OpenOn(kEsc);
    Click(kTabMacro);
    model.SetSelectedMacro(32);
    EXPECT_EQ(Click(kSave), KeyMapAction::ShowMessage);
    EXPECT_EQ(model.Message(), kMacroOutOfReach);
    model.SetSelectedMacro(31);
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
    EXPECT_EQ(draft.kind, KIND_MACRO);
    EXPECT_EQ(draft.MacroIndex, 31);
}

// A browse click returns Choose and marks that row; whatever the chooser returns, the row becomes
// the advanced row and sets the draft kind.
TEST_F(KeyMapModelTest, ChoosersSelectTheirRowWhateverTheOutcome) {
    draft.TargetPath = u"/home/user/old.mp3";
    OpenOn(kEsc);
    Click(kTabAdvanced);
    EXPECT_EQ(Click(BrowsePoint(ROW_LAUNCH_PROGRAM)), KeyMapAction::Choose);
    EXPECT_EQ(model.ChooserRow(), ROW_LAUNCH_PROGRAM);
    EXPECT_EQ(model.markedRow(), 4);
    EXPECT_EQ(model.ChooserFinished(std::nullopt), KeyMapAction::Repaint);
    EXPECT_EQ(model.advancedRow(), ROW_LAUNCH_PROGRAM);
    EXPECT_EQ(draft.kind, KIND_LAUNCH_PROGRAM);
    EXPECT_EQ(draft.TargetPath, u"/home/user/old.mp3") << "a cancelled file dialog keeps the path";

    Click(BrowsePoint(ROW_OPEN_FILE));
    model.ChooserFinished(u"/home/user/notes.txt");
    EXPECT_EQ(draft.TargetPath, u"/home/user/notes.txt");
    EXPECT_EQ(draft.kind, KIND_OPEN_FILE);

    Click(BrowsePoint(ROW_OPEN_FOLDER));
    EXPECT_EQ(model.ChooserFinished(std::nullopt), KeyMapAction::Repaint);
    EXPECT_EQ(draft.TargetPath, u"") << "a cancelled folder browser empties the path";
    EXPECT_EQ(draft.kind, KIND_OPEN_FOLDER);

    EXPECT_EQ(Click(MarkerPoint(ROW_PLAY_SOUND)), KeyMapAction::Repaint);
    EXPECT_EQ(model.markedRow(), 0);
    EXPECT_EQ(draft.kind, KIND_OPEN_FOLDER) << "the marker alone chooses nothing";
}

// "/" plus 254 units makes 255, which is accepted; 256 is refused with kPathTooLong, keeping the
// old path and the row.
TEST_F(KeyMapModelTest, APathLongerThanARecordHoldsIsRefused) {
    draft.TargetPath = u"/home/user/a.mp3";
    OpenOn(kEsc);
    Click(kTabAdvanced);
    Click(BrowsePoint(ROW_PLAY_SOUND));
    const std::u16string longest = u"/" + std::u16string(254, u'x');
    EXPECT_EQ(model.ChooserFinished(longest + u"y"), KeyMapAction::ShowMessage);
    EXPECT_EQ(model.Message(), kPathTooLong);
    EXPECT_EQ(draft.TargetPath, u"/home/user/a.mp3");
    EXPECT_EQ(model.advancedRow(), ROW_PLAY_SOUND);
    Click(BrowsePoint(ROW_PLAY_SOUND));
    EXPECT_EQ(model.ChooserFinished(longest), KeyMapAction::Repaint);
    EXPECT_EQ(draft.TargetPath, longest);
}

// A function name left in the draft does not count as a choice; advanced save first needs a row,
// then a key the seen callback accepts.
TEST_F(KeyMapModelTest, AdvancedSaveNeedsAChosenRowAndAKeyTheProgramSees) {
    draft.FunctionName = u"搜索";  // left by an earlier key
    OpenOn(kEsc);
    Click(kTabAdvanced);
    EXPECT_EQ(Click(kSave), KeyMapAction::ShowMessage);
    EXPECT_EQ(model.Message(), kChooseAdvancedRow);

    Click(BrowsePoint(ROW_OPEN_FILE));
    model.ChooserFinished(u"/home/user/notes.txt");
    seen = false;
    EXPECT_EQ(Click(kSave), KeyMapAction::ShowMessage);
    EXPECT_EQ(model.Message(), kKeyNotForAdvanced);
    seen = true;
    EXPECT_EQ(Click(kSave), KeyMapAction::Accept);
}

TEST_F(KeyMapModelTest, HotAreaHitTests) {
    OpenOn(kEsc);
    struct Case {
        int x, y;
        std::uint8_t area;
    };
    const Case cases[] = {
        {16, 255, kDisableToggle},  // 3 pixels left of the toggle
        {14, 246, kDisableToggle},  // 5 pixels off a corner
        {13, 255, kNone},
        {34, 265, kDisableToggle},
        {35, 255, kNone},
        {40, 30, kTabStrip},
        {40, 31, kTabKeys},
        {81, 40, kTabKeys},         // shared edge: the first in table order
        {324, 57, kTabAdvanced},
        {325, 33, kTabStrip},
        {303, 2, kClose},
        {318, 17, kClose},
        {319, 17, kNone},
        {197, 268, kRestoreDefault},
        {230, 257, kCancel},
        {305, 246, kSave},
        {150, 150, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.HitTestArea(c.x, c.y), c.area) << c.x << ", " << c.y;
    }
    // The grid and key-row hit tests are static and give kNone away from every cell or row.
    EXPECT_EQ(KeyMapModel::HitTestGrid(15, 72), 0);
    EXPECT_EQ(KeyMapModel::HitTestGrid(302, 173), 15);
    EXPECT_EQ(KeyMapModel::HitTestGrid(250, 75), kNone);
    EXPECT_EQ(KeyMapModel::HitTestKeyRow(20, 80), kSingleKeyRow);
    EXPECT_EQ(KeyMapModel::HitTestKeyRow(315, 154), kCombinationRow);
    EXPECT_EQ(KeyMapModel::HitTestKeyRow(100, 120), kNone);
}

// Hovering over an area lights its image; every move over the background asks for a drag and
// clears the hover, repainting only when the hover changed.
TEST_F(KeyMapModelTest, HoverLightsOneAreaAndTheBackgroundDragsTheWindow) {
    OpenOn(kEsc);
    KeyMapMove move = model.MouseMove(284, 257);
    EXPECT_TRUE(move.repaint);
    EXPECT_FALSE(move.startDrag);
    EXPECT_EQ(model.hotAreas()[kSave].ImageForState(), "button-save-over.png");
    move = model.MouseMove(150, 200);
    EXPECT_TRUE(move.startDrag);
    EXPECT_EQ(model.hotAreas()[kSave].state, 0);
    EXPECT_EQ(model.hover(), kNone);
    move = model.MouseMove(151, 200);
    EXPECT_TRUE(move.startDrag) << "every move over the background";
    EXPECT_FALSE(move.repaint);

    Click(kDisableToggle);
    model.MouseMove(24, 255);
    model.MouseMove(150, 200);
    EXPECT_EQ(model.hotAreas()[kDisableToggle].state, 1) << "the toggle keeps its own state";

    Click(kTabAdvanced);
    const Point browse = BrowsePoint(2);
    move = model.MouseMove(browse.x, browse.y);
    EXPECT_TRUE(move.repaint);
    // Browse cells keep their own hover, apart from the hot areas.
    EXPECT_EQ(model.browseHover(), 2);
}

// A path over 13 units is shown as ".." plus its last name and the separator before it; one whose
// only separator is first or last is shown whole.
TEST(ShownPathTest, ShortPathsWholeLongOnesFromTheirLastFolder) {
    struct Case {
        std::u16string_view path;
        char16_t separator;
        std::u16string_view shown;
    };
    const Case cases[] = {
        {u"C:\\abc\\de.exe", u'\\', u"C:\\abc\\de.exe"},      // 13 units
        {u"C:\\abc\\def.exe", u'\\', u"..\\def.exe"},         // 14 units
        {u"C:\\Tools\\app\\run.exe", u'\\', u"..\\run.exe"},
        {u"C:\\Tools\\apps\\", u'\\', u"..\\apps\\"},
        {u"\\abcdefghijklmnop", u'\\', u"\\abcdefghijklmnop"},  // only at the start
        {u"abcdefghijklmno\\", u'\\', u"abcdefghijklmno\\"},    // only at the end
        {u"/home/user/music/song.mp3", u'/', u"../song.mp3"},
        {u"", u'/', u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownPath(c.path, c.separator), c.shown);
    }
}

// Code 0 has an empty name, so at the end it adds nothing, while at the front it still leaves a
// leading plus.
TEST(CombinationTextTest, NamesJoinedWithPlus) {
    const std::uint8_t ctrlC[] = {0xA2, 0x43, 0};
    EXPECT_EQ(CombinationText(ctrlC), u"LCtrl + C ");
    const std::uint8_t gap[] = {0, 0x41, 0x42};
    EXPECT_EQ(CombinationText(gap), u"+ A + B ");
}

// The road of a typical request: Esc is made to send A.
TEST_F(KeyMapModelTest, CapturedKeyGoesIntoTheKeyMapThroughTheOrderOfSteps) {
    testing::TempFolder folder;
    const auto keymapPath = folder / "keymap.bin";
    // The keymap file must exist on disk before PrepareAssignment is given its path.
    ASSERT_TRUE(SaveKeymapFile(keymapPath, configuration.image, configuration.records));
    ASSERT_TRUE(PrepareAssignment(draft, configuration, kEsc, keymapPath));
    model.Open(configuration, macros);
    model.SetHookActive(true);
    Press({0x41});
    ASSERT_EQ(Click(kSave), KeyMapAction::Accept);
    ASSERT_TRUE(CompleteAssignment(draft, configuration, macros, keymapPath));
    // After completion, entry 5 holds the code A was stored as, in its third byte, and the slot is
    // marked as changed.
    const KeyMapEntry entry = ReadKeyMapEntry(configuration.image.keyMapBlock(), 5);
    EXPECT_EQ(entry.bytes, (std::array<std::uint8_t, 4>{0x00, 0x00, 0x04, 0x00}));
    EXPECT_EQ(configuration.marks[kEsc], 1);
    EXPECT_TRUE(std::filesystem::exists(keymapPath));
}

// Each advanced row asks for its own kind of dialog, starting where the caller says.
TEST(KeyMapChooserTest, EachAdvancedRowAsksForItsOwnDialog) {
    struct Case {
        std::uint8_t row;
        FileDialogMode mode;
        std::string title, filter, suffix;
        bool programsOnly;
    };
    for (const Case& c : {Case{ROW_PLAY_SOUND, FileDialogMode::Open, "", "mp3 Files(*.mp3)", "mp3", false},
                          Case{ROW_LAUNCH_PROGRAM, FileDialogMode::Open, "", "exe Files(*.exe)", "exe", true},
                          Case{ROW_OPEN_FILE, FileDialogMode::Open, "", "txt Files(*.txt)", "txt", false},
                          Case{ROW_OPEN_FOLDER, FileDialogMode::Folder, "修改接收路径", "", "", false}}) {
        // Only the row decides the kind of dialog; the start folder is passed through unchanged.
        const FileDialogRequest request = ChooserRequest(c.row, "/home/someone");
        EXPECT_EQ(request.mode, c.mode) << int{c.row};
        EXPECT_EQ(request.title, c.title) << int{c.row};
        EXPECT_EQ(request.filterLabel, c.filter) << int{c.row};
        EXPECT_EQ(request.defaultSuffix, c.suffix) << int{c.row};
        EXPECT_EQ(request.programsOnly, c.programsOnly) << int{c.row};
        EXPECT_EQ(request.startFolder, "/home/someone");
    }
}

}  // namespace
}  // namespace solvane
