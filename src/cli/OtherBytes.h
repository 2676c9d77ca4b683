#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/ConfigurationSettings.h"
#include "common/Result.h"

namespace solvane {

// keymap.bin's bytes as the files hold them.
std::vector<std::uint8_t> KeymapBytes(const ConfigurationFiles& files);
// MacroDefine.bin's bytes.
std::span<const std::uint8_t> MacroFileBytes(const ConfigurationFiles& files);

// The runs of `actual` that differ from `made`, as [offset, "hex"] pairs; equal bytes shorter
// than a few between two differing ones do not split a run.
nlohmann::ordered_json OtherBytes(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> made);

// Puts the document's "otherBytes" (if any) over the files, checked whole first: runs that
// overlap, leave the file or are not hexadecimal are refused with InvalidArgument, naming the
// run, and the files are left as they were.
Status ApplyOtherBytes(const nlohmann::ordered_json& document, ConfigurationFiles& files);

}  // namespace solvane
