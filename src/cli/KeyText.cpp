/*
 * Turns key codes, key slots and key assignment records into command-line text, and turns typed
 * text back into slots and key codes. Parsing compares typed text with the same display and keycap
 * names that SlotText, KeyText and KeyCapNamesOf give, ignoring letter case through SameName.
 * DescribeAssignment chooses a phrase for each record kind, and KeyLine and KeyLineHeader lay the
 * results out in columns padded by terminal cell width. KeyLine and ChangedKeysText count a slot
 * as changed only when its mark is shown and nonzero.
 */
#include "cli/KeyText.h"

#include <algorithm>
#include <cctype>

#include "cli/TerminalText.h"
#include "common/ParseNumber.h"
#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeyCapNames.h"
#include "keys/KeyDescription.h"
#include "keys/KeySlotTable.h"
#include "link/KeyNameTable.h"

namespace solvane {
namespace {

constexpr std::size_t kMaxShownKeys = 3;  // the key map entry holds three

std::string JoinedKeys(const KeyAssignment& record) {
    // keyCount may be larger than the keys an entry holds, so it is capped. With keyCount 5, only
    // keys[0] to keys[2] are joined, for example "LCtrl + LShift + C".
    const std::size_t count = std::min<std::size_t>(record.keyCount, kMaxShownKeys);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : " + ") + KeyText(record.keys[i]);
    }
    // A record with keyCount 0 produces the empty loop, so it shows a placeholder rather than an
    // empty string.
    return text.empty() ? "(no keys)" : text;
}

std::string MacroText(const KeyAssignment& record, const MacroStore& macros) {
    const KeyMapEntry entry = EntryCodeOf(record);
    // The entry's third byte is the macro number. 0xFF means no macro is chosen, and so does an
    // entry of any other kind.
    const std::uint8_t number = entry.bytes[2];
    if (entry.kind() != ENTRY_MACRO || number == 0xFF) {
        return "macro (none chosen)";
    }
    // A number at or past MacroCount is never used as an index into macros. The stored UTF-16 name
    // is converted to UTF-8 and made printable for the terminal.
    const std::string name = number < MacroCount(macros) ? Printable(Utf16ToUtf8(MacroName(macros[number])))
                                                         : "not in the macro store";
    return "macro " + std::to_string(number) + " (" + name + ")";
}

// A launch key's path as the terminal may show it.
std::string LaunchPath(const KeyAssignment& record) { return Printable(Utf16ToUtf8(RecordPath(record))); }

// Columns of terminal cells: East Asian characters take two.
std::size_t DisplayWidth(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Sequence length comes from the UTF-8 lead byte. Below 0x80 it is 1, below 0xE0 it is 2,
        // below 0xF0 it is 3, and 4 otherwise.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Three- and four-byte characters count as two cells, all others as one. For example, "复制"
        // is 6 bytes and width 4, and "F5" is width 2.
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t used = DisplayWidth(text);
    // Text already at or past the width is returned whole and is not cut, so a long value pushes
    // the later columns to the right.
    return text + std::string(used < width ? width - used : 0, ' ');
}

bool SameName(std::string_view typed, std::string_view name) {
    // The lengths are compared first, so std::equal never reads past the end of name. Case folding
    // is per byte with tolower, so only single-byte letters match across case.
    return typed.size() == name.size() &&
           std::equal(typed.begin(), typed.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string Line(const std::string& slot, const std::string& name, const std::string& assignment,
                 const std::string& state, const std::string& changed) {
    // The columns are 6, 8, 28 and 8 cells wide, with two-space gaps after the name, assignment
    // and state columns. The changed column is last and is not padded.
    return Padded(slot, 6) + Padded(name, 8) + "  " + Padded(assignment, 28) + "  " +
           Padded(state, 8) + "  " + changed;
}

}  // namespace

std::string KeyText(std::uint8_t code) { return KeyCodeText(code); }

std::string SlotText(std::size_t slot) {
    // The shared application slot gets its fixed name instead of the name of the default code it
    // shares with the application key.
    return slot == kSharedApplicationSlot ? std::string(kSharedApplicationSlotName)
                                          : KeyText(KeySlotTable.at(slot).defaultCode);
}

std::vector<std::string> SlotNames(std::size_t slot) {
    std::vector<std::string> names{SlotText(slot)};
    for (std::string_view name : KeyCapNamesOf(slot)) {
        names.emplace_back(name);
    }
    return names;
}

std::optional<std::uint8_t> ParseSlot(std::string_view text) {
    // Text that starts with a digit is only ever read as a slot number. A bad number, or one at or
    // past kKeySlotCount, fails without trying the names.
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        const auto number = ParseNumber<unsigned>(text);
        if (!number || *number >= kKeySlotCount) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(*number);
    }
    // The first matching slot the user may assign wins at once. Otherwise the first matching slot
    // of any kind is remembered and returned after the loop, or nullopt if nothing matched.
    std::optional<std::uint8_t> anySlot;
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        const auto names = SlotNames(slot);
        if (std::ranges::any_of(names, [&](const std::string& name) { return SameName(text, name); })) {
            if (IsOfferedForAssignment(slot)) {
                return static_cast<std::uint8_t>(slot);
            }
            // Only the first match is stored; later matches that cannot be assigned leave it
            // unchanged.
            anySlot = anySlot ? anySlot : static_cast<std::uint8_t>(slot);
        }
    }
    return anySlot;
}

std::optional<std::uint8_t> ParseKey(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        const auto code = ParseNumber<unsigned>(text.substr(2), 16);
        // Code 0 and codes above 0xFF are rejected. For example, "0x41" gives 65 and "0x100"
        // fails.
        if (!code || *code == 0 || *code > 0xFF) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(*code);
    }
    // The Fn key has no code of its own, so it names no key to produce.
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        // Pictured slots are tried before the plain code names, so a name two keys share resolves
        // to the pictured key's default code.
        if (HasKeyOnPicture(slot) && slot != kSharedApplicationSlot && SameName(text, SlotText(slot))) {
            return KeySlotTable[slot].defaultCode;
        }
    }
    // Code 0 is skipped, and codes with an empty KeyName are never matched by name.
    for (std::size_t code = 1; code < kVirtualKeyCount; ++code) {
        if (!KeyName(static_cast<std::uint8_t>(code)).empty() &&
            SameName(text, KeyText(static_cast<std::uint8_t>(code)))) {
            return static_cast<std::uint8_t>(code);
        }
    }
    // Keycap and common names are tried last, and each one maps to its slot's default code.
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        for (std::string_view name : KeyCapNamesOf(slot)) {
            if (SameName(text, name)) {
                return KeySlotTable[slot].defaultCode;
            }
        }
    }
    return std::nullopt;
}

std::string DescribeAssignment(const KeyAssignment& record, const MacroStore& macros) {
    switch (record.kind) {
        case KIND_SINGLE_KEY:
            // A single-key record with no keys leaves the key at its default.
            return record.keyCount == 0 ? "default" : "key " + JoinedKeys(record);
        case KIND_COMBINATION:
            return "combination " + JoinedKeys(record);
        case KIND_MACRO:
            return MacroText(record, macros);
        case KIND_FUNCTION: {
            // The function is found by the record's entry code; a null lookup result means no
            // function is chosen.
            const auto* function = FindFunctionByEntry(EntryCodeOf(record));
            return function != nullptr ? "function " + Utf16ToUtf8(function->name) : "function (none chosen)";
        }
        case KIND_PLAY_SOUND:
            return "play sound " + LaunchPath(record);
        case KIND_LAUNCH_PROGRAM:
            return "program " + LaunchPath(record);
        case KIND_OPEN_FILE:
            return "file " + LaunchPath(record);
        case KIND_OPEN_FOLDER:
            return "folder " + LaunchPath(record);
        default:
            // An unlisted kind is still shown, by its number.
            return "unknown kind " + std::to_string(record.kind);
    }
}

std::string KeyLineHeader() { return Line("SLOT", "KEY", "ASSIGNMENT", "STATE", "CHANGED"); }

std::string KeyLine(const Configuration& configuration, const MacroStore& macros, std::size_t slot) {
    // The same test as ChangedKeysText, so the `keys` listing and the changed summary agree.
    const bool changed = IsMarkShown(slot) && configuration.marks[slot] != 0;
    return Line(std::to_string(slot), SlotText(slot),
                DescribeAssignment(configuration.records[slot], macros),
                IsKeyEnabled(configuration.image, slot) ? "enabled" : "disabled",
                changed ? "changed" : "-");
}

std::string ChangedKeysText(const Configuration& configuration) {
    std::string text;
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (IsMarkShown(slot) && configuration.marks[slot] != 0) {
            text += (text.empty() ? "" : ", ") + SlotText(slot);
        }
    }
    return text.empty() ? "none" : text;
}

}  // namespace solvane
