/*
 * Holds the window-free logic of the automatic-switching dialog: a layout table and hit test that
 * turn a click into a Part, a scan of /proc for running programs, and a model that turns each
 * pressed Part into an AutoSwitchAction for the window to carry out. Open must run first so the
 * rules and profile names are loaded, and setApplications supplies the names AddCandidates
 * filters. Every change goes through ChangeRules, which takes the folder lock when one was set,
 * reads the file again, applies the change, saves it and only then replaces m_rules. A damaged
 * file, kept in m_damage, stops every part except Close.
 */
#include "profiles/AutoSwitchModel.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include "profiles/AutoSwitchDialogText.h"
#include "profiles/DataFolderChange.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileNames.h"

namespace solvane {

namespace autoswitch_layout {

namespace text = autoswitch_dialog_text;

// Areas include both edges, so the far edges are start plus size minus one: ButtonAt(14, 386)
// covers x 14..163 and y 386..413.
constexpr Rect ButtonAt(int x, int y) { return {x, y, x + kButtonWidth - 1, y + kButtonHeight - 1}; }

// Entries must stay in the order of the Part enum, because PlaceOf indexes this array by the
// enum's value; AddByName sits right of kNameEdit (x 14..314) on its row, y 426.
const std::array<PartPlace, kPartCount> kParts{{
    {Part::Enabled, PartKind::Check, {14, 42, 270, 62}, text::kEnabled},
    {Part::Notify, PartKind::Check, {290, 42, 546, 62}, text::kNotify},
    {Part::AddRunning, PartKind::Button, ButtonAt(14, 386), text::kAddRunning},
    {Part::ChangeProfile, PartKind::Button, ButtonAt(174, 386), text::kChangeProfile},
    {Part::RemoveRule, PartKind::Button, ButtonAt(334, 386), text::kRemoveRule},
    {Part::AddByName, PartKind::Button, ButtonAt(334, 426), text::kAddByName},
    {Part::ChangeDefault, PartKind::Button, ButtonAt(334, 466), text::kChangeDefault},
    {Part::Close, PartKind::Close, {548, 11, 562, 24}, text::kClose},
}};

// Works only while kParts keeps enum order; part must be one of the eight enumerators, or the
// index runs past the array.
const PartPlace& PlaceOf(Part part) { return kParts[static_cast<std::size_t>(part)]; }

}  // namespace autoswitch_layout

namespace {

namespace text = autoswitch_dialog_text;
using autoswitch_layout::Part;

// Compares with SameApplicationName, so "Firefox" already in the list counts as holding "firefox".
bool ContainsName(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameApplicationName(n, name); });
}

// Each byte goes through unsigned char because std::tolower on a negative char value is undefined;
// bytes of multi-byte UTF-8 characters are passed as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Only text is lowered, so part must be given in lower case: "ubuntu:GNOME" contains "gnome".
bool Contains(std::string_view text, std::string_view part) { return Lower(text).find(part) != std::string::npos; }

}  // namespace

// A failure to open or advance the directory ends the walk and returns what was gathered, sorted;
// entries whose names are not all digits are not processes and are skipped.
std::vector<std::string> RunningApplications(const std::filesystem::path& proc) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(proc, error), end; !error && it != end; it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); })) {
            continue;
        }
        std::error_code unreadable;
        const auto program = std::filesystem::read_symlink(it->path() / "exe", unreadable);
        if (unreadable) {
            continue;
        }
        std::string name = program.filename().string();
        // A program replaced on disk while it runs.
        constexpr std::string_view kDeleted = " (deleted)";
        // The size test keeps a name that is only the suffix from being cut to empty; "app
        // (deleted)" becomes "app".
        if (name.size() > kDeleted.size() && name.ends_with(kDeleted)) {
            name.resize(name.size() - kDeleted.size());
        }
        // Code run from memory (memfd:...) has no program a person would name.
        if (CheckApplicationName(name) && !name.starts_with("memfd:")) {
            names.push_back(std::move(name));
        }
    }
    // In the order a person reads a menu: ignoring case.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Ordering is case-insensitive first with exact bytes breaking ties, so "App" and "app"
        // both stay, next to each other in a fixed order.
        const std::string la = Lower(a);
        const std::string lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    // unique drops only exact adjacent duplicates, so many processes of one program give one entry
    // while "App" and "app" remain two.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// With source "bus", no report yet, "ubuntu:GNOME" and "wayland" this gives true; once the
// extension has reported, busReported makes it false.
bool NeedsGnomeExtension(const InFrontNow& now, std::string_view currentDesktop, std::string_view sessionType) {
    // Another source in use means the session is not GNOME's Wayland, whatever it says.
    return now.source == "bus" && !now.busReported && Contains(currentDesktop, "gnome") &&
           Contains(sessionType, "wayland");
}

// Parts are tried in kParts order and the first area holding the point wins; a point outside every
// area gives nullopt.
std::optional<Part> HitTestAutoSwitch(int x, int y) {
    for (const auto& place : autoswitch_layout::kParts) {
        if (place.area.Contains(x, y)) {
            return place.part;
        }
    }
    return std::nullopt;
}

// prompts is kept by reference, so it must outlive the model.
AutoSwitchModel::AutoSwitchModel(std::filesystem::path dataFolder, UserPrompts& prompts)
    : m_dataFolder(std::move(dataFolder)), m_prompts(prompts) {}

// A successful read clears any earlier damage; a failed one empties m_rules so nothing from the
// damaged file is shown. Profiles are read either way.
void AutoSwitchModel::Open() {
    auto rules = LoadAutoSwitchRules(m_dataFolder);
    if (rules) {
        m_rules = std::move(rules.value());
        m_damage.reset();
    } else {
        m_rules = {};
        m_damage = rules.status();
    }
    ReadProfiles();
}

// The list is rebuilt from nothing; a missing or unreadable profile folder ends the walk and
// leaves it empty, which Press later reports as kNoProfiles.
void AutoSwitchModel::ReadProfiles() {
    m_profiles.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator it(ProfileFolderIn(m_dataFolder), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code notFile;
        // An entry whose type cannot be read counts as not a file.
        if (!it->is_regular_file(notFile)) {
            continue;
        }
        if (auto name = ProfileNameOfFile(it->path().filename().string())) {
            m_profiles.push_back(std::move(*name));
        }
    }
    std::sort(m_profiles.begin(), m_profiles.end());
}

// Profile names match exactly, case included, unlike application names.
bool AutoSwitchModel::ProfileExists(std::string_view profile) const {
    return std::find(m_profiles.begin(), m_profiles.end(), profile) != m_profiles.end();
}

void AutoSwitchModel::setApplications(InFrontNow now, std::vector<std::string> running) {
    m_now = std::move(now);
    m_running = std::move(running);
}

// seen is walked before m_running, so applications seen in front lead, newest first. With seen
// {"Gimp"}, running {"gimp", "bash"} and a rule for bash, the result is {"Gimp"}: "gimp" repeats
// it ignoring case.
std::vector<std::string> AutoSwitchModel::AddCandidates() const {
    std::vector<std::string> candidates;
    for (const auto* names : {&m_now.seen, &m_running}) {
        for (const std::string& name : *names) {
            if (CheckApplicationName(name) && FindRule(m_rules, name) == nullptr && !ContainsName(m_now.ownNames, name) &&
                !ContainsName(candidates, name)) {
                candidates.push_back(name);
            }
        }
    }
    return candidates;
}

// Checks run in this order: Close always works, then damage stops everything else, then the
// selection and the profile list are checked. Only Enabled, Notify and RemoveRule change the file
// here; the other parts return an action so the window asks for more and then calls Add,
// SetProfile or SetDefault.
AutoSwitchAction AutoSwitchModel::Press(Part part, std::optional<std::size_t> selection) {
    if (part == Part::Close) {
        return AutoSwitchAction::Close;
    }
    if (RefuseWhenDamaged()) {
        return AutoSwitchAction::None;
    }
    // Profiles may have been made, renamed or deleted elsewhere since the dialog opened.
    ReadProfiles();
    const bool needsRule = part == Part::ChangeProfile || part == Part::RemoveRule;
    // A selection past the end of the list counts as no selection.
    if (needsRule && (!selection || *selection >= m_rules.rules.size())) {
        Tell(text::kSelectRule);
        return AutoSwitchAction::None;
    }
    const bool needsProfile = part == Part::AddRunning || part == Part::AddByName || part == Part::ChangeProfile;
    if (needsProfile && m_profiles.empty()) {
        Tell(text::kNoProfiles);
        return AutoSwitchAction::None;
    }
    switch (part) {
    case Part::Enabled:
        return SetEnabled(!m_rules.enabled) ? AutoSwitchAction::ShowRules : AutoSwitchAction::None;
    case Part::Notify:
        return SetNotify(!m_rules.notify) ? AutoSwitchAction::ShowRules : AutoSwitchAction::None;
    case Part::AddRunning:
        // Computed here only so an empty offer is told at once; the window asks AddCandidates
        // again to fill its menu.
        if (AddCandidates().empty()) {
            Tell(text::kNoCandidates);
            return AutoSwitchAction::None;
        }
        return AutoSwitchAction::ChooseApplication;
    case Part::ChangeProfile:
        return AutoSwitchAction::ChooseRuleProfile;
    case Part::RemoveRule:
        return Remove(*selection) ? AutoSwitchAction::ShowRules : AutoSwitchAction::None;
    case Part::AddByName:
        return AutoSwitchAction::AddTypedName;
    case Part::ChangeDefault:
        return AutoSwitchAction::ChooseDefault;
    case Part::Close:
        break;
    }
    return AutoSwitchAction::None;
}

// The name is checked first so the user sees the dialog's own message; AddRule then replaces the
// profile of an existing rule for the name, ignoring case, or appends a new one.
bool AutoSwitchModel::Add(std::string_view application, std::string_view profile) {
    if (!CheckApplicationName(application)) {
        Tell(text::kInvalidApplication);
        return false;
    }
    return ChangeRules([&](AutoSwitchRules& rules) { return AddRule(rules, application, profile); });
}

// An index past the list returns false without telling the user.
bool AutoSwitchModel::SetProfile(std::size_t rule, std::string_view profile) {
    if (rule >= m_rules.rules.size()) {
        return false;
    }
    // By the application's name: the file may hold the rules in another order by now.
    const std::string application = m_rules.rules[rule].application;
    return ChangeRules([&](AutoSwitchRules& rules) { return AddRule(rules, application, profile); });
}

bool AutoSwitchModel::Remove(std::size_t rule) {
    if (rule >= m_rules.rules.size()) {
        return false;
    }
    const std::string application = m_rules.rules[rule].application;
    return ChangeRules([&](AutoSwitchRules& rules) {
        // Already gone from the file (solvane-cli removed it): the wish holds.
        static_cast<void>(RemoveRule(rules, application));
        return Status::Ok();
    });
}

// nullopt is saved as a null "default".
bool AutoSwitchModel::SetDefault(std::optional<std::string> profile) {
    return ChangeRules([&](AutoSwitchRules& rules) {
        rules.defaultProfile = profile;
        return Status::Ok();
    });
}

bool AutoSwitchModel::SetEnabled(bool enabled) {
    return ChangeRules([&](AutoSwitchRules& rules) {
        rules.enabled = enabled;
        return Status::Ok();
    });
}

bool AutoSwitchModel::SetNotify(bool notify) {
    return ChangeRules([&](AutoSwitchRules& rules) {
        rules.notify = notify;
        return Status::Ok();
    });
}

template <typename Change>
bool AutoSwitchModel::ChangeRules(Change change) {
    if (RefuseWhenDamaged()) {
        return false;
    }
    // The lock lives until ChangeRules returns, so reading, changing and saving all happen while
    // it is held; with no LockWaiting set nothing is locked.
    std::optional<DataFolderChange> lock;
    if (m_lockWaiting) {
        auto acquired = DataFolderChange::Begin(m_dataFolder, {*m_lockWaiting, {}});
        if (!acquired) {
            m_prompts.ShowFailure(text::kCaption, text::kCannotSave, acquired.status());
            return false;
        }
        lock.emplace(std::move(acquired.value()));
    }
    // Changes made by solvane-cli since Open are read here and kept in the save.
    auto rules = LoadAutoSwitchRules(m_dataFolder);
    if (!rules) {
        // Damaged since the dialog read it: shown, and left as it is.
        m_damage = rules.status();
        m_rules = {};
        RefuseWhenDamaged();
        return false;
    }
    // On a refused change, m_rules takes what the file now holds, so the dialog shows the current
    // file.
    if (auto changed = change(rules.value()); !changed) {
        m_rules = std::move(rules.value());
        m_prompts.ShowFailure(text::kCaption, text::kCannotSave, changed);
        return false;
    }
    // On a failed save, m_rules keeps what it held before, which still matches what the dialog
    // shows.
    if (auto saved = SaveAutoSwitchRules(m_dataFolder, rules.value()); !saved) {
        m_prompts.ShowFailure(text::kCaption, text::kCannotSave, saved);
        return false;
    }
    m_rules = std::move(rules.value());
    return true;
}

// The failure is shown on every call, so each refused press or change tells the user again.
bool AutoSwitchModel::RefuseWhenDamaged() {
    if (!m_damage) {
        return false;
    }
    m_prompts.ShowFailure(text::kCaption, text::kDamaged, *m_damage);
    return true;
}

void AutoSwitchModel::Tell(std::string_view message) { m_prompts.ShowMessage(text::kCaption, message); }

}  // namespace solvane
