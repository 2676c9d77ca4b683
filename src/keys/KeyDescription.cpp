/*
 * Turns a key slot's state into a spoken description. DescribeKey picks a pattern by priority:
 * slot out of range, then disabled, then the record's kind. It also fills in a detail: key names,
 * a macro's name or number, a function's name, or a launch path. The patterns are marked with
 * SOLVANE_TR_NOOP so the caller can translate them. ComposeKeyDescription fills the untranslated
 * pattern in directly. KeyCodeText is the shared fallback that turns any key code into a name or a
 * hex code.
 */
#include "keys/KeyDescription.h"

#include <algorithm>
#include <cstdio>

#include "common/SourceText.h"
#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeySlotTable.h"
#include "link/KeyNameTable.h"

namespace solvane {
namespace {

// Each pattern holds %1 for the label and %2 for the detail. kLabelOnly below is not marked for
// translation.
constexpr std::string_view kSends = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，发送 %2");
constexpr std::string_view kRunsMacro = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，运行宏 %2");
constexpr std::string_view kDoesFunction = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，功能：%2");
constexpr std::string_view kPlaysSound = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，播放 %2");
constexpr std::string_view kStartsProgram = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，启动 %2");
constexpr std::string_view kOpensFile = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，打开文件 %2");
constexpr std::string_view kOpensFolder = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，打开目录 %2");
constexpr std::string_view kDisabled = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1，已禁用");
// A record of a kind the program does not know says no more than the key's name.
constexpr std::string_view kLabelOnly = "%1";

// The key map entry holds at most three keys.
constexpr std::size_t kMaxKeys = 3;

// Joins at most the first three codes with " + ", even if keyCount is larger. A keyCount of 0
// gives an empty string.
std::string Keys(const KeyAssignment& record) {
    const std::size_t count = std::min<std::size_t>(record.keyCount, kMaxKeys);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : " + ") + KeyCodeText(record.keys[i]);
    }
    return text;
}

// The macro number is byte 2 of the record's entry. A non-macro entry or 0xFF gives "?". A number
// inside the store with a non-empty name gives that name; otherwise the decimal number, e.g. 7
// gives "7".
std::string MacroText(const KeyAssignment& record, const MacroStore& macros) {
    const KeyMapEntry entry = EntryCodeOf(record);
    const std::uint8_t number = entry.bytes[2];
    if (entry.kind() != ENTRY_MACRO || number == 0xFF) {
        return "?";
    }
    if (number < MacroCount(macros)) {
        if (const std::u16string name = MacroName(macros[number]); !name.empty()) {
            return Utf16ToUtf8(name);
        }
    }
    return std::to_string(number);
}

}  // namespace

// Trailing blanks of the table name are trimmed. A name that is empty after trimming gives two hex
// digits, e.g. 16 gives "0x10", which fits `hex` with its terminator.
std::string KeyCodeText(std::uint8_t code) {
    std::u16string_view name = KeyName(code);
    while (!name.empty() && name.back() == u' ') {
        name.remove_suffix(1);
    }
    if (!name.empty()) {
        return Utf16ToUtf8(name);
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    return hex;
}

// A slot outside the table gets an empty label.
std::string KeyLabel(std::size_t slot) {
    return slot < kKeySlotCount ? KeyCodeText(KeySlotTable[slot].defaultCode) : std::string();
}

KeyDescription DescribeKey(const Configuration& configuration, const MacroStore& macros, std::size_t slot) {
    KeyDescription description;
    description.label = KeyLabel(slot);
    if (slot >= kKeySlotCount) {
        description.pattern = kLabelOnly;
        return description;
    }
    // Set before the disabled check, so a disabled key can still be described as changed.
    description.changed = IsMarkShown(slot) && configuration.marks[slot] != 0;
    // A disabled key is described as disabled whatever its record's kind.
    if (!IsKeyEnabled(configuration.image, slot)) {
        description.pattern = kDisabled;
        return description;
    }
    const KeyAssignment& record = configuration.records[slot];
    switch (record.kind) {
        case KIND_SINGLE_KEY:
        case KIND_COMBINATION: {
            description.pattern = kSends;
            description.detail = Keys(record);
            if (description.detail.empty()) {
                description.detail = description.label;  // nothing assigned: the key sends itself
            }
            break;
        }
        case KIND_MACRO:
            description.pattern = kRunsMacro;
            description.detail = MacroText(record, macros);
            break;
        case KIND_FUNCTION:
            description.pattern = kDoesFunction;
            // Only an entry found in FunctionCodeTable gets a name, with a context that lets the
            // name be translated. Any other entry gives "?".
            if (const auto* function = FindFunctionByEntry(EntryCodeOf(record))) {
                description.detail = Utf16ToUtf8(function->name);
                description.detailContext = "solvane::CKeyMap";
            } else {
                description.detail = "?";
            }
            break;
        case KIND_PLAY_SOUND:
        case KIND_LAUNCH_PROGRAM:
        case KIND_OPEN_FILE:
        case KIND_OPEN_FOLDER: {
            // Indexed from KIND_PLAY_SOUND, in the order of the launcher kinds.
            constexpr std::string_view kLaunchPatterns[] = {kPlaysSound, kStartsProgram, kOpensFile, kOpensFolder};
            // Example: KIND_OPEN_FILE (6) minus KIND_PLAY_SOUND (4) is index 2, which selects
            // kOpensFile.
            description.pattern = kLaunchPatterns[record.kind - KIND_PLAY_SOUND];
            description.detail = Utf16ToUtf8(RecordPath(record));
            break;
        }
        // Any kind above 7 falls back to the label alone.
        default:
            description.pattern = kLabelOnly;
            break;
    }
    return description;
}

// Only %1 and %2 are replaced, and the digit after % is skipped; any other % is copied as it
// stands. Example: "%1，发送 %2" with label "Esc" and detail "A" gives "Esc，发送 A".
std::string ComposeKeyDescription(const KeyDescription& description) {
    std::string text;
    const std::string_view pattern = description.pattern;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text += pattern[i + 1] == '1' ? description.label : description.detail;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace solvane
