#pragma once

#include <filesystem>

#include "app/DataFolderSync.h"
#include "app/KeyboardRecord.h"
#include "keys/Configuration.h"
#include "macros/MacroRecord.h"

namespace solvane {

// What the keyboard's steps change besides the keyboard: the configuration and macros in memory,
// keymap.bin and MacroDefine.bin under the data folder's lock, and what the keyboard confirmed.
struct AppData {
    Configuration& configuration;
    MacroStore& macros;
    DataFolderSync& sync;
    KeyboardRecord& record;
    std::filesystem::path keymapPath;
};

}  // namespace solvane
