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

    std::unique_ptr<KeyboardState> State(std::uint8_t mark) const {
        auto state = std::make_unique<KeyboardState>();
        std::ranges::copy(FactoryKeyMap, state->image.keyMapBlock().begin());
        std::ranges::fill(state->image.keyEnableBitmap(), 0xFF);
        state->image.setKeyResponse(mark);
        state->image.at(3) = mark;  // a byte only the file holds
        state->records[7].kind = mark;
        return state;
    }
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
    KeyboardHistory history{data.path(), [this] { return time_point_cast<system_clock::duration>(now); }};
};

TEST_F(KeyboardHistoryTest, SnapshotsAreProfileFilesNamedByTimeAndReasonNewestFirst) {
    EXPECT_TRUE(history.List().value().empty());  // no folder yet
    Keep(1, SnapshotReason::Write);
    now += 1h;
    Keep(2, SnapshotReason::FactoryReset);
    now += 1s;
    Keep(3, SnapshotReason::Restore);
    EXPECT_EQ(Names(), (std::vector<std::string>{"20250304-060608-089-restore.bin", "20250304-060607-089-reset.bin",
                                                 "20250304-050607-089-write.bin"}));
    const auto snapshots = history.List().value();
    EXPECT_EQ(snapshots[1].time, kStart + 1h);
    EXPECT_EQ(snapshots[1].reason, SnapshotReason::FactoryReset);
    EXPECT_EQ(std::filesystem::file_size(snapshots[2].path), keymap_file::kSize);

    const auto loaded = history.Load(snapshots[2]);
    ASSERT_TRUE(loaded);
    const auto expected = State(1);
    EXPECT_EQ(loaded.value()->image, expected->image);
    EXPECT_EQ(loaded.value()->records[7].kind, 1);
    EXPECT_EQ(loaded.value()->records[0].defaultCode, KeySlotTable[0].defaultCode);
}

TEST_F(KeyboardHistoryTest, TheNewestTwentyAreKeptAndOtherFilesLeftAlone) {
    ASSERT_TRUE(std::filesystem::create_directories(history.folder()));
    const std::vector<std::uint8_t> note{'h', 'i'};
    ASSERT_TRUE(WriteFileAtomically(history.folder() / "notes.txt", note));
    ASSERT_TRUE(WriteFileAtomically(history.folder() / "20250304-050607-089-other.bin", note));
    std::filesystem::create_directory(history.folder() / "20250101-000000-000-write.bin");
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

TEST_F(KeyboardHistoryTest, SnapshotsKeepTheirOrderWithinAMillisecondAndWhenTheClockGoesBack) {
    Keep(1);
    Keep(2);
    now -= 1h;
    Keep(3);
    const auto snapshots = history.List().value();
    ASSERT_EQ(snapshots.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(history.Load(snapshots[i]).value()->image.keyResponse(), 3 - i);
    }
    EXPECT_EQ(snapshots[0].time, kStart + 2ms);
}

TEST_F(KeyboardHistoryTest, WhatTheKeyboardHoldsIsRememberedBesideTheSnapshots) {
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
    std::filesystem::resize_file(cut.path, keymap_file::kSize - 1);
    const auto loaded = history.Load(cut);
    EXPECT_EQ(loaded.status().code(), ErrorCode::InvalidArgument);
    EXPECT_NE(loaded.status().message().find("not a snapshot"), std::string::npos);

    // A whole file whose image would leave every key dead is not offered to the keyboard either.
    now += 1s;
    const KeyboardState dead;
    ASSERT_TRUE(history.Keep(dead.image, dead.records, SnapshotReason::Write));
    const auto refused = history.Load(history.List().value().front());
    EXPECT_EQ(refused.status().code(), ErrorCode::InvalidArgument);
    EXPECT_NE(refused.status().message().find("without working keys"), std::string::npos);
}

}  // namespace
}  // namespace solvane
