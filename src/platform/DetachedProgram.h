#pragma once

#include <filesystem>

#include "common/Result.h"

namespace solvane {

// Starts `program` in `folder` in a session of its own, without a shell and without waiting,
// so it outlives the command that started it.
Status StartDetachedProgram(const std::filesystem::path& program, const std::filesystem::path& folder);

}  // namespace solvane
