/*
 * Compares each key's assignment record with the entry the keyboard's key map holds for that key,
 * and resets the records that disagree. EntryOfRecord turns a record into the entry it would put
 * on the keyboard. DropRecordsTheKeyMapDoesNotCarry walks every slot, skips records at their
 * default and clears the rest that do not match.
 */
#include "keys/RecordAgreement.h"

#include <algorithm>

#include "keys/KeySlotTable.h"

namespace solvane {
namespace {

// A single-key record with other than exactly one key is the key's default; one key is a remap.
bool IsDefault(const KeyAssignment& record) { return record.kind == KIND_SINGLE_KEY && record.keyCount != 1; }

}  // namespace

KeyMapEntry EntryOfRecord(const KeyAssignment& record, std::size_t slot) {
    switch (record.kind) {
        case KIND_SINGLE_KEY:
            return record.keyCount == 1 ? SingleKeyEntry(record.keys[0]) : FactoryEntryOf(slot);
        case KIND_COMBINATION: {
            KeyMapEntry entry{{ENTRY_KEYS, 0, 0, 0}};
            // An entry has three key bytes after its type byte, so a record of four keys sends
            // only its first three.
            const std::size_t used = std::min<std::size_t>(record.keyCount, 3);
            for (std::size_t i = 0; i < used; ++i) {
                entry.bytes[1 + i] = DeviceCodeOf(record.keys[i]);
            }
            return entry;
        }
        case KIND_MACRO:
        case KIND_FUNCTION:
            return EntryCodeOf(record);
        default:
            // Any kind not listed above leaves the key's factory entry.
            return FactoryEntryOf(slot);
    }
}

std::vector<std::size_t> DropRecordsTheKeyMapDoesNotCarry(Configuration& configuration) {
    std::vector<std::size_t> dropped;
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        KeyAssignment& record = configuration.records[slot];
        if (IsDefault(record)) {
            continue;
        }
        const KeyMapEntry held = ReadKeyMapEntry(configuration.image.keyMapBlock(), KeySlotTable[slot].entry());
        if (held == EntryOfRecord(record, slot)) {
            continue;
        }
        // As the key dialog restores a default; a launch path left behind would mean nothing.
        record.kind = KIND_SINGLE_KEY;
        // A key count of 0 makes IsDefault true, so a later pass skips this record.
        record.keyCount = 0;
        record.keys.fill(0);
        record.path.fill(u'\0');
        dropped.push_back(slot);
    }
    return dropped;
}

}  // namespace solvane
