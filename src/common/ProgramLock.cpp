/*
 * Serializes use of the keyboard among processes with an exclusive flock on one shared file, which
 * also holds a one-line "program pid" record of the current holder. Acquire opens the file through
 * OpenShared and first tries the lock without waiting. When the lock is busy, it reports the
 * recorded holder to onBusy, then blocks or polls until the patience runs out. Taking the lock
 * rewrites the record, and Release empties it before closing the descriptor, which drops the lock.
 * ProgramLock owns the descriptor and is move-only, so a moved-from object holds -1 and closes
 * nothing.
 */
#include "common/ProgramLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace solvane {
namespace {

// Polling step while waiting with a patience; the sleep comes before each try, so a 250 ms
// patience gives about 25 tries.
constexpr auto kRetryEvery = std::chrono::milliseconds(10);
// ReadHolder reads at most one byte less than this, 255 bytes; a longer record is cut off there.
constexpr std::size_t kHolderTextMost = 256;

Status LockFailure(const std::filesystem::path& path, int error) {
    return {ErrorCode::Failed, "cannot lock " + path.string() + ": " + std::strerror(error)};
}

// Every user's programs share the file: it is made writable for all, so that whoever holds the
// lock can record itself. Without write access the lock still works, unnamed.
Result<int> OpenShared(const std::filesystem::path& path) {
    // O_NOFOLLOW refuses a symbolic link at the path, and O_NONBLOCK keeps open from waiting on a
    // FIFO, which the S_ISREG check below then rejects. The 0666 mode is narrowed by the umask,
    // hence the fchmod.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        struct stat info {};
        // Only the file's owner may change its mode, so fchmod is tried only when this user owns
        // the file; its failure is ignored because the lock works without it.
        if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 0777) != 0666) {
            (void)::fchmod(fd, 0666);
        }
    } else if (errno == EACCES || errno == EPERM) {
        // A read-only descriptor can still take flock; RecordHolder's truncate and write then
        // fail, and those failures are ignored.
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        return LockFailure(path, errno);
    }
    struct stat info {};
    // A FIFO, device or folder standing at the path is refused, so that only a regular file
    // carries the lock and the record.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status{ErrorCode::Failed, "cannot lock " + path.string() + ": it is not a regular file"};
    }
    return fd;
}

// Truncating first keeps a shorter line from leaving the tail of a longer earlier record behind
// it.
void RecordHolder(int fd, const LockHolder& holder) {
    const std::string line = holder.program + ' ' + std::to_string(holder.pid) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        (void)::pwrite(fd, line.data(), line.size(), 0);
    }
}

// Anything but a word followed by a positive pid yields an empty holder, which Describe words as
// "another program". This includes the empty file that Release leaves behind.
LockHolder ParseHolder(const std::string& text) {
    LockHolder holder;
    std::istringstream line(text);
    std::string program;
    long pid = 0;
    if (line >> program >> pid && pid > 0) {
        holder.program = program;
        holder.pid = pid;
    }
    return holder;
}

Status BusyStatus(const LockHolder& holder) {
    return {ErrorCode::Busy, "another program is using the keyboard: " + holder.Describe()};
}

}  // namespace

std::string LockHolder::Describe() const {
    if (program.empty()) {
        return "another program";
    }
    return program + " (pid " + std::to_string(pid) + ")";
}

LockHolder ThisProgram() {
    LockHolder self;
    self.pid = static_cast<long>(::getpid());
    // getline drops the newline that ends /proc/self/comm; when the file cannot be read or is
    // empty, the name is "solvane".
    std::ifstream comm("/proc/self/comm");
    if (!std::getline(comm, self.program) || self.program.empty()) {
        self.program = "solvane";
    }
    // The record is one line of two words.
    for (char& c : self.program) {
        if (c == ' ' || c == '\n' || c == '\t') {
            c = '_';
        }
    }
    return self;
}

LockHolder ProgramLock::ReadHolder(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, kHolderTextMost> text{};
    // gcount gives the bytes actually read, so a short or missing file yields a short or empty
    // string rather than the zero padding.
    file.read(text.data(), text.size() - 1);
    return ParseHolder(std::string(text.data(), static_cast<std::size_t>(file.gcount())));
}

Result<ProgramLock> ProgramLock::Acquire(const std::filesystem::path& path, const LockHolder& holder,
                                         const ProgramLockWaiting& waiting) {
    auto opened = OpenShared(path);
    if (!opened) {
        return opened.status();
    }
    ProgramLock lock(opened.value());
    // Every successful path goes through this step. It marks the lock held so that Release clears
    // the record, writes the record, then moves the lock out, leaving the local with fd -1 so its
    // destructor does nothing.
    auto taken = [&]() -> Result<ProgramLock> {
        lock.m_held = true;
        RecordHolder(lock.m_fd, holder);
        return std::move(lock);
    };
    // The first try does not wait, so onBusy is called only when another process really holds the
    // lock.
    if (::flock(lock.m_fd, LOCK_EX | LOCK_NB) == 0) {
        return taken();
    }
    // EWOULDBLOCK means another holder; any other error ends the attempt with the system's reason.
    if (errno != EWOULDBLOCK) {
        return LockFailure(path, errno);
    }
    if (waiting.onBusy) {
        waiting.onBusy(ReadHolder(path));
    }
    // With no patience, a blocking flock is used, retried whenever a signal interrupts it with
    // EINTR.
    if (!waiting.patience) {
        while (::flock(lock.m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                return LockFailure(path, errno);
            }
        }
        return taken();
    }
    // Polling instead of blocking lets the wait end at the deadline. A patience of 0 ms skips the
    // loop entirely and fails Busy at once, after onBusy.
    const auto deadline = std::chrono::steady_clock::now() + *waiting.patience;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kRetryEvery);
        if (::flock(lock.m_fd, LOCK_EX | LOCK_NB) == 0) {
            return taken();
        }
        if (errno != EWOULDBLOCK) {
            return LockFailure(path, errno);
        }
    }
    // The record is read again here, since the holder may have changed during the wait.
    return BusyStatus(ReadHolder(path));
}

ProgramLock::ProgramLock(ProgramLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_held(std::exchange(other.m_held, false)) {}

// Whatever this object holds is released before it takes the other's descriptor. The self check
// keeps a self-move from closing its own descriptor.
ProgramLock& ProgramLock::operator=(ProgramLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_held = std::exchange(other.m_held, false);
    }
    return *this;
}

ProgramLock::~ProgramLock() { Release(); }

// A moved-from or already released object has fd -1, so a second Release, or the destructor after
// one, does nothing.
void ProgramLock::Release() {
    if (m_fd >= 0) {
        // A waiter reading the file after this names nobody rather than a program that is done.
        if (m_held) {
            (void)::ftruncate(m_fd, 0);
        }
        ::close(m_fd);  // releases the lock
        m_fd = -1;
        m_held = false;
    }
}

}  // namespace solvane
