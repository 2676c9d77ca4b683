/*
 * Checks TakeOverKeymapChanges, which compares two serialized keymap files, base and theirs, and
 * carries what changed between them into the in-memory configuration mine. The fixture builds base
 * from the factory key map with every enable bit set, fixed lighting and default codes. It then
 * copies base into mine and theirs, so each test starts from three equal configurations and
 * changes only the side it is about. Merge serializes base and theirs with KeymapFileBytes at the
 * moment it is called, so every edit to theirs must come before that call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "keys/ConfigurationMerge.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "keys/KeymapFile.h"

namespace solvane {
namespace {

// base: the file as this program last saw it; mine: memory; theirs: the file another program
// saved since.
class ConfigurationMergeTest : public ::testing::Test {
protected:
    // Mine and theirs are copied only after base is complete, so any later difference between the
    // three is one a test made.
    ConfigurationMergeTest() {
        std::ranges::copy(FactoryKeyMap, base->image.keyMapBlock().begin());
        // 0xFF in every bitmap byte leaves every key enabled, so disabling one key changes exactly
        // one bit.
        std::ranges::fill(base->image.keyEnableBitmap(), 0xFF);
        base->image.setLighting({3, 5, 50, 0, 1});
        SetDefaultCodes(base->records);
        *mine = *base;
        *theirs = *base;
    }
    // Only mine is changed in place; base and theirs reach the merge as bytes, the way a saved
    // file would.
    MergeOutcome Merge() {
        return TakeOverKeymapChanges(KeymapFileBytes(base->image, base->records),
                                     KeymapFileBytes(theirs->image, theirs->records), *mine);
    }
    // Changes a slot on both levels the merge compares: the record's first key with a count of
    // one, and the four-byte entry at the slot's position in the key map block, with code as its
    // third byte.
    static void Assign(Configuration& c, std::size_t slot, std::uint8_t key, std::uint8_t code) {
        c.records[slot].keys[0] = key;
        c.records[slot].keyCount = 1;
        WriteKeyMapEntry(c.image.keyMapBlock(), KeySlotTable[slot].entry(), {{0, 0, code, 0}});
    }

    std::unique_ptr<Configuration> base = std::make_unique<Configuration>();
    std::unique_ptr<Configuration> mine = std::make_unique<Configuration>();
    std::unique_ptr<Configuration> theirs = std::make_unique<Configuration>();
};

// With base and theirs identical there is nothing to take over, whatever mine holds.
TEST_F(ConfigurationMergeTest, NothingChangedTakesNothing) {
    const MergeOutcome outcome = Merge();
    EXPECT_FALSE(outcome.changed);
}

// Brightness differs from base on both sides, and mine's unsaved 7 wins; game mode is unchanged in
// mine, so their 1 comes in.
TEST_F(ConfigurationMergeTest, TheirKeysAndMacroBlocksComeInAndMyUnsavedPanelValuesStay) {
    Assign(*theirs, 1, 0x42, 0x05);
    theirs->image.macroBlock(3)[0] = 0x77;
    theirs->image.setGameMode(1);  // their panel value, where mine is as saved
    auto lighting = theirs->image.lighting();
    lighting.brightness = 20;
    theirs->image.setLighting(lighting);
    lighting.brightness = 7;  // mine, moved on the panel and not saved
    mine->image.setLighting(lighting);

    const MergeOutcome outcome = Merge();
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.panelChanged);
    EXPECT_EQ(mine->records[1].keys[0], 0x42);
    EXPECT_EQ(ReadKeyMapEntry(mine->image.keyMapBlock(), KeySlotTable[1].entry()).bytes[2], 0x05);
    EXPECT_EQ(mine->image.macroBlock(3)[0], 0x77);
    EXPECT_EQ(mine->image.gameMode(), 1);
    EXPECT_EQ(mine->image.lighting().brightness, 7);
    EXPECT_EQ(mine->marks[1], 1);  // drawn as changed, as after a read-back
}

// The merge has to combine bits within a bitmap byte rather than copy the byte, or one side's
// disable would undo the other's.
TEST_F(ConfigurationMergeTest, BothSidesDisablingKeysOfOneBitmapByteKeepBoth) {
    // Slots whose enable bits share a byte of the bitmap.
    std::size_t first = kKeySlotCount;
    std::size_t second = kKeySlotCount;
    // The outer loop stops once a pair is found; if none is found, second stays at kKeySlotCount
    // and the assertion below stops the test.
    for (std::size_t a = 0; a < kKeySlotCount && second == kKeySlotCount; ++a) {
        for (std::size_t b = a + 1; b < kKeySlotCount; ++b) {
            if (IsOfferedForAssignment(a) && IsOfferedForAssignment(b) &&
                KeySlotTable[a].entry() / kKeyMapRows == KeySlotTable[b].entry() / kKeyMapRows) {
                first = a;
                second = b;
                break;
            }
        }
    }
    ASSERT_LT(second, kKeySlotCount);
    SetKeyEnabled(mine->image, first, false);
    SetKeyEnabled(theirs->image, second, false);
    // Only the bitmap that results in mine is checked here, not the outcome flags.
    Merge();
    EXPECT_FALSE(IsKeyEnabled(mine->image, first));
    EXPECT_FALSE(IsKeyEnabled(mine->image, second));
}

// A key both sides changed keeps this program's record and entry whole, never a mix.
TEST_F(ConfigurationMergeTest, AKeyBothChangedKeepsMineWhole) {
    Assign(*mine, 5, 0x41, 0x04);
    Assign(*theirs, 5, 0x42, 0x05);
    // A path set only in theirs must not reach mine, because mine's record is kept whole.
    theirs->records[5].path[0] = u'x';
    Merge();
    EXPECT_EQ(mine->records[5].keys[0], 0x41);
    EXPECT_EQ(mine->records[5].path[0], u'\0');
    EXPECT_EQ(ReadKeyMapEntry(mine->image.keyMapBlock(), KeySlotTable[5].entry()).bytes[2], 0x04);
}

// A file cut to image::kSize bytes is shorter than a whole file of image and records, so it brings
// nothing and mine's image stays byte for byte.
TEST_F(ConfigurationMergeTest, AFileThatIsNotWholeBringsNothing) {
    auto bytes = KeymapFileBytes(theirs->image, theirs->records);
    bytes.resize(image::kSize);
    const DeviceImage before = mine->image;
    EXPECT_FALSE(TakeOverKeymapChanges(KeymapFileBytes(base->image, base->records), bytes, *mine).changed);
    EXPECT_EQ(mine->image, before);
}

}  // namespace
}  // namespace solvane
