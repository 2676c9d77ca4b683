/*
 * Runs solvane-cli: gathers every command group into one table, reads the global options and the
 * command name from the arguments, and hands the rest to the chosen command's handler with a
 * CliContext. Help, usage errors and conflicting options are settled before any handler runs, each
 * usage error returning kExitUsage after one line on the error stream. RunCli wraps RunCommandLine
 * so that output which could not be flushed turns a success into a failure.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "cli/CliContext.h"

namespace solvane {
namespace {

// The order of the groups is the order the help lists the commands in.
std::vector<CliCommand> AllCommands() {
    std::vector<CliCommand> commands;
    for (auto group : {LinkCommands(), FirmwareCommands(), PanelCommands(), HistoryCommands(), KeyCommands(),
                       MacroCommands(), ProfileCommands(), TransferCommands(), NameCommands(), DesktopCommands(),
                       AutoSwitchCommands()}) {
        commands.insert(commands.end(), group.begin(), group.end());
    }
    return commands;
}

void PrintUsage(std::ostream& out, const std::vector<CliCommand>& commands) {
    out << "Usage: solvane-cli [OPTIONS] COMMAND [ARGUMENTS]\n"
           "Configure the keyboard from the command line.\n"
           "\n"
           "Commands:\n";
    for (const auto& command : commands) {
        std::string name = command.name;
        // Each name is padded to at least 13 characters with at least two spaces after it: "auto"
        // (4) becomes 13, a 12-character name becomes 14.
        name.resize(std::max<std::size_t>(name.size() + 2, 13), ' ');
        out << "  " << name << command.summary << '\n';
    }
    out << "\n"
           "Options:\n"
           "  --data-dir DIR          folder of keymap.bin (default $SOLVANE_DATA_DIR,\n"
           "                          else $XDG_DATA_HOME/solvane)\n"
           "  --simulate[=STATE_FILE] use the built-in virtual keyboard; with STATE_FILE its\n"
           "                          settings persist across runs\n"
           "  --sim-fault=NAME        switch a fault of the virtual keyboard on (implies\n"
           "                          --simulate; repeatable): silent, garbage,\n"
           "                          unplug-after:N (reports), corrupt-macro-block:N (0..31)\n"
           "  --trace                 print every report and pause exchanged with the keyboard\n"
           "  --json                  one JSON document on standard output (info, keys, light,\n"
           "                          macro list, macro show, profile list, status, history,\n"
           "                          write --dry-run, firmware, auto); see solvane-cli(1)\n"
           "  --help                  show this help (COMMAND --help: that command's help)\n"
           "\n"
           "Exit status: 0 success, 1 the operation failed, 2 wrong arguments, 3 no keyboard\n"
           "found, 4 the keyboard is there but cannot be opened (permissions), 5 a check\n"
           "found something (status: keymap.bin differs; firmware: an update is offered).\n";
}

// The command line as given, run; its output not yet known to have reached its reader.
int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   const CliEnvironment& environment);

}  // namespace

int RunCli(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment) {
    const int status = RunCommandLine(arguments, out, err, environment);
    // Output that never arrived (a full disk, a closed output) is what was asked for, lost.
    if (!out.flush()) {
        err << "solvane-cli: the output could not be written: standard output is full or closed\n";
        // Only a success is changed; a status that already reports a failure is kept as it is.
        return status == kExitOk ? kExitFailure : status;
    }
    return status;
}

namespace {

int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   const CliEnvironment& environment) {
    const auto commands = AllCommands();
    GlobalOptions options;
    bool help = false;
    const CliCommand* command = nullptr;
    std::vector<std::string> commandArguments;
    auto usage = [&](const std::string& message) {
        err << "solvane-cli: " << message << " (see solvane-cli --help)\n";
        return kExitUsage;
    };
    // Global options are recognised anywhere, before or after the command, so "auto --json" sets
    // the global flag and a command never receives these options among its own arguments.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--trace") {
            options.trace = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--simulate") {
            options.simulate = true;
        } else if (argument.starts_with("--simulate=")) {
            options.simulate = true;
            options.stateFile = argument.substr(std::string_view("--simulate=").size());
            if (options.stateFile->empty()) {
                return usage("--simulate= needs a state file");
            }
        } else if (argument.starts_with("--sim-fault=")) {
            auto fault = ParseSimFault(std::string_view(argument).substr(std::string_view("--sim-fault=").size()));
            if (!fault) {
                return usage(fault.status().message());
            }
            // A fault belongs to the virtual keyboard, so asking for one means using it.
            options.simulate = true;
            options.faults.push_back(fault.value());
        } else if (argument == "--data-dir" || argument.starts_with("--data-dir=")) {
            std::string value;
            if (argument == "--data-dir") {
                if (i + 1 < arguments.size()) {
                    value = arguments[++i];
                }
            } else {
                value = argument.substr(std::string_view("--data-dir=").size());
            }
            if (value.empty()) {
                return usage("--data-dir needs a folder");
            }
            options.dataDir = value;
        } else if (command != nullptr) {
            // Everything else after the command belongs to it.
            commandArguments.push_back(argument);
        } else if (argument.starts_with("-")) {
            return usage("unknown option " + argument);
        } else {
            // There is no break, so if two groups held the same name the later one would be
            // chosen.
            for (const auto& candidate : commands) {
                if (argument == candidate.name) {
                    command = &candidate;
                }
            }
            if (command == nullptr) {
                return usage("unknown command " + argument);
            }
        }
    }
    // Help wins over every other check: "auto --help" prints that command's help even with
    // conflicting options or no valid command arguments.
    if (help) {
        if (command != nullptr) {
            out << command->help;
        } else {
            PrintUsage(out, commands);
        }
        return kExitOk;
    }
    if (command == nullptr) {
        return usage("no command given");
    }
    // Both would write to standard output, so together they are refused before any command runs.
    if (options.json && options.trace) {
        return usage("--json and --trace both write to standard output; give one of them");
    }
    if (options.json && !command->json) {
        return usage(std::string("--json is not available for ") + command->name);
    }
    // The context is made only once every argument check has passed, so a usage error never
    // reaches the keyboard or the data folder.
    CliContext context(options, environment, out, err);
    return command->run(context, commandArguments);
}

}  // namespace

}  // namespace solvane
