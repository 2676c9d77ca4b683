/*
 * DescribeKeyAction picks one untranslated text per record kind and fills in either detail or
 * functionName. Translation and %1 are left to the caller. A slot out of range gives an empty
 * description.
 */
#include "app/KeyActionText.h"

#include <algorithm>

#include "keys/FunctionCodeTable.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeyNameTable.h"
#include "keys/KeySlotTable.h"

namespace solvane {
namespace {

namespace text = key_action_text;

// Caps keyCount from the file, so a larger count still lists at most three names.
constexpr std::size_t kMaxKeys = 3;  // a key map entry holds three

std::u16string NameOfKey(std::uint8_t code) {
    std::u16string_view name = KeyName(code);
    // Key names can be padded with trailing blanks: "Esc  " becomes "Esc".
    while (!name.empty() && name.back() == u' ') {
        name.remove_suffix(1);
    }
    if (!name.empty()) {
        return std::u16string(name);
    }
    // A code with no name, or with a name that is all blanks, shows as two hex digits. For
    // example, 0x5A gives 0x5A >> 4 = 5 and 0x5A & 0xF = 10, so the text is "0x5A".
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    return std::u16string(u"0x") + kDigits[code >> 4] + kDigits[code & 0xF];
}

std::u16string JoinedKeys(const KeyAssignment& record) {
    std::u16string joined;
    const std::size_t count = std::min<std::size_t>(record.keyCount, kMaxKeys);
    for (std::size_t i = 0; i < count; ++i) {
        // The separator goes before every name but the first: "Ctrl + Alt + Del".
        joined += (i == 0 ? u"" : u" + ") + NameOfKey(record.keys[i]);
    }
    return joined;
}

}  // namespace

std::u16string KeySlotName(std::size_t slot) {
    return slot < kKeySlotCount ? NameOfKey(KeySlotTable[slot].defaultCode) : std::u16string();
}

KeyActionDescription DescribeKeyAction(const Configuration& configuration, const MacroStore& macros,
                                       std::size_t slot) {
    if (slot >= kKeySlotCount) {
        return {};
    }
    // A disabled key is reported as disabled, whatever its record says.
    if (!IsKeyEnabled(configuration.image, slot)) {
        return {text::kDisabled, {}, {}};
    }
    const KeyAssignment& record = configuration.records[slot];
    switch (record.kind) {
        case KIND_SINGLE_KEY:
            // A single-key record with no keys means the slot sends its own default key, named by
            // KeySlotName.
            if (record.keyCount == 0) {
                return {text::kDefault, KeySlotName(slot), {}};
            }
            return {text::kSendsKey, JoinedKeys(record), {}};
        case KIND_COMBINATION:
            return {text::kSendsCombination, JoinedKeys(record), {}};
        case KIND_MACRO: {
            const KeyMapEntry entry = EntryCodeOf(record);
            // The entry's third byte is the macro number. A non-macro entry, or a number past the
            // store's count, is reported as missing instead of indexing macros.
            const std::uint8_t number = entry.bytes[2];
            if (entry.kind() != ENTRY_MACRO || number >= MacroCount(macros)) {
                return {text::kMacroMissing, {}, {}};
            }
            return {text::kPlaysMacro, MacroName(macros[number]), {}};
        }
        case KIND_FUNCTION:
            if (const FunctionCode* function = FindFunctionByEntry(EntryCodeOf(record))) {
                return {text::kFunction, {}, function->name};
            }
            // A function code not in the table falls out of the switch and is reported as unknown.
            break;
        case KIND_PLAY_SOUND:
            return {text::kPlaysSound, RecordPath(record), {}};
        case KIND_LAUNCH_PROGRAM:
            return {text::kStartsProgram, RecordPath(record), {}};
        case KIND_OPEN_FILE:
            return {text::kOpensFile, RecordPath(record), {}};
        case KIND_OPEN_FOLDER:
            return {text::kOpensFolder, RecordPath(record), {}};
        default:
            break;
    }
    // A record this program does not write (a damaged or foreign keymap.bin).
    return {text::kUnknown, {}, {}};
}

}  // namespace solvane
