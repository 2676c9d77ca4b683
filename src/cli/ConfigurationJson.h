#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/ConfigurationFields.h"
#include "cli/ConfigurationReading.h"
#include "cli/ConfigurationSettings.h"
#include "common/Result.h"

namespace solvane {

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

// The JSON document in `text`, refused (InvalidArgument) when it is not JSON, longer than
// kMaxConfigurationText or nested deeper than any configuration is.
Result<nlohmann::ordered_json> ParseConfigurationText(std::string_view text);

}  // namespace solvane
