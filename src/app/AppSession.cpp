#include "app/AppSession.h"

#include <cstring>

#include "app/FirmwareCheck.h"
#include "keys/ConfigurationUpdates.h"
#include "keys/KeymapFile.h"
#include "link/DeviceChange.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "macros/MacroFile.h"
#include "profiles/ProfileFiles.h"

namespace solvane {
namespace {

constexpr const char* kUpdaterName = "Solvane_Update";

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
      m_history(m_folders.data) {
    std::memset(static_cast<void*>(m_macros->data()), 0, sizeof(MacroStore));
}

AppSession::~AppSession() = default;

std::filesystem::path AppSession::keymapPath() const { return m_folders.data / keymap_file::kFileName; }
std::filesystem::path AppSession::macroPath() const { return m_folders.data / macro_file::kFileName; }
std::filesystem::path AppSession::updaterPath() const { return m_folders.program / kUpdaterName; }

std::vector<Status> AppSession::StartUp() {
    std::vector<Status> problems;
    auto note = [&](Status status) {
        if (!status.ok()) {
            problems.push_back(std::move(status));
        }
    };
    m_driverVersion = LoadDriverVersion(m_folders.program / ver_file::kFileName);
    note(PrepareProfileFolder(m_folders.data).status());
    note(LoadMacroFile(macroPath(), *m_macros));
    m_connection = m_link.Connect();
    Configuration& c = *m_configuration;
    c.marks.fill(0);
    note(LoadKeymapAtStartUp(keymapPath(), c.image, c.records));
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
    outcome.saved = CompleteReadBack(*m_configuration, keymapPath());
    if (fromKeyboard && m_readBackRead) {
        Status remembered = Confirm(m_configuration->image);
        outcome.saved = outcome.saved ? remembered : outcome.saved;
    }
    outcome.offerFirmwareUpdate = fromKeyboard && m_link.IsOpen() && FirmwareUpdateOffered();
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

DeviceImage AppSession::PrepareSave() {
    ApplyWinLockToBitmap(m_configuration->image);
    return m_configuration->image;
}

Status AppSession::KeepSnapshot(SnapshotReason reason) {
    const KeyboardState* before = m_pending.confirmed();
    std::unique_ptr<KeyboardState> remembered;
    if (before == nullptr) {
        // Not read in this run: what an earlier run last knew of it.
        auto recalled = m_history.RecallKeyboard();
        if (recalled) {
            remembered = std::move(recalled.value());
            before = remembered.get();
        }
    }
    if (before == nullptr) {
        return Status::Ok();  // nothing is known of what the keyboard holds
    }
    if (Status kept = m_history.Keep(before->image, before->records, reason); !kept) {
        return {kept.code(), "cannot keep a snapshot of the keyboard's settings: " + kept.message()};
    }
    return Status::Ok();
}

Verified AppSession::KeepAndWrite(DeviceImage& image, SnapshotReason reason) {
    if (m_link.IsOpen()) {
        if (Status kept = KeepSnapshot(reason); !kept) {
            return {std::move(kept), {}, {}};
        }
    }
    return WriteAllVerified(m_link, image);
}

Verified AppSession::RunSave(DeviceImage& image) { return KeepAndWrite(image, SnapshotReason::Write); }

Status AppSession::FinishSave(const Verified& outcome) {
    return outcome.held ? Confirm(*outcome.held) : Status::Ok();
}

Status AppSession::RunFactoryReset(DeviceImage& image) {
    if (m_link.IsOpen()) {
        if (Status kept = KeepSnapshot(SnapshotReason::FactoryReset); !kept) {
            return kept;
        }
    }
    return FactoryResetAndReadAll(m_link, image);
}

Status AppSession::FinishFactoryReset(const DeviceImage& readBack) {
    Configuration& c = *m_configuration;
    c.image.TakeTransferableFields(readBack);
    Status saved = FactoryResetRecords(c, keymapPath());
    // The keyboard holds what was read; the image now enables every key, which it may not.
    Status remembered = Confirm(readBack);
    return saved ? remembered : saved;
}

Verified AppSession::RunRestore(KeyboardState& state) {
    return KeepAndWrite(state.image, SnapshotReason::Restore);
}

Status AppSession::FinishRestore(const KeyboardState& state, const Verified& outcome) {
    if (!outcome.ok()) {
        return FinishSave(outcome);
    }
    Configuration& c = *m_configuration;
    c.image = state.image;
    c.records = state.records;
    Status saved = CompleteReadBack(c, keymapPath());
    Status remembered = Confirm(c.image);
    return saved ? remembered : saved;
}

Status AppSession::Confirm(const DeviceImage& image) {
    m_pending.Confirm(image, m_configuration->records);
    return m_history.RememberKeyboard(image, m_configuration->records);
}

std::vector<ImageDifference> AppSession::PendingDifferences() const {
    return m_pending.Differences(m_configuration->image);
}

bool AppSession::FirmwareUpdateOffered() const {
    return solvane::FirmwareUpdateOffered(m_driverVersion, m_link.firmwareVersion());
}

}  // namespace solvane
