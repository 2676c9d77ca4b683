/*
 * Exercises reading and writing keymap.bin: a device image block, followed from kRecordsOffset by
 * a table of fixed-size key assignment records. The cases imply a 7480-byte image and 772-byte
 * records within a 204340-byte file. Loads run in three ways: at start-up, full, or records only.
 * A missing file is created, default codes are written back into key-slot records, and short or
 * long files fill only what they hold. Saves go through an atomic write, so a failure mid-way
 * keeps the previous file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "keys/KeySlotTable.h"
#include "support/FileSystemFaults.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// Byte i is (i * 7 + seed) truncated to 8 bits, so different seeds give contents that tell apart
// which source a byte came from.
std::vector<std::uint8_t> Patterned(std::size_t size, int seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    }
    return bytes;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    // The limit is twice the file size so that an oversized file is still read in full. A failed
    // read records a test failure and yields an empty vector.
    auto bytes = ReadFileBounded(path, keymap_file::kSize * 2);
    EXPECT_TRUE(bytes) << bytes.status().message();
    return bytes ? bytes.value() : std::vector<std::uint8_t>{};
}

// Views the whole record table as raw bytes, for byte-wise comparisons against file contents.
const std::uint8_t* RecordBytes(const RecordTable& records) {
    return reinterpret_cast<const std::uint8_t*>(records.data());
}

// Each test gets its own temporary folder. The records start zeroed and the image starts
// default-constructed.
class KeymapFileTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    std::filesystem::path path = folder / "keymap.bin";
    DeviceImage image;
    RecordTable records{};

    // Overwrites every record byte with a pattern, so a load that leaves records alone or clears
    // them can be told apart.
    void FillRecords(int seed) {
        const auto bytes = Patterned(sizeof records, seed);
        std::memcpy(static_cast<void*>(records.data()), bytes.data(), bytes.size());
    }
};

TEST_F(KeymapFileTest, AMissingFileIsCreatedWithEmptyRecordsAndStartUpSetsDefaultCodes) {
    image.at(100) = 0x5A;
    FillRecords(3);
    // The file is created from the image in memory with an all-zero record area. In memory, every
    // key-slot record then gets its table default code, and the patterned records from FillRecords
    // do not survive.
    ASSERT_TRUE(LoadKeymapAtStartUp(path, image, records));
    const auto bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 204340u);
    EXPECT_EQ(bytes[100], 0x5A);  // the image in memory
    EXPECT_TRUE(std::all_of(bytes.begin() + keymap_file::kRecordsOffset, bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        EXPECT_EQ(records[slot].defaultCode, KeySlotTable[slot].defaultCode);
    }
    EXPECT_EQ(records[108].defaultCode, 0);
    EXPECT_EQ(records[0].kind, 0);
}

TEST_F(KeymapFileTest, RecordsOnlyLoadOfAMissingFileEmptiesEveryRecord) {
    image.at(7000) = 0x11;
    FillRecords(9);
    // A records-only load of a missing file clears every record byte and sets no default codes. It
    // still creates the file, writing the image from memory.
    ASSERT_TRUE(LoadKeymapFile(path, KeymapLoadMode::RecordsOnly, image, records));
    EXPECT_TRUE(std::all_of(RecordBytes(records), RecordBytes(records) + sizeof records,
                            [](std::uint8_t b) { return b == 0; }));
    const auto bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 204340u);
    EXPECT_EQ(bytes[7000], 0x11);
}

TEST_F(KeymapFileTest, LoadsBothBlocksAndRepairsDefaultCodes) {
    const auto file = Patterned(keymap_file::kSize, 1);
    ASSERT_TRUE(WriteFileAtomically(path, file));
    ASSERT_TRUE(LoadKeymapFile(path, KeymapLoadMode::Full, image, records));
    EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), file.begin()));
    auto expected = std::vector<std::uint8_t>(file.begin() + keymap_file::kRecordsOffset, file.end());
    // The check is only meaningful if the patterned byte differs from Esc's default code 0x1B, so
    // that the repair can be seen.
    ASSERT_NE(expected[0], 0x1B);  // the file's Esc record carries a wrong default code
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        // Byte 0 of each record is its default code, and a full load replaces it for every key
        // slot with the slot table's value.
        expected[slot * record::kSize] = KeySlotTable[slot].defaultCode;
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), RecordBytes(records)));
    EXPECT_EQ(records[200].defaultCode, expected[200 * record::kSize]);  // not a key slot
}

TEST_F(KeymapFileTest, RecordsOnlyLoadKeepsTheImageInMemory) {
    ASSERT_TRUE(WriteFileAtomically(path, Patterned(keymap_file::kSize, 2)));
    image.bytes().fill(0x33);
    const DeviceImage before = image;
    ASSERT_TRUE(LoadKeymapFile(path, KeymapLoadMode::RecordsOnly, image, records));
    EXPECT_EQ(image, before);
    // Byte 1 of a record is its kind, so record 5's kind comes from offset image::kSize + 5 * 772
    // + 1 in the file.
    EXPECT_EQ(records[5].kind, Patterned(keymap_file::kSize, 2)[image::kSize + 5 * record::kSize + 1]);
}

TEST_F(KeymapFileTest, ShortAndLongFilesFillWhatTheyHold) {
    struct Case {
        std::size_t size;
        bool recordsUntouched;
    };
    // A new profile holds only the image; a file cut inside record 3; a file with trailing bytes.
    const Case cases[] = {{7480, true}, {7480 + 3 * 772 + 100, false}, {keymap_file::kSize + 50, false}};
    for (const auto& c : cases) {
        const auto file = Patterned(c.size, 4);
        ASSERT_TRUE(WriteFileAtomically(path, file));
        FillRecords(5);
        RecordTable before = records;
        // The load writes default codes even into records it otherwise leaves alone, so the
        // expected "before" state has them too.
        SetDefaultCodes(before);
        image.bytes().fill(0);
        ASSERT_TRUE(LoadKeymapFile(path, KeymapLoadMode::Full, image, records));
        EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), file.begin())) << c.size;
        // Capping at kSize means trailing bytes past the record table are ignored. A 7480-byte
        // file gives fromFile = 0.
        const std::size_t fromFile = std::min(c.size, keymap_file::kSize) - keymap_file::kRecordsOffset;
        for (std::size_t i = 0; i < sizeof records; ++i) {
            const bool defaultCode = i % record::kSize == 0 && i / record::kSize < kKeySlotCount;
            const std::uint8_t want = defaultCode     ? RecordBytes(before)[i]
                                      : i < fromFile ? file[keymap_file::kRecordsOffset + i]
                                                     : RecordBytes(before)[i];
            ASSERT_EQ(RecordBytes(records)[i], want) << c.size << " at " << i;
        }
        // Only the file that holds just the image leaves every record as it was, default codes
        // apart.
        EXPECT_EQ(c.recordsUntouched, std::memcmp(RecordBytes(records), RecordBytes(before), sizeof records) == 0);
    }
}

TEST_F(KeymapFileTest, AnUnreadableFileIsReportedAndLeftAlone) {
    // A directory at the path makes the read fail. The load must report FileError, keep the
    // records and not replace the directory.
    std::filesystem::create_directory(path);  // exists, but cannot be read as a file
    FillRecords(6);
    const RecordTable before = records;
    const auto loaded = LoadKeymapFile(path, KeymapLoadMode::Full, image, records);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.code(), ErrorCode::FileError);
    EXPECT_EQ(std::memcmp(RecordBytes(records), RecordBytes(before), sizeof records), 0);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(KeymapFileTest, PathOf255UnitsFitsAndLongerIsRefused) {
    // The path field holds 256 UTF-16 units. 255 characters plus a terminator fit, while 256 are
    // refused and the earlier path is kept.
    KeyAssignment record{};
    const std::u16string longest(255, u'p');
    ASSERT_TRUE(SetRecordPath(record, longest));
    EXPECT_EQ(record.path[255], u'\0');
    EXPECT_EQ(RecordPath(record), longest);
    ASSERT_TRUE(SetRecordPath(record, u"C:\\a.mp3"));
    EXPECT_EQ(RecordPath(record), u"C:\\a.mp3");
    EXPECT_FALSE(SetRecordPath(record, std::u16string(256, u'q')));
    EXPECT_EQ(RecordPath(record), u"C:\\a.mp3");
    // A record from a foreign file without any terminator is read within its field.
    record.path.fill(u'x');
    // With no terminator at all, reading stops at the end of the field and returns all 256 units.
    EXPECT_EQ(RecordPath(record), std::u16string(256, u'x'));
}

TEST_F(KeymapFileTest, RoundTripThroughTheFile) {
    image.bytes().fill(0x42);
    FillRecords(8);
    // Default codes are set before saving because the load rewrites them. Records without them
    // would not match after the round trip.
    SetDefaultCodes(records);
    ASSERT_TRUE(SaveKeymapFile(path, image, records));
    DeviceImage loadedImage;
    RecordTable loadedRecords{};
    ASSERT_TRUE(LoadKeymapFile(path, KeymapLoadMode::Full, loadedImage, loadedRecords));
    EXPECT_EQ(loadedImage, image);
    EXPECT_EQ(std::memcmp(RecordBytes(loadedRecords), RecordBytes(records), sizeof records), 0);
}

// A save that fails half-way (the file size limit stands in for a full disk) leaves the previous
// file byte for byte and no temporary file behind.
TEST_F(KeymapFileTest, ASaveThatFailsHalfWayLeavesThePreviousFile) {
    const auto previous = Patterned(keymap_file::kSize, 7);
    ASSERT_TRUE(WriteFileAtomically(path, previous));
    image.bytes().fill(0x99);
    FillRecords(10);

    Status saved;
    {
        // The limit, below the file size of 204340 bytes, stays in force only for this block. It
        // is lifted before the checks read the file back.
        testing::FileSizeLimit limit(100000);
        saved = SaveKeymapFile(path, image, records);
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.code(), ErrorCode::FileError);
    EXPECT_EQ(ReadAll(path), previous);
    // The folder must hold only keymap.bin, with no leftover temporary file from the failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace solvane
