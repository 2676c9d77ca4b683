// names: the names the other commands take, one per line, for completion and scripts.
#include <algorithm>
#include <array>
#include <ostream>
#include <set>

#include "cli/CliContext.h"
#include "cli/KeyText.h"
#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeySlotTable.h"
#include "link/PanelValues.h"

namespace solvane {
namespace {

// Takes exactly one word. With none, the message lists the choices; with more, it names the second
// word.
int Names(CliContext& context, std::span<const std::string> arguments) {
    if (arguments.size() != 1) {
        return context.UsageError(arguments.empty() ? "names needs what to list: keys, effects, directions or functions"
                                                    : "unexpected argument " + arguments[1]);
    }
    const std::string& what = arguments[0];
    std::ostream& out = context.out();
    if (what == "keys") {
        // Each name once, in the order of the keyboard picture's slots: the table's name, then
        // the keycap's and the common ones.
        std::set<std::string> shown;
        for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
            // Slots not on the keyboard picture are skipped, so their names are never printed.
            if (!HasKeyOnPicture(slot)) {
                continue;
            }
            for (const std::string& name : SlotNames(slot)) {
                if (shown.insert(name).second) {
                    out << name << '\n';
                }
            }
        }
    } else if (what == "effects") {
        for (const auto& effect : kLightingEffects) {
            // Two lines per effect, the English name and then the name field, so the output has
            // twice as many lines as there are effects.
            out << effect.englishName << '\n' << effect.name << '\n';
        }
    } else if (what == "directions") {
        for (const auto& direction : kLightingDirections) {
            out << direction.name << '\n';
        }
    } else if (what == "functions") {
        for (const auto& function : FunctionCodeTable) {
            // Function names are held as UTF-16 and converted to UTF-8 for output.
            out << function.englishName << '\n' << Utf16ToUtf8(function.name) << '\n';
        }
    } else {
        return context.UsageError("names lists keys, effects, directions or functions, not " + what);
    }
    return kExitOk;
}

constexpr std::array kCommands{
    CliCommand{"names", "list the key, effect, direction or function names the commands take",
               "Usage: solvane-cli [OPTIONS] names keys|effects|directions|functions\n"
               "Lists, one per line, the names of the keyboard's keys that SLOT and KEY take (the\n"
               "short name `keys` shows, then the keycap's and common names: Back, Backspace),\n"
               "the lighting effects (English and Chinese), the directions, or the named\n"
               "functions that `assign SLOT function` takes (English and Chinese). Used by the\n"
               "bash completion.\n",
               Names},
};

}  // namespace

std::span<const CliCommand> NameCommands() { return kCommands; }

}  // namespace solvane
