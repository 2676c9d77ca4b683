#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace solvane {

// When the running window puts the profile of the application in front on the keyboard.
// An application must stay in front for the settle time before its profile is written; the
// profile already on the keyboard is never written again; while the window holds changes that
// are not on the keyboard nothing is written; and at most `writesPerHour` switches are written
// in any hour, sparing the keyboard's flash. The view arms a timer for UntilDue() and asks
// Decide() again when it fires or when anything it reports changes.
class AutoSwitchSchedule {
public:
    using Milliseconds = std::chrono::milliseconds;
    // Monotonic time; tests move their own.
    using Clock = std::function<Milliseconds()>;

    static constexpr Milliseconds kDefaultSettle{1000};
    static constexpr std::size_t kDefaultWritesPerHour = 120;
    static constexpr Milliseconds kBudgetWindow{std::chrono::hours(1)};

    struct Limits {
        Milliseconds settle;
        std::size_t writesPerHour;
    };

    // What Decide() found.
    enum class Verdict {
        Nothing,          // nothing to switch to
        Settling,         // the application has not been in front for the settle time yet
        AlreadyThere,     // its profile is on the keyboard: nothing is written
        WaitingUnsaved,   // the window holds changes that are not on the keyboard
        WaitingTransfer,  // a write is running
        Paused,           // the hour's switching writes are spent
        Switch,           // write `profile` now; SwitchEnded() follows
    };
    struct Decision {
        Verdict verdict = Verdict::Nothing;
        std::string profile;  // the profile concerned, for every verdict but Nothing
    };

    explicit AutoSwitchSchedule(Clock clock, Limits limits = {kDefaultSettle, kDefaultWritesPerHour});

    // Another application came to the front; `profile` is what the rules give it (none: the
    // keyboard stays as it is).
    void InFront(std::optional<std::string> profile);
    // What the keyboard holds now, when it changed other than by a switch (a profile activated
    // by hand, a save of other settings: none, since it is no profile any more). A switch still
    // waiting is dropped: what the user put there stays until another application comes in front.
    void ProfileOnKeyboard(std::optional<std::string> profile);
    // Whether the window holds changes that are not on the keyboard.
    void SetUnsavedChanges(bool unsaved) { m_unsaved = unsaved; }
    // Whether another transfer (one the user started) is using the keyboard.
    void SetTransferRunning(bool running) { m_transferRunning = running; }

    // What to do now. A Switch is counted against the hour's writes at once.
    Decision Decide();
    // The write of a Switch ended. A failed one is not tried again until another application
    // comes to the front, so a broken keyboard is not written in a loop.
    void SwitchEnded(bool succeeded);

    // How long until Decide() may find something else by the clock alone: the settle time
    // ending, or the oldest write of the hour leaving the budget. None: nothing waits on the clock.
    std::optional<Milliseconds> UntilDue() const;

    const std::optional<std::string>& profileOnKeyboard() const { return m_onKeyboard; }
    // Switching writes within the last hour.
    std::size_t writesThisHour() const;

private:
    void ForgetOldWrites() const;

    Clock m_clock;
    Limits m_limits;
    std::optional<std::string> m_target;  // waiting to go on the keyboard
    Milliseconds m_inFrontSince{0};
    std::optional<std::string> m_onKeyboard;
    std::optional<std::string> m_writing;  // the profile a running switch writes
    bool m_unsaved = false;
    bool m_transferRunning = false;
    mutable std::deque<Milliseconds> m_writes;  // when each switch of the last hour began
};

}  // namespace solvane
