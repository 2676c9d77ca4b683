#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"

namespace solvane {

// The file in the data folder that holds the rules of automatic switching.
inline constexpr const char* kAutoSwitchFileName = "autoswitch.json";
// The rules file is a few lines; anything far larger is no file of ours.
inline constexpr std::size_t kAutoSwitchFileLimit = 1024 * 1024;
// Longest application name a rule takes, in bytes.
inline constexpr std::size_t kApplicationNameLimit = 255;

// One application and the profile that goes on the keyboard while it is in front.
struct AutoSwitchRule {
    std::string application;
    std::string profile;

    bool operator==(const AutoSwitchRule&) const = default;
};

// Which profile follows which application. `defaultProfile` is put on the keyboard for every
// application no rule names; without one the keyboard keeps what it holds.
struct AutoSwitchRules {
    bool enabled = true;
    // Whether the desktop's notification service says when the profile changed.
    bool notify = true;
    std::optional<std::string> defaultProfile;
    std::vector<AutoSwitchRule> rules;  // in the order they were added, one per application

    bool operator==(const AutoSwitchRules&) const = default;
};

// The names one application in front goes by: its X11 WM_CLASS instance and class, its Wayland
// app id, its executable's name. Any of them may be missing.
struct ApplicationIdentity {
    std::vector<std::string> names;
};

// Equal ignoring ASCII case, as application names are compared.
bool SameApplicationName(std::string_view a, std::string_view b);

// An application name a rule can take: not empty, no control characters, valid UTF-8, at most
// kApplicationNameLimit bytes.
Status CheckApplicationName(std::string_view application);

// The rule naming `application` (ignoring case), if any.
const AutoSwitchRule* FindRule(const AutoSwitchRules& rules, std::string_view application);

// The profile for the application in front: the first rule one of its names matches, else the
// default; none when switching is off or nothing applies (the keyboard stays as it is).
std::optional<std::string> ProfileFor(const AutoSwitchRules& rules, const ApplicationIdentity& application);

// Adds a rule or gives an existing one (same application, ignoring case) the new profile.
Status AddRule(AutoSwitchRules& rules, std::string_view application, std::string_view profile);
// Removes the rule of `application`; NotFound when there is none.
Status RemoveRule(AutoSwitchRules& rules, std::string_view application);

// A profile was renamed: rules and default follow it. Returns how many places changed.
std::size_t RenameProfileInRules(AutoSwitchRules& rules, std::string_view from, std::string_view to);
// A profile was deleted: its rules go, and so does the default when it was that profile.
// Returns how many places changed.
std::size_t ForgetProfileInRules(AutoSwitchRules& rules, std::string_view profile);

// The rules as the file holds them, and back. A file that is not exactly what ToJson writes
// (another shape, a newer version, a duplicate application) is refused with the reason.
std::string AutoSwitchRulesToJson(const AutoSwitchRules& rules);
Result<AutoSwitchRules> AutoSwitchRulesFromJson(std::string_view text);

// The rules file in `dataFolder`.
std::filesystem::path AutoSwitchFileIn(const std::filesystem::path& dataFolder);

// Reads the rules file; a missing file gives the empty rules. A damaged file is refused with a
// message naming it and saying it was left alone, so it is never replaced by accident.
Result<AutoSwitchRules> LoadAutoSwitchRules(const std::filesystem::path& dataFolder);
// Writes the rules file atomically. The caller holds the data folder's lock.
Status SaveAutoSwitchRules(const std::filesystem::path& dataFolder, const AutoSwitchRules& rules);

// A profile was renamed or deleted under the data folder's lock the caller holds: the rules file
// follows it. Nothing is written when no rule named the profile or there is no file; a damaged
// file is left alone and reported.
Status RenameProfileInRulesFile(const std::filesystem::path& dataFolder, std::string_view from,
                                std::string_view to);
Status ForgetProfileInRulesFile(const std::filesystem::path& dataFolder, std::string_view profile);

}  // namespace solvane
