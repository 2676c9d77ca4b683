/*
 * Parses a --sim-fault value into a SimFault.
 */
#include "sim/SimFault.h"

#include <optional>
#include <string>

#include "common/ParseNumber.h"
#include "link/DeviceImage.h"

namespace solvane {
namespace {

// The number after `prefix`, when `text` is `prefix` followed by one.
std::optional<std::size_t> NumberAfter(std::string_view text, std::string_view prefix) {
    // Gives nothing when the prefix is absent or when ParseNumber gives nothing for the rest.
    if (!text.starts_with(prefix)) {
        return std::nullopt;
    }
    return ParseNumber<std::size_t>(text.substr(prefix.size()));
}

}  // namespace

Result<SimFault> ParseSimFault(std::string_view text) {
    if (text == "silent") {
        return SimFault{SimFault::Kind::Silent, 0};
    }
    if (text == "garbage") {
        return SimFault{SimFault::Kind::Garbage, 0};
    }
    // The prefixes include the colon, so "unplug-after" alone does not match and ends in the error
    // below.
    if (auto count = NumberAfter(text, "unplug-after:")) {
        return SimFault{SimFault::Kind::UnplugAfter, *count};
    }
    // corrupt-macro-block:7 gives block 7. A block at kMacroBlockCount or above falls through to
    // the same error as an unknown name.
    if (auto block = NumberAfter(text, "corrupt-macro-block:"); block && *block < image::kMacroBlockCount) {
        return SimFault{SimFault::Kind::CorruptMacroBlock, *block};
    }
    return Status{ErrorCode::InvalidArgument, "unknown fault " + std::string(text) + " (the faults are " +
                                                  std::string(kSimFaultNames) + "; macro blocks are 0..31)"};
}

}  // namespace solvane
