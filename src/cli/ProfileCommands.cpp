// profile list | new | copy | save | load | delete | rename: the profile folder from the command
// line, through the same rules as the profile manager, with the dialogs answered by the options.
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/CliPrompts.h"
#include "cli/JsonText.h"
#include "cli/SendConfiguration.h"
#include "cli/TerminalText.h"
#include "keys/ConfigurationUpdates.h"
#include "keys/KeymapFile.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileManager.h"
#include "profiles/ProfileMessages.h"
#include "profiles/ProfileNames.h"

namespace solvane {
namespace {

// The words after the subcommand, sorted by ParseArguments: names holds the positional words,
// whose count must equal the subcommand's nameCount.
struct ProfileArguments {
    std::vector<std::string> names;
    std::optional<std::filesystem::path> exportFile;  // save --export
    std::optional<std::filesystem::path> file;        // load --file
    bool yes = false;                                 // delete --yes
};

// One row of the subcommand table: how many positional names the subcommand needs, and which of
// --export, --file and --yes it accepts.
struct Subcommand {
    const char* name;
    std::size_t nameCount;
    bool takesExport;
    bool takesFile;
    bool takesYes;
};

constexpr std::array kSubcommands{
    Subcommand{"list", 0, false, false, false},  Subcommand{"new", 0, false, false, false},
    Subcommand{"copy", 1, false, false, false},  Subcommand{"save", 1, true, false, false},
    Subcommand{"load", 1, false, true, false},   Subcommand{"delete", 1, false, false, true},
    Subcommand{"rename", 2, false, false, false}, Subcommand{"activate", 1, false, false, false},
};

// Parses what follows the subcommand; reports a usage error itself.
std::optional<ProfileArguments> ParseArguments(CliContext& context, const Subcommand& subcommand,
                                               std::span<const std::string> arguments) {
    ProfileArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Reads the value after an option; it is a usage error when that value is missing or
        // empty.
        auto value = [&](const char* option) -> std::optional<std::filesystem::path> {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                context.UsageError(std::string(option) + " needs a file");
                return std::nullopt;
            }
            // The pre-increment consumes the value, so the loop does not see it again as a name.
            return std::filesystem::path(arguments[++i]);
        };
        if (argument == "--export" && subcommand.takesExport) {
            if (!(parsed.exportFile = value("--export"))) {
                return std::nullopt;
            }
        } else if (argument == "--file" && subcommand.takesFile) {
            if (!(parsed.file = value("--file"))) {
                return std::nullopt;
            }
        } else if (argument == "--yes" && subcommand.takesYes) {
            parsed.yes = true;
        } else if (argument.starts_with("--") || parsed.names.size() == subcommand.nameCount) {
            context.UsageError("unexpected argument " + argument);
            return std::nullopt;
        } else {
            parsed.names.push_back(argument);
        }
    }
    // Only a shortfall can reach this point, since extra names are refused inside the loop; list
    // and new need zero names and so never fail here.
    if (parsed.names.size() != subcommand.nameCount) {
        context.UsageError(std::string("profile ") + subcommand.name + " needs " +
                           (subcommand.nameCount == 1 ? "a profile name" : "the old and the new name"));
        return std::nullopt;
    }
    // Only load takes --file; activate fills in its file later, in Profile.
    if (subcommand.takesFile && !parsed.file) {
        context.UsageError("profile load needs --file FILE");
        return std::nullopt;
    }
    return parsed;
}

// The profile manager words its refusals for the window, in Chinese; the command line speaks
// English. A message of another kind (a file's failure) is English already.
std::string InEnglish(const std::string& message) {
    namespace t = profile_text;
    // Matching is by exact text; a message not in the table is returned unchanged.
    static constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
        {t::kTooManyProfiles, "there is no room for another profile: six profiles are kept at most"},
        {t::kSelectToCopy, "no profile is given to copy"},
        {t::kSelectToSave, "no profile is given to save into"},
        {t::kSelectToLoad, "no profile is given to load into"},
        {t::kKeepOneProfile, "the last profile is kept: at least one profile must stay"},
        {t::kSelectToDelete, "no profile is given to delete"},
        {t::kInvalidName, "invalid profile name: a name cannot be empty, \".\" or \"..\", nor contain \"/\", \"\\\" or "
                          "control characters"},
        {t::kNameTooLong, "the profile name is too long to be saved"},
        {t::kNotAProfile, "the file is not a profile (a profile is 7480 or 204340 bytes long)"},
        {t::kCannotRead, "the file cannot be read"},
        {t::kCannotWrite, "the profile cannot be written"},
        {t::kCannotDelete, "the profile cannot be deleted"},
        {t::kFail, "the profile could not be renamed"},
    };
    for (const auto& [chinese, english] : kEnglish) {
        if (message == chinese) {
            return std::string(english);
        }
    }
    return message;
}

// A failure of the profile manager as the command line says it.
int FailInEnglish(CliContext& context, const Status& failure) {
    // A failure tied to a file keeps its own status; any other failure is looked up in the English
    // table.
    return failure.file() ? context.Fail(failure) : context.Fail(InEnglish(failure.message()));
}

// Names in `after` that `before` did not hold.
std::vector<std::string> AddedNames(const std::vector<std::string>& before, const ProfileList& after) {
    // The result keeps the order of after; each name is found with a linear search of before.
    std::vector<std::string> added;
    for (const auto& name : after.items()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            added.push_back(name);
        }
    }
    return added;
}

int RunSubcommand(CliContext& context, const Subcommand& subcommand, const ProfileArguments& arguments,
                  bool write) {
    const auto dataFolder = context.DataFolder();
    if (!dataFolder) {
        return kExitFailure;
    }
    const std::string command = subcommand.name;
    // Every command but list changes the folder: it is held from the first read to the last save.
    std::optional<DataFolderChange> change;
    // list reads without holding the folder. For any other command, a failed BeginChange stops the
    // command before anything is read.
    if (command != "list" && !(change = context.BeginChange())) {
        return kExitFailure;
    }
    // Making a missing folder replaces nothing, so list may do it too.
    if (auto folder = PrepareProfileFolder(*dataFolder); !folder) {
        return context.Fail(folder.status());
    }
    // The in-memory state is keymap.bin, as the program holds it after start-up.
    const auto keymapPath = *dataFolder / keymap_file::kFileName;
    auto configuration = std::make_unique<Configuration>();
    // load and activate create keymap.bin when it is missing, while save refuses, because save
    // copies the existing keymap into the profile.
    const bool loads = command == "load" || command == "activate";
    if (command == "save" || loads) {
        const auto whenMissing = loads ? MissingKeymap::Create : MissingKeymap::Refuse;
        if (!context.LoadKeymap(*configuration, whenMissing, KeymapUse::Change)) {
            return kExitFailure;
        }
    }

    // The prompts answer the manager's dialogs: the file is --file for load and activate,
    // otherwise --export for save; yes answers the delete confirmation.
    CliPrompts prompts(arguments.file ? arguments.file : arguments.exportFile, arguments.yes);
    ProfileManager manager(*dataFolder, configuration->image, configuration->records, prompts);
    // A loaded state is taken over as the main window does after the profile dialog.
    Status keymapSaved;
    // The after-load callback only records its status. That status is checked after the outcome,
    // so a failed read-back fails the command even when the load itself succeeded.
    manager.setAfterLoad([&] { keymapSaved = CompleteReadBack(*configuration, keymapPath); });
    manager.Open();

    if (command == "list") {
        if (context.json()) {
            context.out() << JsonText({{"version", kJsonVersion},
                                       {"profiles", manager.list().items()},
                                       {"more", manager.profileCount() > kMaxProfiles}})
                          << '\n';
            return kExitOk;
        }
        for (const auto& name : manager.list().items()) {
            context.out() << Printable(name) << '\n';
        }
        if (manager.profileCount() > kMaxProfiles) {
            context.err() << "solvane-cli: note: the profile folder holds more than " << kMaxProfiles
                          << " profiles; only the first " << kMaxProfiles << " are listed\n";
        }
        return kExitOk;
    }

    // new takes no name, so name stays empty for it.
    const std::string name = arguments.names.empty() ? std::string() : arguments.names[0];
    // This snapshot, taken before the change, is later used to find created names and to tell a
    // missing profile apart from other refusals.
    const std::vector<std::string> before = manager.list().items();
    Status outcome;
    if (command == "new") {
        outcome = manager.OnProfileNew();
    } else if (command == "rename") {
        const auto& items = manager.list().items();
        const auto old = std::find(items.begin(), items.end(), name);
        if (old == items.end()) {
            return context.Fail("no profile named " + name);
        }
        const auto index = static_cast<std::size_t>(old - items.begin());
        // AcceptEdit returns false when the new text equals the old one, and the command then
        // succeeds without renaming.
        if (!manager.list().AcceptEdit(index, arguments.names[1])) {
            return kExitOk;  // the same text: nothing to rename
        }
        outcome = manager.OnProfileRenamed(index);
    } else {
        // Every remaining command works on the selection, so the named profile is selected first.
        manager.list().SelectText(name);
        if (command == "copy") {
            outcome = manager.OnProfileCopy();
        } else if (command == "save") {
            outcome = manager.OnProfileSave();
        } else if (loads) {
            outcome = manager.OnProfileLoad();
        } else {
            outcome = manager.OnProfileDelete();
        }
        // When the operation fails and the name was not among the profiles, the manager's refusal
        // is replaced by a plain "no profile named" message.
        if (!outcome && std::find(before.begin(), before.end(), name) == before.end()) {
            return context.Fail("no profile named " + name);
        }
    }
    if (!outcome) {
        return FailInEnglish(context, outcome);
    }
    // Stays successful unless the after-load callback ran and failed, which only load and activate
    // can trigger.
    if (!keymapSaved) {
        return context.Fail(keymapSaved);
    }
    // The delete can succeed while the prompt was declined, when --yes was not given; this is
    // still reported as a failure.
    if (prompts.declined()) {
        return context.Fail(name + " not deleted: give --yes to delete it");
    }
    // Each name goes through a path string and then through Printable before it is printed.
    const auto shown = [](const auto& text) { return Printable(std::filesystem::path(text).string()); };
    if (command == "new" || command == "copy") {
        for (const auto& added : AddedNames(before, manager.list())) {
            context.out() << "created " << shown(added) << '\n';
        }
    } else if (command == "save") {
        context.out() << "saved " << shown(keymapPath) << " into " << shown(name) << '\n';
        if (arguments.exportFile) {
            context.out() << "exported " << shown(name) << " to " << shown(*arguments.exportFile) << '\n';
        }
    } else if (command == "activate") {
        // The folder is free again before the keyboard's seconds-long write.
        change->End();
        // activate always writes, so it returns the send result without printing the load line.
        const int sent = SendConfiguration(context, *configuration, keymapPath);
        if (sent == kExitOk) {
            context.out() << "activated " << shown(name) << '\n';
        }
        return sent;
    } else if (command == "load") {
        context.out() << "loaded " << shown(*arguments.file) << " into " << shown(name) << " and "
                      << shown(keymapPath) << '\n';
        // The write happens only after the files are updated; the keyboard was already connected
        // in Profile, so a missing keyboard left the files untouched.
        if (write) {
            // The folder is free again before the keyboard's seconds-long write.
            change->End();
            return SendConfiguration(context, *configuration, keymapPath);
        }
    } else if (command == "delete") {
        context.out() << "deleted " << shown(name) << '\n';
    } else if (command == "rename") {
        // The new name is printed as ProfileNameFromTyped turns the typed text into a profile
        // name.
        context.out() << "renamed " << shown(name) << " to " << shown(ProfileNameFromTyped(arguments.names[1]))
                      << '\n';
    }
    return kExitOk;
}

int Profile(CliContext& context, std::span<const std::string> arguments) {
    if (arguments.empty()) {
        return context.UsageError("profile needs a subcommand");
    }
    // The first argument is matched exactly against the subcommand table.
    const auto subcommand = std::find_if(kSubcommands.begin(), kSubcommands.end(),
                                         [&](const Subcommand& s) { return arguments[0] == s.name; });
    if (subcommand == kSubcommands.end()) {
        return context.UsageError("unknown profile subcommand " + arguments[0]);
    }
    // Only list has a JSON form, and every other subcommand refuses --json before any files are
    // touched.
    if (context.json() && std::string_view(subcommand->name) != "list") {
        return context.UsageError(std::string("--json is not available for profile ") + subcommand->name);
    }
    std::vector<std::string> words(arguments.begin() + 1, arguments.end());
    const bool activate = std::string_view(subcommand->name) == "activate";
    // TakeWriteOption removes --write from words before parsing, so ParseArguments never sees it;
    // activate writes without being asked.
    const bool write = activate || (std::string_view(subcommand->name) == "load" && TakeWriteOption(words));
    auto parsed = ParseArguments(context, *subcommand, words);
    if (!parsed) {
        return kExitUsage;
    }
    if (activate) {
        // The running window puts the profile on the keyboard itself, so its state and the
        // keyboard's stay one; without a window the profile is loaded and written from here.
        if (const auto& call = context.environment().callWindow) {
            // An empty optional means no window answered, and the profile is then activated
            // locally. An answer that holds a failure ends the command with the window's status.
            if (auto answer = call({"ActivateProfile", {parsed->names[0]}})) {
                if (!*answer) {
                    return context.Fail(answer->status());
                }
                context.out() << "activated " << Printable(parsed->names[0]) << " (through the running window)\n";
                return kExitOk;
            }
        }
        const auto dataFolder = context.DataFolder();
        if (!dataFolder) {
            return kExitFailure;
        }
        const auto profileFolder = ProfileFolderIn(*dataFolder);
        // Without a window, activate becomes a load of the profile's own file, so RunSubcommand
        // treats it like load with --file and --write.
        parsed->file = profileFolder / ProfileFileName(parsed->names[0]);
        std::error_code error;
        // The error_code overload keeps is_regular_file from throwing; any failure, like a bad
        // name, is reported as a missing profile.
        if (!CheckProfileName(profileFolder, parsed->names[0]) || !std::filesystem::is_regular_file(*parsed->file, error)) {
            return context.Fail("no profile named " + parsed->names[0]);
        }
    }
    // With --write the keyboard is looked for first, so a missing one leaves the files alone.
    if (write && context.ConnectKeyboard() == nullptr) {
        return context.NoKeyboard();
    }
    return RunSubcommand(context, *subcommand, *parsed, write);
}

constexpr std::array kCommands{
    CliCommand{"profile", "list, create, copy, save, load, delete and rename profiles",
               "Usage: solvane-cli [OPTIONS] profile SUBCOMMAND [ARGUMENTS]\n"
               "Manages the profiles in the Configure folder of the data folder (at most six).\n"
               "\n"
               "  list                          list the profiles\n"
               "  new                           create the next free Profile00N\n"
               "  copy NAME                     copy a profile as \"复制 NAME\"\n"
               "  save NAME [--export FILE]     save keymap.bin into the profile (and into FILE,\n"
               "                                which is new or a profile file)\n"
               "  load NAME --file FILE [--write]\n"
               "                                load FILE into keymap.bin and into the profile\n"
               "                                (--write: and send it to the keyboard at once)\n"
               "  delete NAME --yes             delete the profile (the last one is kept)\n"
               "  rename OLD NEW                rename a profile; a profile named NEW is replaced\n"
               "  activate NAME                 put the profile on the keyboard and in keymap.bin:\n"
               "                                through the running window when there is one,\n"
               "                                else as load NAME --file (its file) --write\n"
               "\n"
               "list takes --json: one JSON document.\n",
               Profile, true},
};

}  // namespace

// The span views a namespace-scope constexpr array, so it stays valid for the whole program.
std::span<const CliCommand> ProfileCommands() { return kCommands; }

}  // namespace solvane
