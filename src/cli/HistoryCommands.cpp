// status, history, restore: what is not on the keyboard, and going back to what was.
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/ImageDifferenceText.h"
#include "cli/JsonText.h"
#include "cli/KeyText.h"
#include "cli/TerminalText.h"
#include "common/ParseNumber.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeymapFile.h"
#include "link/ImageDifferences.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "profiles/KeyboardHistory.h"
#include "profiles/KeyboardSave.h"

namespace solvane {
namespace {

// Exits 0 when nothing differs and kExitDifferent otherwise, in both JSON and text output. `held`
// starts as keymap.bin's own image, and ReadStoredFields fills in what the keyboard holds. It is
// then compared with AsSent of the same image, the form a write would send.
int ShowStatus(CliContext& context, std::span<const std::string> arguments) {
    if (!arguments.empty()) {
        return context.UsageError("unexpected argument " + arguments[0]);
    }
    auto configuration = std::make_unique<Configuration>();
    // MissingKeymap::Refuse stops the command when keymap.bin does not exist, before any keyboard
    // is looked for.
    if (!context.LoadKeymap(*configuration, MissingKeymap::Refuse, KeymapUse::Show)) {
        return kExitFailure;
    }
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    const DeviceImage file = AsSent(configuration->image);
    DeviceImage held = configuration->image;
    if (auto read = ReadStoredFields(*link, held); !read) {
        return context.Fail(read);
    }
    // Each entry is one differing section. All macro blocks share a single "macro blocks" entry.
    const auto differences = Differences(file, held);
    const int status = differences.empty() ? kExitOk : kExitDifferent;
    if (context.json()) {
        auto sections = nlohmann::ordered_json::array();
        for (const auto& difference : differences) {
            sections.push_back({{"section", difference.section}, {"detail", difference.detail}});
        }
        context.out() << JsonText({{"version", kJsonVersion},
                                   {"same", differences.empty()},
                                   {"differences", std::move(sections)}})
                      << '\n';
        return status;
    }
    if (differences.empty()) {
        context.out() << "the keyboard holds what keymap.bin holds\n";
        return status;
    }
    context.out() << "keymap.bin differs from the keyboard:\n";
    for (const auto& difference : differences) {
        context.out() << "  " << difference.section << ": " << difference.detail << '\n';
    }
    return status;
}

// Converts to time_t, then to local broken-down time using the platform's reentrant call. Note
// that localtime_s takes its arguments in the reverse order of localtime_r. The "YYYY-MM-DD
// HH:MM:SS" text is 19 characters, which fits the 32-byte buffer.
std::string LocalTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Gives the local time, then ", before a ", then the reason text of the change the snapshot
// preceded.
std::string SnapshotText(const Snapshot& snapshot) {
    return LocalTimeText(snapshot.time) + ", before a " + SnapshotReasonText(snapshot.reason);
}

// Numbers snapshots by their position in List()'s order, starting at 1. Restore takes the same
// numbers, so they must be computed the same way in both places.
int History(CliContext& context, std::span<const std::string> arguments) {
    if (!arguments.empty()) {
        return context.UsageError("unexpected argument " + arguments[0]);
    }
    const auto folder = context.DataFolder();
    if (!folder) {
        return kExitFailure;
    }
    const auto snapshots = KeyboardHistory(*folder).List();
    if (!snapshots) {
        return context.Fail(snapshots.status());
    }
    if (context.json()) {
        auto list = nlohmann::ordered_json::array();
        // JSON gives each snapshot's number, its local time as text, its whole seconds since the
        // epoch as unixTime, and its reason.
        for (std::size_t i = 0; i < snapshots->size(); ++i) {
            const Snapshot& snapshot = snapshots.value()[i];
            list.push_back({{"number", i + 1},
                            {"time", LocalTimeText(snapshot.time)},
                            {"unixTime", std::chrono::duration_cast<std::chrono::seconds>(
                                             snapshot.time.time_since_epoch()).count()},
                            {"before", SnapshotReasonText(snapshot.reason)}});
        }
        context.out() << JsonText({{"version", kJsonVersion}, {"snapshots", std::move(list)}}) << '\n';
        return kExitOk;
    }
    // With no snapshots the note is printed and the loop below prints nothing; the status is still
    // 0.
    if (snapshots->empty()) {
        context.out() << "no snapshots yet: one is kept before every write and factory reset\n";
    }
    for (std::size_t i = 0; i < snapshots->size(); ++i) {
        char number[32];
        // "%2zu  " right-aligns numbers up to 99 in two columns, followed by two spaces; 3 becomes
        // " 3  ".
        std::snprintf(number, sizeof number, "%2zu  ", i + 1);
        context.out() << number << SnapshotText(snapshots.value()[i]) << '\n';
    }
    return kExitOk;
}

// Order: parse N, take the data folder lock, list and load the snapshot, check that keymap.bin can
// be written, then write the keyboard under its lock. Only after that is keymap.bin saved under
// the folder lock.
int Restore(CliContext& context, std::span<const std::string> arguments) {
    // With several arguments the first is the number, so the message names the second,
    // arguments[1].
    if (arguments.size() != 1) {
        return context.UsageError(arguments.empty() ? "restore needs the number of a snapshot"
                                                    : "unexpected argument " + arguments[1]);
    }
    // Only the form of the number is checked here. 0 parses, and it is refused below together with
    // numbers that are too large.
    const auto number = ParseNumber<std::size_t>(arguments[0]);
    if (!number) {
        return context.UsageError("not a snapshot number: " + arguments[0]);
    }
    const auto folder = context.DataFolder();
    if (!folder) {
        return kExitFailure;
    }
    // Held from before the snapshot is chosen until keymap.bin holds it, so no other program
    // changes history/ or keymap.bin in between.
    const auto change = context.BeginChange();
    if (!change) {
        return kExitFailure;
    }
    KeyboardHistory history(*folder);
    const auto snapshots = history.List();
    if (!snapshots) {
        return context.Fail(snapshots.status());
    }
    // Numbers are 1-based. With 3 snapshots, 1 to 3 are accepted and select index 0 to 2; 0 and 4
    // are refused.
    if (*number == 0 || *number > snapshots->size()) {
        return context.Fail("there is no snapshot " + Printable(arguments[0]) + " (solvane-cli history lists " +
                            std::to_string(snapshots->size()) + ")");
    }
    // A reference into the list, which lives until return. It is used again for the message text
    // after the write.
    const Snapshot& snapshot = snapshots.value()[*number - 1];
    auto state = history.Load(snapshot);
    if (!state) {
        return context.Fail(state.status());
    }
    KeyboardState& restored = *state.value();
    const auto keymapPath = context.KeymapPath();
    // Checked before the keyboard is touched, so a folder that cannot be written stops the command
    // while the keyboard is still unchanged.
    if (!keymapPath || !context.CheckDataFolderWritable("nothing was restored")) {
        return kExitFailure;
    }
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    // The snapshot of what the keyboard held and the write are one transfer.
    const auto transfer = context.LockKeyboard(*link);
    if (!transfer) {
        return kExitFailure;
    }
    // Passing the history with SnapshotReason::Restore keeps what the keyboard held as a new
    // newest snapshot. That is why running `restore 1` twice returns to the starting state.
    const SaveOutcome written =
        SaveToKeyboard(*link, history, restored.image, restored.records, SnapshotReason::Restore);
    if (!written.ok()) {
        return context.Fail(written.status);
    }
    // Built before keymap.bin is saved, so a later failure can still say that the keyboard part
    // succeeded.
    const std::string done = "restored snapshot " + std::to_string(*number) + " (" + SnapshotText(snapshot) +
                             ") to the keyboard";
    // The save runs under the folder lock taken earlier. By now the keyboard has already been
    // written, so a failure here means the keyboard and keymap.bin differ, and the message says
    // so.
    if (auto saved = change->Save([&] { return SaveKeymapFile(*keymapPath, restored.image, restored.records); });
        !saved) {
        return context.Fail(done + ", but not into keymap.bin: " + saved.message());
    }
    // Checked last; if it fails, its message is also reported after the part that succeeded.
    if (auto sim = context.VirtualKeyboardSaveStatus(); !sim) {
        return context.Fail(done + ", but " + sim.message());
    }
    context.out() << done << " and into " << Printable(keymapPath->string()) << '\n';
    return kExitOk;
}

constexpr std::array kCommands{
    CliCommand{"status", "list what differs between keymap.bin and the keyboard",
               "Usage: solvane-cli [OPTIONS] status\n"
               "Reads what the keyboard holds and compares it with keymap.bin as `write` would\n"
               "send it, section by section: the lighting, game mode, report rate and key\n"
               "response values, the keys whose key map entries or enable bits differ (by\n"
               "name) and the macro blocks. Changes nothing. Exit status 0 when nothing\n"
               "differs, 5 when something does. With --json, one JSON document.\n",
               ShowStatus, true},
    CliCommand{"history", "list the snapshots kept before each change of the keyboard",
               "Usage: solvane-cli [OPTIONS] history\n"
               "Lists the snapshots of the keyboard's settings in the data folder's history/,\n"
               "newest first and numbered from 1, with the local time each was taken and what\n"
               "replaced it. One is kept, with the key assignments, before every write, factory\n"
               "reset and restore, by this tool and by the window alike; the newest 20 are kept.\n"
               "With --json, one JSON document.\n",
               History, true},
    CliCommand{"restore", "write snapshot N back to the keyboard and into keymap.bin",
               "Usage: solvane-cli [OPTIONS] restore N\n"
               "Writes snapshot N (as `history` numbers them; 1 is the newest) to the keyboard,\n"
               "reads it back to check that the keyboard holds it, and makes it keymap.bin.\n"
               "What the keyboard held before is kept as a snapshot too, so `restore 1` twice\n"
               "returns to where it started. MacroDefine.bin is not changed.\n",
               Restore},
};

}  // namespace

// The static table backs the span, so the span never dangles.
std::span<const CliCommand> HistoryCommands() { return kCommands; }

}  // namespace solvane
