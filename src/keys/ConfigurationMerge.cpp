/*
 * Merges another program's edits to keymap.bin into the in-memory configuration, three ways:
 * `base` is the file as last read or saved, `theirs` is the file now, and `before` is `mine`
 * serialized the same way, so one offset means the same byte in all three. WholeParts lists the
 * ranges that are taken or kept as one unit. The enable bitmap is merged bit by bit, and every
 * other image byte is a unit of its own. A unit takes the file's bytes only where `mine` still
 * matches `base`. The merged bytes are then written back into `mine`, and only the slots whose
 * record, entry or enable bit moved take a recomputed mark.
 */
#include "keys/ConfigurationMerge.h"

#include <algorithm>
#include <vector>
#include <cstring>
#include <memory>

#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "keys/KeymapFile.h"

namespace solvane {
namespace {

// A byte range of the whole file, at file offsets, that is taken from `theirs` or kept from `mine`
// as one unit.
struct Part {
    std::size_t offset;
    std::size_t size;
};

// The parts of keymap.bin that change as wholes; every other byte of the image is a value of its
// own, and the enable bitmap is merged bit by bit.
std::vector<Part> WholeParts() {
    std::vector<Part> parts;
    for (std::size_t at = image::kKeyMapBlock; at < image::kKeyMapBlock + image::kKeyMapBlockSize;
         at += kKeyMapEntrySize) {
        parts.push_back({at, kKeyMapEntrySize});
    }
    for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) {
        parts.push_back({image::kMacroBlocks + n * image::kMacroBlockSize, image::kMacroBlockSize});
    }
    // The lighting range runs from the effect byte through the direction byte inclusive, hence the
    // +1.
    parts.push_back({image::kLedEffect, image::kLedDirection + 1 - image::kLedEffect});
    for (std::size_t n = 0; n < record::kCount; ++n) {
        parts.push_back({keymap_file::kRecordsOffset + n * record::kSize, record::kSize});
    }
    return parts;
}

// The offsets whose change sets outcome.panelChanged: four single values and the whole lighting
// range.
bool IsPanelByte(std::size_t offset) {
    return offset == image::kReportRateStep || offset == image::kKeyResponse || offset == image::kGameMode ||
           offset == image::kWinLockOn || (offset >= image::kLedEffect && offset <= image::kLedDirection);
}

}  // namespace

MergeOutcome TakeOverKeymapChanges(std::span<const std::uint8_t> base, std::span<const std::uint8_t> theirs,
                                   Configuration& mine) {
    MergeOutcome outcome;
    // A file of the wrong size merges nothing: both flags stay false and `mine` is untouched.
    if (base.size() != keymap_file::kSize || theirs.size() != keymap_file::kSize) {
        return outcome;
    }
    const std::vector<std::uint8_t> before = KeymapFileBytes(mine.image, mine.records);
    std::vector<std::uint8_t> merged = before;
    std::vector<bool> covered(keymap_file::kSize, false);
    // The whole range takes `theirs` only if every byte of it in `mine` still equals `base`. If
    // `mine` changed even one byte of a key map entry, all four bytes stay as `mine` has them,
    // even where `theirs` changed other bytes. The range is marked covered either way, so the
    // byte-wise pass below skips it.
    auto takeWhereUnchanged = [&](std::size_t offset, std::size_t size) {
        const auto at = static_cast<std::ptrdiff_t>(offset);
        const auto end = at + static_cast<std::ptrdiff_t>(size);
        if (std::equal(before.begin() + at, before.begin() + end, base.begin() + at)) {
            std::copy(theirs.begin() + at, theirs.begin() + end, merged.begin() + at);
        }
        std::fill(covered.begin() + at, covered.begin() + end, true);
    };
    for (const Part& part : WholeParts()) {
        takeWhereUnchanged(part.offset, part.size);
    }
    for (std::size_t at = image::kKeyEnableBitmap; at < image::kKeyEnableBitmap + image::kKeyEnableBitmapSize; ++at) {
        // Set bits mark what `mine` changed since `base`; those bits keep `mine`, the rest take
        // `theirs`. Example: base 0xFF, before 0xFD, theirs 0x7F gives changedHere 0x02 and merged
        // (0x7F & 0xFD) | (0xFD & 0x02) = 0x7D.
        const std::uint8_t changedHere = before[at] ^ base[at];
        merged[at] = static_cast<std::uint8_t>((theirs[at] & ~changedHere) | (before[at] & changedHere));
        covered[at] = true;
    }
    // Every image byte not in a part or the bitmap is merged alone, as a value of its own.
    for (std::size_t at = 0; at < image::kSize; ++at) {
        if (!covered[at]) {
            takeWhereUnchanged(at, 1);
        }
    }
    // Nothing taken over: `changed` stays false and `mine` is not written.
    if (merged == before) {
        return outcome;
    }
    outcome.changed = true;
    for (std::size_t at = 0; at < image::kSize; ++at) {
        outcome.panelChanged = outcome.panelChanged || (IsPanelByte(at) && merged[at] != before[at]);
    }
    // Copies the image bytes back, then the records from their file offset. The raw memcpy relies
    // on the record layout asserted in KeyAssignment.h.
    std::copy_n(merged.begin(), image::kSize, mine.image.bytes().begin());
    std::memcpy(static_cast<void*>(mine.records.data()), merged.data() + keymap_file::kRecordsOffset,
                sizeof(RecordTable));

    // The marks of keys whose record, entry or enable bit changed follow the read-back rule.
    auto fresh = std::make_unique<Configuration>(mine);
    // Marks are recomputed on a copy, so slots whose state did not change keep the marks they
    // already had.
    RecomputeReassignedMarks(*fresh);
    // Rebuilds the pre-merge image so that enable bits can be compared through IsKeyEnabled.
    DeviceImage old;
    std::copy_n(before.begin(), image::kSize, old.bytes().begin());
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        const std::size_t record = keymap_file::kRecordsOffset + slot * record::kSize;
        // The slot's key map cell, found through the entry index its table row gives.
        const std::size_t entry = image::kKeyMapBlock + KeySlotTable[slot].entry() * kKeyMapEntrySize;
        const bool recordChanged = !std::equal(before.begin() + static_cast<std::ptrdiff_t>(record),
                                               before.begin() + static_cast<std::ptrdiff_t>(record + record::kSize),
                                               merged.begin() + static_cast<std::ptrdiff_t>(record));
        const bool entryChanged = !std::equal(before.begin() + static_cast<std::ptrdiff_t>(entry),
                                              before.begin() + static_cast<std::ptrdiff_t>(entry + kKeyMapEntrySize),
                                              merged.begin() + static_cast<std::ptrdiff_t>(entry));
        // Compared per slot rather than per byte, since one bitmap byte holds the bits of several
        // slots.
        const bool enableChanged = IsKeyEnabled(old, slot) != IsKeyEnabled(mine.image, slot);
        if (recordChanged || entryChanged || enableChanged) {
            mine.marks[slot] = fresh->marks[slot];
        }
    }
    return outcome;
}

}  // namespace solvane
