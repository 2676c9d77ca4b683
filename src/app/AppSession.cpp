#include "app/AppSession.h"

#include <cstring>

#include "common/AtomicFile.h"
#include "keys/ApplyAssignment.h"
#include "keys/ConfigurationUpdates.h"
#include "keys/KeymapFile.h"
#include "keys/RecordAgreement.h"
#include "link/DeviceChange.h"
#include "link/FirmwareCheck.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "macros/MacroFile.h"
#include "profiles/ProfileFiles.h"

namespace solvane {
namespace {

// Another program holds the data folder for the moment of a save; the window waits this long at
// most before it says so instead of freezing.
constexpr auto kFolderPatience = std::chrono::seconds(5);

}  // namespace

AppSession::AppSession(HidTransport& transport, PauseFunction pause, AppFolders folders)
    : m_folders(std::move(folders)),
      m_pausedMs(std::make_shared<std::atomic<long long>>(0)),
      m_link(transport,
             [pause = std::move(pause), paused = m_pausedMs](int ms) {
                 if (pause) {
                     pause(ms);
                 }
                 *paused += ms;
             }),
      m_configuration(std::make_unique<Configuration>()),
      m_macros(std::make_unique<MacroStore>()),
      m_sync(m_folders.data, keymapPath(), macroPath()),
      m_edits(m_sync, *m_configuration, *m_macros, m_folders.data),
      m_record(m_folders.data) {
    std::memset(static_cast<void*>(m_macros->data()), 0, sizeof(MacroStore));
    m_sync.setWaiting({nullptr, kFolderPatience});
}

AppSession::~AppSession() = default;

std::filesystem::path AppSession::keymapPath() const { return m_folders.data / keymap_file::kFileName; }
std::filesystem::path AppSession::macroPath() const { return m_folders.data / macro_file::kFileName; }
std::filesystem::path AppSession::updaterPath() const { return m_folders.program / kUpdaterFileName; }

std::vector<Status> AppSession::StartUp() {
    std::vector<Status> problems;
    auto note = [&](Status status) {
        if (!status.ok()) {
            problems.push_back(std::move(status));
        }
    };
    m_driverVersion = LoadDriverVersion(m_folders.program / ver_file::kFileName);
    note(PrepareProfileFolder(m_folders.data).status());
    // The files are created when missing: a change to the folder like any other.
    auto lock = m_sync.Lock();
    note(lock.status());
    if (Status loaded = LoadMacroFile(macroPath(), *m_macros); loaded) {
        m_sync.NoteMacros(*m_macros);
    } else {
        note(std::move(loaded));
    }
    m_connection = m_link.Connect();
    Configuration& c = *m_configuration;
    c.marks.fill(0);
    if (Status loaded = LoadKeymapAtStartUp(keymapPath(), c.image, c.records); loaded) {
        m_sync.NoteKeymap(c);
    } else {
        note(std::move(loaded));
    }
    return problems;
}

bool AppSession::TakeReadBackTurn() {
    if (m_readBackStarted || !m_link.IsOpen()) {
        return false;
    }
    m_readBackStarted = true;
    return true;
}

void AppSession::RunReadBack(ReadBackJob& job) {
    // The read-back and the lighting read after it are one transfer.
    const auto lock = m_link.LockForSequence();
    if (!lock) {
        job.status = lock.status();
        return;
    }
    job.status = ReadBackWorker(m_link, job.image, job.firmware);
    if (job.status) {
        // The keyboard's lighting once more, now that the read-back has settled it.
        job.status = ReadLighting(m_link, job.image);
    }
}

void AppSession::TakeOverReadBack(const ReadBackJob& job) {
    m_configuration->image.TakeTransferableFields(job.image);
    m_readBackRead = job.status.ok();
    if (job.status.ok()) {
        m_link.setFirmwareVersion(job.firmware);
    }
}

ReadBackOutcome AppSession::ReadBackDone(bool fromKeyboard) {
    ReadBackOutcome outcome;
    // A version that was not read, or read in an answer that was not believed, offers nothing.
    outcome.offerFirmwareUpdate = fromKeyboard && m_readBackRead && m_link.IsOpen() && FirmwareUpdateOffered();
    // A key the keyboard does not carry as its record says is no assigned key.
    if (fromKeyboard && m_readBackRead) {
        static_cast<void>(DropRecordsTheKeyMapDoesNotCarry(*m_configuration));  // shown by the repaint
    }
    // What the keyboard holds, before other programs' changes to keymap.bin are taken over: those
    // are not on the keyboard.
    Status remembered = fromKeyboard && m_readBackRead ? Confirm(m_configuration->image) : Status::Ok();
    auto lock = m_sync.Lock();
    if (!lock) {
        outcome.saved = lock.status();
        return outcome;
    }
    // After the keyboard's read-back the keys other programs set are taken over; a loaded
    // profile is what the user asked for, whole.
    Result<FolderChanges> taken = fromKeyboard ? m_sync.TakeOver(*m_configuration, *m_macros)
                                               : m_sync.TakeOverMacros(*m_macros);
    if (!taken) {
        outcome.saved = taken.status();
        return outcome;
    }
    outcome.saved = CompleteReadBack(*m_configuration, keymapPath());
    if (outcome.saved) {
        m_sync.NoteKeymap(*m_configuration);
        outcome.saved = remembered;
    }
    return outcome;
}

Reconnection AppSession::ReconnectAfterArrival(DeviceImage& readInto) {
    return solvane::ReconnectAfterArrival(m_link, readInto);
}

void AppSession::TakeOverArrival(const Reconnection& reconnection, const DeviceImage& readBack) {
    if (reconnection.outcome == ArrivalOutcome::AlreadyOpen) {
        return;
    }
    m_connection = reconnection.outcome == ArrivalOutcome::NotFound ? reconnection.status : Status::Ok();
    if (reconnection.outcome == ArrivalOutcome::Reconnected) {
        m_configuration->image.TakeTransferableFields(readBack);
        // Ignored: the keyboard's state is known in memory all the same; only a later run
        // would miss it.
        static_cast<void>(Confirm(m_configuration->image));
    }
}

void AppSession::Removed() { DisconnectOnRemoval(m_link); }

SavePlan AppSession::PrepareSave() {
    SavePlan plan;
    if (auto lock = m_sync.Lock(); !lock) {
        plan.folder = lock.status();
    } else if (auto taken = m_sync.TakeOver(*m_configuration, *m_macros); !taken) {
        plan.folder = taken.status();
    } else {
        // A save whose outcome could not be recorded is refused before the keyboard is written.
        plan.folder = m_record.CheckWritable();
    }
    ApplyWinLockToBitmap(m_configuration->image);
    plan.image = m_configuration->image;
    plan.problem = FindImageProblem(plan.image);
    return plan;
}

SaveOutcome AppSession::CheckKept(SaveOutcome outcome) const {
    if (outcome.ok() && !outcome.nothingWritten() && m_keyboardStateCheck) {
        if (Status kept = m_keyboardStateCheck(); !kept) {
            outcome.status = kept.Prefixed("the keyboard took the settings but could not keep them: ", ErrorCode::FileError);
        }
    }
    return outcome;
}

SaveOutcome AppSession::RunSave(DeviceImage& image, const RecordTable& records, SaveMode mode) {
    return CheckKept(SaveToKeyboard(m_link, m_record.history(), image, records, SnapshotReason::Write, mode));
}

Status AppSession::FinishSave(const SaveOutcome& outcome) {
    if (!outcome.held) {
        return Status::Ok();
    }
    ConfirmInMemory(*outcome.held);
    if (!outcome.ok()) {
        return Status::Ok();
    }
    auto lock = m_sync.Lock();
    if (!lock) {
        return lock.status();
    }
    if (auto taken = m_sync.TakeOver(*m_configuration, *m_macros); !taken) {
        return taken.status();
    }
    Status saved = CompleteReadBack(*m_configuration, keymapPath());
    if (saved) {
        m_sync.NoteKeymap(*m_configuration);
    }
    return saved;
}

Status AppSession::RunFactoryReset(DeviceImage& image) {
    const auto lock = m_link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    if (m_link.IsOpen()) {
        auto current = std::make_unique<KeyboardState>();
        current->image = image;
        current->records = m_configuration->records;
        if (Status kept = KeepSnapshotBefore(m_link, m_record.history(), *current, SnapshotReason::FactoryReset); !kept) {
            return kept;
        }
    }
    return FactoryResetAndReadAll(m_link, image);
}

Status AppSession::FinishFactoryReset(const DeviceImage& readBack) {
    Configuration& c = *m_configuration;
    c.image.TakeTransferableFields(readBack);
    // The records are emptied whatever the file holds; they are saved under the lock.
    auto lock = m_sync.Lock();
    if (!lock) {
        ResetRecords(c);
        static_cast<void>(Confirm(readBack));  // ignored: the lock's failure is the one to tell
        return lock.status();
    }
    Status saved = FactoryResetRecords(c, keymapPath());
    if (saved) {
        m_sync.NoteKeymap(c);
    }
    // The keyboard holds what was read; the image now enables every key, which it may not.
    Status remembered = Confirm(readBack);
    return saved ? remembered : saved;
}

SaveOutcome AppSession::RunRestore(KeyboardState& state) {
    return CheckKept(SaveToKeyboard(m_link, m_record.history(), state.image, state.records, SnapshotReason::Restore));
}

Status AppSession::FinishRestore(const KeyboardState& state, const SaveOutcome& outcome) {
    if (!outcome.ok()) {
        if (outcome.held) {
            ConfirmInMemory(*outcome.held);
        }
        return Status::Ok();
    }
    Configuration& c = *m_configuration;
    c.image = state.image;
    c.records = state.records;
    ApplyWinLockToBitmap(c.image);
    ConfirmInMemory(outcome.held ? *outcome.held : c.image);
    auto lock = m_sync.Lock();
    if (!lock) {
        RecomputeReassignedMarks(c);
        return lock.status();
    }
    Status saved = CompleteReadBack(c, keymapPath());
    if (saved) {
        m_sync.NoteKeymap(c);
    }
    return saved;
}

Status AppSession::Confirm(const DeviceImage& image) { return m_record.Confirm(image, m_configuration->records); }

void AppSession::ConfirmInMemory(const DeviceImage& image) { m_record.ConfirmInMemory(image, m_configuration->records); }

std::vector<ImageDifference> AppSession::PendingDifferences() const {
    return m_record.Differences(m_configuration->image);
}

bool AppSession::FirmwareUpdateOffered() const {
    return solvane::FirmwareUpdateOffered(m_driverVersion, m_link.firmwareVersion());
}

}  // namespace solvane
