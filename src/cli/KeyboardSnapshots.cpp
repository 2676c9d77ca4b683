#include "cli/KeyboardSnapshots.h"

#include <memory>

#include "keys/KeymapFile.h"
#include "link/Sequences.h"
#include "profiles/ProfileFiles.h"

namespace solvane {

Status KeepSnapshotBefore(KeyboardLink& link, const std::filesystem::path& dataFolder, SnapshotReason reason) {
    KeyboardHistory history(dataFolder);
    // A remembered state that cannot be read is as good as none: the keyboard is read instead.
    auto remembered = history.RecallKeyboard();
    std::unique_ptr<KeyboardState> before = remembered ? std::move(remembered.value()) : nullptr;
    if (before == nullptr) {
        before = std::make_unique<KeyboardState>();
        // Ignored: without a readable keymap.bin the records are the keys' defaults.
        static_cast<void>(ReadProfileFile(dataFolder / keymap_file::kFileName, before->image, before->records));
        SetDefaultCodes(before->records);
        if (Status read = ReadStoredFields(link, before->image); !read) {
            return read.Prefixed("cannot read the keyboard's settings to keep them: ");
        }
    }
    if (Status kept = history.Keep(before->image, before->records, reason); !kept) {
        return kept.Prefixed("cannot keep a snapshot of the keyboard's settings: ");
    }
    return Status::Ok();
}

}  // namespace solvane
