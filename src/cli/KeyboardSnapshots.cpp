#include "cli/KeyboardSnapshots.h"

#include "link/Sequences.h"

namespace solvane {

Status KeepSnapshotBefore(KeyboardLink& link, const Configuration& configuration,
                          const std::filesystem::path& dataFolder, SnapshotReason reason) {
    KeyboardHistory history(dataFolder);
    // A remembered state that cannot be read is as good as none: the keyboard is read instead.
    const auto remembered = history.RecallKeyboard();
    Status kept;
    if (const KeyboardState* before = remembered ? remembered.value().get() : nullptr) {
        kept = history.Keep(before->image, before->records, reason);
    } else {
        DeviceImage held = configuration.image;
        if (Status read = ReadStoredFields(link, held); !read) {
            return {read.code(), "cannot read the keyboard's settings to keep them: " + read.message()};
        }
        kept = history.Keep(held, configuration.records, reason);
    }
    if (!kept) {
        return {kept.code(), "cannot keep a snapshot of the keyboard's settings: " + kept.message()};
    }
    return Status::Ok();
}

}  // namespace solvane
