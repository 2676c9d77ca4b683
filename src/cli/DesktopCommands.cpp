// autostart: whether the window starts, hidden in the tray, when the user logs in.
#include <array>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/TerminalText.h"
#include "common/Autostart.h"

namespace solvane {
namespace {

// With no argument, reports whether the entry exists; "off" removes it; "on" first requires the
// window program to be a regular file. The error_code overload of is_regular_file makes a
// filesystem error count as not installed instead of throwing. Paths pass through Printable before
// they are printed.
int Autostart(CliContext& context, std::span<const std::string> arguments) {
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != "on" && arguments[0] != "off")) {
        return context.UsageError("autostart takes on, off or nothing");
    }
    const auto found = AutostartEntryPath(context.environment().autostart);
    if (!found) {
        return context.Fail(found.status());
    }
    const std::filesystem::path& entry = found.value();
    const std::string where = Printable(entry.string());
    if (arguments.empty()) {
        context.out() << "autostart: " << (AutostartEnabled(entry) ? "on" : "off") << " (" << where << ")\n";
        return kExitOk;
    }
    if (arguments[0] == "off") {
        if (auto removed = DisableAutostart(entry); !removed) {
            return context.Fail(removed);
        }
        context.out() << "autostart: off (" << where << " removed)\n";
        return kExitOk;
    }
    const std::filesystem::path& program = context.environment().windowProgram;
    std::error_code error;
    if (program.empty() || !std::filesystem::is_regular_file(program, error)) {
        return context.Fail("the window, " + Printable(program.string()) +
                            ", is not installed beside solvane-cli: nothing to start at login");
    }
    if (auto written = EnableAutostart(entry, program); !written) {
        return context.Fail(written);
    }
    context.out() << "autostart: on (" << where << " starts " << Printable(program.string())
                  << " --minimized)\n";
    return kExitOk;
}

// Each entry gives the command name, the one-line summary, the full help text and the handler.
constexpr std::array kCommands{
    CliCommand{"autostart", "start the window hidden in the tray at login: on, off, or show",
               "Usage: solvane-cli autostart [on|off]\n"
               "on writes the desktop's autostart entry solvane.desktop into\n"
               "$XDG_CONFIG_HOME/autostart (~/.config/autostart by default), which starts the\n"
               "window installed beside this tool with --minimized at login: hidden in the tray,\n"
               "with launch keys working, until the tray icon opens it. off removes the entry.\n"
               "Without an argument, says whether it is there. The window's tray menu item\n"
               "\"开机启动\" does the same.\n",
               Autostart},
};

}  // namespace

// The span views the static table, so it stays valid for the program's life.
std::span<const CliCommand> DesktopCommands() { return kCommands; }

}  // namespace solvane
