/*
 * Reads and writes the fields of a key slot's record. It checks a launch path and a key list
 * before they are stored, and resets whole record tables. Paths are counted in UTF-16 units and
 * stored with a terminator in the fixed 256-unit field. ClearRecords zeroes the table, then
 * restores each slot's default code from KeySlotTable. Only slots below kKeySlotCount get a
 * default code; the remaining records stay zero.
 */
#include "keys/KeyAssignment.h"

#include <algorithm>
#include <cstring>

#include "common/Utf16.h"

namespace solvane {

std::u16string RecordPath(const KeyAssignment& record) { return TerminatedText(record.path); }

Status SetRecordPath(KeyAssignment& record, std::u16string_view path) {
    // At most 255 units are accepted, so the terminator fits at path[255].
    if (path.size() > kAssignmentPathMaxLength) {
        return {ErrorCode::InvalidArgument, "the path is longer than " +
                                                std::to_string(kAssignmentPathMaxLength) +
                                                " characters"};
    }
    std::copy(path.begin(), path.end(), record.path.begin());
    record.path[path.size()] = u'\0';
    return Status::Ok();
}

std::string LaunchPathProblem(std::u16string_view path) {
    if (path.empty()) {
        return "the path is empty";
    }
    if (path.front() != u'/') {
        return "the path is not absolute (it must start with /)";
    }
    // Rejects every code below 0x20, tab included, and DEL.
    if (std::ranges::any_of(path, [](char16_t c) { return c < 0x20 || c == 0x7F; })) {
        return "the path holds a line break or another control character";
    }
    return {};
}

// Each key is compared with the keys before it, and the value is returned at its second
// occurrence. Example: {4, 5, 4} returns 4 at i = 2. An empty or one-key span gives nullopt.
std::optional<std::uint8_t> RepeatedKey(std::span<const std::uint8_t> keys) {
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
            keys.begin() + static_cast<std::ptrdiff_t>(i)) {
            return keys[i];
        }
    }
    return std::nullopt;
}

KeyMapEntry EntryCodeOf(const KeyAssignment& record) {
    KeyMapEntry entry;
    // Only the first kKeyMapEntrySize bytes of `keys` are read; keyCount is not consulted.
    std::copy_n(record.keys.begin(), entry.bytes.size(), entry.bytes.begin());
    return entry;
}

void SetEntryCode(KeyAssignment& record, const KeyMapEntry& entry) {
    std::copy(entry.bytes.begin(), entry.bytes.end(), record.keys.begin());
}

void SetDefaultCodes(RecordTable& records) {
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        records[slot].defaultCode = KeySlotTable[slot].defaultCode;
    }
}

void ZeroRecords(RecordTable& records) {
    // Clears every field of every record, paths included.
    std::memset(static_cast<void*>(records.data()), 0, sizeof(RecordTable));
}

void ClearRecords(RecordTable& records) {
    ZeroRecords(records);
    // The order matters: zeroing after SetDefaultCodes would wipe the default codes again.
    SetDefaultCodes(records);
}

}  // namespace solvane
