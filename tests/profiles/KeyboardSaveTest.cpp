/*
 * Drives SaveToKeyboard and PlanSave against a TracedKeyboard, whose log Outline reduces to lines
 * that whole exchanges can be compared with. The constants spell the exchanges out: a save reads
 * every section first, then writes only the sections that differ and reads those back, and pause
 * totals measure its cost. SetUp puts Baseline on the keyboard and clears the log, so each test
 * starts from a keyboard matching Baseline and a log holding only its own exchange. Tests cover
 * the difference save, the full save, a keyboard changed by another program, a failed check,
 * planning alone and a missing keyboard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "keys/KeyMapEntry.h"
#include "link/Sequences.h"
#include "profiles/KeyboardSave.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

using testing::Outline;

using Lines = std::vector<std::string>;

// Appends in place and returns the target, so the builders below can chain and return in one
// expression.
Lines& operator+=(Lines& to, const Lines& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
    return to;
}

// For ReadMacroBlock(9) the checksum is 0x6E - 9 = 0x65, and the line is "set 009100090000000065",
// 22 characters, which fits text with its terminator.
std::string Command(const char* format, int n, int checksum) {
    char text[32];
    std::snprintf(text, sizeof text, format, n, checksum);
    return text;
}

// count is cast to size_t, so it must not be negative.
Lines Repeated(int count, const std::string& line) { return Lines(static_cast<std::size_t>(count), line); }

const Lines kReadLighting{"set 008800000000000077", "pause 10", "get"};
const Lines kReadKeyMap = [] {
    Lines e{"set 008d00000000000072", "get"};
    return e += Repeated(8, "read");
}();
const Lines kReadKeyEnable{"set 008e0000150000005c", "get", "read"};
// Reading one macro block is a request, a get and three reads, with no pause.
Lines ReadMacroBlock(int n) {
    return {Command("set 009100%02x00000000%02x", n, 0x6E - n), "get", "read", "read", "read"};
}
// What the keyboard holds, read before anything is written: 55 ms of pauses.
const Lines kReadEverything = [] {
    // Pauses of 10, 5, 10+10 and 10+10 in the first four reads, and none in the key map, key
    // enable and 32 macro block reads, make the 55 ms.
    Lines e = kReadLighting;
    e += {"set 008900000000000076", "pause 5", "get"};
    e += {"set 00810000000000007e", "pause 10", "get", "pause 10"};
    e += {"set 00840000000000007b", "pause 10", "get", "pause 10"};
    e += kReadKeyMap;
    e += kReadKeyEnable;
    for (int n = 0; n < 32; ++n) e += ReadMacroBlock(n);
    return e;
}();
const Lines kWriteKeyMapAndEnable = [] {
    // 50 + 60 + 50 + 10 + 50 = 220 ms of pauses around the eight key map writes and the one key
    // enable write.
    Lines e{"set 000d000008000000ea", "pause 50"};
    e += Repeated(8, "write");
    return e += {"pause 60", "pause 50", "set 000e000015000000dc", "pause 10", "write", "pause 50"};
}();
Lines WriteMacroBlock(int n) {
    // Each block write pauses 1 + 1 + 2 + 10 + 60 = 74 ms, and its checksum is 0xEB - n, so block
    // 9 uses 0xE2.
    return {Command("set 001100%02x03000000%02x", n, 0xEB - n), "pause 1", "write", "pause 1", "write", "pause 2",
            "write", "pause 10", "pause 60"};
}

// A configuration the keyboard can take: the factory key map, every key enabled, a few values.
DeviceImage Baseline() {
    // Starting from the factory key map with every key enabled keeps the image acceptable, and the
    // values set afterwards give several sections content to compare.
    DeviceImage image;
    std::ranges::copy(FactoryKeyMap, image.keyMapBlock().begin());
    std::ranges::fill(image.keyEnableBitmap(), 0xFF);
    image.setLighting({0x03, 4, 30, 0x00, 2});
    image.setReportRateStep(2);
    image.setKeyResponse(4);
    image.macroBlock(4)[0] = 0x11;
    return image;
}

class KeyboardSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kb.Connect());
        // The keyboard holds the baseline to begin with.
        const SaveOutcome first = Save(Baseline());
        ASSERT_TRUE(first.ok()) << first.status.message();
        // Clearing the log after the first save keeps SetUp's exchange out of every test's
        // expected lines.
        kb.log.clear();
    }
    SaveOutcome Save(const DeviceImage& image, SaveMode mode = SaveMode::Differences) {
        return SaveToKeyboard(kb.link, history, image, records, SnapshotReason::Write, mode);
    }
    std::size_t SnapshotCount() const { return history.List().value().size(); }

    testing::TracedKeyboard kb;
    testing::TempFolder folder;
    KeyboardHistory history{folder.path()};
    RecordTable records{};
};

TEST_F(KeyboardSaveTest, EachSaveReadsFirstAndSendsOnlyWhatDiffersThenChecksIt) {
    struct Row {
        const char* change;
        std::function<void(DeviceImage&)> apply;
        Lines sentAndChecked;  // after the read of everything
        int pauses;            // of the whole save; the full verified save pauses 2693 ms
    };
    // Worked totals: nothing changed costs the first read alone, 55; brightness adds a 10 ms write
    // and a 10 ms read-back, 75; one key adds 220 with no read pauses, 275; one macro adds 74,
    // 129.
    const Row rows[] = {
        {"nothing", [](DeviceImage&) {}, {}, 55},
        {"the brightness",
         [](DeviceImage& image) {
             auto lighting = image.lighting();
             lighting.brightness = 10;
             image.setLighting(lighting);
         },
         [] {
             Lines e{"set 00080003060a0002e2", "pause 10"};
             return e += kReadLighting;
         }(),
         75},
        {"one key",
         [](DeviceImage& image) { WriteKeyMapEntry(image.keyMapBlock(), 3, {{ENTRY_KEYS, 0x00, 0x04, 0x00}}); },
         [] {
             Lines e = kWriteKeyMapAndEnable;
             e += kReadKeyMap;
             return e += kReadKeyEnable;
         }(),
         275},
        {"one macro",
         [](DeviceImage& image) { image.macroBlock(9)[5] = 0x42; },
         [] {
             Lines e = WriteMacroBlock(9);
             return e += ReadMacroBlock(9);
         }(),
         129},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        kb.log.clear();
        DeviceImage image = Baseline();
        row.apply(image);
        const SaveOutcome saved = Save(image);
        ASSERT_TRUE(saved.ok()) << saved.status.message();
        Lines expected = kReadEverything;
        expected += row.sentAndChecked;
        EXPECT_EQ(Outline(kb.log), expected);
        EXPECT_EQ(kb.PauseTotal(), row.pauses);
        // nothingWritten holds exactly when no lines went out after the first read.
        EXPECT_EQ(saved.nothingWritten(), row.sentAndChecked.empty());
        // The state reported as held must match the image as sent in every transferable field.
        EXPECT_TRUE(CompareTransferableFields(AsSent(image), *saved.held).empty());
        // Put the baseline back for the next row.
        ASSERT_TRUE(Save(Baseline()).ok());
    }
}

TEST_F(KeyboardSaveTest, ChangingEverythingCostsAReadMoreThanTheFullVerifiedSave) {
    DeviceImage image = Baseline();
    image.setLighting({0x05, 2, 50, 0x00, 1});
    image.setGameMode(1);
    image.setReportRateStep(3);
    image.setKeyResponse(8);
    WriteKeyMapEntry(image.keyMapBlock(), 3, {{ENTRY_KEYS, 0x00, 0x04, 0x00}});
    // Each macro block gets its own byte, so all 32 differ from Baseline.
    for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) image.macroBlock(n)[1] = static_cast<std::uint8_t>(n + 1);
    const SaveOutcome saved = Save(image);
    ASSERT_TRUE(saved.ok()) << saved.status.message();
    EXPECT_EQ(saved.written, AllSections());
    // The first read is 55, writing every section is 2638 and the checking read is 55; without the
    // first read this is the full verified save's 2693.
    EXPECT_EQ(kb.PauseTotal(), 55 + 2638 + 55);
}

TEST_F(KeyboardSaveTest, AFullSaveIsTheFullWriteByteForByteThenTheCheck) {
    const SaveOutcome saved = Save(Baseline(), SaveMode::Full);
    ASSERT_TRUE(saved.ok());
    ASSERT_FALSE(kb.log.empty());
    // No read before: the history remembers what the keyboard holds.
    EXPECT_EQ(kb.log.front(), "set 00080003061e0002ce");
    EXPECT_EQ(kb.PauseTotal(), 2638 + 55);
    // Two snapshots are expected after SetUp's save and this full one.
    EXPECT_EQ(SnapshotCount(), 2u);
}

TEST_F(KeyboardSaveTest, AKeyboardChangedElsewhereEndsHoldingWhatWasSavedAndTheSnapshotIsWhatItHeld) {
    // Another program dims the keyboard between two saves of the same configuration.
    KeyboardFlash changed = kb.keyboard.flash();
    // The brightness is changed in the simulated flash directly, so nothing of it passes the link
    // or reaches the log.
    changed.ledBrightness = 7;
    kb.keyboard.setFlash(changed);
    const std::size_t before = SnapshotCount();

    const SaveOutcome saved = Save(Baseline());
    ASSERT_TRUE(saved.ok());
    // Only the lighting differs from Baseline, so that one section is written, and the brightness
    // returns to Baseline's 30.
    ASSERT_EQ(saved.written.size(), 1u);
    EXPECT_EQ(saved.written[0].section, ImageSection::Lighting);
    EXPECT_EQ(kb.keyboard.flash().ledBrightness, 30);

    // The undo snapshot is what the keyboard really held, the record what it holds now.
    ASSERT_EQ(SnapshotCount(), before + 1);
    const auto newest = history.Load(history.List().value().front());
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest.value()->image.lighting().brightness, 7);
    const auto remembered = history.RecallKeyboard();
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered.value()->image.lighting().brightness, 30);
}

TEST_F(KeyboardSaveTest, NothingToWriteKeepsNoSnapshot) {
    const std::size_t before = SnapshotCount();
    const SaveOutcome saved = Save(Baseline());
    ASSERT_TRUE(saved.nothingWritten());
    EXPECT_EQ(SnapshotCount(), before);
    EXPECT_EQ(Outline(kb.log), kReadEverything);
}

TEST_F(KeyboardSaveTest, AFailedCheckWritesEverythingOnceMoreBeforeItFails) {
    kb.keyboard.setCorruptMacroBlock(9);
    DeviceImage image = Baseline();
    image.macroBlock(9)[5] = 0x42;
    const SaveOutcome saved = Save(image);
    EXPECT_EQ(saved.status.code(), ErrorCode::VerificationMismatch);
    EXPECT_TRUE(saved.wroteEverythingAgain);
    ASSERT_EQ(saved.differences.size(), 1u);
    EXPECT_EQ(saved.differences[0], (ImageDifference{ImageSection::MacroBlock, 9}));
    // Block 9 once on its own, then all 32 in the full write.
    EXPECT_EQ(kb.Lines("set 0011").size(), 1u + 32u);
    // The key map is written only by the full rewrite, since the first pass changed block 9 alone.
    EXPECT_EQ(kb.Lines("set 000d").size(), 1u);
    // What the keyboard was read to hold is remembered all the same.
    const auto remembered = history.RecallKeyboard();
    ASSERT_TRUE(remembered);
    // Block 9 is corrupted on the keyboard, so the remembered image is the one read back, not the
    // one sent.
    EXPECT_NE(remembered.value()->image.macroBlock(9)[0], image.macroBlock(9)[0]);
}

TEST_F(KeyboardSaveTest, PlanSaveReadsAndSendsNothing) {
    DeviceImage image = Baseline();
    image.setKeyResponse(10);
    image.macroBlock(2)[0] = 1;
    // PlanSave gets only the link and the image, so it has no history to add snapshots to.
    const auto planned = PlanSave(kb.link, image);
    ASSERT_TRUE(planned);
    EXPECT_EQ(DescribeDifferences(planned.value()), "key response, macro block 2");
    EXPECT_EQ(Outline(kb.log), kReadEverything);
}

TEST_F(KeyboardSaveTest, WithoutAKeyboardNothingIsTouched) {
    // Clearing after the close leaves in the log only what the save itself sends.
    kb.link.CloseKeyboard();
    kb.log.clear();
    const SaveOutcome saved = Save(Baseline());
    EXPECT_EQ(saved.status.code(), ErrorCode::NoKeyboard);
    EXPECT_TRUE(kb.log.empty());
}

}  // namespace
}  // namespace solvane
