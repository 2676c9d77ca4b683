// macro list | show | add | delete | rename | loop: the macros of MacroDefine.bin from the command
// line, changed through the same model as the macro manager and saved as after its OK.
#include <algorithm>
#include <array>
#include <memory>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/CliPrompts.h"
#include "cli/ConfigurationJson.h"
#include "cli/JsonText.h"
#include "cli/KeyText.h"
#include "cli/SendConfiguration.h"
#include "cli/TerminalText.h"
#include "common/ParseNumber.h"
#include "common/Utf16.h"
#include "keys/ConfigurationUpdates.h"
#include "macros/MacroEvents.h"
#include "macros/MacroFile.h"
#include "macros/MacroNames.h"
#include "macros/MacroRecordModel.h"

namespace solvane {
namespace {

// The command's items are the keys the hook would deliver.
class CommandKeys final : public MacroKeyHook {
public:
    // Reports success without installing anything, so the manager's recording can start. The keys
    // then come from Add calling OnHookKey with the parsed items.
    bool InstallKeyHook() override { return true; }
    void RemoveKeyHook() override {}
};

// The macro store as the program holds it after start-up, and the macro manager opened on it
// with a clock that only the command's delay items move.
struct MacroSession {
    // Holds the data folder from BeginChange and is empty for list and show, which only read.
    // Confirm dereferences it, and only the subcommands marked as changing reach Confirm.
    std::optional<DataFolderChange> change;
    bool write = false;  // --write: the change is sent to the keyboard once saved
    std::filesystem::path macroPath;
    // OpenMacroSession fills it from the file before the manager is opened on it, and Confirm has
    // the manager write its edits back into it.
    std::unique_ptr<MacroStore> store = std::make_unique<MacroStore>();
    // The command itself is the user's confirmation.
    CliPrompts prompts{std::nullopt, true};
    CommandKeys keys;
    // Starts at the clock's epoch and moves only when Add meets a delay item. Two reads of the
    // clock around typed delays therefore differ by exactly their sum: +A 250ms 100ms -A puts 350
    // ms between the press and the release.
    std::chrono::steady_clock::time_point now{};
    // The lambda captures this, so the manager reads this session's own now; the unique_ptr from
    // OpenMacroSession keeps the session at one address. Members are built in declaration order,
    // so prompts, keys and now exist before manager is built from them.
    MacroRecordModel manager{prompts, keys, [this] { return now; }};
};

// Returns null on any failure, and Macro then exits with kExitFailure. Only the load failure is
// reported here, through context.Fail.
std::unique_ptr<MacroSession> OpenMacroSession(CliContext& context, bool changes) {
    auto session = std::make_unique<MacroSession>();
    // A change holds the data folder from reading MacroDefine.bin to saving both files.
    if (changes && !(session->change = context.BeginChange())) {
        return nullptr;
    }
    const auto macroPath = context.MacroPath();
    if (!macroPath) {
        return nullptr;
    }
    session->macroPath = *macroPath;
    // Only a change, under the lock, may create the file.
    if (auto loaded = session->change ? session->change->LoadMacros(session->macroPath, *session->store)
                                      : ReadMacroFile(session->macroPath, *session->store);
        !loaded) {
        context.Fail(loaded);
        return nullptr;
    }
    // Opened only after the store holds the file's macros, so the names SelectNamedMacro checks
    // numbers against come from the file just read.
    session->manager.Open(*session->store);
    return session;
}

// OK in the dialog, then what the main window does after it: blocks encoded, keymap.bin and
// MacroDefine.bin saved.
int Confirm(CliContext& context, MacroSession& session, const std::string& done) {
    auto configuration = std::make_unique<Configuration>();
    // keymap.bin must already exist. A failed load returns before Ok, so the store is not updated
    // and neither file is saved.
    const auto keymapPath = context.LoadKeymap(*configuration, MissingKeymap::Refuse, KeymapUse::Change);
    if (!keymapPath) {
        return kExitFailure;
    }
    // Ok writes the manager's edits into the store. It runs after the keymap has loaded, so that
    // load can still stop the command with both files untouched.
    session.manager.Ok(*session.store);
    // With --write, an image in which FindImageProblem finds a problem stops the command before
    // anything is saved, so nothing reaches the files that could not then be sent.
    if (session.write && FindImageProblem(configuration->image) != ImageProblem::None) {
        return context.Fail(ImageProblemText(FindImageProblem(configuration->image)));
    }
    // The callback works on the configuration loaded above, and SendConfiguration later sends that
    // same object, so the keyboard gets what keymap.bin now holds.
    if (auto saved = session.change->Save([&] {
            return CompleteMacroEditing(*session.store, *configuration, *keymapPath, session.macroPath);
        });
        !saved) {
        return context.Fail(saved);
    }
    context.out() << done << '\n';
    if (!session.write) {
        return kExitOk;
    }
    // The folder is free again before the keyboard's seconds-long write.
    session.change->End();
    return SendConfiguration(context, *configuration, *keymapPath);
}

// at() throws for a number outside the current list. Callers pass a number from SelectNamedMacro
// or from the manager after an edit, and get text such as macro 3 (Copy).
std::string MacroLabel(const MacroSession& session, std::size_t number) {
    return "macro " + std::to_string(number) + " (" +
           Printable(Utf16ToUtf8(session.manager.macroNames().at(number))) + ")";
}

// The name the user typed as the record will hold it; what is changed on the way is said.
std::u16string MacroNameFromArgument(CliContext& context, const std::string& typed) {
    // Decoding and re-encoding finds invalid UTF-8: input that does not come back byte for byte
    // had something replaced.
    std::u16string name = Utf8ToUtf16(typed);
    if (Utf16ToUtf8(name) != typed) {
        context.Note("the name is not valid UTF-8; what is not was stored as U+FFFD");
    }
    // FitMacroName is used to measure the length a stored name keeps, and the note gives that
    // length.
    const std::u16string fitted = FitMacroName(name);
    if (fitted.size() < name.size() && !fitted.empty()) {
        context.Note("the name was cut to its first " + std::to_string(fitted.size()) + " characters");
    }
    return name;
}

// Checks that `words` are a macro number and `wordCount - 1` more words, and selects that macro
// as the user's click would. Reports what is wrong itself and returns the exit status.
int SelectNamedMacro(CliContext& context, MacroSession& session, std::span<const std::string> words,
                     std::size_t wordCount, const char* usage, std::size_t& number) {
    // wordCount includes the number itself. Show and delete pass 1 and rename and loop pass 2, so
    // rename 3 Copy is valid but rename 3 alone is a usage error.
    if (words.size() != wordCount) {
        return context.UsageError(usage);
    }
    // The word is parsed before the count is checked. A word that is not a number is a usage
    // error, while 5 with five macros is a failure that names the count.
    const auto parsed = ParseNumber<std::size_t>(words[0]);
    const std::size_t count = session.manager.macroNames().size();
    if (!parsed) {
        return context.UsageError("not a macro number: " + words[0]);
    }
    if (*parsed >= count) {
        return context.Fail("there is no macro " + words[0] + " (MacroDefine.bin holds " +
                            std::to_string(count) + (count == 1 ? " macro)" : " macros)"));
    }
    number = *parsed;
    // The selection is what the later DeleteMacro, ToggleLoop, SetLoopText and eventItems act on.
    session.manager.SelectMacro(number);
    return kExitOk;
}

// Goes to err, so that out holds only the command's own result line.
void NoteRenumbering(CliContext& context, bool renumbered) {
    if (renumbered) {
        context.err() << "solvane-cli: note: other macros changed their numbers; keys assigned to a "
                         "macro still play the macro with the number they name\n";
    }
}

// Counts the events of both the device list and the key list, as BufferedEvents combines them.
std::size_t EventCount(const MacroRecord& record) {
    return BufferedEvents({record.deviceEvents, record.keyEvents}).size();
}

int List(CliContext& context, MacroSession& session) {
    // Reads the store directly, in its own order. onKeyboard is true for the first
    // image::kMacroBlockCount macros.
    const std::size_t count = MacroCount(*session.store);
    if (context.json()) {
        auto macros = nlohmann::ordered_json::array();
        for (std::size_t n = 0; n < count; ++n) {
            const MacroRecord& record = (*session.store)[n];
            macros.push_back({{"number", n},
                              {"name", Utf16ToUtf8(MacroName(record))},
                              {"loop", LoopCountOf(record)},
                              {"recordDelays", (record.flags & macro_record::kFlagRecordDelays) != 0},
                              {"events", EventCount(record)},
                              {"onKeyboard", n < image::kMacroBlockCount}});
        }
        context.out() << JsonText({{"version", kJsonVersion}, {"macros", std::move(macros)}}) << '\n';
        return kExitOk;
    }
    if (count == 0) {
        context.out() << "no macros\n";
        return kExitOk;
    }
    // Each column is padded by resizing the line to a fixed end: 5, 11, 19, 27. Macro 2 with loop
    // 1, delays off and 12 events gives "2", four spaces, "1", five spaces, "off", five spaces,
    // "12", six spaces, then the name.
    context.out() << "#    loop  delays  events  name\n";
    for (std::size_t n = 0; n < count; ++n) {
        const MacroRecord& record = (*session.store)[n];
        std::string line = std::to_string(n);
        line.resize(5, ' ');
        line += std::to_string(LoopCountOf(record));
        line.resize(11, ' ');
        line += (record.flags & macro_record::kFlagRecordDelays) != 0 ? "on" : "off";
        line.resize(19, ' ');
        line += std::to_string(EventCount(record));
        line.resize(27, ' ');
        context.out() << line << Printable(Utf16ToUtf8(MacroName(record))) << '\n';
    }
    // Goes to err, so out holds only the table.
    if (count > image::kMacroBlockCount) {
        context.err() << "solvane-cli: note: the keyboard holds macros 0 to " << image::kMacroBlockCount - 1
                      << "; the others stay in MacroDefine.bin only\n";
    }
    return kExitOk;
}

int Show(CliContext& context, MacroSession& session, std::span<const std::string> words) {
    std::size_t number = 0;
    if (int status = SelectNamedMacro(context, session, words, 1, "macro show takes one macro number", number);
        status != kExitOk) {
        return status;
    }
    // The JSON's macro fields come from the store's record, while items come from the manager's
    // event list for the selected macro, the same texts the plain output prints.
    if (context.json()) {
        auto macro = MacroJson((*session.store)[number]);
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : session.manager.eventItems()) {
            items.push_back(Utf16ToUtf8(item.text));
        }
        macro["items"] = std::move(items);
        context.out() << JsonText({{"version", kJsonVersion}, {"number", number}, {"macro", std::move(macro)}})
                      << '\n';
        return kExitOk;
    }
    for (const auto& item : session.manager.eventItems()) {
        context.out() << Printable(Utf16ToUtf8(item.text)) << '\n';
    }
    return kExitOk;
}

// One ITEM of `macro add`: a press, a release, or a wait before the next event.
struct AddItem {
    // The word as typed, kept for error messages in Add.
    std::string text;
    // Empty for a delay; Add tells delays from events by this field alone.
    std::optional<std::uint8_t> key;
    bool release = false;
    // Used only when key is empty.
    unsigned delayMs = 0;
};

// +KEY gives a press, -KEY gives a release, and digits followed by ms up to macro_event::kMaxDelay
// give a delay. For example, 250ms gives delayMs 250, and +A or -A gives a key item if ParseKey
// knows A. Any other word gives nullopt.
std::optional<AddItem> ParseAddItem(std::string_view text) {
    AddItem item;
    item.text = text;
    if (text.starts_with('+') || text.starts_with('-')) {
        item.release = text.front() == '-';
        item.key = ParseKey(text.substr(1));
        return item.key ? std::optional(item) : std::nullopt;
    }
    if (text.ends_with("ms")) {
        const auto delay = ParseNumber<unsigned>(text.substr(0, text.size() - 2));
        if (delay && *delay <= macro_event::kMaxDelay) {
            item.delayMs = *delay;
            return item;
        }
    }
    return std::nullopt;
}

int Add(CliContext& context, MacroSession& session, std::span<const std::string> words) {
    std::optional<std::string> name;
    std::optional<std::string> loop;
    bool delays = false;
    std::vector<AddItem> items;
    // Options may stand anywhere. The first other word is the name, and every word after it must
    // be an item.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--loop") {
            if (i + 1 >= words.size()) {
                return context.UsageError("--loop needs a count");
            }
            // ++i consumes the count, so it is not taken as the name or an item; SetLoopText
            // checks it later.
            loop = words[++i];
        } else if (words[i] == "--delays") {
            delays = true;
        } else if (!name) {
            name = words[i];
        } else if (auto item = ParseAddItem(words[i])) {
            items.push_back(std::move(*item));
        } else {
            return context.UsageError("not an item: " + words[i] + " (+KEY, -KEY or a delay such as 250ms)");
        }
    }
    if (!name) {
        return context.UsageError("macro add needs a NAME");
    }
    const bool anyDelay = std::any_of(items.begin(), items.end(), [](const AddItem& item) { return !item.key; });
    if (anyDelay && !delays) {
        return context.UsageError("delays are recorded only with --delays");
    }
    // A trailing delay would only move the clock after the last event, so it is refused. Items
    // that are all delays fail here, before the empty check.
    if (!items.empty() && !items.back().key) {
        return context.UsageError("a delay needs an event after it");
    }
    if (items.empty()) {
        return context.UsageError("a macro needs at least one event (+KEY or -KEY)");
    }

    MacroRecordModel& manager = session.manager;
    // Used to tell whether the new macro landed before existing ones. With three macros, a new one
    // at number 1 moves the old 1 and 2 up, while one at number 3 moves none.
    const std::size_t countBefore = manager.macroNames().size();
    if (auto created = manager.NewMacro(); !created) {
        return context.Fail(created);
    }
    // Edits the list in the same order Rename uses. NewMacro has selected the new macro, so it is
    // the one renamed.
    manager.BeginListEdit();
    const auto renamed = manager.RenameMacro(*manager.selectedMacro(), MacroNameFromArgument(context, *name));
    if (!renamed) {
        return context.Fail(renamed.status());
    }
    if (loop) {
        // Ticks the loop box before the count is set, the same order Loop keeps.
        manager.ToggleLoop();
        if (!manager.SetLoopText(*loop)) {
            return context.UsageError("a loop count is a number from 0 to 999: " + *loop);
        }
    }
    if (delays) {
        manager.ToggleRecordDelays();
    }
    // Recording starts after the name, loop and delay settings are in place, and it is toggled off
    // again after the last item.
    manager.ToggleRecording();
    for (const auto& item : items) {
        if (!item.key) {
            // A delay only advances the session clock; the manager sees it as time passing before
            // the next OnHookKey.
            session.now += std::chrono::milliseconds(item.delayMs);
            continue;
        }
        switch (manager.OnHookKey(*item.key, item.release)) {
            case HookKeyOutcome::Appended:
                break;
            // For example, +A +A fails at the second +A.
            case HookKeyOutcome::Repeat:
                return context.Fail(item.text + " repeats the event before it: a held key is recorded once");
            case HookKeyOutcome::NotRecordable:
                return context.Fail("the keyboard cannot play " + item.text.substr(1) + " in a macro");
            case HookKeyOutcome::Full:
                return context.Fail("the macro is full at " + item.text + ": its events take at most " +
                                    std::to_string(kMacroEventBytes) + " bytes");
            default:
                return context.Fail("the recording stopped at " + item.text);
        }
    }
    manager.ToggleRecording();
    // The macro's number after all the edits, which MacroLabel needs to name it.
    const std::size_t number = *manager.selectedMacro();
    NoteRenumbering(context, number < countBefore);
    return Confirm(context, session, "created " + MacroLabel(session, number));
}

int Delete(CliContext& context, MacroSession& session, std::span<const std::string> words) {
    std::size_t number = 0;
    if (int status = SelectNamedMacro(context, session, words, 1, "macro delete takes one macro number", number);
        status != kExitOk) {
        return status;
    }
    // Taken before deleting, while the name can still be looked up.
    const std::string label = MacroLabel(session, number);
    // Deleting any macro but the last moves those after it down. Deleting 1 of 4 renumbers 2 and
    // 3, while deleting 3 of 4 renumbers none.
    const bool renumbered = number + 1 < session.manager.macroNames().size();
    if (auto deleted = session.manager.DeleteMacro(); !deleted) {
        return context.Fail(deleted);
    }
    NoteRenumbering(context, renumbered);
    return Confirm(context, session, "deleted " + label);
}

int Rename(CliContext& context, MacroSession& session, std::span<const std::string> words) {
    std::size_t number = 0;
    if (int status = SelectNamedMacro(context, session, words, 2, "macro rename takes a macro number and the new NAME", number);
        status != kExitOk) {
        return status;
    }
    // Taken before renaming, because the rename can change the macro's number.
    const std::string label = MacroLabel(session, number);
    session.manager.BeginListEdit();
    const auto renamed = session.manager.RenameMacro(number, MacroNameFromArgument(context, words[1]));
    if (!renamed) {
        return context.Fail(renamed.status());
    }
    // RenameMacro returns the macro's number after the rename; if it differs, this macro and
    // others moved.
    NoteRenumbering(context, renamed.value() != number);
    return Confirm(context, session, "renamed " + label + " to " + MacroLabel(session, renamed.value()));
}

int Loop(CliContext& context, MacroSession& session, std::span<const std::string> words) {
    std::size_t number = 0;
    if (int status = SelectNamedMacro(context, session, words, 2, "macro loop takes a macro number and a COUNT", number);
        status != kExitOk) {
        return status;
    }
    MacroRecordModel& manager = session.manager;
    // ToggleLoop flips the box, so it is called only when the box is unticked; an already looping
    // macro keeps its box ticked.
    if (!manager.loopBoxTicked()) {
        manager.ToggleLoop();
    }
    if (!manager.SetLoopText(words[1])) {
        return context.UsageError("a loop count is a number from 0 to 999: " + words[1]);
    }
    // Repeats the count as typed, for example macro 2 (Copy) plays 5 times.
    return Confirm(context, session, MacroLabel(session, number) + " plays " + words[1] + " times");
}

int Macro(CliContext& context, std::span<const std::string> arguments) {
    using Run = int (*)(CliContext&, MacroSession&, std::span<const std::string>);
    struct Subcommand {
        const char* name;
        Run run;
        bool changes;  // saves MacroDefine.bin and keymap.bin
    };
    // The list entry's lambda captures nothing, so it converts to the Run function pointer and the
    // table can be constexpr.
    static constexpr std::array kSubcommands{
        Subcommand{"list",
                   [](CliContext& c, MacroSession& s, std::span<const std::string> words) {
                       // List takes no words, so any word after list is rejected here.
                       return words.empty() ? List(c, s) : c.UsageError("unexpected argument " + words[0]);
                   },
                   false},
        Subcommand{"show", Show, false},     Subcommand{"add", Add, true},   Subcommand{"delete", Delete, true},
        Subcommand{"rename", Rename, true}, Subcommand{"loop", Loop, true},
    };
    if (arguments.empty()) {
        return context.UsageError("macro needs a subcommand");
    }
    const auto subcommand = std::find_if(kSubcommands.begin(), kSubcommands.end(),
                                         [&](const Subcommand& s) { return arguments[0] == s.name; });
    if (subcommand == kSubcommands.end()) {
        return context.UsageError("unknown macro subcommand " + arguments[0]);
    }
    std::vector<std::string> words(arguments.begin() + 1, arguments.end());
    // --write is removed from the words only for changing subcommands. For list and show it stays,
    // and the extra word makes them fail with a usage error.
    const bool write = subcommand->changes && TakeWriteOption(words);
    if (context.json() && subcommand->changes) {
        return context.UsageError(std::string("--json is not available for macro ") + subcommand->name);
    }
    // With --write the keyboard is looked for first, so a missing one leaves the files alone.
    if (write && context.ConnectKeyboard() == nullptr) {
        return context.NoKeyboard();
    }
    auto session = OpenMacroSession(context, subcommand->changes);
    if (!session) {
        return kExitFailure;
    }
    // Set after the session opens; only Confirm reads it.
    session->write = write;
    return subcommand->run(context, *session, words);
}

constexpr std::array kCommands{
    CliCommand{"macro", "list, show, add, delete and rename macros and set their loop counts",
               "Usage: solvane-cli [OPTIONS] macro SUBCOMMAND [ARGUMENTS]\n"
               "Edits the macros of MacroDefine.bin as the macro manager does; every change also\n"
               "encodes the macros into keymap.bin, and `write` sends them to the keyboard, which\n"
               "holds macros 0 to 31. N is a macro's number as `macro list` shows it; the list is\n"
               "sorted by name, so adding, deleting and renaming can change other macros' numbers.\n"
               "The changing subcommands take --write: the change is sent to the keyboard at\n"
               "once. list and show take --json: one JSON document.\n"
               "\n"
               "  list                                list the macros: number, loop count, whether\n"
               "                                      delays were recorded, events, name\n"
               "  show N                              the macro's events as the editor lists them\n"
               "  add NAME [--loop COUNT] [--delays] ITEM...\n"
               "                                      record a new macro from ITEMs: +KEY presses\n"
               "                                      KEY, -KEY releases it, 250ms waits before the\n"
               "                                      next event (only with --delays). KEY is a key\n"
               "                                      name (\"A\", \"LCtrl\", \"F5\") or a virtual-key\n"
               "                                      code (0x41); \"-h\" is --help, write -0x48\n"
               "  delete N                            delete a macro\n"
               "  rename N NAME                       rename a macro (at most 254 characters)\n"
               "  loop N COUNT                        play the macro COUNT times (0 to 999)\n",
               Macro, true},
};

}  // namespace

std::span<const CliCommand> MacroCommands() { return kCommands; }

}  // namespace solvane
