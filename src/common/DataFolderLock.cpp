/*
 * Serialises changes to a data folder with an flock on a lock file inside it. OpenLockFile opens
 * or creates that file and checks that it is a regular file. Acquire tries the lock at once, then
 * either blocks or polls every 10 ms until a deadline. The resulting DataFolderLock owns the
 * descriptor alone: a move hands it over and leaves -1 behind, and the close in the destructor
 * ends the lock.
 */
#include "common/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

#include "common/AtomicFile.h"

namespace solvane {
namespace {

constexpr auto kRetryEvery = std::chrono::milliseconds(10);

Status LockFailure(const std::filesystem::path& path, int error) {
    return SystemFileFailure(path, FileFailure::Action::Lock, error);
}

}  // namespace

Result<int> OpenLockFile(const std::filesystem::path& path, mode_t mode) {
    // Read access is all flock needs, and it works on a lock file another user made.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        return LockFailure(path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return LockFailure(path, error);
    }
    // The check runs on the opened descriptor, so the file tested is the very one that gets
    // locked.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return NotRegularFileFailure(path, FileFailure::Action::Lock, info.st_mode);
    }
    return fd;
}

Result<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, const LockWaiting& waiting) {
    const auto path = folder / kDataFolderLockName;
    auto opened = OpenLockFile(path, 0644);
    if (!opened) {
        return opened.status();
    }
    DataFolderLock lock(opened.value());
    // The lock object owns the descriptor from here, so each early return below closes it through
    // the destructor.
    if (::flock(lock.m_fd, LOCK_EX | LOCK_NB) == 0) {
        return lock;
    }
    // Any error other than contention fails at once, without calling onBusy.
    if (errno != EWOULDBLOCK) {
        return LockFailure(path, errno);
    }
    if (waiting.onBusy) {
        waiting.onBusy();
    }
    if (!waiting.patience) {
        // With no patience the call blocks; a signal interrupting the wait (EINTR) just restarts
        // it.
        while (::flock(lock.m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                return LockFailure(path, errno);
            }
        }
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + *waiting.patience;
    while (std::chrono::steady_clock::now() < deadline) {
        // The sleep comes before each try, so the last try can fall up to one 10 ms step after the
        // deadline.
        std::this_thread::sleep_for(kRetryEvery);
        if (::flock(lock.m_fd, LOCK_EX | LOCK_NB) == 0) {
            return lock;
        }
        if (errno != EWOULDBLOCK) {
            return LockFailure(path, errno);
        }
    }
    // Reached once the deadline has passed; a zero patience gets here after onBusy without a
    // second try.
    return FileFailureStatus({FileFailure::Action::Lock, FileFailure::Reason::Busy, folder.string()});
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd);  // releases the lock
    }
}

}  // namespace solvane
