#pragma once

#include <vector>

#include "common/Result.h"

namespace solvane {

class AppSession;

// VER.bin, the profile folder, MacroDefine.bin, the keyboard, keymap.bin, into `session`.
// Returns the problems worth telling the user (files that exist but could not be read or
// written).
std::vector<Status> StartUp(AppSession& session);

}  // namespace solvane
