#pragma once

#include <QString>

#include "keys/Configuration.h"
#include "macros/MacroRecord.h"

namespace solvane {

// What the key of `slot` does now, in the interface's language ("Esc, sends A (changed)"): its
// tooltip and what a screen reader says of it alike.
QString KeyDescriptionText(const Configuration& configuration, const MacroStore& macros, std::size_t slot);

}  // namespace solvane
