#include "profiles/KeyboardSave.h"

#include <memory>

#include "link/Sequences.h"
#include "link/Verification.h"

namespace solvane {
namespace {

// The records that go with what the keyboard held before a change: those the history last
// remembered with it, else the ones being saved (the best there are).
const RecordTable& RecordsBefore(const std::unique_ptr<KeyboardState>& remembered, const RecordTable& records) {
    return remembered ? remembered->records : records;
}

std::unique_ptr<KeyboardState> Recall(const KeyboardHistory& history) {
    // A remembered state that cannot be read is as good as none.
    auto recalled = history.RecallKeyboard();
    return recalled ? std::move(recalled.value()) : nullptr;
}

Status Keep(KeyboardHistory& history, const DeviceImage& image, const RecordTable& records, SnapshotReason reason) {
    if (Status kept = history.Keep(image, records, reason); !kept) {
        return kept.Prefixed("cannot keep a snapshot of the keyboard's settings: ");
    }
    return Status::Ok();
}

// The full write, verified, and what the keyboard then holds.
SaveOutcome WriteEverything(KeyboardLink& link, DeviceImage& image) {
    Verified verified = WriteAllVerified(link, image);
    return {std::move(verified.status), AllSections(), std::move(verified.differences), std::move(verified.held),
            false};
}

}  // namespace

Result<std::vector<ImageDifference>> PlanSave(KeyboardLink& link, DeviceImage image, DeviceImage* held) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    if (!link.IsOpen()) {
        return Status{ErrorCode::NoKeyboard, "no keyboard is connected"};
    }
    ApplyWinLockToBitmap(image);
    DeviceImage keyboard = image;
    if (Status read = ReadStoredFields(link, keyboard); !read) {
        return read.Prefixed("cannot read what the keyboard holds: ");
    }
    if (held != nullptr) {
        *held = keyboard;
    }
    return SectionsToWrite(keyboard, image);
}

SaveOutcome SaveToKeyboard(KeyboardLink& link, KeyboardHistory& history, DeviceImage image,
                           const RecordTable& records, SnapshotReason reason, SaveMode mode) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return {lock.status(), {}, {}, {}, false};
    }
    if (!link.IsOpen()) {
        return {{ErrorCode::NoKeyboard, "no keyboard is connected"}, {}, {}, {}, false};
    }
    if (Status holdable = CheckSendable(image); !holdable) {
        return {std::move(holdable), {}, {}, {}, false};  // before anything is read or kept
    }
    SaveOutcome outcome;
    const auto remember = [&] {
        if (outcome.held) {
            if (Status remembered = history.RememberKeyboard(*outcome.held, records); !remembered && outcome.ok()) {
                // Say exactly what was done: the keyboard holds what was saved all the same.
                outcome.status = remembered.Prefixed(outcome.written.empty()
                                                         ? "the keyboard already held it, but the history could not record it: "
                                                         : "the keyboard was written and holds what was sent, but the history could not record it: ");
            }
        }
        return std::move(outcome);
    };

    if (mode == SaveMode::Full) {
        auto current = std::make_unique<KeyboardState>();
        current->image = image;
        current->records = records;
        if (Status kept = KeepSnapshotBefore(link, history, *current, reason); !kept) {
            return {std::move(kept), {}, {}, {}, false};
        }
        outcome = WriteEverything(link, image);
        return remember();
    }

    DeviceImage before;
    auto planned = PlanSave(link, image, &before);
    if (!planned) {
        return {planned.status(), {}, {}, {}, false};
    }
    ApplyWinLockToBitmap(image);
    outcome.held = before;
    if (planned->empty()) {
        return remember();  // the keyboard holds it all already
    }
    const auto remembered = Recall(history);
    if (Status kept = Keep(history, before, RecordsBefore(remembered, records), reason); !kept) {
        return {std::move(kept), {}, {}, {}, false};
    }
    outcome.written = std::move(planned.value());
    if (Status written = WriteSections(link, image, outcome.written); !written) {
        outcome.status = std::move(written);
        outcome.held.reset();  // somewhere between what it held and what was sent
        return outcome;
    }
    // Sections not written already held what was sent.
    DeviceImage check = image;
    if (Status read = ReadSections(link, check, outcome.written); !read) {
        outcome.status = read.Prefixed("the keyboard did not answer the read that checks the write: ");
        outcome.held.reset();
        return outcome;
    }
    outcome.held = check;
    if (CompareTransferableFields(image, check).empty()) {
        return remember();
    }
    // Something did not take: everything once more, checked whole.
    outcome = WriteEverything(link, image);
    outcome.wroteEverythingAgain = true;
    return remember();
}

Status KeepSnapshotBefore(KeyboardLink& link, KeyboardHistory& history, const KeyboardState& current,
                          SnapshotReason reason) {
    auto before = Recall(history);
    if (before == nullptr) {
        before = std::make_unique<KeyboardState>(current);
        if (Status read = ReadStoredFields(link, before->image); !read) {
            return read.Prefixed("cannot read the keyboard's settings to keep them: ");
        }
    }
    return Keep(history, before->image, before->records, reason);
}

}  // namespace solvane
