#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/Result.h"

namespace solvane {

// The program that holds a ProgramLock, as the lock file records it.
struct LockHolder {
    std::string program;  // empty when the file names none (yet)
    long pid = 0;

    // "solvane-cli (pid 1234)", or "another program" when the file names none.
    std::string Describe() const;
};

// What to do while another program holds the lock.
struct ProgramLockWaiting {
    // Called once, before waiting, with the program that holds the lock.
    std::function<void(const LockHolder&)> onBusy;
    // How long to wait at most; none: until the lock is free.
    std::optional<std::chrono::milliseconds> patience;
};

// This program's name and process id, as a lock records them.
LockHolder ThisProgram();

// An exclusive lock on a file shared by every program on this machine, which records the program
// that holds it so that a program waiting for it can name the holder. The system releases it
// when its holder ends, however it ends.
class ProgramLock {
public:
    // Takes the lock on `path`, creating the file when missing, and records `holder` in it. Fails
    // with ErrorCode::Busy, naming the holder, when the patience ran out.
    static Result<ProgramLock> Acquire(const std::filesystem::path& path, const LockHolder& holder,
                                       const ProgramLockWaiting& waiting = {});
    // Who the file at `path` says holds the lock (nobody when it cannot be read).
    static LockHolder ReadHolder(const std::filesystem::path& path);

    ProgramLock(ProgramLock&& other) noexcept;
    ProgramLock& operator=(ProgramLock&& other) noexcept;
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;
    ~ProgramLock();

private:
    explicit ProgramLock(int fd) : m_fd(fd) {}
    void Release();

    int m_fd = -1;
    bool m_held = false;  // only the holder clears the record
};

}  // namespace solvane
