// The macro manager's working copy: opening, the sorted name list, new, delete, rename, the loop
// count and the check boxes, OK and Cancel.
#include <algorithm>

#include "MacroRecordModelFixture.h"
#include "macros/MacroNames.h"
#include "macros/MacroRecordText.h"

namespace solvane {
namespace {

using testing::Bytes;
using testing::Head;
using testing::MakeRecord;
using testing::MacroRecordModelTest;

// Key codes given to MakeRecord; the event list shows them as "A", "B" and "C".
constexpr std::uint8_t A = 0x41, B = 0x42, C = 0x43;

// True only when every byte of the record, padding included, is zero; used for slots that must
// have been cleared behind the last macro.
bool IsZero(const MacroRecord& record) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](std::uint8_t b) { return b == 0; });
}

// Record "b" has two 1 ms events, loop count 0 and the record-delays flag; "c" has one event and
// loop count 5.
TEST_F(MacroRecordModelTest, OpeningSelectsTheFirstMacroAndItsSettings) {
    Open({MakeRecord(u"b", {{false, 1, A}, {true, 1, A}}, 0, macro_record::kFlagRecordDelays),
          MakeRecord(u"c", {{false, 1, B}}, 5)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(manager.selectedMacro(), 0u);
    EXPECT_EQ(Items(), (std::vector<std::string>{"A  dn", "A  up"}));
    // Two events with no delay items take two bytes each in the short form, so appending starts at
    // byte 4.
    EXPECT_EQ(manager.appendPos(), 4u);
    EXPECT_TRUE(manager.delayBoxTicked());
    // A loop count of 0 reads "0" at opening, with the loop edit disabled...
    EXPECT_EQ(manager.loopText(), "0");
    EXPECT_FALSE(manager.loopEditEnabled());
    // Opening only displays: the record itself still holds 0 until the macro is selected.
    EXPECT_EQ(LoopCountOf(Working(0)), 0);

    // A nonzero loop count shows the loop box ticked; "c" has no flags, so its delay box is clear.
    manager.SelectMacro(1);
    EXPECT_EQ(manager.loopText(), "5");
    EXPECT_TRUE(manager.loopBoxTicked());
    EXPECT_FALSE(manager.delayBoxTicked());
    EXPECT_EQ(Items(), (std::vector<std::string>{"B  dn"}));

    // ...but as 1 once selected, which the loop edit then stores.
    manager.SelectMacro(0);
    EXPECT_EQ(manager.loopText(), "1");
    EXPECT_FALSE(manager.loopBoxTicked());
    // Reselecting wrote the displayed 1 into the working record.
    EXPECT_EQ(LoopCountOf(Working(0)), 1);
    EXPECT_EQ(manager.recordCaption(), macro_text::kStartRecording);
}

// Records keep the order they have in the store and are not re-sorted; the zeroed record in slot 2
// is dropped and later ones move up one slot.
TEST_F(MacroRecordModelTest, OpeningKeepsMacroNumbersAndClosesGaps) {
    // Written elsewhere: not in this program's order, and with an empty record in between.
    Open({MakeRecord(u"zeta", {{false, 1, A}}), MakeRecord(u"Alpha", {{false, 1, B}}), MacroRecord{},
          MakeRecord(u"mid", {{false, 1, C}})});
    EXPECT_EQ(Names(), (std::vector<std::string>{"zeta", "Alpha", "mid"}));
    EXPECT_EQ(WorkingName(2), "mid");
    // Byte 1 of the key buffer is the first event's key code, so "mid" took its events along when
    // it moved up.
    EXPECT_EQ(Working(2).keyEvents[1], C);
    EXPECT_TRUE(IsZero(Working(3)));

    // A second model on an empty store has nothing to select, so no items and an empty loop edit.
    MacroRecordModel empty(prompts, keys);
    const auto none = testing::MakeStore({});
    empty.Open(*none);
    EXPECT_FALSE(empty.selectedMacro());
    EXPECT_TRUE(empty.eventItems().empty());
    EXPECT_EQ(empty.loopText(), "");
}

// Deleting asks once, moves later macros up and keeps the selection at index 1; NewMacro then
// reuses the freed default name and sorts it back to index 1.
TEST_F(MacroRecordModelTest, DeleteRenumbersAndNewTakesTheFreedDefaultName) {
    Open({MakeRecord(u"宏指令_001", {{false, 1, A}}), MakeRecord(u"宏指令_002", {{false, 1, B}}),
          MakeRecord(u"宏指令_003", {{false, 1, C}}, 4)});
    manager.SelectMacro(1);
    ASSERT_TRUE(manager.DeleteMacro());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "确认删除吗？");
    EXPECT_EQ(Names(), (std::vector<std::string>{"宏指令_001", "宏指令_003"}));
    EXPECT_EQ(WorkingName(1), "宏指令_003");
    // The slot behind the last macro is zeroed after the shift.
    EXPECT_TRUE(IsZero(Working(2)));
    EXPECT_EQ(manager.selectedMacro(), 1u);  // the macro that took its place
    EXPECT_EQ(Items(), (std::vector<std::string>{"C  dn"}));

    // The lowest unused default number, 002, is taken and sorted between 001 and 003.
    ASSERT_TRUE(manager.NewMacro());
    EXPECT_EQ(Names(), (std::vector<std::string>{"宏指令_001", "宏指令_002", "宏指令_003"}));
    EXPECT_EQ(manager.selectedMacro(), 1u);
    // A new macro starts with no events, loop count 1, both boxes clear and zeroed device events.
    EXPECT_TRUE(manager.eventItems().empty());
    EXPECT_EQ(manager.loopText(), "1");
    EXPECT_FALSE(manager.loopBoxTicked());
    EXPECT_FALSE(manager.delayBoxTicked());
    EXPECT_EQ(WorkingName(1), "宏指令_002");
    EXPECT_EQ(LoopCountOf(Working(1)), 1);
    EXPECT_EQ(Working(1).deviceEvents, (std::array<std::uint8_t, kMacroEventBytes>{}));
    // Number 3 is back in third place with its events and loop count.
    EXPECT_EQ(WorkingName(2), "宏指令_003");
    EXPECT_EQ(Working(2).keyEvents[1], C);
    EXPECT_EQ(LoopCountOf(Working(2)), 4);
}

// Deleting the last remaining macro leaves no selection and every slot zeroed.
TEST_F(MacroRecordModelTest, DeletingTheOnlyMacroLeavesAnEmptyWorkingCopy) {
    Open({MakeRecord(u"only", {{false, 1, A}})});
    ASSERT_TRUE(manager.DeleteMacro());
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(manager.selectedMacro());
    EXPECT_TRUE(manager.eventItems().empty());
    EXPECT_TRUE(std::all_of(manager.workingCopy().begin(), manager.workingCopy().end(), IsZero));

    // Nothing left to delete: asked first, then told.
    EXPECT_FALSE(manager.DeleteMacro());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请选择一个宏指令文件删除\n"}));
}

// Declining the question still counts as handled, so DeleteMacro returns true, but both names stay
// and no message follows.
TEST_F(MacroRecordModelTest, DeleteDeclinedChangesNothing) {
    Open({MakeRecord(u"a"), MakeRecord(u"b")});
    prompts.answerOk = false;
    EXPECT_TRUE(manager.DeleteMacro());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(prompts.messages.empty());
}

// Zulu plus the defaults 002 to 189 make 189 macros, one short of the 190 the model holds.
TEST_F(MacroRecordModelTest, NewIsSortedAndStopsAt190Macros) {
    std::vector<MacroRecord> records;
    records.push_back(MakeRecord(u"Zulu"));  // Latin letters sort before Chinese
    for (unsigned n = 2; n <= 189; ++n) {
        records.push_back(MakeRecord(DefaultMacroName(n)));
    }
    Open(records);
    ASSERT_TRUE(manager.NewMacro());  // 宏指令_001, before every other default name
    // Zulu stays at 0, so 001 lands at index 1 and every default after it shifts down one.
    EXPECT_EQ(manager.selectedMacro(), 1u);
    EXPECT_EQ(WorkingName(1), "宏指令_001");
    EXPECT_EQ(Names().size(), 190u);
    EXPECT_EQ(WorkingName(189), "宏指令_189");

    // At 190 macros NewMacro refuses without a message and leaves the list as it was.
    const auto before = manager.macroNames();
    EXPECT_FALSE(manager.NewMacro());
    EXPECT_EQ(manager.macroNames(), before);
    EXPECT_TRUE(prompts.messages.empty());
}

// Renaming re-sorts the list and moves the whole record, events, loop count and flags, to the
// index RenameMacro returns.
TEST_F(MacroRecordModelTest, RenamedMacrosMoveWithTheirRecords) {
    Open({MakeRecord(u"a", {{false, 1, A}}, 3, macro_record::kFlagRecordDelays), MakeRecord(u"b"),
          MakeRecord(u"c", {{false, 1, C}})});
    manager.BeginListEdit();
    // Zed sorts after b and c although Z precedes lowercase letters in raw code units, so case
    // does not decide the order.
    const auto moved = manager.RenameMacro(0, u"Zed");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.value(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "Zed"}));
    // The selection follows the renamed macro to index 2, and its events stay in the list.
    EXPECT_EQ(manager.selectedMacro(), 2u);
    EXPECT_EQ(Items(), (std::vector<std::string>{"A  dn"}));
    EXPECT_EQ(WorkingName(2), "Zed");
    EXPECT_EQ(Working(2).keyEvents[1], A);
    EXPECT_EQ(LoopCountOf(Working(2)), 3);
    EXPECT_EQ(Working(2).flags, macro_record::kFlagRecordDelays);
    EXPECT_EQ(WorkingName(1), "c");
    EXPECT_EQ(Working(1).keyEvents[1], C);

    // Renaming another macro selects it first, as the double-click's first click does.
    EXPECT_EQ(manager.RenameMacro(1, u"A1").value(), 0u);
    // A1 sorts first, taking c's record with it to index 0.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A1", "b", "Zed"}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"C  dn"}));
    EXPECT_EQ(Working(0).keyEvents[1], C);

    // Unchanged, empty and overlong names.
    EXPECT_EQ(manager.RenameMacro(1, u"b").value(), 1u);
    // An empty name and an index past the list both give no index, and the list keeps its three
    // names.
    EXPECT_FALSE(manager.RenameMacro(1, u""));
    EXPECT_FALSE(manager.RenameMacro(7, u"x"));
    const std::u16string longName(300, u'x');
    // Names over 254 units are cut to 254 in both the record and the displayed list.
    EXPECT_EQ(manager.RenameMacro(1, longName).value(), 1u);
    EXPECT_EQ(MacroName(Working(1)), longName.substr(0, 254));
    EXPECT_EQ(manager.macroNames()[1], longName.substr(0, 254));
    EXPECT_EQ(Names().size(), 3u);
}

// Loop edits and the delay box write straight into the working record, so Ok copies them without
// another step.
TEST_F(MacroRecordModelTest, LoopCountAndCheckBoxesReachTheRecordAtOnce) {
    Open({MakeRecord(u"m", {{false, 1, A}})});
    ASSERT_FALSE(manager.loopBoxTicked());
    manager.ToggleLoop();
    EXPECT_TRUE(manager.loopEditEnabled());
    ASSERT_TRUE(manager.SetLoopText("250"));
    EXPECT_EQ(LoopCountOf(Working(0)), 250);
    ASSERT_TRUE(manager.SetLoopText(""));  // an empty edit is 0
    EXPECT_EQ(LoopCountOf(Working(0)), 0);
    // Four digits, a letter, a sign and a leading space are each refused, and the stored count
    // keeps the last accepted value.
    for (const char* refused : {"1000", "12a", "-1", " 5"}) {
        EXPECT_FALSE(manager.SetLoopText(refused)) << refused;
    }
    EXPECT_EQ(manager.loopText(), "");
    ASSERT_TRUE(manager.SetLoopText("7"));
    // Unticking the loop box plays the macro once, also when OK follows at once.
    manager.ToggleLoop();
    // The typed 7 is replaced by 1 when the box is unticked.
    EXPECT_EQ(LoopCountOf(Working(0)), 1);
    manager.ToggleRecordDelays();
    EXPECT_EQ(Working(0).flags, macro_record::kFlagRecordDelays);

    // An empty store receives the working copy; slot 0 then holds the unticked loop count and the
    // flag.
    auto confirmed = testing::MakeStore({});
    manager.Ok(*confirmed);
    EXPECT_EQ(LoopCountOf((*confirmed)[0]), 1);
    EXPECT_EQ((*confirmed)[0].flags, macro_record::kFlagRecordDelays);
}

// Cancel stops recording and removes the hook without touching the store; the working copy
// survives, so a later Ok still writes it.
TEST_F(MacroRecordModelTest, OkCopiesTheWorkingCopyAndCancelDoesNot) {
    Open({MakeRecord(u"m")});
    StartRecording(false);
    Press(A);
    manager.ToggleLoop();
    ASSERT_TRUE(manager.SetLoopText("300"));

    const auto untouched = testing::MakeStore({MakeRecord(u"m")});
    manager.Cancel();
    EXPECT_FALSE(manager.recording());
    EXPECT_FALSE(keys.hooked);
    // Compared byte for byte with a fresh store holding the original record.
    EXPECT_EQ(std::memcmp(store->data(), untouched->data(), sizeof(MacroStore)), 0);

    manager.Ok(*store);
    EXPECT_EQ(LoopCountOf((*store)[0]), 300);
    // The recorded press of A reads back as the short form 0x01 0x04, with nothing after it.
    EXPECT_EQ(Head((*store)[0].deviceEvents, 4), (Bytes{0x01, 0x04, 0, 0}));
    EXPECT_EQ(MacroName((*store)[0]), u"m");
}

// Recording needs a selected macro and a working key hook; each failure leaves recording off with
// its own message.
TEST_F(MacroRecordModelTest, RecordingNeedsAMacroAndTheKeys) {
    Open({});
    manager.ToggleRecording();
    EXPECT_FALSE(manager.recording());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请选择一个宏指令文件录制\n"}));

    // Keys that cannot be read leave the macro as it was and say why.
    Open({MakeRecord(u"m", {{false, 1, A}})});
    // A failing hook leaves caption, items and device bytes as they were, so the record button
    // clears the macro only once the hook works.
    keys.hookWorks = false;
    manager.ToggleRecording();
    EXPECT_FALSE(manager.recording());
    EXPECT_EQ(manager.recordCaption(), macro_text::kStartRecording);
    EXPECT_EQ(prompts.messages.back().text, macro_text::kNoKeyHook);
    EXPECT_EQ(Items(), (std::vector<std::string>{"A  dn"}));
    EXPECT_EQ(Working(0).deviceEvents[1], 0x04);

    keys.hookWorks = true;  // the next start tries again
    manager.ToggleRecording();
    EXPECT_TRUE(manager.recording());
    EXPECT_EQ(manager.recordCaption(), macro_text::kStopRecording);
    // Both attempts installed the hook, the failed one included.
    EXPECT_EQ(keys.installs, 2);
}

}  // namespace
}  // namespace solvane
