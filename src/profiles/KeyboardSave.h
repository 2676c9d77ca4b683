#pragma once

#include <optional>
#include <vector>

#include "common/Result.h"
#include "keys/KeyAssignment.h"
#include "link/DeviceImage.h"
#include "link/ImageDifferences.h"
#include "link/KeyboardLink.h"
#include "profiles/KeyboardHistory.h"

namespace solvane {

// How a save reaches the keyboard.
enum class SaveMode {
    // Reads what the keyboard holds first and sends only the sections that differ.
    Differences,
    // Sends everything, as the keyboard's own full write does, whatever it holds.
    Full,
};

// How a save ended.
struct [[nodiscard]] SaveOutcome {
    Status status;
    // The sections sent (every one for a full write); none when the keyboard already held it all.
    std::vector<ImageDifference> written;
    // What the keyboard still holds differently after the last check, when it failed.
    std::vector<ImageDifference> differences;
    // What the keyboard holds at the end, when it was read; what a later save compares with.
    std::optional<DeviceImage> held;
    // The first check found a difference, so everything was written again and checked again.
    bool wroteEverythingAgain = false;

    bool ok() const { return status.ok(); }
    bool nothingWritten() const { return status.ok() && written.empty(); }
};

// The one way a configuration goes to the keyboard, for the window, the command line and automatic
// switching alike: under the keyboard's lock, what the keyboard holds is read, kept as the
// snapshot that undoes this save (only when something is written) and compared with `image`
// (the Windows-key lock applied); the sections that differ are written and read back; a mismatch
// writes everything once more, verified. What the keyboard ends up holding is remembered with
// `records` in the history, whether the save succeeded or not.
SaveOutcome SaveToKeyboard(KeyboardLink& link, KeyboardHistory& history, DeviceImage image,
                           const RecordTable& records, SnapshotReason reason, SaveMode mode = SaveMode::Differences);

// What a save of `image` would send now: the keyboard is read, nothing is written.
Result<std::vector<ImageDifference>> PlanSave(KeyboardLink& link, DeviceImage image, DeviceImage* held = nullptr);

// Before a change that does not read the keyboard first (the factory reset, the full write): keeps
// what the keyboard holds as a snapshot, as the history last remembered it, else read now over a
// copy of `current` (the configuration and its records, the best there are).
Status KeepSnapshotBefore(KeyboardLink& link, KeyboardHistory& history, const KeyboardState& current,
                          SnapshotReason reason);

}  // namespace solvane
