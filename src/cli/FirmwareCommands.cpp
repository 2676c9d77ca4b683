// firmware: the firmware check against VER.bin, and the updater started as the window starts it.
#include <array>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "cli/CliContext.h"
#include "cli/JsonText.h"
#include "cli/TerminalText.h"
#include "link/CommandSet.h"
#include "link/FirmwareCheck.h"

namespace solvane {
namespace {

// Formats the version as "major.minor" in decimal, so major 1 and minor 12 give "1.12". snprintf
// cuts the text to fit the 16-byte buffer, so the result never exceeds 15 characters.
std::string VersionText(FirmwareVersion version) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u", version.major, version.minor);
    return text;
}

// Accepts only "--update", and giving it more than once is harmless. The steps run in this order:
// read the expected version from VER.bin, connect and lock the keyboard, read its version, compare
// the two, then print the result. Only with --update, and only when an update is offered, does it
// start the updater.
int Firmware(CliContext& context, std::span<const std::string> arguments) {
    bool update = false;
    for (const auto& argument : arguments) {
        if (argument != "--update") {
            return context.UsageError("unexpected argument " + argument);
        }
        update = true;
    }
    // JSON output only reports the check. Asking for it together with --update is a usage error,
    // so a script reading the JSON never also launches a program.
    if (update && context.json()) {
        return context.UsageError("--json shows the check; it starts nothing");
    }
    const auto verFile = context.programFolder() / ver_file::kFileName;
    std::error_code error;
    // The error_code overload turns a filesystem error into "not a regular file" instead of an
    // exception. The note does not stop the command.
    if (!std::filesystem::is_regular_file(verFile, error)) {
        // The window then expects 0.0 and never offers an update; a script should know why.
        context.Note("there is no " + Printable(verFile.string()) + "; the expected version counts as 0.0");
    }
    // This runs even when the file is missing; the expected version then counts as 0.0, as the
    // note says.
    const FirmwareVersion expected = LoadDriverVersion(verFile);
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    // The lock lives in `transfer` until the function returns, so the version read happens while
    // it is held. A failed lock ends the command with kExitFailure.
    const auto transfer = context.LockKeyboard(*link);
    if (!transfer) {
        return kExitFailure;
    }
    const auto firmware = GetVersion(*link);
    if (!firmware) {
        return context.Fail(firmware.status());
    }
    // True when the keyboard's firmware is older than the expected one. That case gives
    // kExitDifferent, which the help calls status 5.
    const bool offered = FirmwareUpdateOffered(expected, firmware.value());
    if (context.json()) {
        const auto version = [](FirmwareVersion v) { return nlohmann::ordered_json{{"major", v.major}, {"minor", v.minor}}; };
        context.out() << JsonText({{"version", kJsonVersion},
                                   {"keyboard", version(firmware.value())},
                                   {"expected", version(expected)},
                                   {"updateOffered", offered}})
                      << '\n';
        // JSON gives the same exit status as the plain text check.
        return offered ? kExitDifferent : kExitOk;
    }
    context.out() << "keyboard firmware: " << VersionText(firmware.value()) << "\n"
                  << "expected firmware: " << VersionText(expected) << "\n"
                  << "update: "
                  << (offered ? "offered (the keyboard's firmware is older)" : "not needed") << "\n";
    // Without --update the exit status reports the comparison. With --update and nothing offered,
    // the status is 0 and nothing is started.
    if (!update) {
        return offered ? kExitDifferent : kExitOk;
    }
    if (!offered) {
        return kExitOk;
    }
    const auto updater = context.programFolder() / kUpdaterFileName;
    // startProgram may be empty. The user is then told the updater's path so they can start it
    // themselves.
    if (!context.environment().startProgram) {
        return context.Fail("this build cannot start programs; start " + updater.string() + " yourself");
    }
    // The updater is started in the program folder and is not waited for. A failed start is
    // reported with the message it returned.
    if (auto started = context.environment().startProgram(updater, context.programFolder()); !started) {
        return context.Fail("the firmware updater could not be started: " + started.message());
    }
    context.out() << "started the firmware updater " << Printable(updater.string()) << '\n';
    return kExitOk;
}

constexpr std::array kCommands{
    CliCommand{"firmware", "compare the keyboard's firmware with the expected one; start the updater",
               "Usage: solvane-cli [OPTIONS] firmware [--update]\n"
               "Reads the keyboard's firmware version and compares it with the version this\n"
               "program expects (VER.bin in the program's folder, share/solvane when installed).\n"
               "An update is offered when the keyboard's firmware is older. Exit status 0 when\n"
               "none is needed, 5 when one is offered. With --update, when an update is offered,\n"
               "starts the firmware updater Solvane_Update from the program's folder, as the\n"
               "window does, without waiting for it (exit status 0 once it is started). With\n"
               "--json, the check as one JSON document.\n",
               Firmware, true},
};

}  // namespace

// kCommands has static storage, so the returned span stays valid for the whole program.
std::span<const CliCommand> FirmwareCommands() { return kCommands; }

}  // namespace solvane
