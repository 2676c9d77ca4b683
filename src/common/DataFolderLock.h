#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/Result.h"

namespace solvane {

// The file in the data folder whose lock serialises changes to the folder.
inline constexpr const char* kDataFolderLockName = ".solvane.lock";

// Opens the file `path` to hold a lock on it, creating it with `mode` when missing. It is never
// opened through a link or waited on, and anything but a regular file is refused. The caller
// closes the descriptor.
Result<int> OpenLockFile(const std::filesystem::path& path, mode_t mode);

// What to do while another program holds the lock.
struct LockWaiting {
    // Called once, before waiting, when another program holds the lock.
    std::function<void()> onBusy;
    // How long to wait at most; none: until the lock is free.
    std::optional<std::chrono::milliseconds> patience;
};

// An exclusive lock on a data folder, held around each read-modify-write of its files so that
// two programs changing them at once never undo each other's change. The system releases it
// when its holder ends, however it ends, so no lock is ever left behind.
class DataFolderLock {
public:
    // Fails with ErrorCode::Busy when the patience ran out.
    static Result<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                          const LockWaiting& waiting = {});

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : m_fd(fd) {}

    int m_fd = -1;
};

}  // namespace solvane
