#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "sim/VirtualKeyboard.h"

namespace solvane::testing {

struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The lines of a command's output.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The environment of an in-process solvane-cli: pauses and time-outs recorded instead of slept,
// and as "hardware" a virtual keyboard that is not plugged in (--simulate gives a working one).
inline CliEnvironment TestCliEnvironment() {
    CliEnvironment environment;
    environment.pause = nullptr;
    environment.readTimeoutWait = nullptr;
    environment.hardware = [] {
        VirtualKeyboardOptions options;
        options.waitForTimeout = nullptr;
        auto keyboard = std::make_unique<VirtualKeyboard>(std::move(options));
        keyboard->setUnplugged(true);
        return keyboard;
    };
    return environment;
}

// Runs solvane-cli in-process in `environment`.
inline CliOutcome RunCliWith(const CliEnvironment& environment, const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    CliOutcome outcome;
    outcome.status = RunCli(arguments, out, err, environment);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

inline CliOutcome RunCliForTest(std::vector<std::string> arguments) {
    return RunCliWith(TestCliEnvironment(), arguments);
}

// The arguments that run solvane-cli on the data folder `folder` with a virtual keyboard that
// keeps its flash in `folder`/kb.state across runs.
inline std::vector<std::string> InFolder(const std::filesystem::path& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(),
                     {"--data-dir", folder.string(), "--simulate=" + (folder / "kb.state").string()});
    return arguments;
}

// Runs solvane-cli on the data folder `folder` with a virtual keyboard that keeps its flash in
// `folder`/kb.state across runs.
inline CliOutcome RunCliInFolder(const std::filesystem::path& folder, std::vector<std::string> arguments) {
    return RunCliForTest(InFolder(folder, std::move(arguments)));
}

}  // namespace solvane::testing
