/*
 * Runs each keyboard write in two halves: a Run step off the window thread that talks to the link
 * and snapshots into the history, and a Finish step on the window thread that confirms what was
 * read back and rewrites keymap.bin. Each keymap rewrite follows the same order on m_data.sync:
 * Begin takes the folder's lock, TakeOver merges other programs' changes, Save runs the rewrite,
 * and NoteKeymap follows a successful save.
 */
#include "app/KeyboardSaves.h"

#include <memory>

#include "keys/ConfigurationUpdates.h"
#include "link/Verification.h"

namespace solvane {

KeyboardSaves::KeyboardSaves(KeyboardLink& link, AppData data) : m_link(link), m_data(std::move(data)) {}

SavePlan KeyboardSaves::PrepareSave() {
    SavePlan plan;
    // The checks stop at the first failure, whose status becomes plan.folder: a locked folder is
    // reported as such, and TakeOver and the history are not asked.
    if (auto change = m_data.sync.Begin(); !change) {
        plan.folder = change.status();
    } else if (auto taken = m_data.sync.TakeOver(m_data.configuration, m_data.macros); !taken) {
        plan.folder = taken.status();
    } else {
        // A save whose outcome could not be recorded is refused before the keyboard is written.
        plan.folder = m_data.record.CheckWritable();
    }
    // Applied whatever plan.folder holds, so the plan always carries the image and its problem;
    // ready() needs both to be clear.
    ApplyWinLockToBitmap(m_data.configuration.image);
    plan.image = m_data.configuration.image;
    plan.problem = FindImageProblem(plan.image);
    return plan;
}

SaveOutcome KeyboardSaves::CheckKept(SaveOutcome outcome) const {
    // Only a successful save that wrote something is checked; with no check set, the outcome
    // passes through unchanged.
    if (outcome.ok() && !outcome.nothingWritten() && m_keyboardStateCheck) {
        if (Status kept = m_keyboardStateCheck(); !kept) {
            outcome.status = kept.Prefixed("the keyboard took the settings but could not keep them: ", ErrorCode::FileError);
        }
    }
    return outcome;
}

SaveOutcome KeyboardSaves::RunSave(DeviceImage& image, const RecordTable& records, SaveMode mode) {
    return CheckKept(SaveToKeyboard(m_link, m_data.record.history(), image, records, SnapshotReason::Write, mode));
}

Status KeyboardSaves::FinishSave(const SaveOutcome& outcome) {
    if (!outcome.held) {
        return Status::Ok();
    }
    // Confirmed even after a failed save, because the keyboard was read to hold it; keymap.bin is
    // rewritten only after a successful one.
    ConfirmInMemory(*outcome.held);
    if (!outcome.ok()) {
        return Status::Ok();
    }
    auto change = m_data.sync.Begin();
    if (!change) {
        return change.status();
    }
    if (auto taken = m_data.sync.TakeOver(m_data.configuration, m_data.macros); !taken) {
        return taken.status();
    }
    Status saved = change->Save([&] { return CompleteReadBack(m_data.configuration, m_data.keymapPath); });
    if (saved) {
        m_data.sync.NoteKeymap(m_data.configuration);
    }
    return saved;
}

Status KeyboardSaves::RunFactoryReset(DeviceImage& image) {
    const auto lock = m_link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    if (m_link.IsOpen()) {
        auto current = std::make_unique<KeyboardState>();
        current->image = image;
        current->records = m_data.configuration.records;
        if (Status kept = KeepSnapshotBefore(m_link, m_data.record.history(), *current, SnapshotReason::FactoryReset); !kept) {
            return kept;
        }
    }
    return FactoryResetAndReadAll(m_link, image);
}

Status KeyboardSaves::FinishFactoryReset(const DeviceImage& readBack) {
    Configuration& c = m_data.configuration;
    c.image.TakeTransferableFields(readBack);
    // The records are emptied whatever the file holds; they are saved under the lock.
    auto change = m_data.sync.Begin();
    // Without the lock the records are still reset and confirmed in memory, so memory matches the
    // keyboard even though keymap.bin is not written.
    if (!change) {
        ResetRecords(c);
        static_cast<void>(m_data.record.Confirm(readBack, c.records));  // ignored: the lock's failure is the one to tell
        return change.status();
    }
    Status saved = change->Save([&] { return FactoryResetRecords(c, m_data.keymapPath); });
    if (saved) {
        m_data.sync.NoteKeymap(c);
    }
    // The keyboard holds what was read; the image now enables every key, which it may not.
    Status remembered = m_data.record.Confirm(readBack, c.records);
    // A failed keymap save is returned ahead of a failed history record.
    return saved ? remembered : saved;
}

SaveOutcome KeyboardSaves::RunRestore(KeyboardState& state) {
    return CheckKept(SaveToKeyboard(m_link, m_data.record.history(), state.image, state.records, SnapshotReason::Restore));
}

Status KeyboardSaves::FinishRestore(const KeyboardState& state, const SaveOutcome& outcome) {
    // A failed restore leaves the configuration as the user had it; only a read-back image, if
    // there is one, is confirmed.
    if (!outcome.ok()) {
        if (outcome.held) {
            ConfirmInMemory(*outcome.held);
        }
        return Status::Ok();
    }
    Configuration& c = m_data.configuration;
    c.image = state.image;
    c.records = state.records;
    ApplyWinLockToBitmap(c.image);
    // With nothing read back, the restored image with the lock applied counts as what the keyboard
    // holds.
    ConfirmInMemory(outcome.held ? *outcome.held : c.image);
    auto change = m_data.sync.Begin();
    if (!change) {
        RecomputeReassignedMarks(c);
        return change.status();
    }
    Status saved = change->Save([&] { return CompleteReadBack(c, m_data.keymapPath); });
    if (saved) {
        m_data.sync.NoteKeymap(c);
    }
    return saved;
}

void KeyboardSaves::ConfirmInMemory(const DeviceImage& image) { m_data.record.ConfirmInMemory(image, m_data.configuration.records); }

}  // namespace solvane
