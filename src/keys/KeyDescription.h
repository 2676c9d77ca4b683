#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/SourceText.h"
#include "keys/Configuration.h"
#include "macros/MacroRecord.h"

namespace solvane {

inline constexpr char kKeyDescriptionContext[] = "solvane::KeyDescription";

// What a key of the keyboard picture does now, as a screen reader says it: "Esc, sends A",
// "F5, starts /usr/bin/steam", "Q, disabled". `pattern` is a text of the program (shown through
// Translated() in kKeyDescriptionContext) with %1 for the key's label and %2 for `detail`, a key
// name, a combination, a macro's name, a path, or a function's name (which is itself a text
// of `detailContext` where that is set).
struct KeyDescription {
    std::string label;
    std::string_view pattern;
    std::string detail;
    const char* detailContext = nullptr;
    bool changed = false;  // drawn as changed from the factory settings
};

// A changed key's description says so after what it does: "Esc, sends A (changed)".
inline constexpr std::string_view kChangedKeyNote = SOLVANE_TR_NOOP("solvane::KeyDescription", "%1（已更改）");

// A key's display name without its trailing blank ("Esc", "F5", "LCtrl"); a code without a name
// is shown as hex ("0x10").
std::string KeyCodeText(std::uint8_t code);

// The label of a key slot as its keycap shows it ("Esc", "F5", "LCtrl").
std::string KeyLabel(std::size_t slot);

// What the key of `slot` does in `configuration`; a disabled key says so before anything else.
KeyDescription DescribeKey(const Configuration& configuration, const MacroStore& macros, std::size_t slot);

// The description in the program's own words: the pattern with its %1 and %2 filled in (the
// detail untranslated).
std::string ComposeKeyDescription(const KeyDescription& description);

}  // namespace solvane
