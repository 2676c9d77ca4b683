#pragma once

#include <filesystem>

#include "common/Result.h"
#include "keys/Configuration.h"
#include "link/KeyboardLink.h"
#include "profiles/KeyboardHistory.h"

namespace solvane {

// Before a write or a factory reset: keeps what the keyboard holds as a snapshot in the data
// folder's history: as the last run that read or wrote it remembered it, else read now (with
// keymap.bin's records, the best there is). After the change, the command remembers what the
// keyboard then holds (KeyboardHistory::RememberKeyboard), so that `restore` can take it back.
Status KeepSnapshotBefore(KeyboardLink& link, const Configuration& configuration,
                          const std::filesystem::path& dataFolder, SnapshotReason reason);

}  // namespace solvane
