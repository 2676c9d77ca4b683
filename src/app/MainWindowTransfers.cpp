/*
 * Runs the main window's transfers with the keyboard as jobs on TransferJobs. Each action checks
 * what it can first, copies what it sends into shared_ptrs that the job's work closure and done
 * closure share, then starts one job. The work closure calls KeyboardSaves or KeyboardReadBack,
 * and the done closure takes the result over and reports through MainWindowMessages and the
 * signals. Save is the hub: SaveThen, SaveOnTheWayOut and ActivateProfile set m_afterSave,
 * m_exitAfterSave or m_saveActivates, then call Save, which consumes each of these once.
 */
#include "app/MainWindowTransfers.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>

#include <chrono>
#include <memory>
#include <utility>

#include "app/MainWindowText.h"
#include "app/ProfileActivation.h"
#include "app/StatusNotes.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

namespace text = mainwindow_text;
namespace notes = status_notes;

// What the two long transfers pause in all: the progress bar's scale. A save is WriteAll and the
// read that verifies it.
constexpr int kSavePauseMs = 2638 + 55;
constexpr int kFactoryResetPauseMs = 1025;

// Looks the text up in kTextContext, the same context the constants of MainWindowText.h name in
// their SOLVANE_TR_NOOP.
QString Tr(std::string_view text) { return Translated(text::kTextContext, text); }

}  // namespace

// TransferParts holds references, as do the other members, so everything passed here must outlive
// this object.
MainWindowTransfers::MainWindowTransfers(TransferParts parts, TransferJobs& jobs, MainWindowMessages& messages,
                                         LaunchService& launcher, QObject* parent)
    : QObject(parent), m_parts(parts), m_jobs(jobs), m_messages(messages), m_launcher(launcher) {}

void MainWindowTransfers::Start(std::function<Status()> work, int expectedPauseMs,
                                std::function<void(const Status&)> done, std::string_view doing) {
    // The window takes no input while a transfer runs, so none is running now.
    static_cast<void>(m_jobs.Start({std::move(work), std::move(done), expectedPauseMs, doing}));
}

void MainWindowTransfers::StartReadBack() {
    // When TakeTurn refuses, no job starts and readBackTakenOver is not emitted.
    if (!m_parts.readBack.TakeTurn()) {
        return;
    }
    // Run gets a copy of the configuration's image, not the configuration itself; what it read
    // reaches the window only through TakeOver in the done closure.
    auto job = std::make_shared<ReadBackJob>();
    job->image = m_parts.configuration.image;
    Start(
        [this, job] {
            m_parts.readBack.Run(*job);
            return job->status;
        },
        0,
        [this, job](const Status&) {
            m_parts.readBack.TakeOver(*job);
            emit readBackTakenOver();
            m_messages.TellIfAnswerRefused(job->status);
        });
}

void MainWindowTransfers::SaveOnTheWayOut() {
    // Set before Save because Save's done closure takes it. If Save returned early on a folder or
    // image problem, no job is busy and the next line clears it again.
    m_exitAfterSave = true;
    Save();
    m_exitAfterSave = m_jobs.busy();  // a save that did not start ends nothing
}

void MainWindowTransfers::SaveThen(std::function<void(const Status&)> done) {
    // Refused while a job runs, so m_afterSave is never replaced while a running save still has to
    // call it.
    if (m_jobs.busy()) {
        done({ErrorCode::Busy, "the keyboard is busy with another transfer; try again when it ends"});
        return;
    }
    // Save calls this either on its early returns, through `answer`, or in its done closure.
    m_afterSave = std::move(done);
    Save();
}

void MainWindowTransfers::ActivateProfile(const std::string& name, std::function<void(const Status&)> done) {
    // The checks run in order: busy, open dialog, no link, pending changes, then the load. The
    // first that fails answers `done`, and nothing is sent; with a dialog open and changes
    // pending, the caller hears about the dialog.
    if (m_jobs.busy()) {
        done({ErrorCode::Busy, "the keyboard is busy with another transfer; try again when it ends"});
        return;
    }
    // A dialog works on the configuration the profile would replace.
    if (QApplication::activeModalWidget() != nullptr) {
        done({ErrorCode::Busy, "a dialog of the window is open; try again when it is closed"});
        return;
    }
    if (!m_parts.connection.link().IsOpen()) {
        done({ErrorCode::NoKeyboard, "no keyboard is connected"});
        return;
    }
    if (HasPendingChanges()) {
        done({ErrorCode::Busy, "the window holds changes that are not on the keyboard; save them first"});
        return;
    }
    // The profile is loaded into m_parts.configuration; a failed load's status goes straight to
    // `done`.
    if (Status loaded = LoadProfileForActivation(m_parts.folders.data, m_parts.edits.waiting(), m_parts.configuration, name); !loaded) {
        done(loaded);
        return;
    }
    // What closing the profile manager after a load does, then "保存".
    ReadBackDone(false);
    // Save takes this flag with std::exchange, so it covers only the save started next; that
    // save's done closure then skips keyboardChangedByHand.
    m_saveActivates = true;
    SaveThen(std::move(done));
}

void MainWindowTransfers::Save(SaveMode mode) {
    // Read and cleared first, so every Save leaves the flag false, even one that sends nothing;
    // its value travels in the done closure.
    const bool activation = std::exchange(m_saveActivates, false);
    SavePlan plan = m_parts.saves.PrepareSave();
    // Emitted before the plan is checked, so the window redraws even when the save is refused.
    emit refreshNeeded();
    // A caller waiting for this save hears why nothing was sent.
    const auto answer = [this](const Status& status) {
        if (auto after = std::exchange(m_afterSave, nullptr)) {
            after(status);
        }
    };
    // A failed folder status stops the save before any job starts; the message and the waiting
    // caller both get that status.
    if (!plan.folder) {
        NoteFailure(text::kSaveFailed);
        m_messages.TellFailure(text::kSaveCaption, text::kSaveFailed, plan.folder);
        answer(plan.folder);
        return;
    }
    if (plan.problem != ImageProblem::None) {
        NoteFailure(text::kSaveFailed);
        // The message joins three translated pieces: kSaveFailed, the problem's text and the
        // recovery hint. The waiting caller gets InvalidArgument with the untranslated problem
        // text.
        m_messages.TellTranslated(text::kSaveCaption, Tr(text::kSaveFailed) +
                                                          Tr(MainWindowMessages::ImageProblemText(plan.problem)) +
                                                          Tr(text::kUnusableImageRecovery));
        answer({ErrorCode::InvalidArgument, std::string(MainWindowMessages::ImageProblemText(plan.problem))});
        return;
    }
    // The image and the records are copied now, so the work closure sends what was prepared here,
    // whatever happens to the configuration while the job runs.
    auto toSend = std::make_shared<DeviceImage>(plan.image);
    auto records = std::make_shared<RecordTable>(m_parts.configuration.records);
    auto outcome = std::make_shared<SaveOutcome>();
    Start(
        [this, toSend, records, outcome, mode] {
            *outcome = m_parts.saves.RunSave(*toSend, *records, mode);
            return outcome->status;
        },
        kSavePauseMs + 5,
        [this, outcome, activation](const Status& status) {
            // FinishSave runs before any signal or message; its failure is told only when the
            // transfer itself succeeded.
            const Status remembered = m_parts.saves.FinishSave(*outcome);
            // A profile's activation, or a save that wrote nothing, leaves the keyboard's profile
            // standing.
            if (!activation && !outcome->written.empty()) {
                emit keyboardChangedByHand();
            }
            // Taken before the messages are shown; exitConfirmed follows only if the status is
            // also good.
            const bool exit = std::exchange(m_exitAfterSave, false);
            emit saveEnded(status);
            // Checked before the general failure: a FileError with outcome->held means the
            // keyboard took the settings but did not keep them, and that gets its own message.
            if (status.code() == ErrorCode::FileError && outcome->held) {
                NoteFailure(text::kSavedButNotKept);
                m_messages.TellFailure(text::kSaveCaption, text::kSavedButNotKept, status);
            } else if (!status) {
                NoteFailure(text::kSaveFailed);
                m_messages.TellWriteFailure(text::kSaveCaption, text::kSaveFailed, *outcome);
            } else {
                emit noteChanged(Tr(outcome->nothingWritten() ? notes::kNothingToSave : notes::kSaved), false);
                if (!remembered) {
                    m_messages.TellFailure(text::kTitle, {}, remembered);
                }
            }
            // The waiting caller hears the outcome after the messages are shown and before
            // exitConfirmed.
            if (auto after = std::exchange(m_afterSave, nullptr)) {
                after(status);
            }
            if (exit && status) {
                emit exitConfirmed();
            }
        },
        notes::kSaving);
}

void MainWindowTransfers::UpdateUndoAction(QAction& action) const {
    const auto snapshots = m_parts.record.Snapshots();
    // A failed read of the snapshots counts as none, which disables the item; its text then stays
    // kUndoSave.
    const bool any = snapshots && !snapshots->empty();
    std::string_view item = text::kUndoSave;
    if (any) {
        // front() is the newest snapshot, and its reason names the item; a Restore snapshot makes
        // it Redo.
        switch (snapshots->front().reason) {
            case SnapshotReason::Write: break;
            case SnapshotReason::FactoryReset: item = text::kUndoFactoryReset; break;
            case SnapshotReason::Restore: item = text::kRedo; break;
        }
    }
    action.setText(Tr(item));
    action.setEnabled(any && !m_jobs.busy() && m_parts.connection.link().IsOpen());
}

void MainWindowTransfers::Undo() {
    // Silently ignored while a transfer runs.
    if (m_jobs.busy()) {
        return;
    }
    const auto snapshots = m_parts.record.Snapshots();
    // A snapshot list that cannot be read is a failure, while an empty one only gets
    // kNothingToUndo.
    if (!snapshots) {
        NoteFailure(text::kUndoFailed);
        m_messages.TellFailure(text::kUndoCaption, text::kUndoFailed, snapshots.status());
        return;
    }
    if (snapshots->empty()) {
        m_messages.Tell(text::kUndoCaption, text::kNothingToUndo);
        return;
    }
    // Found before the user is asked, and before the keyboard is touched.
    if (Status recordable = m_parts.record.CheckWritable(); !recordable) {
        NoteFailure(text::kUndoFailed);
        m_messages.TellFailure(text::kUndoCaption, text::kUndoFailed, recordable);
        return;
    }
    const Snapshot newest = snapshots->front();
    // The snapshot's time_point becomes milliseconds since the epoch, then a local-time string
    // that fills %1 of the question.
    const QString time = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(newest.time.time_since_epoch()).count())
                             .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    std::string_view question = text::kConfirmUndoSave;
    switch (newest.reason) {
        case SnapshotReason::Write: break;
        case SnapshotReason::FactoryReset: question = text::kConfirmUndoFactoryReset; break;
        case SnapshotReason::Restore: question = text::kConfirmRedo; break;
    }
    QString asked = Tr(question).arg(time);
    if (HasPendingChanges()) {
        // kUndoDiscardsChanges ends with a newline, so the warning stands on its own line above
        // the question.
        asked = Tr(text::kUndoDiscardsChanges) + asked;
    }
    if (!m_messages.desktop().AskOkCancel(Tr(text::kUndoCaption).toStdString(), asked.toStdString())) {
        return;
    }
    // The snapshot is loaded only after the user agrees; on Cancel nothing has been read or sent.
    auto loaded = m_parts.record.LoadSnapshot(newest);
    if (!loaded) {
        NoteFailure(text::kUndoFailed);
        m_messages.TellFailure(text::kUndoCaption, text::kUndoFailed, loaded.status());
        return;
    }
    // The loaded state moves into a shared_ptr so both closures work on the same KeyboardState.
    std::shared_ptr<KeyboardState> state(std::move(loaded.value()));
    auto outcome = std::make_shared<SaveOutcome>();
    Start(
        [this, state, outcome] {
            *outcome = m_parts.saves.RunRestore(*state);
            return outcome->status;
        },
        kSavePauseMs + 5,
        [this, state, outcome](const Status& status) {
            // FinishRestore and imageChanged run before the status is checked, so the window
            // follows even a failed restore.
            const Status finished = m_parts.saves.FinishRestore(*state, *outcome);
            emit imageChanged();
            if (!status) {
                NoteFailure(text::kUndoFailed);
                m_messages.TellWriteFailure(text::kUndoCaption, text::kUndoFailed, *outcome);
                return;
            }
            emit keyboardChangedByHand();
            emit noteChanged(Tr(notes::kUndone), false);
            if (!finished) {
                // A restore that reached the keyboard is not undone by this failure; only the
                // keymap.bin message is added.
                m_messages.TellFailure(text::kTitle, text::kKeymapNotSaved, finished);
            }
        },
        notes::kUndoing);
}

void MainWindowTransfers::FactoryReset() {
    // Asked first; after Cancel not even the folder is checked.
    if (!m_messages.prompts().AskOkCancel(text::kFactoryResetCaption, text::kConfirmFactoryReset)) {
        return;
    }
    // What can be checked is, before the keyboard is touched.
    if (Status writable = m_parts.edits.CheckDataFolderWritable(); !writable) {
        m_messages.TellFailure(text::kFactoryResetCaption, text::kFactoryResetNotStarted, writable);
        return;
    }
    emit factoryResetStarting();
    // RunFactoryReset works on this copy of the current image, and FinishFactoryReset takes the
    // same copy over on success.
    auto readBack = std::make_shared<DeviceImage>(m_parts.configuration.image);
    Start([this, readBack] { return m_parts.saves.RunFactoryReset(*readBack); }, kFactoryResetPauseMs,
          [this, readBack](const Status& status) {
                      // A reset the keyboard did not answer to the end leaves everything as it was.
                      if (!status) {
                          NoteFailure(text::kFactoryResetFailed);
                          m_messages.TellFailure(text::kFactoryResetCaption, text::kFactoryResetFailed, status);
                          return;
                      }
                      // The signals and the reset note are emitted even when FinishFactoryReset
                      // fails; that failure only adds kFactoryResetNotSaved.
                      const Status records = m_parts.saves.FinishFactoryReset(*readBack);
            emit keyboardChangedByHand();
                      emit imageChanged();
                      emit noteChanged(Tr(notes::kReset), false);
                      if (!records) {
                          m_messages.TellFailure(text::kFactoryResetCaption, text::kFactoryResetNotSaved, records);
                      }
                  },
                  notes::kResetting);
}

// trimmed() drops the newline the headlines end with, so kSaveFailed shows as one line; `true`
// marks the note as a failure.
void MainWindowTransfers::NoteFailure(std::string_view headline) { emit noteChanged(Tr(headline).trimmed(), true); }

void MainWindowTransfers::ReadBackDone(bool fromKeyboard) {
    emit imageChanged();
    // The update is offered only after a read of the keyboard, never after a profile load.
    const ReadBackOutcome outcome = m_parts.readBack.Done(fromKeyboard);
    emit imageChanged();
    emit refreshNeeded();
    if (!outcome.saved) {
        m_messages.TellFailure(text::kTitle, text::kKeymapNotSaved, outcome.saved);
    }
    if (fromKeyboard && outcome.offerFirmwareUpdate) {
        CheckFirmwareVersion();
    }
}

void MainWindowTransfers::CheckFirmwareVersion() {
    // Asks nothing unless the read-back found an update to offer.
    if (!m_parts.readBack.FirmwareUpdateOffered()) {
        return;
    }
    if (m_messages.prompts().AskOkCancel(text::kFirmwareCaption, text::kOfferFirmwareUpdate)) {
        LaunchUpdater();
    }
}

void MainWindowTransfers::CheckFirmwareOnRequest() {
    // With no link, or an update already due, the updater starts without asking. Otherwise the
    // note shows "major.minor", so version 1 and 5 read as 1.5.
    if (!m_parts.connection.link().IsOpen() || m_parts.readBack.FirmwareUpdateOffered()) {
        LaunchUpdater();
        return;
    }
    const FirmwareVersion version = m_parts.connection.link().firmwareVersion();
    emit noteChanged(Tr(notes::kFirmwareCurrent).arg(QStringLiteral("%1.%2").arg(version.major).arg(version.minor)), false);
}

void MainWindowTransfers::LaunchUpdater() {
    // Ignored: the updater is a program of its own; a missing one is the desktop's to report.
    static_cast<void>(m_launcher.StartProgram(m_parts.folders.updaterPath(), m_parts.folders.program));
}

}  // namespace solvane
