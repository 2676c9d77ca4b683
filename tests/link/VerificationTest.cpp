/*
 * Tests `CompareTransferableFields` and `DescribeDifferences`, which group byte changes into named
 * image sections in write order. It also tests the failure reporting of `WriteAllVerified` and
 * `FactoryResetAndReadAll` under simulated faults such as a corrupted macro block, garbage,
 * silence or an unplug after a set number of reports. For each fault it checks the status code,
 * the start of the message, whether a held image is returned, and that the caller's image ends as
 * expected.
 */
#include <gtest/gtest.h>

#include "link/ImageDifferences.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "support/HoldableImage.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

TEST(ImageDifferencesTest, EachTransferableFieldIsItsOwnSectionAndNothingElseCounts) {
    struct Case {
        std::size_t offset;
        std::vector<ImageDifference> expected;
    };
    // A single changed byte at each offset maps to one section. Macro blocks carry their index:
    // the last byte of block 31 is `kMacroBlocks` + 31 * `kMacroBlockSize` + 191. The listed
    // untransferred offsets, and the lock byte, must produce no difference.
    const Case cases[] = {
        {image::kLedEffect, {{ImageSection::Lighting, 0}}},
        {image::kLightingAux, {{ImageSection::Lighting, 0}}},
        {image::kLedDirection, {{ImageSection::Lighting, 0}}},
        {image::kGameMode, {{ImageSection::GameMode, 0}}},
        {image::kReportRateStep, {{ImageSection::ReportRate, 0}}},
        {image::kKeyResponse, {{ImageSection::KeyResponse, 0}}},
        {image::kKeyMapBlock + image::kKeyMapBlockSize - 1, {{ImageSection::KeyMap, 0}}},
        {image::kKeyEnableBitmap + 20, {{ImageSection::KeyEnable, 0}}},
        {image::kMacroBlocks, {{ImageSection::MacroBlock, 0}}},
        {image::kMacroBlocks + 31 * image::kMacroBlockSize + 191, {{ImageSection::MacroBlock, 31}}},
        // Bytes the keyboard does not store, and the lock that only its bitmap carries.
        {0, {}},
        {12, {}},
        {7448, {}},
        {image::kWinLockOn, {}},
        {image::kSize - 1, {}},
    };
    // `b` differs from a blank image only at the one offset set to 0x5A.
    for (const auto& c : cases) {
        DeviceImage a;
        DeviceImage b;
        b.at(c.offset) = 0x5A;
        EXPECT_EQ(CompareTransferableFields(a, b), c.expected) << c.offset;
    }
}

TEST(ImageDifferencesTest, NamesAreListedInTheOrderOfTheWrite) {
    DeviceImage a;
    DeviceImage b;
    b.macroBlock(7)[0] = 1;
    b.setGameMode(1);
    b.keyEnableBitmap()[0] = 1;
    b.macroBlock(2)[0] = 1;
    // The changes are made in a scrambled order, yet the names come out as game mode, enable bits,
    // then macro blocks in ascending index.
    EXPECT_EQ(DescribeDifferences(CompareTransferableFields(a, b)), "game mode, enable bits, macro block 2, macro block 7");
}

DeviceImage Patterned() { return testing::HoldableImage(1); }

TEST(VerificationTest, AWriteTheKeyboardDoesNotHoldFailsAndSaysWhere) {
    struct Case {
        const char* name;
        SimFault fault;
        ErrorCode code;
        std::string message;  // its start
    };
    // Unplugging after 143 reports lets the whole write through and fails the check read.
    // Unplugging after 40 fails partway through the write, which gives a different message.
    const Case cases[] = {
        {"a corrupted macro block", {SimFault::Kind::CorruptMacroBlock, 5}, ErrorCode::VerificationMismatch,
         "the keyboard does not hold what was sent: macro block 5"},
        {"garbage replies", {SimFault::Kind::Garbage, 0}, ErrorCode::BadReply,
         "in the read that checks the write, the keyboard's answer cannot be what it holds: "},
        {"no answer", {SimFault::Kind::Silent, 0}, ErrorCode::Disconnected,
         "the keyboard did not answer the read that checks the write: "},
        // WriteAll sends 4 + 9 + 2 + 32 * 4 = 143 reports.
        {"unplugged right after the write", {SimFault::Kind::UnplugAfter, 143}, ErrorCode::Disconnected,
         "the keyboard did not answer the read that checks the write: "},
        {"unplugged while writing", {SimFault::Kind::UnplugAfter, 40}, ErrorCode::Disconnected,
         "the keyboard did not take "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = testing::TracedKeyboard::QuickOptions();
        options.faults = {c.fault};
        testing::TracedKeyboard kb(options);
        ASSERT_TRUE(kb.Connect());
        DeviceImage image = Patterned();
        const Verified verified = WriteAllVerified(kb.link, image);
        EXPECT_EQ(verified.status.code(), c.code);
        EXPECT_TRUE(verified.status.message().starts_with(c.message)) << verified.status.message();
        // A held image is returned only on a mismatch, since the other faults leave nothing
        // complete to compare.
        EXPECT_EQ(verified.held.has_value(), c.code == ErrorCode::VerificationMismatch);
        if (c.fault.kind == SimFault::Kind::CorruptMacroBlock) {
            EXPECT_EQ(verified.differences, (std::vector<ImageDifference>{{ImageSection::MacroBlock, 5}}));
            // The corruption fault flips byte 0 of the block, so the held byte must be the
            // complement of the sent one.
            EXPECT_EQ(verified.held->macroBlock(5)[0], static_cast<std::uint8_t>(~image.macroBlock(5)[0]));
        }
        // The image is what was sent, the Windows-key lock applied, whatever the keyboard did.
        EXPECT_EQ(image, AsSent(Patterned()));
    }
}

TEST(VerificationTest, AFactoryResetCountsOnlyWhenTheWholeReadAfterItWasAnswered) {
    struct Case {
        const char* name;
        std::optional<SimFault> fault;
        bool succeeds;
    };
    // The reset sends 3 reports, ReadAll 1 + 8 + 13 + 32 * 5 = 182.
    constexpr std::size_t kReports = 3 + 182;
    // Success needs every one of the 185 reports. Unplugging after 185 still succeeds, while
    // unplugging after 3 or after 184, or a silent keyboard, must fail.
    const Case cases[] = {
        {"a keyboard that answers", std::nullopt, true},
        {"unplugged right after the read", SimFault{SimFault::Kind::UnplugAfter, kReports}, true},
        {"unplugged before the read", SimFault{SimFault::Kind::UnplugAfter, 3}, false},
        {"unplugged before the read's last report", SimFault{SimFault::Kind::UnplugAfter, kReports - 1}, false},
        {"no answer", SimFault{SimFault::Kind::Silent, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = testing::TracedKeyboard::QuickOptions();
        if (c.fault) {
            options.faults = {*c.fault};
        }
        testing::TracedKeyboard kb(options);
        auto flash = kb.keyboard.flash();
        flash.ledBrightness = 7;
        kb.keyboard.setFlash(flash);
        ASSERT_TRUE(kb.Connect());
        DeviceImage image = Patterned();
        const Status status = FactoryResetAndReadAll(kb.link, image);
        EXPECT_EQ(status.ok(), c.succeeds) << status.message();
        if (c.succeeds) {
            // The brightness of 7 set before the reset must read back as the factory brightness of
            // 50, showing that the read came after the reset.
            EXPECT_EQ(image.lighting().brightness, 50);
        } else {
            // A reset whose read was not fully answered must leave the caller's image as it was.
            EXPECT_EQ(image, Patterned());
        }
    }
}

}  // namespace
}  // namespace solvane
