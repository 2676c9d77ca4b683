#include "platform/DetachedProgram.h"

#include <spawn.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace solvane {

Status StartDetachedProgram(const std::filesystem::path& program, const std::filesystem::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return {error == ENOENT ? ErrorCode::NotFound : ErrorCode::Failed,
                "cannot start " + path + ": " + std::strerror(error)};
    }
    return Status::Ok();
}

}  // namespace solvane
