#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Autostart.h"
#include "common/DataFolder.h"
#include "common/Result.h"
#include "link/HidTransport.h"
#include "link/Pause.h"

namespace solvane {

// A call on the running window's session-bus interface: a method with its arguments, or the
// name of a property to read.
struct WindowCall {
    std::string member;
    std::vector<std::string> arguments;
};
// Calls the running window: nothing when no window runs, else its reply or its error.
using WindowCaller = std::function<std::optional<Result<std::string>>(const WindowCall&)>;

// What the command line needs from the outside world, so tests can supply their own.
struct CliEnvironment {
    DataFolderSources dataFolder;                             // the environment's folders
    AutostartSources autostart;                               // where the login autostart entry goes
    std::filesystem::path windowProgram;                      // the window's executable, for that entry
    std::function<std::unique_ptr<HidTransport>()> hardware;  // the real keyboard's transport
    PauseFunction pause = SleepPause;                         // the protocol's pauses
    PauseFunction readTimeoutWait = SleepPause;               // the virtual keyboard's time-outs
    // Runs when a command has read the data folder's files and is about to save its change;
    // tests start a concurrent writer here.
    std::function<void()> beforeSave;
    // Runs when a command finds another program changing the data folder and waits for it.
    std::function<void()> folderBusy;
    // How long a command waits for another program that is using the keyboard.
    std::chrono::milliseconds keyboardPatience = std::chrono::seconds(60);
    // Runs when a command finds another program using the keyboard and waits for it.
    std::function<void()> keyboardBusy;
    // The folder of the program's read-only files: VER.bin and the firmware updater.
    std::filesystem::path programFolder;
    // Starts a program in `folder` without waiting for it (the firmware updater).
    std::function<Status(const std::filesystem::path& program, const std::filesystem::path& folder)> startProgram;
    // The running window on the session bus; unset: no window is looked for.
    WindowCaller callWindow;
};

// Runs solvane-cli with `arguments` (without the program name). Returns the exit status.
int RunCli(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment);

}  // namespace solvane
