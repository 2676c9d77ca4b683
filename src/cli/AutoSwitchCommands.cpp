// auto: which profile follows which application in front, kept in the data folder for the
// running window, which does the switching.
#include <algorithm>
#include <array>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/JsonText.h"
#include "cli/TerminalText.h"
#include "profiles/AutoSwitchRules.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileNames.h"

namespace solvane {
namespace {

// What the running window says about where it learns the application in front; none when no
// window answers.
std::optional<std::string> SourceInUse(CliContext& context) {
    // When the environment gives no way to call the running window, there is no window to ask, so
    // no source is reported.
    const auto& call = context.environment().callWindow;
    if (!call) {
        return std::nullopt;
    }
    // The window is asked for "Source" with no arguments; a failed call and an answer that holds
    // nothing both count as no window answering.
    auto answer = call({"Source", {}});
    if (!answer || !*answer) {
        return std::nullopt;
    }
    return answer->value();
}

// Reads the rules afresh from the data folder and asks the running window for its source, then
// prints both either as one JSON document or as lines of text; a failure to read the rules goes
// through context.Fail and nothing is printed.
int Show(CliContext& context, const std::filesystem::path& dataFolder) {
    const auto rules = LoadAutoSwitchRules(dataFolder);
    if (!rules) {
        return context.Fail(rules.status());
    }
    const auto source = SourceInUse(context);
    if (context.json()) {
        // Each rule becomes an object of application and profile, kept in the order the loaded
        // rules list them.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& rule : rules->rules) {
            list.push_back({{"application", rule.application}, {"profile", rule.profile}});
        }
        // An absent default or source is written as null rather than left out, so a reader finds
        // every key; ordered_json keeps the keys in the order written here.
        context.out() << JsonText({{"version", kJsonVersion},
                                   {"enabled", rules->enabled},
                                   {"notify", rules->notify},
                                   {"default", rules->defaultProfile ? nlohmann::ordered_json(*rules->defaultProfile)
                                                                     : nlohmann::ordered_json(nullptr)},
                                   {"rules", list},
                                   {"source", source ? nlohmann::ordered_json(*source) : nlohmann::ordered_json(nullptr)}})
                      << '\n';
        return kExitOk;
    }
    std::ostream& out = context.out();
    out << "switching: " << (rules->enabled ? "on" : "off") << '\n';
    out << "notifications: " << (rules->notify ? "on" : "off") << '\n';
    // With no default, the text says what that means for the keyboard instead of printing an empty
    // name.
    out << "default: "
        << (rules->defaultProfile ? Printable(*rules->defaultProfile)
                                  : std::string("none (other applications leave the keyboard as it is)"))
        << '\n';
    out << "source: " << (source ? Printable(*source) : std::string("none (the window is not running)")) << '\n';
    // With no rules the word " none" ends this same line, giving "rules: none"; otherwise each
    // rule follows on its own indented line.
    out << "rules:" << (rules->rules.empty() ? " none" : "") << '\n';
    for (const auto& rule : rules->rules) {
        out << "  " << Printable(rule.application) << " -> " << Printable(rule.profile) << '\n';
    }
    return kExitOk;
}

// A rule may only name a profile that is there.
Status CheckProfileExists(const std::filesystem::path& dataFolder, const std::string& profile) {
    // The name is checked before the file is looked for, so a name the profile rules refuse gives
    // InvalidArgument and a valid name without a file gives NotFound; the error_code overload
    // turns a filesystem error into "not there" rather than an exception.
    const auto profileFolder = ProfileFolderIn(dataFolder);
    if (auto valid = CheckProfileName(profileFolder, profile); !valid) {
        return {ErrorCode::InvalidArgument, "no profile named " + profile};
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(profileFolder / ProfileFileName(profile), error)) {
        return {ErrorCode::NotFound, "no profile named " + profile};
    }
    return Status::Ok();
}

// Dispatches the subcommand in arguments[0]: with none it shows the rules, otherwise it checks the
// argument count against kForms, changes the loaded rules under the data-folder change and saves
// them.
int AutoSwitch(CliContext& context, std::span<const std::string> arguments) {
    struct Form {
        const char* word;
        std::size_t count;  // arguments after the word
    };
    // Each count excludes the word itself: "add" needs 2, so "auto add APP PROFILE" is 3 arguments
    // in all.
    constexpr std::array kForms{Form{"add", 2}, Form{"remove", 1}, Form{"default", 1}, Form{"on", 0},
                                Form{"off", 0}, Form{"notify", 1}};
    const auto dataFolder = context.DataFolder();
    if (!dataFolder) {
        return kExitFailure;
    }
    if (arguments.empty()) {
        return Show(context, *dataFolder);
    }
    const std::string& word = arguments[0];
    const auto form = std::find_if(kForms.begin(), kForms.end(), [&](const Form& f) { return word == f.word; });
    if (form == kForms.end()) {
        return context.UsageError("unknown auto subcommand " + word);
    }
    // For example "auto remove" gives size 1 where 2 is needed, so the message is "auto remove
    // needs an application"; "default" falls to the last choice of the one-argument forms.
    if (arguments.size() != form->count + 1) {
        return context.UsageError(std::string("auto ") + form->word +
                                  (form->count == 0   ? " takes no argument"
                                   : form->count == 1 ? (word == "remove"   ? " needs an application"
                                                         : word == "notify" ? " needs on or off"
                                                                            : " needs a profile or none")
                                                      : " needs an application and a profile"));
    }
    if (context.json()) {
        return context.UsageError("--json is only available for auto without a subcommand");
    }
    // Lock, read, change, save: two programs changing the rules at once never undo each other.
    const auto change = context.BeginChange();
    // When no change can be begun, the rules are neither read nor saved.
    if (!change) {
        return kExitFailure;
    }
    // Read only after the change has begun, so a change another program saved meanwhile is part of
    // what is written back.
    auto rules = LoadAutoSwitchRules(*dataFolder);
    if (!rules) {
        return context.Fail(rules.status());
    }
    std::ostream& out = context.out();
    std::string said;
    if (word == "add") {
        // The profile is checked before AddRule, so a saved rule never names a profile that has no
        // file; a refusal from AddRule ends the command before anything is saved.
        if (auto exists = CheckProfileExists(*dataFolder, arguments[2]); !exists) {
            return context.Fail(exists);
        }
        if (auto added = AddRule(rules.value(), arguments[1], arguments[2]); !added) {
            return context.Fail(added);
        }
        said = "rule: " + Printable(arguments[1]) + " -> " + Printable(arguments[2]);
    } else if (word == "remove") {
        if (auto removed = RemoveRule(rules.value(), arguments[1]); !removed) {
            return context.Fail(removed);
        }
        said = "removed the rule for " + Printable(arguments[1]);
    } else if (word == "default") {
        // The word "none" clears the default instead of being taken as a profile name.
        if (arguments[1] == "none") {
            rules->defaultProfile.reset();
            said = "default: none";
        } else {
            if (auto exists = CheckProfileExists(*dataFolder, arguments[1]); !exists) {
                return context.Fail(exists);
            }
            rules->defaultProfile = arguments[1];
            said = "default: " + Printable(arguments[1]);
        }
    } else if (word == "notify") {
        if (arguments[1] != "on" && arguments[1] != "off") {
            return context.UsageError("auto notify needs on or off");
        }
        rules->notify = arguments[1] == "on";
        said = "notifications: " + arguments[1];
    } else {
        // Only "on" and "off" reach here, as every other word in kForms has its own branch above.
        rules->enabled = word == "on";
        said = "switching: " + word;
    }
    // The save runs through the change, so it happens while the change is held; the confirmation
    // is printed only once the save has succeeded.
    if (auto saved = change->Save([&] { return SaveAutoSwitchRules(*dataFolder, rules.value()); }); !saved) {
        return context.Fail(saved);
    }
    out << said << '\n';
    // The note is given only when switching stays enabled and no window answers, so turning
    // switching off, or any change while the window runs, says nothing more.
    if (rules->enabled && word != "off" && !SourceInUse(context)) {
        context.Note("the window is not running: nothing switches until it runs (in the tray is enough)");
    }
    return kExitOk;
}

// The final true lets --json reach this command past the global check; AutoSwitch itself narrows
// it to the form without a subcommand.
constexpr std::array kCommands{
    CliCommand{"auto", "show or change which profile follows the application in front",
               "Usage: solvane-cli [OPTIONS] auto [SUBCOMMAND]\n"
               "The running window (visible or in the tray) puts a profile on the keyboard when\n"
               "an application has been in front for a second: the profile of its rule, else the\n"
               "default. An application is matched, ignoring case, by its X11 WM_CLASS (instance\n"
               "or class), its Wayland app id or its executable's name. The rules are kept in\n"
               "autoswitch.json in the data folder.\n"
               "\n"
               "  (none)                  show switching and notifications on or off, the\n"
               "                          default, where the window learns the application in\n"
               "                          front, and the rules\n"
               "  add APP PROFILE         APP's profile is PROFILE (replaces APP's rule)\n"
               "  remove APP              remove APP's rule\n"
               "  default PROFILE|none    the profile of every other application; none leaves\n"
               "                          the keyboard as it is\n"
               "  on | off                switch automatically, or not\n"
               "  notify on|off           whether a desktop notification says when the\n"
               "                          profile changed\n"
               "\n"
               "auto without a subcommand takes --json: one JSON document.\n",
               AutoSwitch, true},
};

}  // namespace

// The span refers to the constexpr array above, which lasts for the whole program.
std::span<const CliCommand> AutoSwitchCommands() { return kCommands; }

}  // namespace solvane
