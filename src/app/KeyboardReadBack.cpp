#include "app/KeyboardReadBack.h"

#include "app/KeyboardConnection.h"
#include "keys/ConfigurationUpdates.h"
#include "keys/RecordAgreement.h"
#include "link/FirmwareCheck.h"
#include "link/Sequences.h"

namespace solvane {

KeyboardReadBack::KeyboardReadBack(KeyboardConnection& connection, AppData data)
    : m_connection(connection), m_data(std::move(data)) {}

bool KeyboardReadBack::TakeTurn() {
    if (m_started || !m_connection.IsOpen()) {
        return false;
    }
    m_started = true;
    return true;
}

void KeyboardReadBack::Run(ReadBackJob& job) {
    KeyboardLink& link = m_connection.link();
    // The read-back and the lighting read after it are one transfer.
    const auto lock = link.LockForSequence();
    if (!lock) {
        job.status = lock.status();
        return;
    }
    job.status = ReadBackWorker(link, job.image, job.firmware);
    if (job.status) {
        // The keyboard's lighting once more, now that the read-back has settled it.
        job.status = ReadLighting(link, job.image);
    }
}

void KeyboardReadBack::TakeOver(const ReadBackJob& job) {
    m_data.configuration.image.TakeTransferableFields(job.image);
    m_read = job.status.ok();
    if (job.status.ok()) {
        m_connection.link().setFirmwareVersion(job.firmware);
    }
}

ReadBackOutcome KeyboardReadBack::Done(bool fromKeyboard) {
    ReadBackOutcome outcome;
    // A version that was not read, or read in an answer that was not believed, offers nothing.
    outcome.offerFirmwareUpdate = fromKeyboard && m_read && m_connection.IsOpen() && FirmwareUpdateOffered();
    // A key the keyboard does not carry as its record says is no assigned key.
    if (fromKeyboard && m_read) {
        static_cast<void>(DropRecordsTheKeyMapDoesNotCarry(m_data.configuration));  // shown by the repaint
    }
    // What the keyboard holds, before other programs' changes to keymap.bin are taken over: those
    // are not on the keyboard.
    Status remembered = fromKeyboard && m_read ? m_data.record.Confirm(m_data.configuration.image, m_data.configuration.records)
                                               : Status::Ok();
    auto change = m_data.sync.Begin();
    if (!change) {
        outcome.saved = change.status();
        return outcome;
    }
    // After the keyboard's read-back the keys other programs set are taken over; a loaded
    // profile is what the user asked for, whole.
    Result<FolderChanges> taken = fromKeyboard ? m_data.sync.TakeOver(m_data.configuration, m_data.macros)
                                               : m_data.sync.TakeOverMacros(m_data.macros);
    if (!taken) {
        outcome.saved = taken.status();
        return outcome;
    }
    outcome.saved = change->Save([&] { return CompleteReadBack(m_data.configuration, m_data.keymapPath); });
    if (outcome.saved) {
        m_data.sync.NoteKeymap(m_data.configuration);
        outcome.saved = remembered;
    }
    return outcome;
}

bool KeyboardReadBack::FirmwareUpdateOffered() const {
    return solvane::FirmwareUpdateOffered(m_driverVersion, m_connection.link().firmwareVersion());
}

}  // namespace solvane
