#pragma once

#include <cstdint>
#include <span>

#include "keys/Configuration.h"

namespace solvane {

// What taking over another program's changes did.
struct MergeOutcome {
    bool changed = false;       // anything in memory changed
    bool panelChanged = false;  // a lighting or performance value changed
};

// Takes over into `mine` what another program changed in keymap.bin between `base` (the file as
// this program last read or saved it) and `theirs` (the file now), both whole files as
// KeymapFileBytes gives them. Each part (a key map entry, an enable bit, a macro block, the
// lighting, a single value, a key record) that `mine` still holds as in `base` gets the file's;
// a part this program has changed since (an unsaved panel value, what a read-back brought from
// the keyboard) keeps its own. The marks of the keys whose state changed are recomputed.
MergeOutcome TakeOverKeymapChanges(std::span<const std::uint8_t> base, std::span<const std::uint8_t> theirs,
                                   Configuration& mine);

}  // namespace solvane
