// info, read, write, reset: the keyboard link from the command line.
#include <array>
#include <cstdio>
#include <memory>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/KeyText.h"
#include "cli/JsonText.h"
#include "cli/PanelText.h"
#include "cli/SendConfiguration.h"
#include "cli/TerminalText.h"
#include "common/AtomicFile.h"
#include "keys/ConfigurationUpdates.h"
#include "keys/KeymapFile.h"
#include "keys/RecordAgreement.h"
#include "keys/SendableImage.h"
#include "link/CommandSet.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "profiles/KeyboardHistory.h"
#include "profiles/KeyboardSave.h"
#include "profiles/ProfileFiles.h"

namespace solvane {
namespace {

// Returns kExitOk only when nothing is left. Otherwise the first leftover word is reported as a
// usage error, and callers return that code at once.
int NoArguments(CliContext& context, std::span<const std::string> arguments) {
    return arguments.empty() ? kExitOk : context.UsageError("unexpected argument " + arguments[0]);
}

// Info reads the firmware version and four stored settings over one locked transfer. It never
// opens or changes keymap.bin.
int Info(CliContext& context, std::span<const std::string> arguments) {
    if (int usage = NoArguments(context, arguments); usage != kExitOk) {
        return usage;
    }
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    // The transfer lock lives until Info returns. A failed lock returns kExitFailure with no
    // message added here.
    const auto transfer = context.LockKeyboard(*link);
    if (!transfer) {
        return kExitFailure;
    }
    auto version = GetVersion(*link);
    if (!version) {
        return context.Fail(version.status());
    }
    DeviceImage image;
    // Each getter fills its own part of the same image. The first failure ends the command before
    // anything is printed.
    for (auto read : {GetLighting, GetGameMode, GetReportRate, GetKeyResponse}) {
        if (auto status = read(*link, image); !status) {
            return context.Fail(status);
        }
    }
    const LightingValues lighting = image.lighting();
    // With JSON output, one document is printed and the function returns before the plain text is
    // built.
    if (context.json()) {
        const nlohmann::ordered_json document{
            {"version", kJsonVersion},
            {"keyboard", {{"path", link->keyboardPath()}, {"firmware", {{"major", version->major}, {"minor", version->minor}}}}},
            {"lighting", LightingJson(lighting)},
            {"gameMode", image.gameMode() != 0},
            {"reportRate", ReportRateJson(image.reportRateStep())},
            {"keyResponse", KeyResponseJson(image.keyResponse())},
        };
        context.out() << JsonText(document) << '\n';
        return kExitOk;
    }
    char firmware[32];
    std::snprintf(firmware, sizeof firmware, "%u.%u", version->major, version->minor);
    char aux[8];
    // The aux value is shown as two hex digits; for example, 5 prints as "0x05".
    std::snprintf(aux, sizeof aux, "0x%02x", lighting.aux);
    context.out() << "keyboard: found\n"
                  << "path: " << Printable(link->keyboardPath()) << "\n"
                  << "firmware: " << firmware << "\n"
                  << "lighting: effect " << EffectText(lighting.effect) << ", speed "
                  << unsigned{lighting.speed} << ", brightness " << unsigned{lighting.brightness} << ", direction "
                  << DirectionText(lighting.direction) << ", aux " << aux << "\n"
                  << "game mode: " << (image.gameMode() != 0 ? "on" : "off") << "\n"
                  << "report rate: " << ReportRateText(image.reportRateStep()) << "\n"
                  << "key response: " << KeyResponseText(image.keyResponse()) << "\n";
    return kExitOk;
}

// Reports the state file of the virtual keyboard, then `done` (its names made printable).
int Done(CliContext& context, const std::string& done) {
    // Even after the keyboard work has succeeded, a failure to save the virtual keyboard's state
    // file turns the result into a failure. The message begins with what was done.
    if (auto sim = context.VirtualKeyboardSaveStatus(); !sim) {
        return context.Fail(done + ", but " + sim.message());
    }
    context.out() << done << '\n';
    return kExitOk;
}

// Before the keyboard is read or changed: the data folder must take the keymap.bin that follows.
bool CheckKeymapCanBeSaved(CliContext& context, std::string_view nothingDone) {
    // Every check runs before the keyboard is touched. Each failure message ends with the caller's
    // nothingDone text, so the user knows nothing changed.
    const auto path = context.KeymapPath();
    if (!path || !context.CheckDataFolderWritable(nothingDone)) {
        return false;
    }
    if (Status replaceable = CheckReplaceable(*path); !replaceable) {
        context.Fail(replaceable.message() + "; " + std::string(nothingDone));
        return false;
    }
    // The history lives in keymap.bin's folder and must be writable too, because Read and Reset
    // record into it after saving.
    if (Status recordable = KeyboardHistory(path->parent_path()).CheckWritable(); !recordable) {
        context.Fail(recordable.message() + "; " + std::string(nothingDone));
        return false;
    }
    return true;
}

int Read(CliContext& context, std::span<const std::string> arguments) {
    if (int usage = NoArguments(context, arguments); usage != kExitOk) {
        return usage;
    }
    // Checked before connecting, so a folder that cannot take the result leaves the keyboard
    // unread.
    if (!CheckKeymapCanBeSaved(context, "nothing was read")) {
        return kExitFailure;
    }
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    // The keyboard is read first, so the data folder is locked only around keymap.bin's change.
    DeviceImage readBack;
    FirmwareVersion firmware;
    {
        // The lock is scoped to this block, so the keyboard is released before BeginChange takes
        // the data folder.
        const auto transfer = context.LockKeyboard(*link);
        if (!transfer) {
            return kExitFailure;
        }
        if (auto status = ReadBackWorker(*link, readBack, firmware); !status) {
            return context.Fail(status);
        }
        // The firmware version learned from the read-back is stored on the link before the
        // lighting is read.
        link->setFirmwareVersion(firmware);
        if (auto status = ReadLighting(*link, readBack); !status) {
            return context.Fail(status);
        }
    }
    const auto change = context.BeginChange();
    if (!change) {
        return kExitFailure;
    }
    auto configuration = std::make_unique<Configuration>();
    // MissingKeymap::Create lets Read build keymap.bin when it does not exist yet, and
    // KeymapUse::Mend accepts one that needs mending.
    const auto path = context.LoadKeymap(*configuration, MissingKeymap::Create, KeymapUse::Mend);
    if (!path) {
        return kExitFailure;
    }
    // The fields the keyboard stores are taken over, so the bytes only the file holds survive.
    configuration->image.TakeTransferableFields(readBack);
    // Slots whose records were dropped are listed at the end, so the user sees which assignments
    // went back to their defaults.
    const auto dropped = DropRecordsTheKeyMapDoesNotCarry(*configuration);
    // The save runs through the change begun above and writes what CompleteReadBack produces.
    if (auto saved = change->Save([&] { return CompleteReadBack(*configuration, *path); }); !saved) {
        return context.Fail(saved);
    }
    KeyboardHistory history(path->parent_path());
    // Recorded only after keymap.bin is saved. A failure here says that the file already holds the
    // read.
    if (auto remembered = history.RememberKeyboard(configuration->image, configuration->records); !remembered) {
        return context.Fail("keymap.bin holds what was read, but the history could not record it: " +
                            remembered.message());
    }
    char done[64];
    std::snprintf(done, sizeof done, "read the keyboard (firmware %u.%u) into ", firmware.major,
                  firmware.minor);
    std::string droppedText;
    // Dropped slots are joined by display name, separated by commas.
    for (const std::size_t slot : dropped) {
        droppedText += (droppedText.empty() ? "" : ", ") + SlotText(slot);
    }
    if (!droppedText.empty()) {
        droppedText = "\nassignments the keyboard does not hold, now back to their defaults: " + droppedText;
    }
    return Done(context, done + Printable(path->string()) + "\nchanged keys: " + ChangedKeysText(*configuration) +
                             droppedText);
}

int Write(CliContext& context, std::span<const std::string> arguments) {
    std::vector<std::string> words(arguments.begin(), arguments.end());
    // The options are looked for in a copy of the arguments, and NoArguments then checks that
    // copy.
    const SaveMode mode = TakeOption(words, "--full") ? SaveMode::Full : SaveMode::Differences;
    const bool dryRun = TakeOption(words, "--dry-run");
    if (int usage = NoArguments(context, words); usage != kExitOk) {
        return usage;
    }
    // JSON output exists only for the dry run, which sends nothing.
    if (context.json() && !dryRun) {
        return context.UsageError("--json is available for write --dry-run only");
    }
    auto configuration = std::make_unique<Configuration>();
    // Write refuses a missing keymap.bin because there is nothing to send. A dry run loads the
    // file only to show what it would send.
    const auto path =
        context.LoadKeymap(*configuration, MissingKeymap::Refuse, dryRun ? KeymapUse::Show : KeymapUse::Change);
    if (!path) {
        return kExitFailure;
    }
    return dryRun ? ShowPlannedSave(context, *configuration, mode) : SendConfiguration(context, *configuration, *path, mode);
}

int Reset(CliContext& context, std::span<const std::string> arguments) {
    if (int usage = NoArguments(context, arguments); usage != kExitOk) {
        return usage;
    }
    // The data folder is checked before anything else, so the keyboard is not reset when its new
    // keymap.bin could not be saved.
    if (!CheckKeymapCanBeSaved(context, "the keyboard was not touched")) {
        return kExitFailure;
    }
    // Held from before the reset, so nothing can stand between the reset and its save.
    const auto change = context.BeginChange();
    if (!change) {
        return kExitFailure;
    }
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    const auto keymapPath = context.KeymapPath();
    if (!keymapPath) {
        return kExitFailure;
    }
    // The snapshot, the reset and the read after it are one transfer.
    const auto transfer = context.LockKeyboard(*link);
    if (!transfer) {
        return kExitFailure;
    }
    {
        // Without a readable keymap.bin the records are the keys' defaults.
        auto current = std::make_unique<KeyboardState>();
        // A failed read is ignored, and SetDefaultCodes then fills the records with the keys'
        // defaults.
        static_cast<void>(ReadProfileFile(*keymapPath, current->image, current->records));
        SetDefaultCodes(current->records);
        KeyboardHistory history(keymapPath->parent_path());
        if (auto kept = KeepSnapshotBefore(*link, history, *current, SnapshotReason::FactoryReset); !kept) {
            return context.Fail(kept);
        }
    }
    // A failed reset returns here, before any half-done message, because the keyboard may not have
    // changed yet.
    if (auto status = FactoryResetSequence(*link); !status) {
        return context.Fail(status);
    }
    // From here on the keyboard has changed: a failure says so.
    const auto halfDone = [&](const std::string& what, const Status& why) {
        return context.Fail("the keyboard is back to its factory settings, but " + what + " (" + why.message() +
                            "); run `solvane-cli read` to bring keymap.bin up to date");
    };
    DeviceImage readBack;
    // Everything the keyboard now stores is read back, so keymap.bin can take over the factory
    // values.
    if (auto status = ReadAll(*link, readBack); !status) {
        return halfDone("they could not be read back", status);
    }
    const auto path = context.KeymapPath();
    if (!path) {
        return kExitFailure;
    }
    auto configuration = std::make_unique<Configuration>();
    // The current keymap.bin is loaded, and then the fields read from the keyboard replace its
    // transferable fields.
    if (auto loaded = LoadKeymapAtStartUp(*path, configuration->image, configuration->records); !loaded) {
        return halfDone("keymap.bin could not be read", loaded);
    }
    configuration->image.TakeTransferableFields(readBack);
    const DeviceImage held = configuration->image;  // the records' reset enables every key in the image only
    if (auto status = change->Save([&] { return FactoryResetRecords(*configuration, *path); }); !status) {
        return halfDone("keymap.bin could not be saved", status);
    }
    KeyboardHistory history(path->parent_path());
    // The history records held, the image before FactoryResetRecords ran, together with the
    // records after the reset.
    if (auto remembered = history.RememberKeyboard(held, configuration->records); !remembered) {
        return context.Fail(remembered);
    }
    return Done(context, "restored the factory settings into " + Printable(path->string()));
}

// Each entry gives the command name, a one-line summary, the help text and the handler. Only info
// and write pass a trailing true.
constexpr std::array kCommands{
    CliCommand{"info", "show whether the keyboard is there, its firmware and its settings",
               "Usage: solvane-cli [OPTIONS] info\n"
               "Shows whether the keyboard is connected, its device path, its firmware version\n"
               "and the lighting (effect and direction by name), game mode, report rate (in Hz)\n"
               "and key response (in ms) stored in it. With --json, one JSON document.\n",
               Info, true},
    CliCommand{"read", "read everything the keyboard stores into keymap.bin",
               "Usage: solvane-cli [OPTIONS] read\n"
               "Reads the firmware version and everything the keyboard stores, then rewrites\n"
               "keymap.bin in the data folder (created when missing) with what was read. Key\n"
               "assignments and launch paths already in keymap.bin are kept. Lists the keys\n"
               "that differ from the factory settings.\n",
               Read},
    CliCommand{"write", "write keymap.bin to the keyboard",
               "Usage: solvane-cli [OPTIONS] write [--full] [--dry-run]\n"
               "Loads keymap.bin from the data folder, reads what the keyboard holds and sends\n"
               "only what differs: the lighting, game mode, report rate and key response\n"
               "values, the key map with its enable bits, and each macro block that differs,\n"
               "then reads back what it sent and checks it. In the keyboard's pauses a save\n"
               "of nothing takes about 0.06 s, of one value 0.09 s, of one macro 0.13 s, of\n"
               "one key 0.28 s; when nothing differs nothing is written and it says so. When\n"
               "the check finds a difference, everything is written again and checked.\n"
               "--full writes everything whatever the keyboard holds (about 2.7 seconds).\n"
               "--dry-run says what a save would send (sections, keys by name, macro blocks by\n"
               "number) and sends nothing; with --json as one JSON document. A keymap.bin cut\n"
               "short, without a key map or disabling every key is not sent; `read` mends it\n"
               "from the keyboard.\n",
               Write, true},
    CliCommand{"reset", "restore the factory settings and read them into keymap.bin",
               "Usage: solvane-cli [OPTIONS] reset\n"
               "Restores the keyboard's factory settings, reads them back and rewrites\n"
               "keymap.bin in the data folder: every key assignment and launch path is cleared\n"
               "and every key enabled. Macros in MacroDefine.bin are kept. The keyboard is not\n"
               "touched when the data folder cannot take the new keymap.bin.\n",
               Reset},
};

}  // namespace

// Exposes the four link commands to the command dispatcher as a span over the constant table.
std::span<const CliCommand> LinkCommands() { return kCommands; }

}  // namespace solvane
