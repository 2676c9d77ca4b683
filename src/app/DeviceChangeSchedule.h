#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "link/DeviceChange.h"

namespace solvane {

// When the main window acts on USB arrivals and removals. An arrival is acted on once the bus
// has settled, a fixed time after the first arrival of a burst (later ones do not push it back).
// A removal closes the keyboard at once, unless a transfer is using it: then the keyboard is
// closed when the transfer ends. An arrival that settles while a transfer runs is acted on when
// the transfer ends. The view arms a timer for UntilArrival() and asks again when it fires.
class DeviceChangeSchedule {
public:
    using Milliseconds = std::chrono::milliseconds;
    // Monotonic time; tests move their own.
    using Clock = std::function<Milliseconds()>;

    explicit DeviceChangeSchedule(Clock clock, Milliseconds settle = Milliseconds(kArrivalSettleMs));

    // A USB device arrived.
    void Arrived();
    // How long until a pending arrival has settled; none when no arrival waits for the clock.
    std::optional<Milliseconds> UntilArrival() const;
    // True, once, when a settled arrival is to be acted on now.
    bool TakeSettledArrival();

    // A USB device went away: true when the keyboard is to be closed now.
    bool Removed();

    void TransferStarted() { m_transferRunning = true; }
    struct AfterTransfer {
        bool closeKeyboard = false;  // a removal waited for the transfer
        bool arrival = false;        // an arrival settled while it ran
    };
    AfterTransfer TransferEnded();

private:
    Clock m_clock;
    Milliseconds m_settle;
    std::optional<Milliseconds> m_arrivalDue;
    bool m_transferRunning = false;
    bool m_removalWaiting = false;
};

}  // namespace solvane
