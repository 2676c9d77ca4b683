/*
 * Checks the lock on the data folder: only one holder at a time, a LockWaiting that holds a busy
 * callback and a wait time, release both when the holder is destroyed and when its process is
 * killed, and refusal of a lock file that is a link or a FIFO. A child process made with fork
 * holds the lock while the parent tries to take it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "common/DataFolderLock.h"
#include "support/HangGuard.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using namespace std::chrono_literals;

TEST(DataFolderLockTest, OneHolderAtATimeAndTheNextGetsItWhenItEnds) {
    testing::TempFolder folder;
    // Held in an optional so that the lock can be released partway through the test by reset().
    std::optional<DataFolderLock> first;
    {
        auto lock = DataFolderLock::Acquire(folder.path());
        ASSERT_TRUE(lock) << lock.status().message();
        first.emplace(std::move(lock.value()));
    }
    int busyCalls = 0;
    // A wait of 0 ms means trying once; the callback is counted each time the lock is found busy.
    LockWaiting impatient{[&] { ++busyCalls; }, 0ms};
    const auto second = DataFolderLock::Acquire(folder.path(), impatient);
    EXPECT_EQ(second.status().code(), ErrorCode::Busy);
    EXPECT_NE(second.status().message().find(folder.path().string()), std::string::npos);
    EXPECT_EQ(busyCalls, 1);
    first.reset();
    EXPECT_TRUE(DataFolderLock::Acquire(folder.path(), impatient));
    // Still 1, so the callback does not run when the lock is free.
    EXPECT_EQ(busyCalls, 1);
}

// A holder that dies without a word leaves no lock behind.
TEST(DataFolderLockTest, AKilledHolderLeavesNoLock) {
    testing::TempFolder folder;
    // The pipe makes the parent wait until the child has tried for the lock, reporting 'L' if it
    // got it and 'F' if it did not; pause() then keeps the child holding it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        auto lock = DataFolderLock::Acquire(folder.path());
        const char held = lock ? 'L' : 'F';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'L');
    // A null callback is accepted in LockWaiting.
    EXPECT_EQ(DataFolderLock::Acquire(folder.path(), {nullptr, 0ms}).status().code(), ErrorCode::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // After SIGKILL no code of the child runs, yet the lock is free once the child has been
    // reaped.
    EXPECT_TRUE(DataFolderLock::Acquire(folder.path(), {nullptr, 0ms}));
}

TEST(DataFolderLockTest, TheLockFileIsNeverALinkOrAFifo) {
    testing::TempFolder folder;
    const auto lockFile = folder / kDataFolderLockName;
    // The lock file name leads to a path that does not exist; Acquire must fail without creating
    // that path.
    std::filesystem::create_symlink(folder / "elsewhere", lockFile);
    EXPECT_FALSE(DataFolderLock::Acquire(folder.path()));
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
    std::filesystem::remove(lockFile);
    ASSERT_TRUE(testing::MakeFifo(lockFile));
    Result<DataFolderLock> lock = Status{};
    EXPECT_FALSE(testing::GotStuckOnFifo({lockFile}, [&] { lock = DataFolderLock::Acquire(folder.path()); }));
    EXPECT_NE(lock.status().message().find("not a regular file"), std::string::npos) << lock.status().message();
}

}  // namespace
}  // namespace solvane
