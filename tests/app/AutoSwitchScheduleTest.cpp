/*
 * Tests the schedule that decides when to write the profile of the application in front to the
 * keyboard. It covers the settle time, one write at a time, unsaved changes, failed writes and an
 * hourly budget of writes. The fixture owns a clock `now` that the schedule reads through a
 * lambda, so each test moves time by hand. A switch runs as InFront, then Decide, then SwitchEnded
 * once Decide answered Switch.
 */
#include <gtest/gtest.h>

#include "app/AutoSwitchSchedule.h"

namespace solvane {
namespace {

using std::chrono::milliseconds;
using Verdict = AutoSwitchSchedule::Verdict;

class AutoSwitchScheduleTest : public ::testing::Test {
protected:
    // Brings `profile`'s application to the front and lets it settle.
    AutoSwitchSchedule::Decision Settled(const std::string& profile) {
        schedule.InFront(profile);
        // Moving exactly the default settle time reaches the due point: the first test shows it is
        // 1000 ms, and Decide already answers at that instant.
        now += AutoSwitchSchedule::kDefaultSettle;
        return schedule.Decide();
    }
    // A whole switch to `profile`, succeeding.
    void SwitchTo(const std::string& profile) {
        const auto decision = Settled(profile);
        ASSERT_EQ(decision.verdict, Verdict::Switch) << profile;
        // Reports the write done, so the profile counts as on the keyboard and the next Decide is
        // no longer held back as WaitingTransfer.
        schedule.SwitchEnded(true);
    }

    milliseconds now{5000000};
    // The lambda reads the field on every call, so changing `now` moves the schedule's clock too.
    AutoSwitchSchedule schedule{[this] { return now; }};
};

TEST_F(AutoSwitchScheduleTest, AnApplicationMustStayInFrontForTheSettleTime) {
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Nothing);
    EXPECT_EQ(schedule.UntilDue(), std::nullopt);
    schedule.InFront("Game");
    EXPECT_EQ(schedule.UntilDue(), milliseconds(1000));
    now += milliseconds(600);
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Settling);
    schedule.InFront("Desk");  // left before settling: the time starts again
    now += milliseconds(999);
    // Desk came to the front at start + 600 ms and is due at start + 1600 ms; now is start + 1599
    // ms, so 1 ms remains.
    EXPECT_EQ(schedule.UntilDue(), milliseconds(1));
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Settling);
    now += milliseconds(1);
    const auto decision = schedule.Decide();
    EXPECT_EQ(decision.verdict, Verdict::Switch);
    EXPECT_EQ(decision.profile, "Desk");
    EXPECT_EQ(schedule.Decide().verdict, Verdict::WaitingTransfer) << "one write at a time";
    schedule.SwitchEnded(true);
    EXPECT_EQ(schedule.profileOnKeyboard(), "Desk");
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Nothing);
    EXPECT_EQ(schedule.UntilDue(), std::nullopt);
}

TEST_F(AutoSwitchScheduleTest, BringingBackTheApplicationWhoseProfileIsThereWritesNothing) {
    SwitchTo("Game");
    schedule.InFront("Desk");
    now += milliseconds(300);  // a glance at another window
    schedule.InFront("Game");
    // Game is still on the keyboard, so settling on it again reports AlreadyThere and writes
    // nothing; the hour's count stays at 1.
    EXPECT_EQ(Settled("Game").verdict, Verdict::AlreadyThere);
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Nothing);
    // An application with no profile and no default leaves the keyboard as it is.
    schedule.InFront(std::nullopt);
    now += milliseconds(5000);
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Nothing);
    EXPECT_EQ(schedule.writesThisHour(), 1u);
    // A profile activated by hand is known to be there, and stays while the same application
    // is in front.
    schedule.InFront("Desk");
    // Marks a profile activated by hand as on the keyboard while Desk stays in front; the schedule
    // then waits for nothing.
    schedule.ProfileOnKeyboard("Work");
    now += milliseconds(1000);
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Nothing);
    EXPECT_EQ(schedule.UntilDue(), std::nullopt);
    EXPECT_EQ(Settled("Work").verdict, Verdict::AlreadyThere);
}

TEST_F(AutoSwitchScheduleTest, UnsavedChangesAndRunningTransfersHoldTheSwitchBack) {
    schedule.SetUnsavedChanges(true);
    EXPECT_EQ(Settled("Game").verdict, Verdict::WaitingUnsaved);
    EXPECT_EQ(schedule.UntilDue(), std::nullopt) << "waits for the save, not for the clock";
    schedule.SetUnsavedChanges(false);
    schedule.SetTransferRunning(true);
    EXPECT_EQ(schedule.Decide().verdict, Verdict::WaitingTransfer);
    schedule.SetTransferRunning(false);
    // The settle time passed while the switch was held, so it is due at once.
    EXPECT_EQ(schedule.UntilDue(), milliseconds(0));
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Switch);
    // Another application came to the front while the write ran: its profile follows.
    schedule.InFront("Work");
    // The ended write records the profile it wrote, Game, not the later front; Work is then due
    // once it has settled.
    schedule.SwitchEnded(true);
    EXPECT_EQ(schedule.profileOnKeyboard(), "Game");
    now += milliseconds(1000);
    EXPECT_EQ(schedule.Decide().profile, "Work");
}

TEST_F(AutoSwitchScheduleTest, AFailedSwitchIsNotRepeatedUntilTheFrontChanges) {
    ASSERT_EQ(Settled("Game").verdict, Verdict::Switch);
    // After a failure the keyboard's profile is unknown, and nothing is tried again until an
    // application comes to the front, even the same one.
    schedule.SwitchEnded(false);
    EXPECT_EQ(schedule.profileOnKeyboard(), std::nullopt);
    EXPECT_EQ(schedule.Decide().verdict, Verdict::Nothing);
    EXPECT_EQ(Settled("Game").verdict, Verdict::Switch) << "the keyboard's content is unknown";
}

TEST_F(AutoSwitchScheduleTest, TheHoursWritesAreLimitedThenSwitchingPausesUntilOneExpires) {
    // A settle time of 1000 ms and a budget of 3 writes an hour.
    AutoSwitchSchedule limited{[this] { return now; }, {milliseconds(1000), 3}};
    const milliseconds start = now;
    for (const char* profile : {"A", "B", "A"}) {
        limited.InFront(profile);
        now += milliseconds(1000);
        ASSERT_EQ(limited.Decide().verdict, Verdict::Switch) << profile;
        limited.SwitchEnded(true);
    }
    limited.InFront("B");
    now += milliseconds(1000);
    const auto paused = limited.Decide();
    EXPECT_EQ(paused.verdict, Verdict::Paused);
    EXPECT_EQ(paused.profile, "B");
    // The first write, made at start + 1 s, leaves the hour at start + 1 h + 1 s.
    EXPECT_EQ(limited.UntilDue(), start + std::chrono::hours(1) + milliseconds(1000) - now);
    now = start + std::chrono::hours(1) + milliseconds(999);
    EXPECT_EQ(limited.Decide().verdict, Verdict::Paused);
    now += milliseconds(1);
    // At start + 1 h + 1 s the first write has left the hour, leaving 2 of the 3, so a switch is
    // allowed again.
    EXPECT_EQ(limited.writesThisHour(), 2u);
    EXPECT_EQ(limited.Decide().verdict, Verdict::Switch);

    // A budget of 0 pauses every switch, with no time after which it ends.
    AutoSwitchSchedule none{[this] { return now; }, {milliseconds(1000), 0}};
    none.InFront("A");
    now += milliseconds(1000);
    EXPECT_EQ(none.Decide().verdict, Verdict::Paused);
    EXPECT_EQ(none.UntilDue(), std::nullopt) << "a budget of nothing never frees up";
}

}  // namespace
}  // namespace solvane
