// Recording hooked keys into the selected macro, insertion mode and the event list's edits.
#include <functional>

#include "MacroRecordModelFixture.h"
#include "macros/MacroRecordText.h"

namespace solvane {
namespace {

using testing::Bytes;
using testing::KeyEvent;
using testing::MakeRecord;
using testing::MacroRecordModelTest;
using namespace macro_menu;

// Key codes as in the model tests; recorded, A, B and C become device codes 0x04, 0x05 and 0x06.
constexpr std::uint8_t A = 0x41, B = 0x42, C = 0x43;
using Texts = std::vector<std::string>;

// An event array: `head` and zeros after it.
std::array<std::uint8_t, kMacroEventBytes> EventArray(const Bytes& head) {
    // Zero-initialised, so a whole-array comparison also checks that nothing was left behind the
    // expected bytes.
    std::array<std::uint8_t, kMacroEventBytes> events{};
    std::copy(head.begin(), head.end(), events.begin());
    return events;
}

// One hooked key after `waitMs`.
struct Step {
    int waitMs;
    std::uint8_t key;
    bool release;
    // What OnHookKey must return for this key.
    HookKeyOutcome outcome;
};

class MacroRecordingTest : public MacroRecordModelTest {
protected:
    // Advances the fixture clock before each key so the model measures waitMs between events; a
    // failure names the key and its wait.
    void Play(const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            Advance(step.waitMs);
            EXPECT_EQ(manager.OnHookKey(step.key, step.release), step.outcome)
                << "key " << int(step.key) << " after " << step.waitMs << " ms";
        }
    }
    // A dn, A up, B dn without delays (device codes 04 and 05), `selected` item selected.
    void OpenThreeEvents(std::optional<std::size_t> selected) {
        // Every event has a 1 ms delay, so there are no delay items and the three key items sit at
        // indices 0 to 2.
        Open({MakeRecord(u"m", {{false, 1, A}, {true, 1, A}, {false, 1, B}})});
        manager.SelectEventItem(selected);
    }
    // Edits land in the working record at once: slot 0 must match the edit buffers in both device
    // and key bytes.
    void ExpectStored() {
        EXPECT_EQ(Working(0).deviceEvents, manager.editBuffers().deviceEvents);
        EXPECT_EQ(Working(0).keyEvents, manager.editBuffers().keyEvents);
    }
};

constexpr auto Appended = HookKeyOutcome::Appended;

// Without delays every event is stored with delay 1 whatever the wait, so the list shows key items
// only.
TEST_F(MacroRecordingTest, RecordingWithoutDelaysGivesKeyItemsOnly) {
    Open({MakeRecord(u"m", {{false, 1, C}})});
    StartRecording(false);
    EXPECT_TRUE(manager.eventItems().empty());  // the record button clears the macro
    EXPECT_EQ(Working(0).deviceEvents, (std::array<std::uint8_t, kMacroEventBytes>{}));
    Play({{0, A, false, Appended}, {300, A, true, Appended}, {500, B, false, Appended}, {90, B, true, Appended}});
    EXPECT_EQ(Items(), (Texts{"A  dn", "A  up", "B  dn", "B  up"}));
    // Each event is two bytes: 0x01 for a press or 0x81 for a release, delay 1 in the low seven
    // bits, then the device code.
    EXPECT_EQ(DeviceBytes(9), (Bytes{0x01, 0x04, 0x81, 0x04, 0x01, 0x05, 0x81, 0x05, 0}));
    // The key buffer repeats the first byte but keeps the hooked key code.
    EXPECT_EQ(KeyBytes(8), (Bytes{0x01, A, 0x81, A, 0x01, B, 0x81, B}));
    // The last appended item is selected and its text kept for the repeat filter.
    EXPECT_EQ(manager.selectedEventItem(), 3u);
    EXPECT_EQ(Utf16ToUtf8(manager.lastEventText()), "B  up");
    ExpectStored();
    EXPECT_EQ(Working(0).flags, 0);
    EXPECT_EQ(MacroName(Working(0)), u"m");
}

// Delays above 1 ms get an item before their key item; 50 ms fits the short form as 0x80 plus
// 0x32, which is 0xB2.
TEST_F(MacroRecordingTest, RecordingWithDelaysMeasuresTheTimeBetweenEvents) {
    Open({MakeRecord(u"m")});
    StartRecording(true);
    Play({
        {5000, A, false, Appended},  // the first event never waits
        {50, A, true, Appended},
        {2500, B, false, Appended},  // long form
        {0, B, true, Appended},      // same millisecond: stored as 1 ms, no delay item
        {61000, C, false, Appended}, // held to 60,000 ms
        {1, C, true, Appended},
    });
    EXPECT_EQ(Items(), (Texts{"A  dn", "50 ms", "A  up", "2500 ms", "B  dn", "B  up", "60000 ms", "C  dn", "C  up"}));
    // 2500 ms needs the long form: 0x7F, the device code, then 0x09 0xC4 big-endian; the 61,000 ms
    // wait is stored as 0xEA 0x60, which is 60,000.
    EXPECT_EQ(DeviceBytes(18), (Bytes{0x01, 0x04, 0xB2, 0x04, 0x7F, 0x05, 0x09, 0xC4, 0x81, 0x05, 0x7F, 0x06,
                                      0xEA, 0x60, 0x81, 0x06, 0, 0}));
    // 2 + 2 + 4 + 2 + 4 + 2 = 16 bytes used.
    EXPECT_EQ(manager.appendPos(), 16u);
    ExpectStored();
    EXPECT_EQ(Working(0).flags, macro_record::kFlagRecordDelays);
}

// Auto-repeated presses of a held key return Repeat and add nothing; the release is timed from the
// last repeat, 40 ms, stored as 0xA8.
TEST_F(MacroRecordingTest, AHeldKeyGivesOneItemAndItsReleaseCountsFromTheLastRepeat) {
    Open({MakeRecord(u"m")});
    StartRecording(true);
    Play({{0, A, false, Appended},
          {500, A, false, HookKeyOutcome::Repeat},
          {33, A, false, HookKeyOutcome::Repeat},
          {40, A, true, Appended}});
    EXPECT_EQ(Items(), (Texts{"A  dn", "40 ms", "A  up"}));
    EXPECT_EQ(DeviceBytes(4), (Bytes{0x01, 0x04, 0xA8, 0x04}));
}

// 0x0A has no device code, so its press and release are skipped, yet their time still counts: 100
// + 100 + 100 gives the 300 ms before A up.
TEST_F(MacroRecordingTest, KeysTheKeyboardCannotPlayAreLeftOut) {
    Open({MakeRecord(u"m")});
    StartRecording(true);
    ASSERT_EQ(DeviceCodeOf(0x0A), 0);
    Play({{0, A, false, Appended},
          {100, 0x0A, false, HookKeyOutcome::NotRecordable},
          {100, 0x0A, true, HookKeyOutcome::NotRecordable},
          {100, A, true, Appended}});
    EXPECT_EQ(Items(), (Texts{"A  dn", "300 ms", "A  up"}));
}

// A full macro refuses any event that does not fit whole, ends recording, removes the hook and
// shows one message.
TEST_F(MacroRecordingTest, AFullMacroRefusesWholeEventsAndStopsRecording) {
    struct Case {
        bool withDelays;
        std::size_t shortEvents;  // recorded 1 ms apart first
        int lastWaitMs;
        std::size_t endAfter;
    };
    // 95 short events fill all 190 bytes; with 94 the two bytes left cannot take a long form.
    for (const Case c : {Case{false, 95, 1, 190}, Case{true, 94, 300, 188}}) {
        Open({MakeRecord(u"m")});
        // Cleared so each case sees only its own message, as the fixture persists across
        // iterations.
        prompts.messages.clear();
        StartRecording(c.withDelays);
        for (std::size_t i = 0; i < c.shortEvents; ++i) {
            // Alternating press and release keeps repeats out, and 1 ms waits keep every event in
            // the short form.
            Play({{1, A, i % 2 == 1, Appended}});
        }
        Play({{c.lastWaitMs, A, c.shortEvents % 2 == 1, HookKeyOutcome::Full}});
        EXPECT_EQ(manager.appendPos(), c.endAfter);
        // No delay items were made, so the item count equals the stored events.
        EXPECT_EQ(manager.eventItems().size(), c.shortEvents);
        EXPECT_FALSE(manager.recording());
        EXPECT_FALSE(manager.hookActive());
        EXPECT_FALSE(keys.hooked);
        EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(macro_text::kMacroFull)}));
        ExpectStored();
    }
}

// Selecting another macro while recording keeps the hook and appends after that macro's events
// without clearing it.
TEST_F(MacroRecordingTest, SelectingAnotherMacroKeepsRecordingIntoIt) {
    Open({MakeRecord(u"a"), MakeRecord(u"b", {{false, 1, B}, {true, 1, B}})});
    StartRecording(false);
    Play({{0, A, false, Appended}});
    manager.SelectMacro(1);
    EXPECT_TRUE(manager.recording());
    Play({{10, C, false, Appended}});
    EXPECT_EQ(Items(), (Texts{"B  dn", "B  up", "C  dn"}));
    // C lands as b's third event, its device code at byte 5.
    EXPECT_EQ(Working(1).deviceEvents[5], 0x06);
    EXPECT_EQ(Working(0).deviceEvents[1], 0x04);
}

// Each mouse command inserts after the selected item, using pseudo keys 0xF0, 0xF1 and 0xF2 for
// left, right and middle in both buffers; a click inserts a press and a release.
TEST_F(MacroRecordingTest, MouseInsertionsFollowTheSelectedEvent) {
    struct Case {
        int command;
        Texts inserted;
        Bytes bytes;
    };
    const Case cases[] = {
        {ID_MACRO_LEFT_DOWN, {"MsLB dn"}, {0x01, 0xF0}},
        {ID_MACRO_LEFT_UP, {"MsLB up"}, {0x81, 0xF0}},
        {ID_MACRO_LEFT_CLICK, {"MsLB dn", "MsLB up"}, {0x01, 0xF0, 0x81, 0xF0}},
        {ID_MACRO_RIGHT_DOWN, {"MsRB dn"}, {0x01, 0xF1}},
        {ID_MACRO_RIGHT_UP, {"MsRB up"}, {0x81, 0xF1}},
        {ID_MACRO_RIGHT_CLICK, {"MsRB dn", "MsRB up"}, {0x01, 0xF1, 0x81, 0xF1}},
        {ID_MACRO_MIDDLE_DOWN, {"MsMB dn"}, {0x01, 0xF2}},
        {ID_MACRO_MIDDLE_UP, {"MsMB up"}, {0x81, 0xF2}},
        {ID_MACRO_MIDDLE_CLICK, {"MsMB dn", "MsMB up"}, {0x01, 0xF2, 0x81, 0xF2}},
    };
    for (const auto& c : cases) {
        OpenThreeEvents(1);  // "A  up"
        ASSERT_TRUE(manager.RunMenuCommand(c.command)) << c.command;
        Texts items{"A  dn", "A  up"};
        items.insert(items.end(), c.inserted.begin(), c.inserted.end());
        items.push_back("B  dn");
        EXPECT_EQ(Items(), items) << c.command;
        // Expected bytes: the two A events, the inserted ones, then B's press, all with delay 1.
        Bytes bytes{0x01, 0x04, 0x81, 0x04};
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        bytes.insert(bytes.end(), {0x01, 0x05});
        EXPECT_EQ(Working(0).deviceEvents, EventArray(bytes)) << c.command;
        EXPECT_EQ(Working(0).keyEvents[5], c.bytes[1]) << "the pseudo key is the same in both";
        // The selection stays on the item the insertion followed.
        EXPECT_EQ(manager.selectedEventItem(), 1u);
    }

    // A selected delay item stands for its event: the click goes after that event's key item.
    Open({MakeRecord(u"m", {{false, 1, A}, {true, 70, A}})});
    // Item 1 is the 70 ms item, so the click goes after A up at item 2.
    manager.SelectEventItem(1);
    ASSERT_TRUE(manager.InsertMouse(MouseButton::Right, MouseAction::Click));
    EXPECT_EQ(Items(), (Texts{"A  dn", "70 ms", "A  up", "MsRB dn", "MsRB up"}));

    // Nothing selected, nothing inserted.
    OpenThreeEvents(std::nullopt);
    // InsertMouse returns false and the three items stay.
    EXPECT_FALSE(manager.InsertMouse(MouseButton::Left, MouseAction::Click));
    EXPECT_EQ(Items().size(), 3u);
}

// InsertDelay sets the next event's delay to 50 ms, which adds a 50 ms item before B dn here.
TEST_F(MacroRecordingTest, InsertDelayGivesTheNextEvent50Ms) {
    OpenThreeEvents(1);
    ASSERT_TRUE(manager.RunMenuCommand(ID_MACRO_INSERT_DELAY));
    EXPECT_EQ(Items(), (Texts{"A  dn", "A  up", "50 ms", "B  dn"}));
    // B's press becomes 0x32 0x05, delay 50 in the low seven bits; the key buffer gets the same
    // 0x32.
    EXPECT_EQ(DeviceBytes(8), (Bytes{0x01, 0x04, 0x81, 0x04, 0x32, 0x05, 0, 0}));
    EXPECT_EQ(KeyBytes(6), (Bytes{0x01, A, 0x81, A, 0x32, B}));
    EXPECT_FALSE(manager.selectedEventItem());  // the list was rebuilt
    ExpectStored();

    // A long delay becomes 50 ms and loses its two delay bytes.
    Open({MakeRecord(u"m", {{false, 1, A}, {true, 900, A}, {false, 1, B}})});
    // Item 0 is A dn; the next event, A up, had 900 ms in the long form and now fits in 0xB2, so
    // the buffer shrinks by two bytes.
    manager.SelectEventItem(0);
    ASSERT_TRUE(manager.InsertDelay());
    EXPECT_EQ(DeviceBytes(8), (Bytes{0x01, 0x04, 0xB2, 0x04, 0x01, 0x05, 0, 0}));

    // On a delay item: "edit it instead"; on the last item: nothing.
    manager.SelectEventItem(1);
    // Item 1 is now the 50 ms delay item, which is refused with a message.
    EXPECT_FALSE(manager.InsertDelay());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请编辑当前延时\n"}));
    manager.SelectEventItem(3);
    // Item 3 is the last, with no next event to delay; InsertDelay refuses and the items stay.
    EXPECT_FALSE(manager.InsertDelay());
    EXPECT_EQ(Items(), (Texts{"A  dn", "50 ms", "A  up", "B  dn"}));
}

// Deleting a delay item sets its event back to 1 ms, deleting a key item removes the event with
// its delay, and deleting the first event gives the new first one delay 1.
TEST_F(MacroRecordingTest, DeleteItemRemovesAnEventOrOnlyItsDelay) {
    struct Case {
        const char* what;
        std::vector<KeyEvent> events;
        std::size_t selected;
        Texts items;
        Bytes bytes;
    };
    const std::vector<KeyEvent> withDelay{{false, 1, A}, {true, 50, A}, {false, 1, B}};
    const Case cases[] = {
        {"a delay item keeps its key item", withDelay, 1, {"A  dn", "A  up", "B  dn"}, {0x01, 0x04, 0x81, 0x04, 0x01, 0x05}},
        {"a key item takes its delay item along", withDelay, 2, {"A  dn", "B  dn"}, {0x01, 0x04, 0x01, 0x05}},
        {"the second event becomes first, delay 1", withDelay, 0, {"A  up", "B  dn"}, {0x81, 0x04, 0x01, 0x05}},
        {"a long first delay goes whole", {{false, 1, A}, {true, 3000, A}, {false, 1, B}}, 0, {"A  up", "B  dn"},
         {0x81, 0x04, 0x01, 0x05}},
        {"a long delay item", {{false, 1, A}, {true, 3000, A}}, 1, {"A  dn", "A  up"}, {0x01, 0x04, 0x81, 0x04}},
    };
    for (const auto& c : cases) {
        Open({MakeRecord(u"m", c.events)});
        manager.SelectEventItem(c.selected);
        ASSERT_TRUE(manager.RunMenuCommand(ID_MACRO_DELETE_ITEM)) << c.what;
        EXPECT_EQ(Items(), c.items) << c.what;
        // Long forms drop to two bytes, so the whole-array compare also checks the freed bytes are
        // zero.
        EXPECT_EQ(Working(0).deviceEvents, EventArray(c.bytes)) << c.what;
        ExpectStored();
    }
}

// Crossing between short and long forms grows or shrinks the event by two bytes and shifts every
// byte after it.
TEST_F(MacroRecordingTest, EditingADelayAcross127MsBothWays) {
    Open({MakeRecord(u"m", {{false, 1, A}, {true, 1, A}, {false, 50, B}, {true, 1, B}})});
    ASSERT_EQ(Items(), (Texts{"A  dn", "A  up", "50 ms", "B  dn", "B  up"}));
    ASSERT_TRUE(manager.EditDelay(2, 300));
    EXPECT_EQ(Items(), (Texts{"A  dn", "A  up", "300 ms", "B  dn", "B  up"}));
    // 300 ms is written as 0x7F 0x05 0x01 0x2C, 0x012C being 300; B's release moves back two
    // bytes.
    EXPECT_EQ(Working(0).deviceEvents, EventArray({0x01, 0x04, 0x81, 0x04, 0x7F, 0x05, 0x01, 0x2C, 0x81, 0x05}));
    EXPECT_EQ(manager.selectedEventItem(), 2u);
    ASSERT_TRUE(manager.EditDelay(2, 50));
    // Back to 50 ms: 0x32 0x05 again, and the key buffer follows with 0x32 and B.
    EXPECT_EQ(Working(0).deviceEvents, EventArray({0x01, 0x04, 0x81, 0x04, 0x32, 0x05, 0x81, 0x05}));
    EXPECT_EQ(Working(0).keyEvents, EventArray({0x01, A, 0x81, A, 0x32, B, 0x81, B}));

    // What the list hands over is held to 2..60,000; key items are not delays.
    ASSERT_TRUE(manager.EditDelay(2, 1));
    // 1 becomes 2 ms and 70,000 becomes 60,000.
    EXPECT_EQ(Items()[2], "2 ms");
    ASSERT_TRUE(manager.EditDelay(2, 70000));
    EXPECT_EQ(Items()[2], "60000 ms");
    // Item 3 is B dn, a key item, so EditDelay refuses and the list keeps five items.
    EXPECT_FALSE(manager.EditDelay(3, 300));
    EXPECT_EQ(Items().size(), 5u);
}

// 94 short presses of 2 bytes and a 50 ms release of 2 bytes fill the 190 bytes exactly.
TEST_F(MacroRecordingTest, ADelayThatNoLongerFitsIsRefused) {
    std::vector<KeyEvent> events(94, {false, 1, A});
    events.push_back({true, 50, A});  // all 190 bytes
    Open({MakeRecord(u"m", events)});
    const auto before = manager.editBuffers();
    // 5000 ms needs the long form, two bytes more than there is room for, so the buffers stay as
    // they were.
    EXPECT_FALSE(manager.EditDelay(94, 5000));
    EXPECT_EQ(manager.editBuffers(), before);
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(macro_text::kMacroFull)}));
    EXPECT_EQ(Items()[94], "50 ms");
    ASSERT_TRUE(manager.EditDelay(94, 120));  // still the short form

    // Removing the first event frees two bytes; the next event becomes first with delay 1 and
    // stays two bytes.
    manager.SelectEventItem(0);
    ASSERT_TRUE(manager.DeleteItem());  // two bytes free
    manager.SelectEventItem(0);
    EXPECT_FALSE(manager.InsertMouse(MouseButton::Left, MouseAction::Click));  // needs four
    EXPECT_EQ(manager.appendPos(), 188u);
    // A single press needs two bytes, which fills the macro again.
    ASSERT_TRUE(manager.InsertMouse(MouseButton::Left, MouseAction::Press));
    EXPECT_EQ(manager.appendPos(), 190u);
}

// RecordBefore on a key item inserts ahead of its delay item, so the 50 ms stays with B.
TEST_F(MacroRecordingTest, RecordBeforeInsertsAheadOfTheDelayOfTheSelectedEvent) {
    Open({MakeRecord(u"m", {{false, 1, A}, {false, 50, B}})});
    manager.SelectEventItem(2);  // "B  dn", after "50 ms"
    ASSERT_TRUE(manager.RunMenuCommand(ID_MACRO_RECORD_BEFORE));
    EXPECT_TRUE(manager.insertionMode());
    EXPECT_EQ(manager.insertionIndex(), 1u);
    EXPECT_TRUE(keys.hooked);
    // Inserted events are stored with delay 1 whatever the wait, as the 0x01 and 0x81 bytes show.
    Play({{0, C, false, HookKeyOutcome::Inserted}, {700, C, true, HookKeyOutcome::Inserted}});
    EXPECT_EQ(Items(), (Texts{"A  dn", "C  dn", "C  up", "50 ms", "B  dn"}));
    EXPECT_EQ(DeviceBytes(10), (Bytes{0x01, 0x04, 0x01, 0x06, 0x81, 0x06, 0x32, 0x05, 0, 0}));
    EXPECT_EQ(manager.selectedEventItem(), 4u);  // still "B  dn"
    // After the inserted press and release, insertion has ended and the hook is gone, so the next
    // key is ignored.
    EXPECT_FALSE(manager.insertionMode());
    EXPECT_FALSE(keys.hooked);
    ExpectStored();
    EXPECT_EQ(manager.OnHookKey(A, false), HookKeyOutcome::Ignored);
}

// Inserted keys are not filtered for repeats: three presses of C give three items.
TEST_F(MacroRecordingTest, RecordAfterTheLastItemAppendsAndRepeatsAreNotFiltered) {
    OpenThreeEvents(2);
    ASSERT_TRUE(manager.RecordAfter());
    // Index 3 is past the last item, so inserted events go to the end.
    EXPECT_EQ(manager.insertionIndex(), 3u);
    Play({{0, C, false, HookKeyOutcome::Inserted},
          {500, C, false, HookKeyOutcome::Inserted},
          {30, C, false, HookKeyOutcome::Inserted},
          {40, C, true, HookKeyOutcome::Inserted}});
    EXPECT_EQ(Items(), (Texts{"A  dn", "A  up", "B  dn", "C  dn", "C  dn", "C  dn", "C  up"}));
    EXPECT_EQ(manager.lastEventText(), u"");  // recording's repeat filter is not touched

    // Record before the first item of a macro whose first press carries a delay: the old event
    // now shows it.
    Open({MakeRecord(u"m", {{false, 90, A}})});
    // A's 90 ms delay stays with A, now behind the inserted events.
    manager.SelectEventItem(0);
    ASSERT_TRUE(manager.RecordBefore());
    Play({{0, B, false, HookKeyOutcome::Inserted}, {0, C, false, HookKeyOutcome::Inserted}});
    EXPECT_EQ(Items(), (Texts{"B  dn", "C  dn", "90 ms", "A  dn"}));
}

// Each action ends a pending insertion: the hook is removed and later keys are ignored.
TEST_F(MacroRecordingTest, APendingInsertionEnds) {
    const std::pair<const char*, std::function<void(MacroRecordModel&)>> actions[] = {
        {"new", [](MacroRecordModel& m) { EXPECT_TRUE(m.NewMacro()); }},
        {"delete", [](MacroRecordModel& m) { EXPECT_TRUE(m.DeleteMacro()); }},
        {"another macro", [](MacroRecordModel& m) { m.SelectMacro(1); }},
        {"an in-place edit", [](MacroRecordModel& m) { m.BeginListEdit(); }},
        {"ok", [](MacroRecordModel& m) { m.Ok(*std::make_unique<MacroStore>()); }},
        {"cancel", [](MacroRecordModel& m) { m.Cancel(); }},
        {"a mouse insertion", [](MacroRecordModel& m) { EXPECT_TRUE(m.InsertMouse(MouseButton::Left, MouseAction::Press)); }},
        {"a deleted item", [](MacroRecordModel& m) { EXPECT_TRUE(m.DeleteItem()); }},
    };
    // Every action gets fresh macros a and b, item 0 selected and an insertion pending.
    for (const auto& [what, action] : actions) {
        Open({MakeRecord(u"a", {{false, 1, A}}), MakeRecord(u"b", {{false, 1, B}})});
        manager.SelectEventItem(0);
        ASSERT_TRUE(manager.RecordAfter());
        action(manager);
        EXPECT_FALSE(manager.insertionMode()) << what;
        EXPECT_FALSE(keys.hooked) << what;
        EXPECT_EQ(manager.OnHookKey(C, false), HookKeyOutcome::Ignored) << what;
    }

    // Starting a recording takes the hook over: keys are appended, not inserted.
    keys.installs = 0;
    Open({MakeRecord(u"a", {{false, 1, A}, {true, 1, A}})});
    manager.SelectEventItem(0);
    ASSERT_TRUE(manager.RecordAfter());
    StartRecording(false);
    EXPECT_FALSE(manager.insertionMode());
    // The hook installed for the insertion is kept; recording installs no second one.
    EXPECT_EQ(keys.installs, 1);
    Play({{0, C, false, Appended}});
    // Starting the recording cleared the macro, so only the new C press is left.
    EXPECT_EQ(Items(), (Texts{"C  dn"}));
}

// Inserting during a recording keeps the hook; once the insertion is done, recording goes on at
// the end.
TEST_F(MacroRecordingTest, InsertingWhileRecordingKeepsRecording) {
    Open({MakeRecord(u"m")});
    StartRecording(false);
    Play({{0, A, false, Appended}, {10, A, true, Appended}});
    manager.SelectEventItem(0);
    ASSERT_TRUE(manager.RecordBefore());
    Play({{10, B, false, HookKeyOutcome::Inserted}, {10, B, true, HookKeyOutcome::Inserted}});
    EXPECT_TRUE(manager.recording());
    EXPECT_TRUE(keys.hooked);
    // Recording goes on at the end, behind the inserted events, overwriting nothing.
    Play({{10, C, false, Appended}});
    EXPECT_EQ(Items(), (Texts{"B  dn", "B  up", "A  dn", "A  up", "C  dn"}));
    // Every event here is short with delay 1; C's press follows the four moved bytes.
    EXPECT_EQ(DeviceBytes(12), (Bytes{0x01, 0x05, 0x81, 0x05, 0x01, 0x04, 0x81, 0x04, 0x01, 0x06, 0, 0}));
}

// With no event items nothing is selected, so each command, the unknown 12345 too, returns false
// without a hook or a message.
TEST_F(MacroRecordingTest, MenuCommandsNeedASelectedItem) {
    Open({MakeRecord(u"m")});
    for (int command : {ID_MACRO_RECORD_BEFORE, ID_MACRO_RECORD_AFTER, ID_MACRO_INSERT_DELAY, ID_MACRO_LEFT_CLICK,
                        ID_MACRO_DELETE_ITEM, 12345}) {
        EXPECT_FALSE(manager.RunMenuCommand(command)) << command;
    }
    EXPECT_TRUE(manager.eventItems().empty());
    EXPECT_FALSE(manager.insertionMode());
    EXPECT_EQ(keys.installs, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace solvane
