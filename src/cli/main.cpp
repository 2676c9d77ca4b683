#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Cli.h"
#include "common/ProgramFolder.h"
#include "platform/DetachedProgram.h"
#include "platform/HidapiTransport.h"
#include "platform/WindowBusClient.h"

int main(int argc, char** argv) {
    // A closed standard stream would be taken by the next file opened, and output would land in
    // it; a descriptor that refuses writes makes the failure show instead.
    for (const int fd : {0, 1, 2}) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            static_cast<void>(::open("/dev/null", O_RDONLY));  // takes `fd`, the lowest free
        }
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    solvane::CliEnvironment environment;
    environment.dataFolder = solvane::DataFolderSourcesFromEnvironment();
    environment.autostart = solvane::AutostartSourcesFromEnvironment();
    // The window is installed beside this tool; VER.bin and the updater lie where its files do.
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        environment.windowProgram = self.parent_path() / "solvane";
        environment.programFolder = solvane::ProgramFolderOf(self.parent_path());
    }
    environment.hardware = [] { return std::make_unique<solvane::HidapiTransport>(); };
    environment.startProgram = solvane::StartDetachedProgram;
    environment.callWindow = [](const solvane::WindowCall& call) {
        // Properties are read by name; every other member is a method.
        const bool property = call.member == "Source" || call.member == "ActiveProfile";
        return solvane::CallRunningWindow(call.member, call.arguments, property);
    };
    return solvane::RunCli(arguments, std::cout, std::cerr, environment);
}
