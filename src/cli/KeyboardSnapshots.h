#pragma once

#include <filesystem>

#include "common/Result.h"
#include "link/KeyboardLink.h"
#include "profiles/KeyboardHistory.h"

namespace solvane {

// Before a write, a factory reset or a restore: keeps what the keyboard holds as a snapshot in
// the data folder's history: as the last run that read or wrote it remembered it, else read now
// (with keymap.bin's records, the best there are). After the change, the command remembers what
// the keyboard then holds (KeyboardHistory::RememberKeyboard), for the next change's snapshot.
Status KeepSnapshotBefore(KeyboardLink& link, const std::filesystem::path& dataFolder, SnapshotReason reason);

}  // namespace solvane
