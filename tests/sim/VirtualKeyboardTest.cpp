/*
 * Tests for the simulated keyboard, driven through testing::TracedKeyboard, whose `link` talks to
 * the `keyboard` it owns. Each test sends reports, commands or whole images over the link, then
 * checks the keyboard's flash, its save status or its state file. The tests cover enumeration,
 * checksum rejection, persistence of the state file, refusal to overwrite foreign files, block
 * writes cut short by another command, parsing of fault specs, and the unplug-after fault.
 */
#include <gtest/gtest.h>

#include "common/AtomicFile.h"
#include "link/CommandSet.h"
#include "link/Commands.h"
#include "link/Sequences.h"
#include "sim/KeyboardFlash.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

TEST(VirtualKeyboardTest, EnumeratesItsInterfacesBesideAnUnrelatedDevice) {
    VirtualKeyboard keyboard;
    const auto interfaces = keyboard.Enumerate();
    std::vector<int> keyboardInterfaces;
    bool other = false;
    for (const auto& entry : interfaces) {
        if (entry.vendorId == KEYBOARD_VENDOR_ID && entry.productId == KEYBOARD_PRODUCT_ID) {
            keyboardInterfaces.push_back(entry.interfaceNumber);
        } else {
            other = true;
        }
    }
    // Enumeration order is not part of the contract, so the interface numbers are sorted before
    // they are compared.
    std::sort(keyboardInterfaces.begin(), keyboardInterfaces.end());
    EXPECT_EQ(keyboardInterfaces, (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(other);
}

TEST(VirtualKeyboardTest, DropsACommandWithAWrongChecksum) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    auto report = MakeFeatureReport(CMD_SET_GAME_MODE, {.p1 = 1});
    // XOR with 0xFF flips every bit of the checksum byte, so it can no longer match. The transfer
    // itself still succeeds; only the command must be ignored, leaving gameMode at its factory 0.
    report[kFeatureChecksumOffset] ^= 0xFF;
    ASSERT_TRUE(kb.keyboard.SetFeature(kb.link.keyboardHandle(), report));
    EXPECT_EQ(kb.keyboard.flash().gameMode, 0);
}

TEST(VirtualKeyboardTest, TheStateFileFollowsEveryChangeAndSurvivesANewInstance) {
    testing::TempFolder folder;
    const auto state = folder / "kb.state";
    VirtualKeyboardOptions options = testing::TracedKeyboard::QuickOptions();
    options.stateFile = state;
    {
        testing::TracedKeyboard kb(options);
        ASSERT_TRUE(kb.Connect());
        DeviceImage image;
        image.setKeyResponse(7);
        image.macroBlock(0)[0] = 0x99;
        ASSERT_TRUE(WriteAll(kb.link, image));
        EXPECT_TRUE(kb.keyboard.lastSaveStatus().ok());
    }
    EXPECT_EQ(std::filesystem::file_size(state), flash_file::kSize);
    VirtualKeyboard again(options);
    EXPECT_TRUE(again.stateFileStatus().ok());
    EXPECT_EQ(again.flash().keyResponse, 7);
    EXPECT_EQ(again.flash().macroBlocks[0][0], 0x99);
}

TEST(VirtualKeyboardTest, RejectsStateFilesThatAreNotItsOwn) {
    // A file must have exactly the serialized length and the right leading byte. Dropping one byte
    // or changing byte 0 makes DeserializeFlash fail.
    auto bytes = SerializeFlash(FactoryFlash({}));
    EXPECT_TRUE(DeserializeFlash(bytes));
    auto shortFile = bytes;
    shortFile.pop_back();
    EXPECT_FALSE(DeserializeFlash(shortFile));
    auto foreign = bytes;
    foreign[0] = 'X';
    EXPECT_FALSE(DeserializeFlash(foreign));
}

// A file that is no state file (a typo on the command line) is never written over, whatever
// the keyboard is told; a damaged state file of its own is.
TEST(VirtualKeyboardTest, NeverWritesOverAFileThatIsNotItsState) {
    testing::TempFolder folder;
    const std::vector<std::uint8_t> notes{'n', 'o', 't', 'e', 's'};
    auto damaged = SerializeFlash(FactoryFlash({}));
    damaged.resize(100);
    struct Case {
        std::vector<std::uint8_t> content;
        bool replaced;
    };
    // Three cases: unrelated text must survive untouched; the keyboard's own file cut to 100
    // bytes, and an empty file, are both replaced. For "notes", stateFileRefusal and
    // lastSaveStatus are both non-OK, and the file still reads back as "notes".
    for (const Case& c : {Case{notes, false}, Case{damaged, true}, Case{{}, true}}) {
        const auto state = folder / "kb.state";
        ASSERT_TRUE(WriteFileAtomically(state, c.content));
        VirtualKeyboardOptions options = testing::TracedKeyboard::QuickOptions();
        options.stateFile = state;
        testing::TracedKeyboard kb(options);
        EXPECT_EQ(kb.keyboard.stateFileRefusal().ok(), c.replaced);
        ASSERT_TRUE(kb.Connect());
        ASSERT_TRUE(SetGameMode(kb.link, 1));
        EXPECT_EQ(kb.keyboard.lastSaveStatus().ok(), c.replaced);
        // The file is read with a 64 KiB cap. It equals the original content exactly when the
        // keyboard refused to replace it.
        EXPECT_EQ(ReadFileBounded(state, 1 << 16).value() == c.content, !c.replaced);
    }
}

TEST(VirtualKeyboardTest, AnInterruptedBlockWriteChangesNothing) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    const auto before = kb.keyboard.flash();
    // Announce the key map, send three of its eight reports, then start another command.
    ASSERT_TRUE(kb.link.SendCommand(CMD_SET_KEY_MAP, {.p3 = kKeyMapReportCount}));
    const std::vector<std::uint8_t> payload(64, 0x5A);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(kb.link.WriteDataReport(payload));
    // The three reports already sent plus the five sent below make eight, which matches the
    // announced count. The key map must still stay unchanged, so the new command has to abandon
    // the block rather than let the count carry over.
    ASSERT_TRUE(kb.link.SendCommand(CMD_GET_GAME_MODE));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(kb.link.WriteDataReport(payload));
    EXPECT_EQ(kb.keyboard.flash(), before);
}

TEST(VirtualKeyboardTest, FaultsAreNamedOnTheCommandLine) {
    using Kind = SimFault::Kind;
    const std::pair<const char*, SimFault> valid[] = {
        {"silent", {Kind::Silent, 0}},
        {"garbage", {Kind::Garbage, 0}},
        {"unplug-after:0", {Kind::UnplugAfter, 0}},
        {"unplug-after:1234", {Kind::UnplugAfter, 1234}},
        {"corrupt-macro-block:0", {Kind::CorruptMacroBlock, 0}},
        {"corrupt-macro-block:31", {Kind::CorruptMacroBlock, 31}},
    };
    for (const auto& [text, fault] : valid) {
        const auto parsed = ParseSimFault(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed.value(), fault) << text;
    }
    // Spellings that must be rejected: wrong case, an argument on "silent", a missing or empty
    // number, a sign, trailing characters, and macro block 32 (31 is the highest accepted). Every
    // error message must name the "unplug-after:N" form.
    for (const char* text : {"", "Silent", "silent:1", "unplug-after", "unplug-after:", "unplug-after:-1",
                             "unplug-after:1x", "corrupt-macro-block:32", "corrupt-macro-block", "noise"}) {
        const auto parsed = ParseSimFault(text);
        EXPECT_EQ(parsed.status().code(), ErrorCode::InvalidArgument) << text;
        EXPECT_NE(parsed.status().message().find("unplug-after:N"), std::string::npos) << text;
    }
}

TEST(VirtualKeyboardTest, UnplugAfterCountsReportsOfEveryKind) {
    auto options = testing::TracedKeyboard::QuickOptions();
    options.faults = {{SimFault::Kind::UnplugAfter, 4}};
    testing::TracedKeyboard kb(options);
    ASSERT_TRUE(kb.Connect());
    const std::vector<std::uint8_t> payload(64, 0);
    ASSERT_TRUE(kb.link.SendCommand(CMD_GET_KEY_MAP));   // 1
    ASSERT_TRUE(kb.link.ReadReply());                     // 2
    std::array<std::uint8_t, 64> block{};
    ASSERT_TRUE(kb.link.ReadDataReports(block));          // 3
    ASSERT_TRUE(kb.link.WriteDataReport(payload));        // 4
    // The limit of 4 is used up by the write above, so this fifth report finds the keyboard gone
    // and it no longer enumerates.
    EXPECT_EQ(kb.link.SendCommand(CMD_GET_GAME_MODE).code(), ErrorCode::Disconnected);
    EXPECT_TRUE(kb.keyboard.Enumerate().empty());
}

}  // namespace
}  // namespace solvane
