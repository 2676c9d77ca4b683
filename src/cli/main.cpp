#include <filesystem>
#include <iostream>
#include <system_error>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Cli.h"
#include "platform/DetachedProgram.h"
#include "platform/HidapiTransport.h"
#include "platform/WindowBusClient.h"

namespace {

// VER.bin and the updater: beside the executable in the build tree or a portable copy, else in
// share/solvane of the prefix the executable is installed in.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const auto beside = executable.parent_path();
    if (std::filesystem::exists(beside / "VER.bin", error)) {
        return beside;
    }
    return (beside / SOLVANE_DATA_FROM_BIN).lexically_normal();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    solvane::CliEnvironment environment;
    environment.dataFolder = solvane::DataFolderSourcesFromEnvironment();
    environment.autostart = solvane::AutostartSourcesFromEnvironment();
    // The window is installed beside this tool.
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        environment.windowProgram = self.parent_path() / "solvane";
    }
    environment.hardware = [] { return std::make_unique<solvane::HidapiTransport>(); };
    environment.programFolder = ProgramFolder();
    environment.startProgram = solvane::StartDetachedProgram;
    environment.callWindow = [](const solvane::WindowCall& call) {
        // Properties are read by name; every other member is a method.
        const bool property = call.member == "Source" || call.member == "ActiveProfile";
        return solvane::CallRunningWindow(call.member, call.arguments, property);
    };
    return solvane::RunCli(arguments, std::cout, std::cerr, environment);
}
