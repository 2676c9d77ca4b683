/*
 * Writes files whole through a temporary sibling that is flushed and then renamed over the target,
 * or linked beside it when an existing file must be kept, and reads regular files up to a byte
 * limit while refusing devices, FIFOs and folders. WriteTarget follows symbolic links first, so
 * the file a link points to is replaced and the link stays. Temporary names carry the writer's
 * process id, which lets every successful write clear leftovers of processes that have ended. Each
 * failure becomes a Status carrying a FileFailure with the action, reason and path, its message
 * built by FileFailureStatus.
 */
#include "common/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace solvane {
namespace {

using Action = FileFailure::Action;

// A mode matching none of these tests is Other; callers in this file reach here only for files
// that are not regular.
FileFailure::Kind KindOf(mode_t mode) {
    using Kind = FileFailure::Kind;
    if (S_ISFIFO(mode)) {
        return Kind::Fifo;
    }
    if (S_ISSOCK(mode)) {
        return Kind::Socket;
    }
    if (S_ISCHR(mode)) {
        return Kind::CharacterDevice;
    }
    if (S_ISBLK(mode)) {
        return Kind::BlockDevice;
    }
    return S_ISDIR(mode) ? Kind::Folder : Kind::Other;
}

Status NotRegular(const std::filesystem::path& path, Action action, mode_t mode) {
    return NotRegularFileFailure(path, action, mode);
}

std::string TemporaryPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp-"; }

// For keymap.bin this gives a name like "keymap.bin.tmp-4242-1234567": the process id, a dash and
// a random number below 2^24. The process id lets RemoveStaleTemporaries tell whose file it is.
std::filesystem::path UniqueSibling(const std::filesystem::path& folder, const std::string& prefix) {
    std::random_device seed;
    std::mt19937 generator(seed());
    return folder / (prefix + std::to_string(::getpid()) + "-" + std::to_string(generator() & 0xFFFFFFu));
}

std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
    return UniqueSibling(path.parent_path(), TemporaryPrefix(path));
}

// Removes the temporary files of earlier saves of `path` that a crash cut short: those of a
// process that no longer runs. A running process may still be writing its own.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        pid_t pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        // The process id must be a positive number followed by '-' and must not be this process's
        // own; any other name under the prefix is left alone.
        const auto parsed = std::from_chars(first, last, pid);
        if (parsed.ec != std::errc() || parsed.ptr == last || *parsed.ptr != '-' || pid <= 0 ||
            pid == ::getpid()) {
            continue;
        }
        // Signal 0 only asks whether the process exists; only ESRCH removes the file, so a process
        // running under another user, which gives EPERM, keeps its file.
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

// Links followed at most, as the kernel does before it gives up with ELOOP.
constexpr int kMostLinks = 40;

// The permission bits of the regular file at `path`, if there is one.
std::optional<mode_t> ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // All permission bits, set-id and sticky bits included, are passed on to the new file.
    return info.st_mode & 07777;
}

enum class Existing { Replace, Keep };

Status WriteTargetAtomically(const std::filesystem::path& named, std::span<const std::uint8_t> bytes,
                             FlushToDisk flush, std::optional<mode_t> newFileMode,
                             Existing existing = Existing::Replace) {
    // This check runs on the name as given, before any links are followed.
    if (Status replaceable = CheckReplaceable(named); !replaceable) {
        return replaceable;
    }
    // The temporary file lies beside the real file, so the rename stays within one folder and
    // replaces that file, not the link to it.
    const auto path = WriteTarget(named);
    const auto mode = ModeOf(path);
    const auto temporary = TemporarySibling(path);
    // O_EXCL makes the open fail rather than reuse a name that already exists.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return SystemFileFailure(path, Action::Write, errno);
    }
    // An existing file's mode wins over newFileMode; with neither, the file keeps the 0644 it was
    // opened with, less the umask.
    if (const auto wanted = mode ? mode : newFileMode; wanted && ::fchmod(fd, *wanted) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return SystemFileFailure(path, Action::Write, error);
    }
    std::size_t written = 0;
    // A short write continues from where it stopped, and EINTR repeats the call.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return SystemFileFailure(path, Action::Write, error);
        }
        written += static_cast<std::size_t>(n);
    }
    // The descriptor is closed whether or not the flush worked.
    const int flushError = flush(fd) == 0 ? 0 : errno;
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (flushError != 0 || closeError != 0) {
        ::unlink(temporary.c_str());
        return SystemFileFailure(path, Action::Write, flushError != 0 ? flushError : closeError);
    }
    // A second name for the written file fails where one exists already; a rename would replace it.
    const bool placed = existing == Existing::Replace ? ::rename(temporary.c_str(), path.c_str()) == 0
                                                      : ::link(temporary.c_str(), path.c_str()) == 0;
    // Under Keep the temporary name is removed whether or not the link worked; after success the
    // file remains under `path` alone.
    if (!placed || existing == Existing::Keep) {
        const int error = errno;
        ::unlink(temporary.c_str());
        if (!placed) {
            return SystemFileFailure(path, existing == Existing::Replace ? Action::Replace : Action::Write, error);
        }
    }
    // Make the rename itself durable.
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // A folder that cannot be opened is passed over, and the write still counts as done.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // Leftovers are cleared only after a successful write.
    RemoveStaleTemporaries(folder, path);
    return Status::Ok();
}

}  // namespace

// Follows at most kMostLinks links and stops at the first name that is not a link, or at any
// error. A relative target is joined to the link's own folder: conf/keymap.bin pointing to
// ../data/keymap.bin gives conf/../data/keymap.bin.
std::filesystem::path WriteTarget(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)) || error) {
            return current;
        }
        const auto next = std::filesystem::read_symlink(current, error);
        if (error) {
            return current;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;  // a loop: the write fails there with the system's own reason
}

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return WriteTargetAtomically(path, bytes, &::fsync, std::nullopt);
}

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           FlushToDisk flush) {
    return WriteTargetAtomically(path, bytes, flush, std::nullopt);
}

// The new file takes the mode of `modeOf` when the target does not exist yet; an existing target
// keeps its own mode.
Status WriteFileAtomicallyLike(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               const std::filesystem::path& modeOf) {
    return WriteTargetAtomically(path, bytes, &::fsync, ModeOf(modeOf));
}

// Fails where `path` already exists, leaving that file untouched.
Status CreateFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            const std::filesystem::path& modeOf) {
    return WriteTargetAtomically(path, bytes, &::fsync, ModeOf(modeOf), Existing::Keep);
}

// A longer file gives no error here: reading stops at maxBytes, so callers pass their limit plus
// one to tell an overlong file from a full one.
Result<std::vector<std::uint8_t>> ReadFileBounded(const std::filesystem::path& path,
                                                   std::size_t maxBytes) {
    // Looked at before it is opened, so a device is never opened at all; then opened without
    // waiting and looked at again, in case it was swapped in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return SystemFileFailure(path, Action::Read, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(path, Action::Read, info.st_mode);
    }
    // O_NONBLOCK keeps the open from waiting should a FIFO have replaced the file since the stat,
    // and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return SystemFileFailure(path, Action::Read, errno);
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        // If fstat itself failed, `info` still holds the regular file seen by stat, so the system
        // error is reported.
        return S_ISREG(info.st_mode) ? SystemFileFailure(path, Action::Read, error)
                                     : NotRegular(path, Action::Read, info.st_mode);
    }
    std::vector<std::uint8_t> bytes(maxBytes);
    std::size_t filled = 0;
    while (filled < maxBytes) {
        const ssize_t n = ::read(fd, bytes.data() + filled, maxBytes - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return SystemFileFailure(path, Action::Read, error);
        }
        // A read of 0 is the end of the file; the buffer is then cut to what was filled.
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

Result<std::optional<std::vector<std::uint8_t>>> ReadFileIfPresent(const std::filesystem::path& path,
                                                                    std::size_t maxBytes) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing file is success with no bytes; any other failure to look at it is an error.
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::optional<std::vector<std::uint8_t>>();
    }
    if (error) {
        return Status{ErrorCode::FileError, "cannot read " + path.string() + ": " + error.message()};
    }
    auto bytes = ReadFileBounded(path, maxBytes);
    if (!bytes) {
        return bytes.status();
    }
    return std::optional(std::move(bytes.value()));
}

Status CheckReplaceable(const std::filesystem::path& path) {
    struct stat info {};
    // A missing name is accepted, since the save creates it.
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? Status::Ok() : SystemFileFailure(path, Action::Replace, errno);
    }
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) {
        // A link to nothing: the save replaces the link.
        return errno == ENOENT ? Status::Ok() : SystemFileFailure(path, Action::Replace, errno);
    }
    // For a link, `info` now describes what it points to, so a link to a regular file passes and a
    // link to a folder is refused.
    return S_ISREG(info.st_mode) ? Status::Ok() : NotRegular(path, Action::Replace, info.st_mode);
}

Status CheckReplaceableOwnFile(const std::filesystem::path& path, FileRecogniser isOurs,
                               std::string_view what) {
    if (Status replaceable = CheckReplaceable(path); !replaceable) {
        return replaceable;
    }
    struct stat info {};
    // stat follows links, so a missing target or a link to nothing has no content to recognise and
    // is accepted.
    if (::stat(path.c_str(), &info) != 0) {
        return Status::Ok();  // nothing there (or a link to nothing)
    }
    auto head = ReadFileBounded(path, kRecognisedHeadBytes);
    if (!head) {
        return head.status();
    }
    // The recogniser gets the full file size and at most kRecognisedHeadBytes from the file's
    // start.
    if (!isOurs(static_cast<std::uintmax_t>(info.st_size), head.value())) {
        return {ErrorCode::InvalidArgument, path.string() + " is not " + std::string(what) + "; it is left as it is",
                FileFailure{Action::Replace, FileFailure::Reason::NotOurs, path.string()}};
    }
    return Status::Ok();
}

Status CheckFolderWritable(const std::filesystem::path& folder) {
    // A throwaway file is created and removed at once; this tests only whether the folder accepts
    // a new file.
    const auto probe = UniqueSibling(folder, ".solvane-probe-");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        return {ErrorCode::FileError, "cannot write in " + folder.string() + ": " + std::strerror(error),
                FileFailure{Action::Write, FileFailure::Reason::System, folder.string(), error}};
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return Status::Ok();
}

std::string FileFailureReason(const FileFailure& failure) {
    using Reason = FileFailure::Reason;
    using Kind = FileFailure::Kind;
    // System errors use the system's own text; NotRegular leaves the switch to name the kind of
    // file found.
    switch (failure.reason) {
        case Reason::System:
            return std::strerror(failure.systemError);
        case Reason::NotOurs:
            return "it is not a file of this program; it is left as it is";
        case Reason::Busy:
            return "another program is changing the data folder";
        case Reason::NotRegular:
            break;
    }
    const char* kind = "a special file";
    switch (failure.kind) {
        case Kind::Fifo: kind = "a FIFO"; break;
        case Kind::Socket: kind = "a socket"; break;
        case Kind::CharacterDevice: kind = "a character device"; break;
        case Kind::BlockDevice: kind = "a block device"; break;
        case Kind::Folder: kind = "a folder"; break;
        case Kind::Other: break;
    }
    return std::string("it is ") + kind + ", not a regular file";
}

Status FileFailureStatus(FileFailure failure) {
    const char* verb = "cannot read";
    switch (failure.action) {
        case Action::Read: break;
        case Action::Write: verb = "cannot write"; break;
        case Action::Replace: verb = "cannot replace"; break;
        case Action::Lock: verb = "cannot lock"; break;
        case Action::Rename: verb = "cannot rename to"; break;
        case Action::Delete: verb = "cannot delete"; break;
        case Action::CreateFolder: verb = "cannot create"; break;
    }
    std::string message = std::string(verb) + " " + failure.path + ": " + FileFailureReason(failure);
    // Only a Busy reason gives ErrorCode::Busy; every other failure is a FileError.
    const ErrorCode code = failure.reason == FileFailure::Reason::Busy ? ErrorCode::Busy : ErrorCode::FileError;
    return {code, std::move(message), std::move(failure)};
}

Status SystemFileFailure(const std::filesystem::path& path, FileFailure::Action action, int error) {
    return FileFailureStatus({action, FileFailure::Reason::System, path.string(), error});
}

Status NotRegularFileFailure(const std::filesystem::path& path, FileFailure::Action action, unsigned mode) {
    FileFailure failure{action, FileFailure::Reason::NotRegular, path.string()};
    failure.kind = KindOf(static_cast<mode_t>(mode));
    return FileFailureStatus(std::move(failure));
}

}  // namespace solvane
