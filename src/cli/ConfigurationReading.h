#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/ConfigurationSettings.h"
#include "common/Result.h"

namespace solvane {

// The format of an exported configuration (see solvane-cli(1)).
inline constexpr std::string_view kConfigurationFormat = "solvane-configuration";
inline constexpr int kConfigurationVersion = 1;
// The most keys an assignment names.
inline constexpr std::size_t kMaxKeysPerAssignment = 3;
// The assignment types of the launch kinds, in the kinds' order from KIND_PLAY_SOUND.
inline constexpr std::array<const char*, 4> kLaunchAssignmentTypes{"sound", "program", "file", "folder"};
// The longest loop count the macro editor accepts.
inline constexpr std::uint16_t kMaxMacroLoopCount = 999;

// What a document's fields say, checked whole: a document of another format or version, or one
// that is not meaningful (unknown key or function names, values out of range, keys using macros
// the keyboard cannot hold), is refused with InvalidArgument, naming the first field at fault and
// the reason. "otherBytes" is left to its own reader.
Result<ConfigurationSettings> ReadConfigurationSettings(const nlohmann::ordered_json& document);

// A key as the document names it: its name when the name leads back to it, else its code.
std::string KeyJsonName(std::uint8_t code);

}  // namespace solvane
