/*
 * Decides when the front application's profile is written to the keyboard. It tracks the waiting
 * target, what the keyboard holds, a running write, and the start times of the last hour's writes.
 * InFront sets the target and restarts the settle clock. Decide checks its conditions in a fixed
 * order, and a Switch records the write and marks it running until SwitchEnded. UntilDue tells the
 * view how long it takes before the clock alone can change Decide's answer.
 */
#include "app/AutoSwitchSchedule.h"

#include <algorithm>
#include <utility>

namespace solvane {

AutoSwitchSchedule::AutoSwitchSchedule(Clock clock, Limits limits)
    : m_clock(std::move(clock)), m_limits(limits) {}

void AutoSwitchSchedule::InFront(std::optional<std::string> profile) {
    m_target = std::move(profile);
    m_inFrontSince = m_clock();
}

void AutoSwitchSchedule::ProfileOnKeyboard(std::optional<std::string> profile) {
    m_onKeyboard = std::move(profile);
    m_target.reset();
}

void AutoSwitchSchedule::ForgetOldWrites() const {
    const Milliseconds now = m_clock();
    // A write drops out once it is an hour old: a write at 0 ms is gone at now = 3,600,000 ms.
    while (!m_writes.empty() && now - m_writes.front() >= kBudgetWindow) {
        m_writes.pop_front();
    }
}

std::size_t AutoSwitchSchedule::writesThisHour() const {
    ForgetOldWrites();
    return m_writes.size();
}

AutoSwitchSchedule::Decision AutoSwitchSchedule::Decide() {
    if (!m_target) {
        return {};
    }
    const std::string profile = *m_target;
    // Example: with a settle of 1000 ms and in front since 5000 ms, a call at 5600 ms gives
    // Settling.
    if (m_clock() - m_inFrontSince < m_limits.settle) {
        return {Verdict::Settling, profile};
    }
    // The running write is checked before AlreadyThere, so the target is never reset while its own
    // write is still going.
    if (m_writing) {
        return {Verdict::WaitingTransfer, profile};
    }
    // Optionals compare equal when both are empty or both hold the same name.
    if (m_onKeyboard == m_target) {
        m_target.reset();
        return {Verdict::AlreadyThere, profile};
    }
    if (m_transferRunning) {
        return {Verdict::WaitingTransfer, profile};
    }
    if (m_unsaved) {
        return {Verdict::WaitingUnsaved, profile};
    }
    if (writesThisHour() >= m_limits.writesPerHour) {
        return {Verdict::Paused, profile};
    }
    // The write is counted when it starts, so a failed write still spends budget.
    m_writes.push_back(m_clock());
    m_writing = profile;
    return {Verdict::Switch, profile};
}

void AutoSwitchSchedule::SwitchEnded(bool succeeded) {
    if (!m_writing) {
        return;
    }
    const std::string written = *std::exchange(m_writing, std::nullopt);
    // A failed write leaves the keyboard's content unknown.
    m_onKeyboard = succeeded ? std::optional<std::string>(written) : std::nullopt;
    // A target that changed during the write is kept and is decided next.
    if (m_target == written) {
        m_target.reset();
    }
}

std::optional<AutoSwitchSchedule::Milliseconds> AutoSwitchSchedule::UntilDue() const {
    if (!m_target || m_writing) {
        return std::nullopt;
    }
    const Milliseconds now = m_clock();
    const Milliseconds settled = m_inFrontSince + m_limits.settle;
    if (now < settled) {
        return settled - now;
    }
    if (m_onKeyboard == m_target || m_transferRunning || m_unsaved) {
        return std::nullopt;  // decided at once, or waiting on something other than the clock
    }
    if (writesThisHour() >= m_limits.writesPerHour) {
        // No budget at all never frees up.
        if (m_writes.empty()) {
            return std::nullopt;
        }
        // Example: oldest write at 1000 ms, now 3,000,000 ms, gives 601,000 ms until it leaves the
        // hour.
        return std::max(Milliseconds(0), m_writes.front() + kBudgetWindow - now);
    }
    return Milliseconds(0);
}

}  // namespace solvane
