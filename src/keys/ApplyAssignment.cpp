/*
 * Applies a key-assignment draft to the configuration in memory and to keymap.bin. Each public
 * function first runs CheckAssignment; ApplyInMemory then writes the slot's record, its key map
 * entry and its mark according to the draft's kind, and tells whether keymap.bin is to be saved.
 * PrepareAssignment readies the draft and reloads the records before the dialog opens;
 * CompleteAssignment, after it ends, clears the mark, applies the draft, sets the enable bit and
 * saves. The configuration's image, records and marks are all indexed by the slot.
 */
#include "keys/ApplyAssignment.h"

#include <algorithm>
#include <string>

#include "keys/FunctionCodeTable.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeymapFile.h"
#include "macros/MacroBlock.h"

namespace solvane {
namespace {

// The launcher-kind records carry this where other kinds keep their entry; nothing reads it.
constexpr KeyMapEntry kLaunchEntryCode{{0x03, 0x00, 0x23, 0x02}};

// The path ends at its first NUL; without one, find gives npos and the whole buffer is the path.
std::u16string_view PathOf(const AssignmentDraft& draft) {
    const std::u16string_view path = draft.TargetPath;
    return path.substr(0, path.find(u'\0'));
}

// Changes memory only; tells whether keymap.bin is to be saved.
bool ApplyInMemory(const AssignmentDraft& draft, Configuration& configuration,
                   const MacroStore& macros) {
    // Called only after CheckAssignment, so the slot is inside KeySlotTable, the records and the
    // marks.
    const std::uint8_t slot = draft.CurrentSlot;
    const KeySlot& key = KeySlotTable[slot];
    const std::size_t entryIndex = key.entry();
    auto keyMap = configuration.image.keyMapBlock();
    KeyAssignment& record = configuration.records[slot];
    std::uint8_t& mark = configuration.marks[slot];
    auto setEntry = [&](const KeyMapEntry& entry) { WriteKeyMapEntry(keyMap, entryIndex, entry); };

    // A restore makes the record a plain single key with no keys and puts the factory entry back;
    // false means ApplyAssignment does not save.
    if (draft.CapturedCount == RESTORE_DEFAULT_COUNT) {
        record.kind = KIND_SINGLE_KEY;
        record.keyCount = 0;
        record.keys.fill(0);
        setEntry(FactoryEntryOf(slot));
        return false;
    }
    // Only kinds not above KIND_OPEN_FOLDER are stored in the record; any other kind leaves the
    // record's kind as it was.
    if (draft.kind <= KIND_OPEN_FOLDER) {
        record.kind = draft.kind;
    }
    switch (draft.kind) {
        case KIND_SINGLE_KEY:
            record.keys = draft.CapturedKeys;
            record.keyCount = static_cast<std::uint8_t>(draft.CapturedCount);
            // Only one captured key writes the entry; any other count stores the keys and leaves
            // the entry as it was.
            if (draft.CapturedCount == 1) {
                const std::uint8_t code = draft.CapturedKeys[0];
                // Capturing the key's own default code resets the record and clears the mark,
                // while the entry is still written for that code.
                if (code == key.defaultCode) {
                    record.kind = KIND_SINGLE_KEY;
                    record.keyCount = 0;
                    record.keys.fill(0);
                    mark = 0;
                } else {
                    mark = 1;
                }
                setEntry(SingleKeyEntry(code));
            }
            break;
        case KIND_COMBINATION: {
            record.keys = draft.CapturedKeys;
            record.keyCount = static_cast<std::uint8_t>(draft.CapturedCount);
            KeyMapEntry entry{{ENTRY_KEYS, 0, 0, 0}};
            // The entry holds the ENTRY_KEYS byte and at most three device codes; further captured
            // keys live only in the record.
            const std::size_t used = std::min<std::size_t>(draft.CapturedCount, 3);
            for (std::size_t i = 0; i < used; ++i) {
                entry.bytes[1 + i] = DeviceCodeOf(draft.CapturedKeys[i]);
            }
            setEntry(entry);
            // One key or none leaves the mark as it was.
            if (draft.CapturedCount > 1) {
                mark = 1;
            }
            break;
        }
        case KIND_MACRO: {
            // Only the low byte is kept: a MacroIndex of -1 gives 0xFF in the record's entry code,
            // but then neither the key map entry nor the blocks are written.
            const auto number = static_cast<std::uint8_t>(draft.MacroIndex & 0xFF);
            const KeyMapEntry entry{{ENTRY_MACRO, 0x01, number, 0x00}};
            SetEntryCode(record, entry);
            if (draft.MacroIndex != -1) {
                setEntry(entry);
                mark = 1;
                // The keyboard plays block n for macro n: bring the blocks in line with the store.
                EncodeMacroBlocks(macros, configuration.image);
            }
            break;
        }
        case KIND_FUNCTION:
            mark = 1;
            // The mark is set even for a name FindFunctionByName does not know; the entry and the
            // record's code then stay as they were.
            if (const auto* function = FindFunctionByName(draft.FunctionName)) {
                setEntry(function->entry);
                SetEntryCode(record, function->entry);
            }
            break;
        case KIND_PLAY_SOUND:
        case KIND_LAUNCH_PROGRAM:
        case KIND_OPEN_FILE:
        case KIND_OPEN_FOLDER:
            // The key keeps working as the plain factory key; the program acts on its press.
            setEntry(FactoryEntryOf(slot));
            mark = 1;
            record.defaultCode = key.defaultCode;
            SetEntryCode(record, kLaunchEntryCode);
            static_cast<void>(SetRecordPath(record, PathOf(draft)));  // ignored: checked above
            break;
        default:
            break;
    }
    // Every draft but a restore asks for a save.
    return true;
}

}  // namespace

Status CheckAssignment(const AssignmentDraft& draft, const MacroStore& macros) {
    // Checked first: every later step indexes KeySlotTable, the records and the marks by this
    // slot.
    if (draft.CurrentSlot >= kKeySlotCount) {
        return {ErrorCode::InvalidArgument, "no key is chosen"};
    }
    // A restore skips the other checks, so its marker count is never held against the key limit.
    if (draft.CapturedCount == RESTORE_DEFAULT_COUNT) {
        return Status::Ok();
    }
    if (draft.CapturedCount > kAssignmentKeysSize) {
        return {ErrorCode::InvalidArgument, "too many keys: " + std::to_string(draft.CapturedCount)};
    }
    if (draft.kind == KIND_MACRO && draft.MacroIndex != -1) {
        const std::int32_t number = draft.MacroIndex;
        // A MacroIndex of -1 chooses no macro and passes; any other number must be in the store
        // and below the block count: a store of 40 macros and number 35 passes the first test and
        // fails the second.
        if (number < 0 || static_cast<std::size_t>(number) >= MacroCount(macros)) {
            return {ErrorCode::InvalidArgument, "there is no macro " + std::to_string(number)};
        }
        if (static_cast<std::size_t>(number) >= image::kMacroBlockCount) {
            return {ErrorCode::InvalidArgument,
                    "macro " + std::to_string(number) +
                        " cannot be played by the keyboard, which holds macros 0 to " +
                        std::to_string(image::kMacroBlockCount - 1)};
        }
    }
    // The length is measured to the first NUL, as ApplyInMemory stores it.
    if (IsLaunchKind(draft.kind) && PathOf(draft).size() > kAssignmentPathMaxLength) {
        return {ErrorCode::InvalidArgument, "the path is longer than " +
                                                std::to_string(kAssignmentPathMaxLength) +
                                                " characters"};
    }
    return Status::Ok();
}

Status ApplyAssignmentInMemory(const AssignmentDraft& draft, Configuration& configuration,
                               const MacroStore& macros) {
    if (auto accepted = CheckAssignment(draft, macros); !accepted) {
        return accepted;
    }
    // The save flag is dropped, as nothing is written to disk here.
    static_cast<void>(ApplyInMemory(draft, configuration, macros));
    return Status::Ok();
}

Status ApplyAssignment(const AssignmentDraft& draft, Configuration& configuration,
                       const MacroStore& macros, const std::filesystem::path& keymapPath) {
    if (auto accepted = CheckAssignment(draft, macros); !accepted) {
        return accepted;
    }
    // A restore returns without saving.
    if (!ApplyInMemory(draft, configuration, macros)) {
        return Status::Ok();
    }
    return SaveKeymapFile(keymapPath, configuration.image, configuration.records);
}

Status PrepareAssignment(AssignmentDraft& draft, Configuration& configuration, std::uint8_t slot,
                         const std::filesystem::path& keymapPath) {
    if (slot >= kKeySlotCount) {
        return {ErrorCode::InvalidArgument, "no key is chosen"};
    }
    draft.CurrentSlot = slot;
    draft.DefaultCode = KeySlotTable[slot].defaultCode;
    // RecordsOnly reloads the records and keeps the key map image in memory.
    return LoadKeymapFile(keymapPath, KeymapLoadMode::RecordsOnly, configuration.image,
                          configuration.records);
}

Status CompleteAssignment(const AssignmentDraft& draft, Configuration& configuration,
                          const MacroStore& macros, const std::filesystem::path& keymapPath) {
    if (auto accepted = CheckAssignment(draft, macros); !accepted) {
        return accepted;
    }
    const std::uint8_t slot = draft.CurrentSlot;
    // Cleared before applying, so a kind that does not set the mark ends with it clear.
    configuration.marks[slot] = 0;
    // A failed first save is made good by the second, which writes everything again.
    (void)ApplyAssignment(draft, configuration, macros, keymapPath);
    // Only the value 1 enables; any other value disables the key and marks the slot, whatever mark
    // the apply left.
    if (draft.KeyEnabled == 1) {
        SetKeyEnabled(configuration.image, slot, true);
    } else {
        SetKeyEnabled(configuration.image, slot, false);
        configuration.marks[slot] = 1;
    }
    // This save also writes the enable bit and a restored default, which ApplyAssignment does not
    // save.
    return SaveKeymapFile(keymapPath, configuration.image, configuration.records);
}

}  // namespace solvane
