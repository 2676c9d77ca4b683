/*
 * Test helpers for the key map. They give points at the centres of the key assignment dialog's hot
 * areas, grid cells and key rows. They also give a fixture that bundles a shipped Configuration, a
 * macro store and an assignment draft. Tests fill records through the setters, then call
 * PrepareDraft before opening the dialog model on a slot.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "common/Geometry.h"
#include "keys/AssignmentDraft.h"
#include "keys/Configuration.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeyMapLayout.h"
#include "keys/KeySlotTable.h"
#include "macros/MacroNames.h"
#include "macros/MacroRecord.h"

namespace solvane::testing {

// Points of the key assignment dialog's picture.
inline Point Centre(const Rect& rect) {
    // Integer division, so a rect from 10 to 21 gives 15; the point always stays inside the rect.
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
inline Point AreaPoint(std::uint8_t area) {
    return Centre(keymap::kHotAreas[area].rect);
}
inline Point MarkerPoint(std::size_t row) {
    // Grid cells are numbered row by row, so row r's marker cell is r * kGridColumns +
    // kMarkerColumn; BrowsePoint uses the same formula.
    return Centre(keymap::GridCell(keymap::kGridColumns * row + keymap::kMarkerColumn));
}
inline Point BrowsePoint(std::size_t row) {
    return Centre(keymap::GridCell(keymap::kGridColumns * row + keymap::kBrowseColumn));
}
// Inside a key row and beside its edit.
inline Point KeyRowPoint(std::uint8_t row) {
    return {keymap::kKeyRows[row].right - 2, keymap::kKeyRows[row].bottom - 2};
}

// A keyboard as it ships, with `macroCount` named macros, and a draft that the main window
// has prepared for a slot.
struct KeyMapConfiguration {
    // Records are cleared rather than given default codes; only the first macroCount macros get
    // default names, numbered from 1.
    explicit KeyMapConfiguration(std::size_t macroCount = 3) {
        std::ranges::copy(FactoryKeyMap, configuration.image.keyMapBlock().begin());
        std::ranges::fill(configuration.image.keyEnableBitmap(), 0xFF);
        ClearRecords(configuration.records);
        for (std::size_t i = 0; i < macroCount; ++i) {
            EXPECT_TRUE(SetMacroName(macros[i], DefaultMacroName(static_cast<unsigned>(i + 1))));
        }
    }

    void PrepareDraft(std::uint8_t slot) {
        draft.CurrentSlot = slot;
        // The draft starts out with the slot's default code from the slot table.
        draft.DefaultCode = KeySlotTable[slot].defaultCode;
    }

    KeyAssignment& Record(std::uint8_t slot) { return configuration.records[slot]; }
    void SetKeys(std::uint8_t slot, std::uint8_t kind, std::initializer_list<std::uint8_t> keys) {
        KeyAssignment& record = Record(slot);
        record.kind = kind;
        // Array entries past the list keep their old values; keyCount records how many of the keys
        // count.
        std::ranges::copy(keys, record.keys.begin());
        record.keyCount = static_cast<std::uint8_t>(keys.size());
    }
    void SetEntryCode(std::uint8_t slot, std::uint8_t kind, KeyMapEntry entry) {
        Record(slot).kind = kind;
        // The call is qualified because this member's name would otherwise hide the free function.
        solvane::SetEntryCode(Record(slot), entry);
    }
    void SetLaunch(std::uint8_t slot, std::uint8_t kind, std::u16string_view path) {
        Record(slot).kind = kind;
        EXPECT_TRUE(SetRecordPath(Record(slot), path));
    }

    Configuration configuration;
    MacroStore macros{};
    AssignmentDraft draft;
};

}  // namespace solvane::testing
