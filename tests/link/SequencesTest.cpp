/*
 * Pins the exact command, pause and transfer trace that each sequence produces against a connected
 * `testing::TracedKeyboard`. The sequences covered are `WriteAll`, `ReadAll`, `WriteAllVerified`,
 * `ReadBackWorker` and `FactoryResetSequence`. `Outline` turns the log into comparable lines, and
 * `PauseTotal` sums the pauses. Further tests check what reaches the simulated flash: macro
 * blocks, the Windows-key lock applied to the enable bitmap, factory-reset contents, refusal of
 * values the keyboard cannot hold, and a write-then-read round trip.
 */
#include <gtest/gtest.h>

#include "link/Sequences.h"
#include "link/Verification.h"
#include "support/HoldableImage.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

using testing::Outline;

void Append(std::vector<std::string>& to, std::initializer_list<std::string> lines) {
    to.insert(to.end(), lines);
}

// This is the stretch that `ReadAll`, `ReadBackWorker` and the verifying read share. Its pauses
// sum to 10 + 5 + 10 + 10 + 10 + 10 = 55. It ends with 8 reads for the key map and one read after
// the last command.
std::vector<std::string> ExpectedReadOfSettingsAndKeyMap() {
    std::vector<std::string> e;
    Append(e, {"set 008800000000000077", "pause 10", "get"});
    Append(e, {"set 008900000000000076", "pause 5", "get"});
    Append(e, {"set 00810000000000007e", "pause 10", "get", "pause 10"});
    Append(e, {"set 00840000000000007b", "pause 10", "get", "pause 10"});
    Append(e, {"set 008d00000000000072", "get"});
    for (int i = 0; i < 8; ++i) e.push_back("read");
    Append(e, {"set 008e0000150000005c", "get", "read"});
    return e;
}

// The last byte is 0x6E - n, so the bytes after the leading 00 always sum to 0x91 + n + 0x6E - n =
// 0xFF. For n = 31 that byte is 0x4f.
std::string MacroReadCommand(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "set 009100%02x00000000%02x", n, 0x6E - n);
    return text;
}

class SequencesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kb.Connect()); }
    testing::TracedKeyboard kb;
};

TEST_F(SequencesTest, WriteAllSendsEveryFieldWithTheProtocolsPauses) {
    DeviceImage image;
    image.setLighting({0x03, 4, 30, 0x00, 2});
    image.setGameMode(0);
    image.setReportRateStep(2);
    image.setKeyResponse(5);
    ASSERT_TRUE(WriteAll(kb.link, image));

    std::vector<std::string> e;
    // Every expected command's bytes after the leading 00 sum to 0xFF. For example, 0x08 + 0x03 +
    // 0x06 + 0x1e + 0x02 + 0xce = 255.
    Append(e, {"set 00080003061e0002ce", "pause 10"});
    Append(e, {"set 0009000000000000f6", "pause 20"});
    Append(e, {"set 0001020000000000fc", "pause 10"});
    Append(e, {"set 0004050000000000f6", "pause 10"});
    Append(e, {"set 000d000008000000ea", "pause 50"});
    for (int i = 0; i < 8; ++i) e.push_back("write");
    Append(e, {"pause 60", "pause 50"});
    Append(e, {"set 000e000015000000dc", "pause 10", "write", "pause 50"});
    for (int n = 0; n < 32; ++n) {
        char command[32];
        // The last byte is again 0xEB - n, giving 0x11 + n + 0x03 + 0xEB - n = 0xFF. Each block is
        // sent as three writes with pauses of 1, 1, 2, 10 and 60 between and after them.
        std::snprintf(command, sizeof command, "set 001100%02x03000000%02x", n, 0xEB - n);
        Append(e, {command, "pause 1", "write", "pause 1", "write", "pause 2", "write", "pause 10",
                   "pause 60"});
    }
    EXPECT_EQ(Outline(kb.log), e);
    // 100 for the five setting commands, 110 after the key map, 60 around the single write, and 74
    // for each of the 32 macro blocks: 100 + 110 + 60 + 2368 = 2638.
    EXPECT_EQ(kb.PauseTotal(), 2638);
}

TEST_F(SequencesTest, WriteAllSendsAll32MacroBlocksAsTheyStand) {
    DeviceImage image;
    for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) {
        auto block = image.macroBlock(n);
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<std::uint8_t>(n * 7 + i);
        }
    }
    ASSERT_TRUE(WriteAll(kb.link, image));
    const auto flash = kb.keyboard.flash();
    for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) {
        const auto block = image.macroBlock(n);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), flash.macroBlocks[n].begin())) << n;
    }
}

TEST_F(SequencesTest, WriteAllAppliesTheWindowsKeyLockToTheBitmapItSends) {
    struct Case {
        std::uint8_t winLock;
        std::uint8_t before;
        std::uint8_t sent;
    };
    // With the lock on, bit 0 of byte 1 is cleared, and in the first case bits 6 and 7 are cleared
    // too: 0xFF becomes 0x3E. With it off, bit 0 is set and the other bits are kept: 0xFE becomes
    // 0xFF and 0x3E becomes 0x3F.
    for (const auto c : {Case{1, 0xFF, 0x3E}, Case{0, 0xFE, 0xFF}, Case{0, 0x3E, 0x3F}}) {
        DeviceImage image;
        image.setWinLockOn(c.winLock);
        image.keyEnableBitmap()[1] = c.before;
        ASSERT_TRUE(WriteAll(kb.link, image));
        EXPECT_EQ(kb.keyboard.flash().keyEnable[1], c.sent);
        // The caller's image is changed to match what was sent, not only the flash.
        EXPECT_EQ(image.keyEnableBitmap()[1], c.sent);
    }
}

TEST_F(SequencesTest, ReadAllReadsEverythingButTheVersion) {
    DeviceImage image;
    ASSERT_TRUE(ReadAll(kb.link, image));
    // `ReadAll` opens with the game mode command and two pauses, then reads the settings, key map
    // and 32 macro blocks of three reports each.
    std::vector<std::string> e{"set 0009010000000000f5", "pause 20", "pause 10"};
    for (const auto& line : ExpectedReadOfSettingsAndKeyMap()) e.push_back(line);
    for (int n = 0; n < 32; ++n) {
        Append(e, {MacroReadCommand(n), "get", "read", "read", "read"});
    }
    EXPECT_EQ(Outline(kb.log), e);
}

TEST_F(SequencesTest, AVerifiedWriteIsWriteAllUnchangedThenOnlyReads) {
    DeviceImage image;
    image.setLighting({0x03, 4, 30, 0x00, 2});
    image.setReportRateStep(2);
    image.keyMapBlock()[9] = 0x17;
    image.macroBlock(30)[4] = 0x66;
    testing::TracedKeyboard plain;
    ASSERT_TRUE(plain.Connect());
    DeviceImage plainImage = image;
    ASSERT_TRUE(WriteAll(plain.link, plainImage));

    const Verified verified = WriteAllVerified(kb.link, image);
    ASSERT_TRUE(verified.ok()) << verified.status.message();
    // The reads of ReadAll without its opening game mode command, so nothing more is written.
    std::vector<std::string> e = plain.log;
    for (const auto& line : ExpectedReadOfSettingsAndKeyMap()) e.push_back(line);
    for (int n = 0; n < 32; ++n) {
        Append(e, {MacroReadCommand(n), "get", "read", "read", "read"});
    }
    EXPECT_EQ(Outline(kb.log), Outline(e));
    ASSERT_GE(kb.log.size(), plain.log.size());
    // The verified write's trace must begin with exactly the plain write's trace, so verification
    // changes nothing about what is sent.
    EXPECT_TRUE(std::equal(plain.log.begin(), plain.log.end(), kb.log.begin()));
    // The verifying read adds only the 55 ms of pauses from the shared read stretch to the 2638 ms
    // of the write.
    EXPECT_EQ(kb.PauseTotal(), 2638 + 55);
    EXPECT_EQ(verified.held, image);
}

TEST_F(SequencesTest, ReadBackWorkerSetsGameModeReadsVersionAndYieldsBetweenBlocks) {
    auto flash = kb.keyboard.flash();
    flash.firmware = {1, 4};
    flash.gameMode = 0;
    kb.keyboard.setFlash(flash);

    DeviceImage image;
    FirmwareVersion firmware;
    ASSERT_TRUE(ReadBackWorker(kb.link, image, firmware));
    // Unlike `ReadAll`, this also sends the version command between the game mode command and the
    // settings. It then adds a zero-length pause after every macro block.
    std::vector<std::string> e{"set 0009010000000000f5", "pause 20", "set 00800000000000007f",
                               "pause 10", "get", "pause 10"};
    for (const auto& line : ExpectedReadOfSettingsAndKeyMap()) e.push_back(line);
    for (int n = 0; n < 32; ++n) {
        Append(e, {MacroReadCommand(n), "get", "read", "read", "read", "pause 0"});
    }
    EXPECT_EQ(Outline(kb.log), e);
    EXPECT_EQ(firmware, (FirmwareVersion{1, 4}));
    // The game mode read right after setting it reflects the keyboard's answer.
    EXPECT_EQ(image.gameMode(), 1);
}

TEST_F(SequencesTest, FactoryResetSequenceSettlesAfterEachStep) {
    ASSERT_TRUE(FactoryResetSequence(kb.link));
    // The game mode command and its settle pause are sent twice, each followed by another 300 ms
    // pause.
    EXPECT_EQ(kb.log, (std::vector<std::string>{
                          "set 0013ff0000000000ed", "pause 300", "set 0009010000000000f5", "pause 20",
                          "pause 300", "set 0009010000000000f5", "pause 20", "pause 300"}));
}

TEST_F(SequencesTest, FactoryResetRestoresTheFlashButNotTheFirmware) {
    auto flash = kb.keyboard.flash();
    const auto factory = flash;
    flash.ledBrightness = 3;
    flash.keyEnable[4] = 0;
    flash.macroBlocks[9][0] = 0x55;
    flash.firmware = {1, 9};
    kb.keyboard.setFlash(flash);
    ASSERT_TRUE(FactoryResetSequence(kb.link));
    auto after = kb.keyboard.flash();
    EXPECT_EQ(after.firmware, (FirmwareVersion{1, 9}));
    // Firmware and game mode are excused from the comparison, so every other flash field must
    // equal the factory copy taken before the changes.
    after.firmware = factory.firmware;
    after.gameMode = factory.gameMode;  // the sequence switches game mode on
    EXPECT_EQ(after, factory);
}

// Nothing the keyboard cannot hold reaches it, and the refusal names what is wrong.
TEST_F(SequencesTest, WriteAllSendsNothingTheKeyboardCannotHold) {
    DeviceImage image = testing::HoldableImage(2);
    // One field out of range must stop the whole write before its first command.
    image.setReportRateStep(223);
    const Status refused = WriteAll(kb.link, image);
    EXPECT_EQ(refused.code(), ErrorCode::InvalidArgument);
    EXPECT_NE(refused.message().find("report-rate step 223"), std::string::npos) << refused.message();
    EXPECT_TRUE(kb.Lines("set ").empty());
}

TEST_F(SequencesTest, WriteThenReadReturnsTheSameTransferableFields) {
    DeviceImage written = testing::HoldableImage(7);
    written.setGameMode(1);
    written.setWinLockOn(0);
    written.setLighting({0x04, 9, 50, 0x80, 3});
    ASSERT_TRUE(WriteAll(kb.link, written));

    DeviceImage read;
    ASSERT_TRUE(ReadAll(kb.link, read));
    DeviceImage expected;
    // `expected` is a blank image with only the transferable fields copied in, so bytes that the
    // round trip cannot carry do not enter the comparison.
    expected.TakeTransferableFields(written);
    EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace solvane
