/*
 * Exercises KeyboardHistory, which keeps snapshots of a keyboard configuration as whole keymap
 * files in a folder of the data folder, and separately remembers what the keyboard holds. Each
 * test gets a temporary data folder and a history whose clock returns the fixture's `now`, so a
 * test moves time by changing that member, and snapshot names follow it. States come from State,
 * which stamps a mark byte in several places, so a loaded snapshot shows which Keep wrote it. The
 * tests cover naming and order, trimming to the newest kHistoryLength, clashes within a
 * millisecond, file modes, the keyboard record and the refusal of damaged files.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/AtomicFile.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "keys/KeymapFile.h"
#include "profiles/KeyboardHistory.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using namespace std::chrono;

// 2025-03-04 05:06:07.089 UTC, and a clock the test moves.
constexpr sys_time<milliseconds> kStart = sys_days(2025y / 3 / 4) + 5h + 6min + 7s + 89ms;

class KeyboardHistoryTest : public ::testing::Test {
protected:

    // The factory key map with every key enabled gives the image working keys; mark then goes into
    // the key response, image byte 3 and records[7].kind, and the key response is what later tests
    // read back to tell snapshots apart.
    std::unique_ptr<KeyboardState> State(std::uint8_t mark) const {
        auto state = std::make_unique<KeyboardState>();
        std::ranges::copy(FactoryKeyMap, state->image.keyMapBlock().begin());
        std::ranges::fill(state->image.keyEnableBitmap(), 0xFF);
        state->image.setKeyResponse(mark);
        state->image.at(3) = mark;  // a byte only the file holds
        state->records[7].kind = mark;
        return state;
    }
    // A failed ASSERT inside this helper only returns from the helper, so the calling test goes on
    // and fails on its later checks.
    void Keep(std::uint8_t mark, SnapshotReason reason = SnapshotReason::Write) {
        const auto state = State(mark);
        ASSERT_TRUE(history.Keep(state->image, state->records, reason));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        const auto snapshots = history.List();
        for (const auto& snapshot : snapshots.value()) names.push_back(snapshot.path.filename().string());
        return names;
    }

    testing::TempFolder data;
    sys_time<milliseconds> now = kStart;
    // The clock reads `now` at each call and casts it from milliseconds to system_clock's
    // duration; history is declared after data, so data.path() exists when history is built.
    KeyboardHistory history{data.path(), [this] { return time_point_cast<system_clock::duration>(now); }};
};

TEST_F(KeyboardHistoryTest, SnapshotsAreProfileFilesNamedByTimeAndReasonNewestFirst) {
    // A history whose folder was never made lists as empty, not as an error.
    EXPECT_TRUE(history.List().value().empty());  // no folder yet
    Keep(1, SnapshotReason::Write);
    now += 1h;
    Keep(2, SnapshotReason::FactoryReset);
    now += 1s;
    Keep(3, SnapshotReason::Restore);
    // From 05:06:07.089 the three Keeps land at 05:06:07.089, 06:06:07.089 and 06:06:08.089, each
    // name ending in its reason's word, and they are listed newest first.
    EXPECT_EQ(Names(), (std::vector<std::string>{"20250304-060608-089-restore.bin", "20250304-060607-089-reset.bin",
                                                 "20250304-050607-089-write.bin"}));
    const auto snapshots = history.List().value();
    EXPECT_EQ(snapshots[1].time, kStart + 1h);
    EXPECT_EQ(snapshots[1].reason, SnapshotReason::FactoryReset);
    // A snapshot is a whole keymap file, image and records, so its size is keymap_file::kSize.
    EXPECT_EQ(std::filesystem::file_size(snapshots[2].path), keymap_file::kSize);

    const auto loaded = history.Load(snapshots[2]);
    ASSERT_TRUE(loaded);
    const auto expected = State(1);
    EXPECT_EQ(loaded.value()->image, expected->image);
    EXPECT_EQ(loaded.value()->records[7].kind, 1);
    // State never sets default codes, yet record 0 loads with the table's default code.
    EXPECT_EQ(loaded.value()->records[0].defaultCode, KeySlotTable[0].defaultCode);
}

TEST_F(KeyboardHistoryTest, TheNewestTwentyAreKeptAndOtherFilesLeftAlone) {
    ASSERT_TRUE(std::filesystem::create_directories(history.folder()));
    const std::vector<std::uint8_t> note{'h', 'i'};
    ASSERT_TRUE(WriteFileAtomically(history.folder() / "notes.txt", note));
    ASSERT_TRUE(WriteFileAtomically(history.folder() / "20250304-050607-089-other.bin", note));
    std::filesystem::create_directory(history.folder() / "20250101-000000-000-write.bin");
    // Twenty-five Keeps a minute apart, marked 0 to 24; with kHistoryLength kept the newest is 24
    // and the oldest 5, while the note, the file with an unknown reason word and the folder with a
    // snapshot-like name are neither listed nor pruned.
    for (int i = 0; i < 25; ++i) {
        Keep(static_cast<std::uint8_t>(i));
        now += 1min;
    }
    const auto snapshots = history.List().value();
    ASSERT_EQ(snapshots.size(), kHistoryLength);
    EXPECT_EQ(history.Load(snapshots.front()).value()->image.keyResponse(), 24);
    EXPECT_EQ(history.Load(snapshots.back()).value()->image.keyResponse(), 5);
    EXPECT_TRUE(std::filesystem::exists(history.folder() / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(history.folder() / "20250304-050607-089-other.bin"));
    EXPECT_TRUE(std::filesystem::is_directory(history.folder() / "20250101-000000-000-write.bin"));
}

// Two programs that keep a snapshot in the same millisecond both keep theirs: here the other
// program saves between this one reading the clock and writing its file.
TEST_F(KeyboardHistoryTest, SnapshotsOfOneMillisecondAllStay) {
    const auto theirs = State(2);
    // Whenever other reads its clock, `history` first keeps State(2), so both write a snapshot
    // stamped with the same millisecond.
    KeyboardHistory other{data.path(), [this, &theirs] {
                              EXPECT_TRUE(history.Keep(theirs->image, theirs->records, SnapshotReason::Write));
                              return time_point_cast<system_clock::duration>(now);
                          }};
    const auto mine = State(1);
    ASSERT_TRUE(other.Keep(mine->image, mine->records, SnapshotReason::Write));
    const auto snapshots = history.List().value();
    ASSERT_EQ(snapshots.size(), 2u);
    std::vector<int> kept;
    for (const auto& snapshot : snapshots) kept.push_back(history.Load(snapshot).value()->image.keyResponse());
    // Sorted because only which snapshots stay is checked, not their order within one millisecond.
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<int>{1, 2}));
}

// A name says nothing a file cannot back: one named in the future (a clock once set wrong, a
// copied file) or in a year the clock cannot count to is timed and ordered by when it was
// written, and later snapshots keep their own times.
TEST_F(KeyboardHistoryTest, SnapshotsAreTimedAndOrderedByWhenTheyWereWrittenNotByTheirNames) {
    ASSERT_TRUE(std::filesystem::create_directories(history.folder()));
    // Writes a valid snapshot under the given name and sets its modification time to written, so
    // the name and the file time disagree.
    const auto plant = [&](const char* name, sys_time<milliseconds> written) {
        const auto state = State(7);
        ASSERT_TRUE(SaveKeymapFile(history.folder() / name, state->image, state->records));
        std::filesystem::last_write_time(history.folder() / name,
                                         std::filesystem::file_time_type::clock::from_sys(written));
    };
    plant("21000101-000000-000-write.bin", kStart - 2h);
    plant("99991231-235959-999-reset.bin", kStart - 1h);
    Keep(1);
    now += 1min;
    Keep(2);
    // The order is Keep(2) at kStart+1min, Keep(1) at kStart, the reset file written at kStart-1h
    // and the 2100 file at kStart-2h; the reason still comes from the name.
    const auto snapshots = history.List().value();
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[0].path.filename(), "20250304-050707-089-write.bin");
    EXPECT_EQ(snapshots[0].time, kStart + 1min);
    EXPECT_EQ(snapshots[1].path.filename(), "20250304-050607-089-write.bin");
    EXPECT_EQ(snapshots[2].path.filename(), "99991231-235959-999-reset.bin");
    EXPECT_EQ(snapshots[2].time, kStart - 1h);
    EXPECT_EQ(snapshots[2].reason, SnapshotReason::FactoryReset);
    EXPECT_EQ(snapshots[3].time, kStart - 2h);

    // The clock set back: the snapshot is listed at the time it was taken.
    now -= 1h;
    // now is kStart+1min, so less 1h it is kStart-59min; that falls between the snapshot at kStart
    // and the planted one at kStart-1h, which puts it at index 2.
    Keep(3);
    const auto later = history.List().value();
    EXPECT_EQ(later[2].time, kStart - 59min);
    EXPECT_EQ(history.Load(later[2]).value()->image.keyResponse(), 3);
}

// Snapshots and the keyboard's record are as private as keymap.bin, which holds launch paths.
TEST_F(KeyboardHistoryTest, NewFilesFollowTheDataFilesMode) {
    const auto state = State(1);
    ASSERT_TRUE(SaveKeymapFile(data / "keymap.bin", state->image, state->records));
    // Once keymap.bin has mode 0600, the snapshot and keyboard.bin written afterwards must carry
    // 0600 too.
    std::filesystem::permissions(data / "keymap.bin", std::filesystem::perms(0600));
    Keep(1);
    ASSERT_TRUE(history.RememberKeyboard(state->image, state->records));
    EXPECT_EQ(std::filesystem::status(history.List().value().front().path).permissions(),
              std::filesystem::perms(0600));
    EXPECT_EQ(std::filesystem::status(history.folder() / "keyboard.bin").permissions(),
              std::filesystem::perms(0600));
}

TEST_F(KeyboardHistoryTest, WhatTheKeyboardHoldsIsRememberedBesideTheSnapshots) {
    // Before anything is remembered, RecallKeyboard succeeds with a null state rather than
    // failing.
    EXPECT_EQ(history.RecallKeyboard().value(), nullptr);
    const auto state = State(9);
    ASSERT_TRUE(history.RememberKeyboard(state->image, state->records));
    const auto recalled = history.RecallKeyboard();
    ASSERT_TRUE(recalled && recalled.value());
    EXPECT_EQ(recalled.value()->image, state->image);
    EXPECT_TRUE(history.List().value().empty());  // no snapshot
}

TEST_F(KeyboardHistoryTest, ADamagedSnapshotIsRefused) {
    Keep(1);
    const auto cut = history.List().value().front();
    // One byte short of keymap_file::kSize is enough for Load to refuse the file with
    // InvalidArgument.
    std::filesystem::resize_file(cut.path, keymap_file::kSize - 1);
    const auto loaded = history.Load(cut);
    EXPECT_EQ(loaded.status().code(), ErrorCode::InvalidArgument);
    EXPECT_NE(loaded.status().message().find("not a snapshot"), std::string::npos);

    // A whole file whose image would leave every key dead is not offered to the keyboard either.
    now += 1s;
    // A default KeyboardState saves and loads as a whole file, but Load still refuses it for its
    // image; the second added to now gives it a later time than the cut file.
    const KeyboardState empty;
    ASSERT_TRUE(history.Keep(empty.image, empty.records, SnapshotReason::Write));
    const auto snapshots = history.List().value();
    // The new snapshot is picked as the one whose path is not the truncated file's.
    const auto dead = std::ranges::find_if(snapshots, [&](const Snapshot& s) { return s.path != cut.path; });
    ASSERT_NE(dead, snapshots.end());
    const auto refused = history.Load(*dead);
    EXPECT_EQ(refused.status().code(), ErrorCode::InvalidArgument);
    EXPECT_NE(refused.status().message().find("without working keys"), std::string::npos);
}

}  // namespace
}  // namespace solvane
