/*
 * Reads, checks, edits and writes the automatic-switching rules, a JSON object with version,
 * enabled, notify, default and rules kept in the data folder. LoadAutoSwitchRules reads a bounded
 * number of bytes, parses without exceptions and checks every field in RulesFromJson, reporting
 * any problem as damage that names the file; a missing file gives default rules. Application names
 * are compared ignoring ASCII case throughout, loading refuses two rules for one name, and AddRule
 * replaces rather than appends. The edit functions work in memory, SaveAutoSwitchRules rewrites
 * the whole file, and ChangeRulesFile chains load, edit and save for renamed or deleted profiles.
 */
#include "profiles/AutoSwitchRules.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "common/AtomicFile.h"
#include "common/Utf16.h"

namespace solvane {
namespace {

using Json = nlohmann::json;

// The version of the rules file; a file of a later version is refused, never rewritten.
constexpr int kAutoSwitchVersion = 1;

// Only A to Z are folded, so "É" and "é" stay different and UTF-8 continuation bytes are compared
// as they are.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

Status Damaged(const std::filesystem::path& path, std::string_view reason) {
    return {ErrorCode::InvalidArgument, "the switching rules in " + path.string() + " are damaged (" +
                                            std::string(reason) +
                                            "); the file was left as it is: mend or remove it"};
}

// Checks run in a fixed order and the first problem refuses the whole file. "notify" may be
// absent, the other keys are required, "default" may be null, and profile names must be non-empty
// strings; version must be the integer 1, so 2 or 1.5 is refused.
Result<AutoSwitchRules> RulesFromJson(const Json& document) {
    auto refuse = [](std::string reason) -> Result<AutoSwitchRules> {
        return Status(ErrorCode::InvalidArgument, std::move(reason));
    };
    if (!document.is_object()) {
        return refuse("not a JSON object");
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) {
        return refuse("no version");
    }
    // A later version is refused here, and because loading then fails, no change ever rewrites
    // that file.
    if (version->get<std::int64_t>() != kAutoSwitchVersion) {
        return refuse("version " + version->dump() + ", this program reads version " +
                      std::to_string(kAutoSwitchVersion));
    }
    AutoSwitchRules rules;
    const auto enabled = document.find("enabled");
    if (enabled == document.end() || !enabled->is_boolean()) {
        return refuse("\"enabled\" is not true or false");
    }
    rules.enabled = enabled->get<bool>();
    // A file written by hand may leave "notify" out: it notifies.
    if (const auto notify = document.find("notify"); notify != document.end()) {
        if (!notify->is_boolean()) {
            return refuse("\"notify\" is not true or false");
        }
        rules.notify = notify->get<bool>();
    }
    const auto fallback = document.find("default");
    if (fallback == document.end() || !(fallback->is_null() || fallback->is_string())) {
        return refuse("\"default\" is not a profile name or null");
    }
    if (fallback->is_string()) {
        rules.defaultProfile = fallback->get<std::string>();
        if (rules.defaultProfile->empty()) {
            return refuse("\"default\" is empty");
        }
    }
    const auto list = document.find("rules");
    if (list == document.end() || !list->is_array()) {
        return refuse("\"rules\" is not a list");
    }
    // Each rule must be an object with a string application and a non-empty string profile; other
    // keys in it are ignored.
    for (const auto& entry : *list) {
        const auto application = entry.is_object() ? entry.find("application") : entry.end();
        const auto profile = entry.is_object() ? entry.find("profile") : entry.end();
        if (!entry.is_object() || application == entry.end() || !application->is_string() ||
            profile == entry.end() || !profile->is_string() || profile->get<std::string>().empty()) {
            return refuse("a rule without an application or a profile");
        }
        const auto name = application->get<std::string>();
        if (auto valid = CheckApplicationName(name); !valid) {
            return refuse(valid.message());
        }
        // Duplicates are found ignoring case, so "Firefox" then "firefox" is refused as two rules
        // for firefox.
        if (FindRule(rules, name) != nullptr) {
            return refuse("two rules for " + name);
        }
        rules.rules.push_back({name, profile->get<std::string>()});
    }
    return rules;
}

// change returns how many things it altered; zero means the file is not rewritten. A damaged file
// returns its status and is left as it is.
Status ChangeRulesFile(const std::filesystem::path& dataFolder,
                       std::size_t (*change)(AutoSwitchRules&, std::string_view, std::string_view),
                       std::string_view a, std::string_view b) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(AutoSwitchFileIn(dataFolder), error))) {
        return Status::Ok();  // no rules, nothing follows
    }
    auto rules = LoadAutoSwitchRules(dataFolder);
    if (!rules) {
        return rules.status();
    }
    if (change(rules.value(), a, b) == 0) {
        return Status::Ok();
    }
    return SaveAutoSwitchRules(dataFolder, rules.value());
}

}  // namespace

// Lengths must match first because folding never changes length; bytes are then compared pairwise
// after folding.
bool SameApplicationName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// Refuses an empty name, one over kApplicationNameLimit bytes, any byte below 0x20 or 0x7F (a tab
// too), and bytes that are not valid UTF-8.
Status CheckApplicationName(std::string_view application) {
    if (application.empty()) {
        return {ErrorCode::InvalidArgument, "an application name cannot be empty"};
    }
    if (application.size() > kApplicationNameLimit) {
        return {ErrorCode::InvalidArgument,
                "an application name is at most " + std::to_string(kApplicationNameLimit) + " bytes"};
    }
    const bool control = std::any_of(application.begin(), application.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    // Malformed UTF-8 does not survive the round trip: it comes back as U+FFFD.
    if (control || Utf16ToUtf8(Utf8ToUtf16(application)) != application) {
        return {ErrorCode::InvalidArgument, "an application name cannot hold control characters or invalid UTF-8"};
    }
    return Status::Ok();
}

// Returns the first match; the pointer is into rules.rules and any change to that vector can leave
// it dangling.
const AutoSwitchRule* FindRule(const AutoSwitchRules& rules, std::string_view application) {
    const auto found = std::find_if(rules.rules.begin(), rules.rules.end(), [&](const AutoSwitchRule& rule) {
        return SameApplicationName(rule.application, application);
    });
    return found == rules.rules.end() ? nullptr : &*found;
}

// When disabled, nothing is chosen, default included. Rules form the outer loop, so rule order
// beats name order: with rules [code→A, Code-OSS→B] and names {"code-oss", "code"}, the first rule
// matches "code" and A wins. Empty names are skipped.
std::optional<std::string> ProfileFor(const AutoSwitchRules& rules, const ApplicationIdentity& application) {
    if (!rules.enabled) {
        return std::nullopt;
    }
    // Rules are tried in their order, so an application that answers to two rules' names gets
    // the one added first, every time.
    for (const auto& rule : rules.rules) {
        for (const auto& name : application.names) {
            if (!name.empty() && SameApplicationName(rule.application, name)) {
                return rule.profile;
            }
        }
    }
    return rules.defaultProfile;
}

// A replaced rule keeps its position and its first spelling: with "Firefox"→A, adding "firefox"→B
// gives "Firefox"→B.
Status AddRule(AutoSwitchRules& rules, std::string_view application, std::string_view profile) {
    if (auto valid = CheckApplicationName(application); !valid) {
        return valid;
    }
    if (profile.empty()) {
        return {ErrorCode::InvalidArgument, "a rule needs a profile"};
    }
    for (auto& rule : rules.rules) {
        if (SameApplicationName(rule.application, application)) {
            rule.profile = profile;
            return Status::Ok();
        }
    }
    rules.rules.push_back({std::string(application), std::string(profile)});
    return Status::Ok();
}

// Every rule matching ignoring case is removed; none matching gives NotFound.
Status RemoveRule(AutoSwitchRules& rules, std::string_view application) {
    const auto before = rules.rules.size();
    std::erase_if(rules.rules,
                  [&](const AutoSwitchRule& rule) { return SameApplicationName(rule.application, application); });
    if (rules.rules.size() == before) {
        return {ErrorCode::NotFound, "no rule for " + std::string(application)};
    }
    return Status::Ok();
}

// Profiles match exactly, case included; the count covers changed rules plus the default, so zero
// means nothing changed.
std::size_t RenameProfileInRules(AutoSwitchRules& rules, std::string_view from, std::string_view to) {
    std::size_t changed = 0;
    for (auto& rule : rules.rules) {
        if (rule.profile == from) {
            rule.profile = to;
            ++changed;
        }
    }
    if (rules.defaultProfile == from) {
        rules.defaultProfile = std::string(to);
        ++changed;
    }
    return changed;
}

// Rules naming the profile are deleted rather than left naming nothing, and a default naming it
// becomes null; the count includes the default.
std::size_t ForgetProfileInRules(AutoSwitchRules& rules, std::string_view profile) {
    const std::size_t changed =
        std::erase_if(rules.rules, [&](const AutoSwitchRule& rule) { return rule.profile == profile; });
    if (rules.defaultProfile == profile) {
        rules.defaultProfile.reset();
        return changed + 1;
    }
    return changed;
}

// Rules keep their order; notify is always written and default is null when unset. nlohmann::json
// orders object keys alphabetically, so the file's key order is not the order listed here. Output
// is indented by two with a trailing newline.
std::string AutoSwitchRulesToJson(const AutoSwitchRules& rules) {
    Json list = Json::array();
    for (const auto& rule : rules.rules) {
        list.push_back({{"application", rule.application}, {"profile", rule.profile}});
    }
    const Json document = {{"version", kAutoSwitchVersion},
                           {"enabled", rules.enabled},
                           {"notify", rules.notify},
                           {"default", rules.defaultProfile ? Json(*rules.defaultProfile) : Json(nullptr)},
                           {"rules", std::move(list)}};
    return document.dump(2) + "\n";
}

Result<AutoSwitchRules> AutoSwitchRulesFromJson(std::string_view text) {
    // Invalid UTF-8 in a string is refused like any other damage rather than thrown at the caller.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        return Status(ErrorCode::InvalidArgument, "not valid JSON");
    }
    return RulesFromJson(document);
}

std::filesystem::path AutoSwitchFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kAutoSwitchFileName;
}

// One byte more than the limit is read so an oversized file shows as longer than the limit; a
// missing file gives default rules, and a read error is returned as it is rather than as damage.
Result<AutoSwitchRules> LoadAutoSwitchRules(const std::filesystem::path& dataFolder) {
    const auto path = AutoSwitchFileIn(dataFolder);
    auto bytes = ReadFileIfPresent(path, kAutoSwitchFileLimit + 1);
    if (!bytes) {
        return bytes.status();
    }
    if (!bytes.value()) {
        return AutoSwitchRules{};
    }
    const auto& content = *bytes.value();
    if (content.size() > kAutoSwitchFileLimit) {
        return Damaged(path, "larger than " + std::to_string(kAutoSwitchFileLimit) + " bytes");
    }
    auto rules = AutoSwitchRulesFromJson(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
    if (!rules) {
        return Damaged(path, rules.status().message());
    }
    return rules;
}

// The whole file is rewritten from rules through WriteFileAtomically.
Status SaveAutoSwitchRules(const std::filesystem::path& dataFolder, const AutoSwitchRules& rules) {
    const std::string text = AutoSwitchRulesToJson(rules);
    return WriteFileAtomically(AutoSwitchFileIn(dataFolder),
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Status RenameProfileInRulesFile(const std::filesystem::path& dataFolder, std::string_view from,
                                std::string_view to) {
    return ChangeRulesFile(dataFolder, RenameProfileInRules, from, to);
}

Status ForgetProfileInRulesFile(const std::filesystem::path& dataFolder, std::string_view profile) {
    // A lambda without captures converts to the function pointer ChangeRulesFile takes; its unused
    // third argument receives the empty view.
    return ChangeRulesFile(
        dataFolder, [](AutoSwitchRules& rules, std::string_view name, std::string_view) { return ForgetProfileInRules(rules, name); },
        profile, {});
}

}  // namespace solvane
