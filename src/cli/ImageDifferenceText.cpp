/*
 * Turns the section list from CompareTransferableFields into text. Each differing section is shown
 * with the file's value and the keyboard's value side by side. Keys are named through the slot
 * table, and macro block numbers are gathered into one trailing line. KeysThatDiffer merges the
 * key map and enable-bit differences into one list of names. A key map entry is mapped back to its
 * slot by a linear scan of every slot.
 */
#include "cli/ImageDifferenceText.h"

#include <algorithm>
#include <array>

#include "cli/KeyText.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"

namespace solvane {
namespace {

constexpr std::size_t kBitsPerByte = 8;

// Returns the first slot whose entry matches, or nullopt when no slot uses the entry. It costs one
// pass over all slots per call.
std::optional<std::size_t> SlotOfEntry(std::size_t entry) {
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (KeySlotTable[slot].entry() == entry) {
            return slot;
        }
    }
    return std::nullopt;
}

// Joins with ", " and no leading separator: "a", then "a, b".
void Append(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

// "30 (keyboard 50)" for each value that differs, under its name.
std::string LightingText(const LightingValues& file, const LightingValues& held) {
    struct Value {
        const char* name;
        std::uint8_t file;
        std::uint8_t held;
    };
    // Each of the five values is compared on its own. A file speed of 3 against a keyboard speed
    // of 5 gives "speed 3 (keyboard 5)". std::to_string promotes uint8_t to a number, not a
    // character.
    const std::array<Value, 5> values{{{"effect", file.effect, held.effect},
                                       {"speed", file.speed, held.speed},
                                       {"brightness", file.brightness, held.brightness},
                                       {"direction", file.direction, held.direction},
                                       {"aux", file.aux, held.aux}}};
    std::string text;
    for (const auto& v : values) {
        if (v.file != v.held) {
            Append(text, std::string(v.name) + " " + std::to_string(v.file) + " (keyboard " + std::to_string(v.held) + ")");
        }
    }
    return text;
}

// Compares every key map entry in entry order. A differing entry that no slot uses is named "entry
// N".
std::vector<std::string> KeyMapNames(const DeviceImage& file, const DeviceImage& held) {
    std::vector<std::string> names;
    for (std::size_t entry = 0; entry < kKeyMapEntryCount; ++entry) {
        if (ReadKeyMapEntry(file.keyMapBlock(), entry) != ReadKeyMapEntry(held.keyMapBlock(), entry)) {
            const auto slot = SlotOfEntry(entry);
            names.push_back(slot ? SlotText(*slot) : "entry " + std::to_string(entry));
        }
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        Append(text, name);
    }
    return text;
}

std::string KeyMapText(const DeviceImage& file, const DeviceImage& held) { return Joined(KeyMapNames(file, held)); }

// Bit r of byte c enables key map entry 6c + r; bits 6 and 7 enable none.
std::vector<std::string> EnableBitNames(const DeviceImage& file, const DeviceImage& held, std::size_t& ofNoKey) {
    std::vector<std::string> names;
    for (std::size_t byte = 0; byte < image::kKeyEnableBitmapSize; ++byte) {
        // XOR leaves a 1 exactly where the file and the keyboard disagree.
        const unsigned differing = file.keyEnableBitmap()[byte] ^ held.keyEnableBitmap()[byte];
        for (std::size_t bit = 0; bit < kBitsPerByte; ++bit) {
            if (((differing >> bit) & 1u) == 0) {
                continue;
            }
            // Bits at or above kKeyMapRows, and entries no slot uses, have no name. They only
            // increase ofNoKey, which is added to and never reset here, so the caller must start
            // it at 0.
            const auto slot = bit < kKeyMapRows ? SlotOfEntry(kKeyMapRows * byte + bit) : std::nullopt;
            if (slot) {
                names.push_back(SlotText(*slot));
            } else {
                ++ofNoKey;
            }
        }
    }
    return names;
}

std::string EnableBitsText(const DeviceImage& file, const DeviceImage& held) {
    std::size_t ofNoKey = 0;
    std::string text = Joined(EnableBitNames(file, held, ofNoKey));
    // Counts nameless bits after the names, as "1 bit of no key" or "3 bits of no key".
    if (ofNoKey > 0) {
        Append(text, std::to_string(ofNoKey) + (ofNoKey == 1 ? " bit" : " bits") + " of no key");
    }
    return text;
}

std::string OnOff(std::uint8_t value) { return value != 0 ? "on" : "off"; }

}  // namespace

// Key map names come first, then each enable-bit name not already in the list, so a key that
// differs in both places appears once. The count of nameless bits is dropped here.
std::vector<std::string> KeysThatDiffer(const DeviceImage& file, const DeviceImage& held) {
    std::vector<std::string> names = KeyMapNames(file, held);
    std::size_t ofNoKey = 0;
    for (auto& name : EnableBitNames(file, held, ofNoKey)) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// Gives one entry per differing section, in the order CompareTransferableFields returns them. The
// `continue` for macro blocks skips the push_back, so their numbers end up in a single "macro
// blocks" entry appended last.
std::vector<SectionDifference> Differences(const DeviceImage& file, const DeviceImage& held) {
    std::vector<SectionDifference> differences;
    std::string macroBlocks;
    for (const ImageDifference& difference : CompareTransferableFields(file, held)) {
        std::string line;
        switch (difference.section) {
            case ImageSection::Lighting: line = LightingText(file.lighting(), held.lighting()); break;
            case ImageSection::GameMode:
                // Any nonzero game mode value counts as "on".
                line = OnOff(file.gameMode()) + " (keyboard " + OnOff(held.gameMode()) + ")";
                break;
            case ImageSection::ReportRate:
                line = "step " + std::to_string(file.reportRateStep()) + " (keyboard step " +
                       std::to_string(held.reportRateStep()) + ")";
                break;
            case ImageSection::KeyResponse:
                line = std::to_string(file.keyResponse()) + " (keyboard " + std::to_string(held.keyResponse()) + ")";
                break;
            case ImageSection::KeyMap: line = KeyMapText(file, held); break;
            case ImageSection::KeyEnable: line = EnableBitsText(file, held); break;
            case ImageSection::MacroBlock: Append(macroBlocks, std::to_string(difference.block)); continue;
        }
        differences.push_back({SectionName(difference), line});
    }
    if (!macroBlocks.empty()) {
        differences.push_back({"macro blocks", macroBlocks});
    }
    return differences;
}


}  // namespace solvane
