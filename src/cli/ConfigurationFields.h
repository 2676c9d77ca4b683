#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

#include "cli/ConfigurationSettings.h"
#include "keys/KeyAssignment.h"
#include "macros/MacroRecord.h"

namespace solvane {

// A key's assignment as the document writes it: {"type": "default"}, {"type": "key", "keys":
// ["A"]}, {"type": "combo", ...}, {"type": "macro", "macro": 3}, {"type": "function", "function":
// "复制"}, {"type": "sound"|"program"|"file"|"folder", "path": "..."}. A record the document
// cannot take back (an unknown kind, no macro chosen) is written as the default.
nlohmann::ordered_json AssignmentJson(const KeyAssignment& record, std::size_t macroCount);
// A macro as the document writes it: name, loop, recordDelays and its events (action, key,
// delayMs).
nlohmann::ordered_json MacroJson(const MacroRecord& record);

// The document's fields for the files, without "otherBytes": format, version, lighting,
// gameMode, winLock, keyResponseMs, reportRateHz, keys, macros. A value the fields cannot take
// back is written as a default.
nlohmann::ordered_json ConfigurationFields(const ConfigurationFiles& files);

}  // namespace solvane
