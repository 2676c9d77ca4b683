#pragma once

// The main window's parts as a person who cannot see the picture, or has no mouse, meets them:
// each button, section, radio, key, list row and slider with its name, where it lies, its state,
// and whether the keyboard focus can stand on it, in reading order. Also where the arrow keys
// and Tab go from a part. Standard library only; the view turns this into accessible objects
// and a drawn focus.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainWindowModel.h"
#include "common/Geometry.h"
#include "common/SourceText.h"

namespace solvane {

// The texts only screen readers and tooltips say, besides the window's own.
inline constexpr char kPartTextContext[] = "solvane::MainWindowParts";

enum class PartKind : std::uint8_t { Region, Key, EffectRow, ResponseRow, HelpRow, Slider, Text };

// Which part: a region code (MainWindowLayout.h), a key slot, a list row, a PanelSlider.
struct PartId {
    PartKind kind = PartKind::Region;
    int index = 0;

    friend bool operator==(const PartId&, const PartId&) = default;
    // One number per part, stable while the program runs.
    int Encoded() const { return static_cast<int>(kind) * 1000 + index; }
    static PartId Decoded(int code) { return {static_cast<PartKind>(code / 1000), code % 1000}; }
};

enum class PartRole : std::uint8_t {
    Button,
    Section,     // a header that opens and closes its section
    DropButton,  // opens a list; its value is what the list chose
    Radio,
    Key,         // a key of the keyboard picture
    ListItem,
    Slider,      // a slider widget of its own
    Text,
};

// A text of the program, `text` (UTF-8) or `text16`, shown through the translation of
// `context`; or `plain`, shown as it is (key names, "2ms").
struct PartText {
    std::string_view text;
    std::u16string_view text16;
    const char* context = nullptr;
    std::string plain;

    bool empty() const { return text.empty() && text16.empty() && plain.empty(); }
};

struct MainWindowPart {
    PartId id;
    PartRole role = PartRole::Button;
    Rect rect;                // window pixels
    PartText name;            // keys: their label as the keycap shows it, in `plain`
    PartText value;           // drop buttons: what they show
    std::string_view shortcut;  // the key that does the same from anywhere in the window ("Ctrl+S")
    bool focusable = true;    // Tab, the arrows or a screen reader can put the focus here now
    bool enabled = true;
    bool checked = false;     // radios: the value that is set
    bool expanded = false;    // sections and drop buttons: open
    bool selected = false;    // keys: the key the dialog is for, or under the pointer
};

// The shortcuts of the main actions.
inline constexpr std::string_view kSaveShortcut = "Ctrl+S";
inline constexpr std::string_view kMacroManagerShortcut = "Ctrl+M";
inline constexpr std::string_view kProfilesShortcut = "Ctrl+P";

// What the picture shows now, in reading order: the frame's buttons, the help panel's rows, the
// panel from top to bottom, the keyboard row by row, the buttons at the bottom. While a drop list
// or the help panel is open, only its rows take the focus, as any click elsewhere only closes it.
std::vector<MainWindowPart> MainWindowParts(const MainWindowModel& model, const SliderVisibility& sliders);

// Where a part lies now; none when the picture does not show it.
std::optional<MainWindowPart> FindPart(const std::vector<MainWindowPart>& parts, PartId id);

enum class ArrowKey { Left, Right, Up, Down };

// The key the arrow moves to from `slot` across the keyboard picture: the next key in its row,
// or in the next row the key whose middle lies nearest above or below. `slot` itself at an edge.
// Only keys that can be chosen are landed on.
std::uint8_t KeyInDirection(std::uint8_t slot, ArrowKey arrow);

// Where Tab (forward) or Shift+Tab goes from `current`. The keyboard picture is one stop, on
// `keyboardStop`, the key the focus last stood on. None when nothing takes the focus.
std::optional<PartId> NextFocus(const std::vector<MainWindowPart>& parts, std::optional<PartId> current, bool forward,
                                std::uint8_t keyboardStop);

// Where the focus goes when its part leaves the picture: a list's row to the bar that opened it,
// the help panel's rows to the help button; else the keyboard stop.
PartId FocusAfterPartLeft(PartId gone, std::uint8_t keyboardStop);

// The first key that takes the focus.
inline constexpr std::uint8_t kFirstFocusKey = 0;  // Esc

}  // namespace solvane
