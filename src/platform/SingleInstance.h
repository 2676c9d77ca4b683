#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/Result.h"

namespace solvane {

// The name of the lock that keeps a second copy of the program from starting.
inline constexpr const char* kSingleInstanceName = " {57D1171D-1a34-0804-8A3A-65ABA2150002}";

// Where the runtime folder may be.
struct RuntimeFolderSources {
    std::optional<std::string> xdgRuntimeDir;  // $XDG_RUNTIME_DIR
    std::filesystem::path temporary;           // the system's temporary folder
};

// The sources as this process's environment gives them.
RuntimeFolderSources RuntimeFolderSourcesFromEnvironment();

// A folder of this user that no one else may enter: $XDG_RUNTIME_DIR when it is an absolute path
// to such a folder, else "solvane-<uid>" in the temporary folder, created private. A link there,
// or a folder of another user, is refused, never used.
Result<std::filesystem::path> ChooseRuntimeFolder(const RuntimeFolderSources& sources);

// Holds an exclusive lock on a file in the runtime folder for as long as it lives; the system
// releases it when the process ends, however it ends, so only a running copy holds it.
class SingleInstance {
public:
    enum class State {
        Acquired,       // this is the only copy
        HeldByAnother,  // another copy of this user runs
        Unavailable,    // no lock could be made (see problem()); nothing says another copy runs
    };

    // `folder` empty: ChooseRuntimeFolder from the environment.
    explicit SingleInstance(std::filesystem::path folder = {}, std::string name = kSingleInstanceName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    State state() const { return m_state; }
    bool acquired() const { return m_state == State::Acquired; }
    // Why the lock is unavailable.
    const Status& problem() const { return m_problem; }
    const std::filesystem::path& lockPath() const { return m_path; }
    // Where the copy that holds the lock listens for a second start (empty when unavailable).
    std::filesystem::path activationPath() const {
        return m_path.empty() ? m_path : std::filesystem::path(m_path).replace_extension(".socket");
    }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    State m_state = State::Unavailable;
    Status m_problem;
};

}  // namespace solvane
