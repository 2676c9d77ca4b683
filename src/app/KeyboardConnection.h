#pragma once

#include <atomic>
#include <memory>

#include "common/Result.h"
#include "keys/Configuration.h"
#include "link/DeviceChange.h"
#include "link/DeviceImage.h"
#include "link/HidTransport.h"
#include "link/KeyboardLink.h"
#include "link/Pause.h"

namespace solvane {

class KeyboardRecord;

// The keyboard as a device: its one link, why it is not open when it is not, and what a USB
// arrival or removal does to it and to the configuration's image.
class KeyboardConnection {
public:
    // The arrival's read is taken into `configuration` and confirmed in `record`.
    KeyboardConnection(HidTransport& transport, PauseFunction pause, Configuration& configuration,
                       KeyboardRecord& record);

    KeyboardLink& link() { return m_link; }
    const KeyboardLink& link() const { return m_link; }
    bool IsOpen() const { return m_link.IsOpen(); }
    // What the last look for the keyboard found (at start-up or after an arrival): Ok, or why
    // it is not open (not found, no permission, busy).
    const Status& status() const { return m_status; }
    // Milliseconds the link has paused so far, from any thread: how far a transfer has come.
    long long pausedMs() const { return m_pausedMs->load(); }

    // At start-up: discovery and open.
    void Connect();
    // After a USB arrival has settled (off the window thread): when no keyboard was open,
    // discovery, open, and everything read into `readInto` (a copy of the image).
    Reconnection ReconnectAfterArrival(DeviceImage& readInto);
    // On the window thread: what the reconnect found, and when it reconnected, the keyboard's
    // values taken over; the window then runs its arrival follow-up (sliders, repaint,
    // firmware check).
    void TakeOverArrival(const Reconnection& reconnection, const DeviceImage& readBack);
    void Removed();

private:
    std::shared_ptr<std::atomic<long long>> m_pausedMs;
    KeyboardLink m_link;
    Configuration& m_configuration;
    KeyboardRecord& m_record;
    Status m_status;
};

}  // namespace solvane
