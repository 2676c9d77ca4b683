// status, history, restore: what is not on the keyboard, and going back to what was.
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/JsonText.h"
#include "cli/KeyText.h"
#include "cli/KeyboardSnapshots.h"
#include "cli/TerminalText.h"
#include "common/ParseNumber.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeymapFile.h"
#include "link/ImageDifferences.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "profiles/KeyboardHistory.h"

namespace solvane {
namespace {

constexpr std::size_t kBitsPerByte = 8;

std::optional<std::size_t> SlotOfEntry(std::size_t entry) {
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (KeySlotTable[slot].entry() == entry) {
            return slot;
        }
    }
    return std::nullopt;
}

void Append(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

// "30 (keyboard 50)" for each value that differs, under its name.
std::string LightingText(const LightingValues& file, const LightingValues& held) {
    struct Value {
        const char* name;
        std::uint8_t file;
        std::uint8_t held;
    };
    const std::array<Value, 5> values{{{"effect", file.effect, held.effect},
                                       {"speed", file.speed, held.speed},
                                       {"brightness", file.brightness, held.brightness},
                                       {"direction", file.direction, held.direction},
                                       {"aux", file.aux, held.aux}}};
    std::string text;
    for (const auto& v : values) {
        if (v.file != v.held) {
            Append(text, std::string(v.name) + " " + std::to_string(v.file) + " (keyboard " + std::to_string(v.held) + ")");
        }
    }
    return text;
}

std::string KeyMapText(const DeviceImage& file, const DeviceImage& held) {
    std::string text;
    for (std::size_t entry = 0; entry < kKeyMapEntryCount; ++entry) {
        if (ReadKeyMapEntry(file.keyMapBlock(), entry) != ReadKeyMapEntry(held.keyMapBlock(), entry)) {
            const auto slot = SlotOfEntry(entry);
            Append(text, slot ? SlotText(*slot) : "entry " + std::to_string(entry));
        }
    }
    return text;
}

// Bit r of byte c enables key map entry 6c + r; bits 6 and 7 enable none.
std::string EnableBitsText(const DeviceImage& file, const DeviceImage& held) {
    std::string text;
    std::size_t ofNoKey = 0;
    for (std::size_t byte = 0; byte < image::kKeyEnableBitmapSize; ++byte) {
        const unsigned differing = file.keyEnableBitmap()[byte] ^ held.keyEnableBitmap()[byte];
        for (std::size_t bit = 0; bit < kBitsPerByte; ++bit) {
            if (((differing >> bit) & 1u) == 0) {
                continue;
            }
            const auto slot = bit < kKeyMapRows ? SlotOfEntry(kKeyMapRows * byte + bit) : std::nullopt;
            if (slot) {
                Append(text, SlotText(*slot));
            } else {
                ++ofNoKey;
            }
        }
    }
    if (ofNoKey > 0) {
        Append(text, std::to_string(ofNoKey) + (ofNoKey == 1 ? " bit" : " bits") + " of no key");
    }
    return text;
}

std::string OnOff(std::uint8_t value) { return value != 0 ? "on" : "off"; }

struct SectionDifference {
    std::string section;  // "lighting", "key map", "macro blocks", ...
    std::string detail;
};

// Each section in which keymap.bin (as a write would send it) and the keyboard differ.
std::vector<SectionDifference> Differences(const DeviceImage& file, const DeviceImage& held) {
    std::vector<SectionDifference> differences;
    std::string macroBlocks;
    for (const ImageDifference& difference : CompareTransferableFields(file, held)) {
        std::string line;
        switch (difference.section) {
            case ImageSection::Lighting: line = LightingText(file.lighting(), held.lighting()); break;
            case ImageSection::GameMode:
                line = OnOff(file.gameMode()) + " (keyboard " + OnOff(held.gameMode()) + ")";
                break;
            case ImageSection::ReportRate:
                line = "step " + std::to_string(file.reportRateStep()) + " (keyboard step " +
                       std::to_string(held.reportRateStep()) + ")";
                break;
            case ImageSection::KeyResponse:
                line = std::to_string(file.keyResponse()) + " (keyboard " + std::to_string(held.keyResponse()) + ")";
                break;
            case ImageSection::KeyMap: line = KeyMapText(file, held); break;
            case ImageSection::KeyEnable: line = EnableBitsText(file, held); break;
            case ImageSection::MacroBlock: Append(macroBlocks, std::to_string(difference.block)); continue;
        }
        differences.push_back({SectionName(difference), line});
    }
    if (!macroBlocks.empty()) {
        differences.push_back({"macro blocks", macroBlocks});
    }
    return differences;
}

int ShowStatus(CliContext& context, std::span<const std::string> arguments) {
    if (!arguments.empty()) {
        return context.UsageError("unexpected argument " + arguments[0]);
    }
    auto configuration = std::make_unique<Configuration>();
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

std::string SnapshotText(const Snapshot& snapshot) {
    return LocalTimeText(snapshot.time) + ", before a " + SnapshotReasonText(snapshot.reason);
}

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
    if (snapshots->empty()) {
        context.out() << "no snapshots yet: one is kept before every write and factory reset\n";
    }
    for (std::size_t i = 0; i < snapshots->size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%2zu  ", i + 1);
        context.out() << number << SnapshotText(snapshots.value()[i]) << '\n';
    }
    return kExitOk;
}

int Restore(CliContext& context, std::span<const std::string> arguments) {
    if (arguments.size() != 1) {
        return context.UsageError(arguments.empty() ? "restore needs the number of a snapshot"
                                                    : "unexpected argument " + arguments[1]);
    }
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
    const auto lock = context.LockDataFolder();
    if (!lock) {
        return kExitFailure;
    }
    KeyboardHistory history(*folder);
    const auto snapshots = history.List();
    if (!snapshots) {
        return context.Fail(snapshots.status());
    }
    if (*number == 0 || *number > snapshots->size()) {
        return context.Fail("there is no snapshot " + Printable(arguments[0]) + " (solvane-cli history lists " +
                            std::to_string(snapshots->size()) + ")");
    }
    const Snapshot& snapshot = snapshots.value()[*number - 1];
    auto state = history.Load(snapshot);
    if (!state) {
        return context.Fail(state.status());
    }
    KeyboardState& restored = *state.value();
    const auto keymapPath = context.KeymapPath();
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
    if (auto kept = KeepSnapshotBefore(*link, *folder, SnapshotReason::Restore); !kept) {
        return context.Fail(kept);
    }
    const Verified written = WriteAllVerified(*link, restored.image);
    if (written.held) {
        if (auto remembered = history.RememberKeyboard(*written.held, restored.records); !remembered) {
            return context.Fail(remembered);
        }
    }
    if (!written.ok()) {
        return context.Fail(written.status);
    }
    const std::string done = "restored snapshot " + std::to_string(*number) + " (" + SnapshotText(snapshot) +
                             ") to the keyboard";
    context.BeforeSave();
    if (auto saved = SaveKeymapFile(*keymapPath, restored.image, restored.records); !saved) {
        return context.Fail(done + ", but not into keymap.bin: " + saved.message());
    }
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

std::span<const CliCommand> HistoryCommands() { return kCommands; }

}  // namespace solvane
