#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataFolderLock.h"
#include "common/Geometry.h"
#include "common/UserPrompts.h"
#include "profiles/AutoSwitchRules.h"

namespace solvane {

// What the running window has learnt of the application in front, for the dialog to show.
struct InFrontNow {
    std::string source;                    // where it is learnt from: "x11", "sway", "bus", ...
    std::vector<std::string> application;  // the names of the last one in front other than this program
    std::vector<std::string> seen;         // every application seen in front, newest first
    std::vector<std::string> ownNames;     // the names this program goes by, never offered for a rule
    bool busReported = false;              // a desktop script has told the interface at least once
};

// The executables running now, by name: the processes under `proc` whose program can be read
// (kernel threads and other users' processes cannot). Sorted, each name once.
std::vector<std::string> RunningApplications(const std::filesystem::path& proc = "/proc");

// Whether the dialog must say how to enable the GNOME Shell extension: the session is GNOME on
// Wayland (XDG_CURRENT_DESKTOP, XDG_SESSION_TYPE) and nothing tells the application in front.
bool NeedsGnomeExtension(const InFrontNow& now, std::string_view currentDesktop, std::string_view sessionType);

// Where things are on the dialog's picture, in client pixels; areas include both edges.
namespace autoswitch_layout {

inline constexpr std::string_view kSkinSubFolder = "Config";
inline constexpr std::string_view kBackground = "AutoSwitch.png";
inline constexpr std::string_view kButtonImage = "Button.png";
inline constexpr std::string_view kCheckOnImage = "Check-on.png";
inline constexpr std::string_view kCheckOffImage = "Check-off.png";
inline constexpr std::string_view kCloseImage = "button-close-normal.png";

inline constexpr Point kCaptionAt{10, 10};
inline constexpr Point kCloseAt{547, 10};
inline constexpr Point kInFrontAt{14, 72};
inline constexpr Point kGnomeHintAt{14, 94};
inline constexpr Point kGnomeCommandAt{14, 114};
inline constexpr Point kDefaultAt{14, 472};
// The rule list and the edit that takes an application's name.
inline constexpr Rect kList{14, 142, 546, 370};
inline constexpr Rect kNameEdit{14, 426, 314, 454};
// A button's caption is centred on it; a check box's label stands right of its box.
inline constexpr int kButtonWidth = 150;
inline constexpr int kButtonHeight = 28;
inline constexpr int kCheckSize = 16;
inline constexpr int kCheckLabelGap = 6;

// The parts a click, Tab or a screen reader reaches, in reading order; the values are the ids
// the parts keep for screen readers.
enum class Part { Enabled, Notify, AddRunning, ChangeProfile, RemoveRule, AddByName, ChangeDefault, Close };
inline constexpr std::size_t kPartCount = 8;

enum class PartKind { Check, Button, Close };
struct PartPlace {
    Part part;
    PartKind kind;
    Rect area;
    std::string_view caption;  // in the dialog's translation context
};
extern const std::array<PartPlace, kPartCount> kParts;

const PartPlace& PlaceOf(Part part);

}  // namespace autoswitch_layout

// The part a left-button release at client point (x, y) falls on.
std::optional<autoswitch_layout::Part> HitTestAutoSwitch(int x, int y);

// What the dialog's window must do after an input.
enum class AutoSwitchAction {
    None,
    ShowRules,          // the rules changed: show them again
    ChooseApplication,  // offer AddCandidates(), then the profiles; Add() with both
    ChooseRuleProfile,  // offer the profiles for the selected rule; SetProfile()
    ChooseDefault,      // offer "keep" and the profiles; SetDefault()
    AddTypedName,       // offer the profiles for the typed name; Add()
    Close,
};

// The dialog of automatic switching without its window: the rules as the file holds them, the
// profiles they can name, and what each part does. Every change locks the data folder, reads
// the file again, changes it and saves it, so what solvane-cli changed meanwhile is kept; a
// damaged file is never written over.
class AutoSwitchModel {
public:
    AutoSwitchModel(std::filesystem::path dataFolder, UserPrompts& prompts);

    // How to wait while another program changes the data folder; without it nothing is locked.
    void setFolderLock(LockWaiting waiting) { m_lockWaiting = std::move(waiting); }

    // Reads the rules and the profile names. A damaged rules file is kept as damage().
    void Open();

    const AutoSwitchRules& rules() const { return m_rules; }
    // Why the rules file was refused, when it was: the dialog shows it and changes nothing.
    const std::optional<Status>& damage() const { return m_damage; }
    // The profiles in the profile folder, sorted.
    const std::vector<std::string>& profiles() const { return m_profiles; }
    bool ProfileExists(std::string_view profile) const;

    // What the window knows of the applications in front, and the applications running.
    void setApplications(InFrontNow now, std::vector<std::string> running);
    const InFrontNow& inFront() const { return m_now; }

    // The applications a new rule can name: those seen in front (newest first), then those
    // running, each once whatever its case, without those that have a rule or are this program.
    std::vector<std::string> AddCandidates() const;

    // A part was pressed with rule `selection` selected in the list.
    AutoSwitchAction Press(autoswitch_layout::Part part, std::optional<std::size_t> selection);

    // The changes; each tells the user why when it fails, and returns whether it was made.
    bool Add(std::string_view application, std::string_view profile);
    bool SetProfile(std::size_t rule, std::string_view profile);
    bool Remove(std::size_t rule);
    bool SetDefault(std::optional<std::string> profile);
    bool SetEnabled(bool enabled);
    bool SetNotify(bool notify);

private:
    template <typename Change>
    bool ChangeRules(Change change);
    void ReadProfiles();
    bool RefuseWhenDamaged();
    void Tell(std::string_view message);

    std::filesystem::path m_dataFolder;
    UserPrompts& m_prompts;
    std::optional<LockWaiting> m_lockWaiting;
    AutoSwitchRules m_rules;
    std::optional<Status> m_damage;
    std::vector<std::string> m_profiles;
    InFrontNow m_now;
    std::vector<std::string> m_running;
};

}  // namespace solvane
