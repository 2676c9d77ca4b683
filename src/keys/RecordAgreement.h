#pragma once

#include <cstddef>
#include <vector>

#include "keys/Configuration.h"
#include "keys/KeyMapEntry.h"

namespace solvane {

// The key map entry `record` puts on the keyboard for the key of `slot`: the key's factory entry
// for a key at its default and for the launcher kinds (the program acts on their presses).
KeyMapEntry EntryOfRecord(const KeyAssignment& record, std::size_t slot);

// After the keyboard's key map was taken over: a record whose key the keyboard does not carry as
// the record says (an assignment made but never sent, or replaced on the keyboard since) goes
// back to the key's default, so no key is shown as assigned that the keyboard does not do.
// Returns the slots whose records went.
std::vector<std::size_t> DropRecordsTheKeyMapDoesNotCarry(Configuration& configuration);

}  // namespace solvane
