#pragma once

#include <filesystem>
#include <string>

#include "common/Result.h"
#include "keys/KeyAssignment.h"

namespace solvane {

// What a launch key asks of the desktop: run a program in its own folder, or open a sound,
// a file or a folder with the desktop's default application.
struct LaunchRequest {
    AssignmentKind kind = KIND_PLAY_SOUND;
    std::filesystem::path target;
    std::filesystem::path folder;  // the folder that holds the target
};

// Carries a request out, never through a shell, and does not wait for what it started.
class LaunchService {
public:
    virtual ~LaunchService() = default;
    virtual Status Launch(const LaunchRequest& request) = 0;
    // Runs a program (the firmware updater) in `folder`.
    virtual Status StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder) = 0;
    // Opens a web page in the desktop's browser.
    virtual Status OpenWebPage(const std::string& url) = 0;
};

}  // namespace solvane
