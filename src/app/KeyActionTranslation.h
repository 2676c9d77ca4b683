#pragma once

#include <QString>

#include "app/KeyActionText.h"

namespace solvane {

// A key's description in the interface's language, %1 filled in.
QString TranslatedKeyAction(const KeyActionDescription& description);

// The tooltip of a key: its name, then what it does now.
QString KeyTooltip(const Configuration& configuration, const MacroStore& macros, std::size_t slot);

}  // namespace solvane
