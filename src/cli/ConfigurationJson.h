#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/Result.h"
#include "keys/KeyAssignment.h"
#include "link/DeviceImage.h"
#include "macros/MacroRecord.h"

namespace solvane {

// The whole configuration as its two files hold it: keymap.bin (the image and the key records)
// and MacroDefine.bin (the macro store).
struct ConfigurationFiles {
    DeviceImage image;
    RecordTable records{};
    MacroStore macros{};
};

// The format of an exported configuration (see solvane-cli(1)).
inline constexpr std::string_view kConfigurationFormat = "solvane-configuration";
inline constexpr int kConfigurationVersion = 1;
// The longest configuration text taken in: far more than any export of the two files.
inline constexpr std::size_t kMaxConfigurationText = 8 * 1024 * 1024;

// The configuration as a readable document: the lighting and performance values, every key's
// assignment and enable state, every macro with its events, and, as "otherBytes", the bytes of
// the files those fields do not express (unused bytes, what a record keeps from an earlier
// assignment), so that importing the document gives back the same bytes.
Result<nlohmann::ordered_json> ExportConfiguration(const ConfigurationFiles& files);

// The files a document describes, checked whole first: a document that is damaged, of another
// format or version, or not meaningful (unknown key or function names, values out of range, keys
// using macros the keyboard cannot hold) is refused with InvalidArgument, naming the field and
// the reason, and `files` is left as it was.
Status ImportConfiguration(const nlohmann::ordered_json& document, ConfigurationFiles& files);

// A key's assignment as the document writes it: {"type": "default"}, {"type": "key", "keys":
// ["A"]}, {"type": "combo", ...}, {"type": "macro", "macro": 3}, {"type": "function", "function":
// "复制"}, {"type": "sound"|"program"|"file"|"folder", "path": "..."}. A record the document
// cannot take back (an unknown kind, no macro chosen) is written as the default.
nlohmann::ordered_json AssignmentJson(const KeyAssignment& record, std::size_t macroCount);
// A macro as the document writes it: name, loop, recordDelays and its events (action, key,
// delayMs).
nlohmann::ordered_json MacroJson(const MacroRecord& record);

// The JSON document in `text`, refused (InvalidArgument) when it is not JSON, longer than
// kMaxConfigurationText or nested deeper than any configuration is.
Result<nlohmann::ordered_json> ParseConfigurationText(std::string_view text);

}  // namespace solvane
