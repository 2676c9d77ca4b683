// The window's transfers as jobs: one at a time, each ending through the same steps, also when
// the program waits for it on the way out, and saying when another program holds the keyboard.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <string>
#include <vector>

#include "app/TransferJobs.h"
#include "sim/VirtualKeyboard.h"
#include "support/EventLoopWait.h"
#include "support/QtTestApplication.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

using testing::RunEventsUntil;

class TransferJobsTest : public ::testing::Test {
protected:
    TransferJobsTest() {
        testing::TestApplication();
        QObject::connect(&jobs, &TransferJobs::ending, [this](const Status& status) {
            steps.push_back("ending " + status.message());
        });
        QObject::connect(&jobs, &TransferJobs::finished, [this](const Status& status) {
            steps.push_back("finished " + status.message());
        });
    }

    // A completion that notes what the window would see while it runs.
    std::function<void(const Status&)> NotingCompletion() {
        return [this](const Status& status) {
            steps.push_back("done " + status.message() + (jobs.busy() ? " busy" : "") +
                            (jobs.progress() ? " with a bar" : ""));
        };
    }

    VirtualKeyboard keyboard{testing::TracedKeyboard::QuickOptions()};
    KeyboardLink link{keyboard, nullptr};
    std::atomic<long long> paused{0};
    TransferJobs jobs{link, [this] { return paused.load(); }};
    std::vector<std::string> steps;
};

TEST_F(TransferJobsTest, AJobEndsThroughTheSameStepsAndNoSecondStartsMeanwhile) {
    std::atomic<bool> release{false};
    ASSERT_TRUE(jobs.Start({[&] {
                                paused = 500;
                                while (!release) {
                                    QThread::msleep(1);
                                }
                                return Status{ErrorCode::Timeout, "silent"};
                            },
                            NotingCompletion(), 1000, "working"}));
    EXPECT_TRUE(jobs.busy());
    EXPECT_EQ(jobs.doing(), "working");
    EXPECT_FALSE(jobs.Start({[] { return Status::Ok(); }, NotingCompletion(), 0, {}}));
    ASSERT_TRUE(RunEventsUntil([&] { return paused == 500; }));
    EXPECT_EQ(jobs.progress(), 0.5);
    release = true;
    ASSERT_TRUE(RunEventsUntil([&] { return !jobs.busy(); }));
    EXPECT_EQ(steps, (std::vector<std::string>{"ending silent", "done silent busy", "finished silent"}));
    EXPECT_EQ(jobs.progress(), std::nullopt);
    EXPECT_EQ(jobs.doing(), "");
}

// Quitting waits for the running job: its completion runs at once, and never a second time when
// the job's own report arrives later.
TEST_F(TransferJobsTest, FinishingNowRunsTheCompletionOnceWithoutTheEventLoop) {
    std::atomic<bool> release{false};
    ASSERT_TRUE(jobs.Start({[&] {
                                while (!release) {
                                    QThread::msleep(1);
                                }
                                return Status{ErrorCode::FileError, "not kept"};
                            },
                            NotingCompletion(), 0, {}}));
    release = true;
    jobs.FinishNow();
    EXPECT_EQ(steps, (std::vector<std::string>{"ending not kept", "done not kept busy", "finished not kept"}));
    EXPECT_FALSE(jobs.busy());
    // Another job's report is its own.
    ASSERT_TRUE(jobs.Start({[] { return Status{ErrorCode::Timeout, "next"}; }, NotingCompletion(), 0, {}}));
    ASSERT_TRUE(RunEventsUntil([&] { return !jobs.busy(); }));
    EXPECT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps.back(), "finished next");
    jobs.FinishNow();  // nothing runs: nothing is left to finish
    EXPECT_EQ(steps.size(), 6u);
}

// While another program holds the keyboard, the job says so, and stops saying so once it goes on.
TEST_F(TransferJobsTest, AJobWaitingForAnotherProgramSaysSo) {
    testing::TempFolder folder;
    VirtualKeyboardOptions options = testing::TracedKeyboard::QuickOptions();
    options.stateFile = folder / "kb.state";
    VirtualKeyboard shared(options);
    KeyboardLink waiter(shared, nullptr);
    ASSERT_TRUE(waiter.Connect());
    TransferJobs waiting(waiter, [] { return 0LL; });
    VirtualKeyboard otherKeyboard(options);
    KeyboardLink other(otherKeyboard, nullptr);
    ASSERT_TRUE(other.Connect());
    int told = 0;
    QObject::connect(&waiting, &TransferJobs::keyboardInUseChanged, [&] { ++told; });
    {
        auto held = other.LockForSequence();
        ASSERT_TRUE(held);
        ASSERT_TRUE(waiting.Start({[&] { return waiter.LockForSequence().status(); }, nullptr, 0, {}}));
        ASSERT_TRUE(RunEventsUntil([&] { return waiting.keyboardInUse(); }));
    }
    ASSERT_TRUE(RunEventsUntil([&] { return !waiting.busy(); }));
    EXPECT_FALSE(waiting.keyboardInUse());
    EXPECT_GE(told, 1);
}

}  // namespace
}  // namespace solvane
