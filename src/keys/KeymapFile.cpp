/*
 * Moves the device image and the key record table between memory and one file that holds the image
 * followed by the records. Loading copies the image part only in Full mode and the record part
 * only as far as the file reaches. A missing file is recreated from memory. Saving builds the
 * whole layout and replaces the file in one write.
 */
#include "keys/KeymapFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/AtomicFile.h"

namespace solvane {
Status LoadKeymapFile(const std::filesystem::path& path, KeymapLoadMode mode, DeviceImage& image,
                      RecordTable& records) {
    // The read is bounded at the file's full size; the result is an error, no content for a
    // missing file, or the bytes.
    auto bytes = ReadFileIfPresent(path, keymap_file::kSize);
    if (!bytes) {
        return bytes.status();
    }
    if (!bytes.value()) {
        ZeroRecords(records);
        return SaveKeymapFile(path, image, records);
    }
    const auto& content = *bytes.value();
    if (mode == KeymapLoadMode::Full) {
        // A file shorter than the image fills only its own length, and the image keeps its
        // remaining bytes.
        const std::size_t count = std::min(content.size(), image::kSize);
        std::copy_n(content.begin(), count, image.bytes().begin());
    }
    if (content.size() > keymap_file::kRecordsOffset) {
        // The read bound of kSize keeps this copy within sizeof(RecordTable); a full 204340-byte
        // file copies every record.
        std::memcpy(static_cast<void*>(records.data()), content.data() + keymap_file::kRecordsOffset,
                    content.size() - keymap_file::kRecordsOffset);
    }
    SetDefaultCodes(records);
    return Status::Ok();
}

std::vector<std::uint8_t> KeymapFileBytes(const DeviceImage& image, const RecordTable& records) {
    std::vector<std::uint8_t> bytes(keymap_file::kSize);
    std::copy(image.bytes().begin(), image.bytes().end(), bytes.begin());
    std::memcpy(bytes.data() + keymap_file::kRecordsOffset, records.data(), sizeof(RecordTable));
    return bytes;
}

Status SaveKeymapFile(const std::filesystem::path& path, const DeviceImage& image,
                      const RecordTable& records) {
    return WriteFileAtomically(path, KeymapFileBytes(image, records));
}

Status LoadKeymapAtStartUp(const std::filesystem::path& path, DeviceImage& image,
                           RecordTable& records) {
    ZeroRecords(records);
    // On a failed read, or when the file was missing, LoadKeymapFile returns without setting
    // default codes, so they are set again here.
    Status loaded = LoadKeymapFile(path, KeymapLoadMode::Full, image, records);
    SetDefaultCodes(records);
    return loaded;
}

}  // namespace solvane
