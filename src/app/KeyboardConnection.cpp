/*
 * Wraps the single keyboard link with the status of the last look. After an arrival, the reconnect
 * reads into a copy of the image off the window thread, and TakeOverArrival merges the result on
 * the window thread.
 */
#include "app/KeyboardConnection.h"

#include "app/KeyboardRecord.h"

namespace solvane {

KeyboardConnection::KeyboardConnection(HidTransport& transport, PauseFunction pause, Configuration& configuration,
                                       KeyboardRecord& record)
    : m_pausedMs(std::make_shared<std::atomic<long long>>(0)),
      m_link(transport,
             [pause = std::move(pause), paused = m_pausedMs](int ms) {
                 // Without a pause function the milliseconds are still counted.
                 if (pause) {
                     pause(ms);
                 }
                 *paused += ms;
             }),
      m_configuration(configuration),
      m_record(record) {}

void KeyboardConnection::Connect() { m_status = m_link.Connect(); }

Reconnection KeyboardConnection::ReconnectAfterArrival(DeviceImage& readInto) {
    return solvane::ReconnectAfterArrival(m_link, readInto);
}

void KeyboardConnection::TakeOverArrival(const Reconnection& reconnection, const DeviceImage& readBack) {
    // When the keyboard was already open, the status and the image stay as they were.
    if (reconnection.outcome == ArrivalOutcome::AlreadyOpen) {
        return;
    }
    // Reconnected and any other outcome besides NotFound set Ok; NotFound keeps the reason it
    // carries.
    m_status = reconnection.outcome == ArrivalOutcome::NotFound ? reconnection.status : Status::Ok();
    if (reconnection.outcome == ArrivalOutcome::Reconnected) {
        // Only the transferable fields of the read are copied into the configuration's image.
        m_configuration.image.TakeTransferableFields(readBack);
        // Ignored: the keyboard's state is known in memory all the same; only a later run
        // would miss it.
        static_cast<void>(m_record.Confirm(m_configuration.image, m_configuration.records));
    }
}

void KeyboardConnection::Removed() { DisconnectOnRemoval(m_link); }

}  // namespace solvane
