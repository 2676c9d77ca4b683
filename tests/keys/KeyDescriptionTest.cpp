/*
 * Checks DescribeKey, which reads a slot's record, enable bit and mark from a Configuration, and
 * macro names from the store, and ComposeKeyDescription, which turns the result into one line of
 * text. Each case starts from the fixture's keyboard as it ships, lets an arrange function change
 * one slot, and compares the whole composed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "KeyMapFixture.h"
#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeyDescription.h"
#include "keys/KeyMapEntry.h"

namespace solvane {
namespace {

// Slot indexes into the records and the slot table, not key codes.
constexpr std::uint8_t kEsc = 0;
constexpr std::uint8_t kF5 = 5;
constexpr std::uint8_t kQ = 42;
constexpr std::uint8_t kLeftCtrl = 95;

// arrange changes the keyboard for slot before DescribeKey runs; said is the exact expected text.
struct Case {
    const char* what;
    std::uint8_t slot;
    void (*arrange)(testing::KeyMapConfiguration&, std::uint8_t slot);
    const char* said;
};

void Nothing(testing::KeyMapConfiguration&, std::uint8_t) {}
// Only the record changes; the key map entry is left as shipped, yet the description follows the
// record.
void SendsA(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.SetKeys(slot, KIND_SINGLE_KEY, {0x41});
}
void SendsCopy(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.SetKeys(slot, KIND_COMBINATION, {0xA2, 0x43});
}
void StartsSteam(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.Record(slot).kind = KIND_LAUNCH_PROGRAM;
    ASSERT_TRUE(SetRecordPath(keyboard.Record(slot), u"/usr/bin/steam"));
}
void OpensFolder(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.Record(slot).kind = KIND_OPEN_FOLDER;
    ASSERT_TRUE(SetRecordPath(keyboard.Record(slot), u"/home/于/下载"));
}
// The fixture names three macros, so the third entry byte 0x01 finds a name, while 0x1E (30) in
// the next helper lies past the store and is described by its number.
void RunsSecondMacro(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.Record(slot).kind = KIND_MACRO;
    SetEntryCode(keyboard.Record(slot), KeyMapEntry{{0x04, 0x01, 0x01, 0x00}});
}
void RunsMacroNotInStore(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.Record(slot).kind = KIND_MACRO;
    SetEntryCode(keyboard.Record(slot), KeyMapEntry{{0x04, 0x01, 0x1E, 0x00}});
}
void Copies(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.Record(slot).kind = KIND_FUNCTION;
    SetEntryCode(keyboard.Record(slot), KeyMapEntry{{0x00, 0xE0, 0x06, 0x00}});
}
// Disabling happens in the image's enable bitmap, apart from the record, so the record still says
// to send A.
void DisabledWhileSendingA(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    SendsA(keyboard, slot);
    SetKeyEnabled(keyboard.configuration.image, slot, false);
}
// 0x7F is a kind the description does not handle, so only the key name is said.
void UnknownKind(testing::KeyMapConfiguration& keyboard, std::uint8_t slot) {
    keyboard.Record(slot).kind = 0x7F;
}

TEST(KeyDescriptionTest, SaysWhatEachKindOfAssignmentDoes) {
    const Case cases[] = {
        {"a key as it ships sends itself", kEsc, Nothing, "Esc，发送 Esc"},
        {"a single key", kEsc, SendsA, "Esc，发送 A"},
        {"a combination", kQ, SendsCopy, "Q，发送 LCtrl + C"},
        {"a program", kF5, StartsSteam, "F5，启动 /usr/bin/steam"},
        {"a folder, names kept as they are", kF5, OpensFolder, "F5，打开目录 /home/于/下载"},
        {"a macro by its name", kQ, RunsSecondMacro, "Q，运行宏 宏指令_002"},
        {"a macro the store lacks, by number", kQ, RunsMacroNotInStore, "Q，运行宏 30"},
        {"a function by its name", kLeftCtrl, Copies, "LCtrl，功能：复制"},
        {"disabled wins over what it would do", kQ, DisabledWhileSendingA, "Q，已禁用"},
        {"an unknown kind says only the name", kQ, UnknownKind, "Q"},
    };
    for (const Case& c : cases) {
        testing::KeyMapConfiguration keyboard;
        // A fresh keyboard per case keeps one arrangement from leaking into the next.
        c.arrange(keyboard, c.slot);
        EXPECT_EQ(ComposeKeyDescription(DescribeKey(keyboard.configuration, keyboard.macros, c.slot)), c.said)
            << c.what;
    }
}

// For a function assignment detailContext carries the dialog's context string; for a key that
// sends itself it is null.
TEST(KeyDescriptionTest, FunctionNamesAreTextsOfTheKeyDialog) {
    testing::KeyMapConfiguration keyboard;
    Copies(keyboard, kLeftCtrl);
    const KeyDescription description = DescribeKey(keyboard.configuration, keyboard.macros, kLeftCtrl);
    ASSERT_NE(description.detailContext, nullptr);
    EXPECT_STREQ(description.detailContext, "solvane::CKeyMap");
    EXPECT_EQ(DescribeKey(keyboard.configuration, keyboard.macros, kEsc).detailContext, nullptr);
}

TEST(KeyDescriptionTest, TellsTheChangedMarkAndSurvivesSlotsPastTheTable) {
    testing::KeyMapConfiguration keyboard;
    SendsA(keyboard, kEsc);
    keyboard.configuration.marks[kEsc] = 1;
    // The left Windows key is never drawn as changed, whatever its mark says.
    keyboard.configuration.marks[kLeftWindowsSlot] = 1;
    EXPECT_TRUE(DescribeKey(keyboard.configuration, keyboard.macros, kEsc).changed);
    EXPECT_FALSE(DescribeKey(keyboard.configuration, keyboard.macros, kLeftWindowsSlot).changed);
    // Slot 200 lies past the slot table; describing it must not fail, and it composes to empty
    // text.
    const KeyDescription past = DescribeKey(keyboard.configuration, keyboard.macros, 200);
    EXPECT_EQ(ComposeKeyDescription(past), "");
}

}  // namespace
}  // namespace solvane
