/*
 * Drives DeviceChangeSchedule with a clock the test moves by hand, checking that an arrival
 * settles two seconds after the first of its burst, that a removal during a transfer waits for the
 * transfer's end, and that an arrival settling mid-transfer is reported by TransferEnded.
 */
#include <gtest/gtest.h>

#include "app/DeviceChangeSchedule.h"

namespace solvane {
namespace {

using std::chrono::milliseconds;

class DeviceChangeScheduleTest : public ::testing::Test {
protected:
    milliseconds now{100000};
    // The schedule reads now through this lambda, so adding to now advances its clock.
    DeviceChangeSchedule schedule{[this] { return now; }};
};

TEST_F(DeviceChangeScheduleTest, AnArrivalSettlesTwoSecondsAfterTheFirstOfABurst) {
    EXPECT_EQ(schedule.UntilArrival(), std::nullopt);
    schedule.Arrived();
    EXPECT_EQ(schedule.UntilArrival(), milliseconds(2000));
    now += milliseconds(1500);
    schedule.Arrived();  // the same burst: the bus is settling already
    // 2000 minus 1500 leaves 500, so the second arrival does not restart the wait.
    EXPECT_EQ(schedule.UntilArrival(), milliseconds(500));
    now += milliseconds(499);
    EXPECT_FALSE(schedule.TakeSettledArrival()) << "a timer that fires early waits on";
    now += milliseconds(1);
    EXPECT_TRUE(schedule.TakeSettledArrival());
    EXPECT_FALSE(schedule.TakeSettledArrival()) << "acted on once";
    EXPECT_EQ(schedule.UntilArrival(), std::nullopt);

    schedule.Arrived();  // the next burst settles afresh
    EXPECT_EQ(schedule.UntilArrival(), milliseconds(2000));
}

TEST_F(DeviceChangeScheduleTest, ARemovalDuringATransferClosesTheKeyboardWhenItEnds) {
    // With no transfer running, Removed returns true so the caller acts at once.
    EXPECT_TRUE(schedule.Removed());
    schedule.TransferStarted();
    EXPECT_FALSE(schedule.Removed());
    // Repeated removals still yield one closeKeyboard when the transfer ends.
    EXPECT_FALSE(schedule.Removed());
    const auto after = schedule.TransferEnded();
    EXPECT_TRUE(after.closeKeyboard);
    EXPECT_FALSE(after.arrival);
    schedule.TransferStarted();
    EXPECT_FALSE(schedule.TransferEnded().closeKeyboard) << "only once";
}

TEST_F(DeviceChangeScheduleTest, AnArrivalThatSettlesDuringATransferWaitsForItsEnd) {
    schedule.Arrived();
    schedule.TransferStarted();
    now += milliseconds(2500);
    EXPECT_EQ(schedule.UntilArrival(), std::nullopt);
    EXPECT_FALSE(schedule.TakeSettledArrival());
    // The settled arrival is handed over here, so the timer path no longer sees it.
    EXPECT_TRUE(schedule.TransferEnded().arrival);
    EXPECT_FALSE(schedule.TakeSettledArrival());

    // One still settling when the transfer ends is left to its timer.
    schedule.Arrived();
    schedule.TransferStarted();
    now += milliseconds(500);
    EXPECT_FALSE(schedule.TransferEnded().arrival);
    // 2000 minus 500 leaves 1500, still counted from the arrival.
    EXPECT_EQ(schedule.UntilArrival(), milliseconds(1500));
}

}  // namespace
}  // namespace solvane
