#pragma once

#include <cstddef>
#include <string_view>

#include "common/Result.h"

namespace solvane {

// A misbehaviour of the virtual keyboard, switched on from the command line (--sim-fault=NAME)
// to show or test how the programs cope.
struct SimFault {
    enum class Kind {
        Silent,             // takes commands and ignores them; never answers
        Garbage,            // answers with random bytes
        UnplugAfter,        // unplugged after `count` reports of any kind
        CorruptMacroBlock,  // stores macro block `count` with its first byte inverted, silently
    };
    Kind kind = Kind::Silent;
    std::size_t count = 0;

    friend bool operator==(const SimFault&, const SimFault&) = default;
};

// The names as --help lists them.
inline constexpr std::string_view kSimFaultNames = "silent, garbage, unplug-after:N, corrupt-macro-block:N";

// "silent", "garbage", "unplug-after:N" (N >= 0) or "corrupt-macro-block:N" (N 0..31).
// InvalidArgument, naming the faults there are, for anything else.
Result<SimFault> ParseSimFault(std::string_view text);

}  // namespace solvane
