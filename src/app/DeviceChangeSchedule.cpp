/*
 * Decides when USB arrivals and removals are acted on. Arrivals are timed against the injected
 * clock and held back while a transfer runs, and removals during a transfer are kept until it
 * ends. TransferEnded hands back both kinds of waiting work together.
 */
#include "app/DeviceChangeSchedule.h"

#include <algorithm>
#include <utility>

namespace solvane {

DeviceChangeSchedule::DeviceChangeSchedule(Clock clock, Milliseconds settle)
    : m_clock(std::move(clock)), m_settle(settle) {}

void DeviceChangeSchedule::Arrived() {
    // Only the first arrival of a burst sets the due time; later ones leave it.
    if (!m_arrivalDue) {
        m_arrivalDue = m_clock() + m_settle;
    }
}

std::optional<DeviceChangeSchedule::Milliseconds> DeviceChangeSchedule::UntilArrival() const {
    if (!m_arrivalDue || m_transferRunning) {
        return std::nullopt;
    }
    // Clamped at zero: with the arrival due at 1500 ms and the clock at 1600 ms, the result is 0,
    // not -100.
    return std::max(Milliseconds(0), *m_arrivalDue - m_clock());
}

bool DeviceChangeSchedule::TakeSettledArrival() {
    if (!m_arrivalDue || m_transferRunning || m_clock() < *m_arrivalDue) {
        return false;
    }
    m_arrivalDue.reset();
    return true;
}

bool DeviceChangeSchedule::Removed() {
    if (m_transferRunning) {
        m_removalWaiting = true;
        return false;
    }
    return true;
}

DeviceChangeSchedule::AfterTransfer DeviceChangeSchedule::TransferEnded() {
    m_transferRunning = false;
    AfterTransfer after;
    // Reads the waiting removal and clears it in one step, so it is reported once.
    after.closeKeyboard = std::exchange(m_removalWaiting, false);
    after.arrival = TakeSettledArrival();
    return after;
}

}  // namespace solvane
