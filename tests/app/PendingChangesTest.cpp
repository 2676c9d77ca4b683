/*
 * Checks PendingChanges against a KeyboardState it has been given through Confirm. Before any
 * Confirm nothing counts as pending. Afterwards Differences lists only the image sections a save
 * would send, and confirming the edited image clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/PendingChanges.h"
#include "keys/KeyMapEntry.h"

namespace solvane {
namespace {

TEST(PendingChangesTest, NothingIsPendingBeforeTheKeyboardConfirmedAnything) {
    PendingChanges pending;
    DeviceImage image;
    image.setKeyResponse(4);
    EXPECT_EQ(pending.confirmed(), nullptr);
    // Even an image that differs from a default one shows nothing pending while confirmed() is
    // null.
    EXPECT_FALSE(pending.Any(image));
}

TEST(PendingChangesTest, WhatASaveWouldSendCountsAndNothingElse) {
    struct Case {
        const char* edit;
        std::function<void(DeviceImage&)> apply;
        std::vector<ImageDifference> pending;
    };
    const Case cases[] = {
        {"a panel value", [](DeviceImage& i) { i.setLighting({1, 2, 3, 0, 1}); }, {{ImageSection::Lighting, 0}}},
        {"a key assignment", [](DeviceImage& i) { i.keyMapBlock()[4 * 5 + 2] = 0x04; }, {{ImageSection::KeyMap, 0}}},
        {"a disabled key", [](DeviceImage& i) { SetKeyEnabled(i, 62, false); }, {{ImageSection::KeyEnable, 0}}},
        {"an edited macro", [](DeviceImage& i) { i.macroBlock(4)[10] = 9; }, {{ImageSection::MacroBlock, 4}}},
        // The lock reaches the keyboard as the Windows key's enable bit.
        {"the Windows-key lock", [](DeviceImage& i) { i.setWinLockOn(1); }, {{ImageSection::KeyEnable, 0}}},
        {"a byte only keymap.bin holds", [](DeviceImage& i) { i.at(5) = 1; }, {}},
        // A save would set the Windows key's bit again, as the keyboard holds it.
        {"the Windows key's bit without the lock", [](DeviceImage& i) { i.keyEnableBitmap()[1] &= 0xFE; }, {}},
    };
    for (const auto& c : cases) {
        KeyboardState held;
        // All enable bits are set in the held image, so its Windows key counts as enabled. The
        // lock case and the cleared-bit case below each start from that state.
        std::ranges::fill(held.image.keyEnableBitmap(), 0xFF);
        PendingChanges pending;
        pending.Confirm(held);
        DeviceImage current = held.image;
        c.apply(current);
        EXPECT_EQ(pending.Differences(current), c.pending) << c.edit;
        // Confirming the edited image with the held records must leave nothing pending, whatever
        // the edit was.
        pending.Confirm(current, held.records);
        EXPECT_FALSE(pending.Any(current)) << c.edit;
    }
}

}  // namespace
}  // namespace solvane
