/*
 * Chooses a folder that only this user can enter and takes an exclusive flock on a lock file
 * inside it. ChooseRuntimeFolder prefers $XDG_RUNTIME_DIR. Otherwise it falls back to a per-uid
 * folder under the temporary folder, which it creates or tightens. Both candidates must pass
 * CheckPrivateFolder. The constructor opens the lock file and records one of three outcomes:
 * Acquired while the descriptor stays open, HeldByAnother when the lock is busy, or Unavailable
 * with problem() explaining why.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/DataFolderLock.h"

namespace solvane {
namespace {

Status Refused(const std::filesystem::path& folder, const std::string& why) {
    return {ErrorCode::Failed, "cannot use " + folder.string() + " for the single-instance lock: " + why};
}

// A folder (not a link) of this user that others cannot enter.
Status CheckPrivateFolder(const std::filesystem::path& folder) {
    // lstat judges a symbolic link as itself, so a link fails the folder test instead of being
    // followed.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        return Refused(folder, std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        return Refused(folder, "it is not a folder");
    }
    if (info.st_uid != ::geteuid()) {
        return Refused(folder, "it belongs to another user");
    }
    // Any group or other permission bit refuses the folder; for example, mode 0750 fails and 0700
    // passes.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return Refused(folder, "other users may enter it");
    }
    return Status::Ok();
}

}  // namespace

RuntimeFolderSources RuntimeFolderSourcesFromEnvironment() {
    RuntimeFolderSources sources;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        sources.xdgRuntimeDir = runtime;
    }
    std::error_code error;
    // If the temporary folder cannot be determined, /tmp is used.
    sources.temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        sources.temporary = "/tmp";
    }
    return sources;
}

Result<std::filesystem::path> ChooseRuntimeFolder(const RuntimeFolderSources& sources) {
    // The XDG rules: only an absolute path counts, and only a folder as private as they say.
    if (sources.xdgRuntimeDir && std::filesystem::path(*sources.xdgRuntimeDir).is_absolute() &&
        CheckPrivateFolder(*sources.xdgRuntimeDir).ok()) {
        return std::filesystem::path(*sources.xdgRuntimeDir);
    }
    // For uid 1000 this is "<temporary>/solvane-1000".
    const auto folder = sources.temporary / ("solvane-" + std::to_string(::geteuid()));
    // EEXIST is accepted so a folder from an earlier run is reused. Whatever already stands there
    // is checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return Refused(folder, std::strerror(errno));
    }
    struct stat info {};
    // One made by this user earlier with a looser mode is tightened; anything else is refused.
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::chmod(folder.c_str(), 0700);
    }
    // This final check also refuses the folder when chmod failed or the path is a link or not a
    // folder.
    if (Status checked = CheckPrivateFolder(folder); !checked) {
        return checked;
    }
    return folder;
}

SingleInstance::SingleInstance(std::filesystem::path folder, std::string name) {
    if (folder.empty()) {
        auto chosen = ChooseRuntimeFolder(RuntimeFolderSourcesFromEnvironment());
        if (!chosen) {
            m_problem = chosen.status();
            return;
        }
        folder = chosen.value();
    }
    // activationPath() derives the socket name from this path by swapping ".lock" for ".socket".
    m_path = folder / ("solvane" + name + ".lock");
    auto opened = OpenLockFile(m_path, 0600);
    if (!opened) {
        m_problem = opened.status();
        return;
    }
    const int fd = opened.value();
    // LOCK_NB makes a lock held by another process fail at once with EWOULDBLOCK instead of
    // waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            m_state = State::HeldByAnother;
        } else {
            m_problem = {ErrorCode::Failed, "cannot lock " + m_path.string() + ": " + std::strerror(error)};
        }
        return;
    }
    // The lock lasts as long as this descriptor is open; the destructor's close releases it.
    m_fd = fd;
    m_state = State::Acquired;
}

SingleInstance::~SingleInstance() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace solvane
