#include <filesystem>
#include <iostream>
#include <system_error>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "platform/HidapiTransport.h"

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
    return solvane::RunCli(arguments, std::cout, std::cerr, environment);
}
