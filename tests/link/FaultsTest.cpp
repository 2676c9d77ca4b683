/*
 * Tests how the read and write sequences behave when the simulated keyboard goes wrong: it stays
 * silent, stops sending input reports partway, is unplugged mid-write, is never connected, or
 * sends garbage. Each test drives a `testing::TracedKeyboard` and checks three things: the
 * returned status code, that the caller's `DeviceImage` keeps every block that did not fully
 * arrive, and the trace lines that show where the sequence stopped. Most tests snapshot the image
 * before the call and compare against that snapshot afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "link/Sequences.h"
#include "link/Verification.h"
#include "support/HoldableImage.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

// Byte i holds seed + i wrapped to 8 bits, so seed 3 at i = 300 gives 47. A stray write anywhere
// in the image breaks the equality checks that follow.
DeviceImage PatternedImage(std::uint8_t seed) {
    DeviceImage image;
    for (std::size_t i = 0; i < image::kSize; ++i) {
        image.bytes()[i] = static_cast<std::uint8_t>(seed + i);
    }
    return image;
}

TEST(FaultsTest, SilentKeyboardEndsTheReadAndChangesNothing) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    // From here on the keyboard answers no command, so the first reply the read waits for never
    // comes.
    kb.keyboard.setSilent(true);
    DeviceImage image = PatternedImage(3);
    const DeviceImage before = image;
    const Status status = ReadAll(kb.link, image);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(image, before);
    // It gave up at the first unanswered command instead of walking through every block.
    EXPECT_LE(kb.Lines("set ").size(), 2u);
}

TEST(FaultsTest, AMissedDataReportStopsTheReadAndKeepsTheBlock) {
    struct Case {
        std::size_t delivered;  // input reports that arrive before the keyboard stops sending
        bool keyMapArrives;
        std::size_t wholeMacroBlocks;
    };
    // The read takes 8 reports for the key map, then 1 more, then 3 for each macro block. With 3
    // reports the key map is incomplete. With 9 it is complete but no macro block is. With 25 = 9
    // + 15 + 1, blocks 0 to 4 arrive whole and block 5 gets only one report, so block 5 must keep
    // its old bytes.
    for (const auto c : {Case{3, false, 0}, Case{9, true, 0}, Case{9 + 3 * 5 + 1, true, 5}}) {
        testing::TracedKeyboard kb;
        auto flash = kb.keyboard.flash();
        for (std::size_t e = 0; e < flash.keyMap.size(); ++e) flash.keyMap[e] = e % 4 == 2 ? 0x05 : 0;  // all B
        for (auto& block : flash.macroBlocks) block.fill(0xBB);
        kb.keyboard.setFlash(flash);
        ASSERT_TRUE(kb.Connect());
        kb.keyboard.setInputReportLimit(c.delivered);

        DeviceImage image = testing::HoldableImage(9);
        const DeviceImage before = image;
        const Status status = ReadAll(kb.link, image);
        EXPECT_EQ(status.code(), ErrorCode::Timeout) << c.delivered;
        // With 4-byte entries, 4 * 5 + 2 = 22 is byte 2 of entry 5, the byte the fill above set to
        // 0x05.
        constexpr std::size_t kEscCode = 4 * 5 + 2;
        EXPECT_EQ(image.keyMapBlock()[kEscCode], c.keyMapArrives ? 0x05 : before.keyMapBlock()[kEscCode]);
        for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) {
            const bool arrived = n < c.wholeMacroBlocks;
            const auto block = image.macroBlock(n);
            const auto old = before.macroBlock(n);
            EXPECT_TRUE(arrived ? std::all_of(block.begin(), block.end(), [](auto b) { return b == 0xBB; })
                                : std::equal(block.begin(), block.end(), old.begin()))
                << c.delivered << " block " << n;
        }
        // However far the read got, it must log exactly one timeout, so it stops at the first
        // missed report rather than retrying.
        EXPECT_EQ(kb.Lines("read timeout").size(), 1u);
    }
}

TEST(FaultsTest, UnpluggingDuringWriteAllStopsItWithFailure) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    int pauses = 0;
    // This link counts every pause it makes and unplugs the keyboard during the twelfth. The next
    // transfer must then fail, and the count must stay at 12.
    KeyboardLink link(kb.traced, [&](int) {
        if (++pauses == 12) {
            kb.keyboard.setUnplugged(true);
        }
    });
    ASSERT_TRUE(link.Connect());
    DeviceImage image;
    const Status status = WriteAll(link, image);
    EXPECT_EQ(status.code(), ErrorCode::Disconnected);
    EXPECT_EQ(pauses, 12);  // nothing more was attempted after the failure
    // Only one failure line is allowed, whether the unplug hits a data write or a command.
    EXPECT_EQ(kb.Lines("write failed").size() + kb.Lines("set failed").size(), 1u);
}

TEST(FaultsTest, NoKeyboardFailsAtOnceWithoutPausing) {
    testing::TracedKeyboard kb;
    DeviceImage image;
    EXPECT_EQ(WriteAll(kb.link, image).code(), ErrorCode::NoKeyboard);
    EXPECT_EQ(ReadAll(kb.link, image).code(), ErrorCode::NoKeyboard);
    // Nothing was connected, so both sequences must fail before sending any command or making any
    // pause.
    EXPECT_TRUE(kb.log.empty());
}

TEST(FaultsTest, GarbageRepliesFailEveryReadAndLeaveTheImageAsItWas) {
    using Read = std::function<Status(KeyboardLink&, DeviceImage&)>;
    const Read reads[] = {
        [](KeyboardLink& link, DeviceImage& image) {
            FirmwareVersion firmware;
            return ReadBackWorker(link, image, firmware);
        },
        [](KeyboardLink& link, DeviceImage& image) { return ReadAll(link, image); },
        [](KeyboardLink& link, DeviceImage& image) { return ReadStoredFields(link, image); },
        [](KeyboardLink& link, DeviceImage& image) { return ReadLighting(link, image); },
        [](KeyboardLink& link, DeviceImage& image) { return FactoryResetAndReadAll(link, image); },
    };
    // Every read entry point, including the reset-then-read path, must report `BadReply` and leave
    // the patterned image untouched.
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE(i);
        testing::TracedKeyboard kb;
        ASSERT_TRUE(kb.Connect());
        kb.keyboard.setGarbage(true);
        DeviceImage image = PatternedImage(1);
        const DeviceImage before = image;
        const Status status = reads[i](kb.link, image);
        EXPECT_EQ(status.code(), ErrorCode::BadReply) << status.message();
        EXPECT_EQ(image, before);
    }
}

}  // namespace
}  // namespace solvane
