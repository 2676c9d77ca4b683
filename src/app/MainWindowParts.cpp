/*
 * Builds the main window's parts in reading order from the model's flags, its configuration and
 * the visible sliders. Each part gets a role, a window rectangle, a name that is either
 * translatable or plain, and its state. A small PartList appends the parts and makes every one
 * unfocusable while a drop list or the help panel is open; callers then re-enable that list's
 * rows. FindPart looks a part up by id, KeyInDirection walks the keyboard picture by geometry, and
 * NextFocus and FocusAfterPartLeft choose the focus, treating the whole keyboard as a single Tab
 * stop.
 */
#include "app/MainWindowParts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "app/KeyRectangles.h"
#include "app/MainWindowLayout.h"
#include "keys/KeyDescription.h"
#include "keys/KeySlotTable.h"
#include "link/PanelValues.h"

namespace solvane {
namespace {

using namespace mainwindow;

constexpr char kWindowContext[] = "solvane::CVelmoraDlg";

// Names that have no window label to borrow; they are kept under the same context string as
// kPartTextContext.
constexpr std::string_view kHelpName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "帮助");
constexpr std::string_view kMinimiseName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "最小化");
constexpr std::string_view kCloseName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "关闭");
constexpr std::string_view kWebPageName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "支持网页");
constexpr std::string_view kProfilesName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "配置");
constexpr std::string_view kGameModeOnName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "游戏模式开启");
constexpr std::string_view kGameModeOffName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "游戏模式关闭");
constexpr std::string_view kWinLockOnName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "Win Lock开启");
constexpr std::string_view kWinLockOffName = SOLVANE_TR_NOOP("solvane::MainWindowParts", "Win Lock关闭");
// Indexed by arrow number in MainWindowParts, in step with kDirectionArrows, so the two arrays
// must keep the same order.
constexpr std::array<std::string_view, 4> kDirectionNames{
    SOLVANE_TR_NOOP("solvane::MainWindowParts", "方向：上"), SOLVANE_TR_NOOP("solvane::MainWindowParts", "方向：下"),
    SOLVANE_TR_NOOP("solvane::MainWindowParts", "方向：右"), SOLVANE_TR_NOOP("solvane::MainWindowParts", "方向：左")};

// Own and both Window overloads set only the source text and its context, so the view translates
// them; Plain moves its string into `plain`, which is shown untranslated.
PartText Own(std::string_view text) { return {text, {}, kPartTextContext, {}}; }
PartText Window(std::u16string_view text) { return {{}, text, kWindowContext, {}}; }
PartText Window(std::string_view text) { return {text, {}, kWindowContext, {}}; }
PartText Plain(std::string text) { return {{}, {}, nullptr, std::move(text)}; }

// Integer halves round toward zero: a rect from 10 to 31 has its middle at 20.
Point Middle(const Rect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

Rect KeyRect(std::size_t slot) {
    // Key rectangles are relative to the keyboard picture, and the offset puts them in window
    // pixels. Callers pass only slots that have a rectangle.
    return KeyRectangle(slot)->Offset(kKeyboardPictureOrigin.x, kKeyboardPictureOrigin.y);
}

Rect RowRect(const Rect& list, std::size_t row, int height) {
    // With the list's top at 100 and rows 20 high, row 2 spans 140 to 159, and row 3 starts at
    // 160, one past that bottom.
    const int top = list.top + static_cast<int>(row) * height;
    return {list.left, top, list.right, top + height - 1};
}

class PartList {
public:
    explicit PartList(bool listOpen) : m_listOpen(listOpen) {}

    MainWindowPart& Add(PartId id, PartRole role, const Rect& rect, PartText name) {
        // The reference stays good only until the next Add, since emplace_back can reallocate;
        // every caller finishes with it before adding again.
        MainWindowPart& part = m_parts.emplace_back();
        part.id = id;
        part.role = role;
        part.rect = rect;
        part.name = std::move(name);
        // A click anywhere only closes an open list; so does the keyboard.
        part.focusable = !m_listOpen;
        return part;
    }
    MainWindowPart& Region(int code, PartRole role, const Rect& rect, PartText name) {
        return Add({PartKind::Region, code}, role, rect, std::move(name));
    }
    // Moves the parts out, leaving the list empty; it is called once, at the end.
    std::vector<MainWindowPart> Take() { return std::move(m_parts); }

private:
    bool m_listOpen;
    std::vector<MainWindowPart> m_parts;
};

}  // namespace

std::vector<MainWindowPart> MainWindowParts(const MainWindowModel& model, const SliderVisibility& sliders) {
    const PanelFlags& flags = model.flags();
    const PanelLayout layout = model.layout();
    const DeviceImage& image = model.configuration().image;
    const LightingValues lighting = image.lighting();
    // The help panel counts as an open list here: while it is open, only its rows take the focus.
    PartList parts(flags.effectListOpen || flags.responseListOpen || flags.helpPanelOpen);

    parts.Region(region::kHelp, PartRole::Button, kHelpButton.area.rect, Own(kHelpName)).expanded =
        flags.helpPanelOpen;
    parts.Region(region::kMinimise, PartRole::Button, kMinimiseButton.area.rect, Own(kMinimiseName));
    parts.Region(region::kClose, PartRole::Button, kCloseButton.area.rect, Own(kCloseName));
    if (flags.helpPanelOpen) {
        const Rect panel = layout.At(kHelpPanel);
        const std::array<PartText, 2> rows{Own(kWebPageName), Window(kHelpUpdater.text)};
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Both help rows take the focus even though the panel is open; the version line
            // beneath them, in row 2, never does.
            parts.Add({PartKind::HelpRow, static_cast<int>(row)}, PartRole::ListItem,
                      RowRect(panel, row, kHelpRowHeight), rows[row])
                .focusable = true;
        }
        parts.Add({PartKind::Text, 0}, PartRole::Text, RowRect(panel, 2, kHelpRowHeight), Window(kHelpVersion.text))
            .focusable = false;
    }

    parts.Region(region::kLightingHeader, PartRole::Section, layout.At(kLightingSection.header),
                 Window(kLightingSection.title.text))
        .expanded = !flags.lightingCollapsed;
    if (!flags.lightingCollapsed) {
        // The bar's value is set only when the effect has a name; otherwise it stays empty.
        MainWindowPart& bar =
            parts.Region(region::kEffectBar, PartRole::DropButton, layout.At(kEffectBar), Window(kEffectTitle.text));
        bar.expanded = flags.effectListOpen;
        if (const auto name = EffectName(lighting.effect)) {
            bar.value = Window(*name);
        }
        if (flags.effectListOpen) {
            const Rect list = layout.ListArea(kEffectList);
            // Row k is the k-th entry of kLightingEffects, marked selected where its code is the
            // current effect.
            for (std::size_t row = 0; row < kLightingEffects.size(); ++row) {
                MainWindowPart& item = parts.Add({PartKind::EffectRow, static_cast<int>(row)}, PartRole::ListItem,
                                                 RowRect(list, row, kListRowHeight), Window(kLightingEffects[row].name));
                item.focusable = true;
                item.selected = kLightingEffects[row].code == lighting.effect;
            }
        }
        if (EffectHasDirection(lighting.effect)) {
            for (std::size_t arrow = 0; arrow < kDirectionArrows.size(); ++arrow) {
                // Region codes run upward from kDirectionTop, one per arrow in kDirectionArrows'
                // order; only the arrow matching the current direction is checked.
                parts.Region(region::kDirectionTop + static_cast<int>(arrow), PartRole::Radio,
                             layout.At(kDirectionArrows[arrow].area), Own(kDirectionNames[arrow]))
                    .checked = kDirectionArrows[arrow].direction == lighting.direction;
            }
        }
        if (sliders.brightness) {
            const Point at = kBrightnessSliderAt;
            parts.Add({PartKind::Slider, static_cast<int>(PanelSlider::Brightness)}, PartRole::Slider,
                      {at.x, at.y, at.x + kSliderWidth, at.y + kSliderHeight}, Window(kBrightnessTitle.text));
        }
        if (sliders.speed) {
            const Point at = kSpeedSliderAt;
            parts.Add({PartKind::Slider, static_cast<int>(PanelSlider::Speed)}, PartRole::Slider,
                      {at.x, at.y, at.x + kSliderWidth, at.y + kSliderHeight}, Window(kSpeedTitle.text));
        }
    }

    parts.Region(region::kMacroManager, PartRole::Button, layout.At(kMacroButton.area), Window(kMacroButton.caption.text))
        .shortcut = kMacroManagerShortcut;

    parts.Region(region::kGameModeHeader, PartRole::Section, layout.At(kGameModeSection.header),
                 Window(kGameModeSection.title.text))
        .expanded = !flags.gameModeCollapsed;
    if (!flags.gameModeCollapsed) {
        // Each pair gets both radios with exactly one checked: on for any non-zero value, off for
        // zero.
        parts.Region(region::kGameModeOn, PartRole::Radio, layout.At(kGameModeRadios.on), Own(kGameModeOnName)).checked =
            image.gameMode() != 0;
        parts.Region(region::kGameModeOff, PartRole::Radio, layout.At(kGameModeRadios.off), Own(kGameModeOffName))
            .checked = image.gameMode() == 0;
        parts.Region(region::kWinLockOn, PartRole::Radio, layout.At(kWinLockRadios.on), Own(kWinLockOnName)).checked =
            image.winLockOn() != 0;
        parts.Region(region::kWinLockOff, PartRole::Radio, layout.At(kWinLockRadios.off), Own(kWinLockOffName))
            .checked = image.winLockOn() == 0;
    }

    parts.Region(region::kResponseHeader, PartRole::Section, layout.At(kResponseSection.header),
                 Window(kResponseSection.title.text))
        .expanded = !flags.responseCollapsed;
    if (!flags.responseCollapsed) {
        MainWindowPart& bar = parts.Region(region::kResponseBar, PartRole::DropButton, layout.At(kResponseBar),
                                           Window(kResponseSection.title.text));
        bar.expanded = flags.responseListOpen;
        bar.value = Plain(ResponseText(image.keyResponse()));
        if (flags.responseListOpen) {
            const Rect list = layout.ListArea(kResponseList);
            for (std::size_t row = 0; row < kResponseRows.size(); ++row) {
                MainWindowPart& item = parts.Add({PartKind::ResponseRow, static_cast<int>(row)}, PartRole::ListItem,
                                                 RowRect(list, row, kListRowHeight), Plain(std::string(kResponseRows[row])));
                item.focusable = true;
                // Rows count from 0 and response values from 1, so row 0 is selected when
                // keyResponse() is 1.
                item.selected = image.keyResponse() == row + 1;
            }
        }
    }

    parts.Region(region::kReportRateHeader, PartRole::Section, layout.At(kReportRateSection.header),
                 Window(kReportRateSection.title.text))
        .expanded = !flags.reportRateCollapsed;
    if (sliders.reportRate) {
        const Point at = layout.At(kReportRateSliderAt);
        parts.Add({PartKind::Slider, static_cast<int>(PanelSlider::ReportRate)}, PartRole::Slider,
                  {at.x, at.y, at.x + kSliderWidth, at.y + kSliderHeight}, Window(kReportRateSection.title.text));
    }

    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        // Slots with no rectangle in the picture get no part, so KeyRect below always has one.
        if (!KeyRectangle(slot)) {
            continue;
        }
        MainWindowPart& key = parts.Add({PartKind::Key, static_cast<int>(slot)}, PartRole::Key, KeyRect(slot),
                                        Plain(KeyLabel(slot)));
        key.enabled = IsOfferedForAssignment(slot);
        // A key takes the focus only when no list is open and it can be assigned; keys that cannot
        // be assigned are still listed, disabled.
        key.focusable = key.focusable && key.enabled;
        key.selected = model.currentSlot() == slot;
    }

    parts.Region(region::kProfiles, PartRole::Button, kProfilesButton.area.rect, Own(kProfilesName)).shortcut =
        kProfilesShortcut;
    parts.Region(region::kRestore, PartRole::Button, kRestoreButton.area.rect, Window(kRestoreButton.caption.text));
    parts.Region(region::kCancel, PartRole::Button, kCancelButton.area.rect, Window(kCancelButton.caption.text));
    parts.Region(region::kSave, PartRole::Button, kSaveButton.area.rect, Window(kSaveButton.caption.text)).shortcut =
        kSaveShortcut;
    return parts.Take();
}

std::optional<MainWindowPart> FindPart(const std::vector<MainWindowPart>& parts, PartId id) {
    // Matches on the whole id, kind and index; the part is returned as a copy.
    const auto found = std::ranges::find(parts, id, &MainWindowPart::id);
    if (found == parts.end()) {
        return std::nullopt;
    }
    return *found;
}

std::uint8_t KeyInDirection(std::uint8_t slot, ArrowKey arrow) {
    // A slot that cannot be chosen does not move.
    if (!IsOfferedForAssignment(slot)) {
        return slot;
    }
    const Rect from = *KeyRectangle(slot);
    const Point middle = Middle(from);
    // Starts at the slot itself with the worst score, so when no key qualifies the arrow stays
    // put.
    std::uint8_t best = slot;
    long bestScore = std::numeric_limits<long>::max();
    for (std::size_t other = 0; other < kKeySlotCount; ++other) {
        if (other == slot || !IsOfferedForAssignment(other)) {
            continue;
        }
        const Rect to = *KeyRectangle(other);
        const Point there = Middle(to);
        long score = 0;
        switch (arrow) {
            case ArrowKey::Left:
            case ArrowKey::Right: {
                // A row shares its top edge.
                const int ahead = arrow == ArrowKey::Right ? there.x - middle.x : middle.x - there.x;
                // Only keys in the same row and ahead of the middle count; the nearest by distance
                // between middles wins.
                if (to.top != from.top || ahead <= 0) {
                    continue;
                }
                score = ahead;
                break;
            }
            case ArrowKey::Up:
            case ArrowKey::Down: {
                // Rows are measured in pixels between top edges; only keys lying in the arrow's
                // direction count.
                const int rows = arrow == ArrowKey::Down ? to.top - from.top : from.top - to.top;
                if (rows <= 0) {
                    continue;
                }
                // The nearest row first, then the key whose middle lies nearest across.
                score = static_cast<long>(rows) * 10000 + std::abs(there.x - middle.x);
                break;
            }
        }
        // Strict less keeps the lower slot on a tie.
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<std::uint8_t>(other);
        }
    }
    return best;
}

std::optional<PartId> NextFocus(const std::vector<MainWindowPart>& parts, std::optional<PartId> current, bool forward,
                                std::uint8_t keyboardStop) {
    // The stops in order, the keyboard as one of them.
    std::vector<PartId> stops;
    bool keyboardAdded = false;
    // Parts are visited in list order, so the keyboard stop sits where the first focusable key
    // does.
    for (const MainWindowPart& part : parts) {
        if (!part.focusable) {
            continue;
        }
        if (part.id.kind == PartKind::Key) {
            if (!keyboardAdded) {
                keyboardAdded = true;
                // The remembered key is used while it can still be chosen; otherwise
                // kFirstFocusKey.
                stops.push_back({PartKind::Key, IsOfferedForAssignment(keyboardStop) ? keyboardStop : kFirstFocusKey});
            }
            continue;
        }
        stops.push_back(part.id);
    }
    if (stops.empty()) {
        return std::nullopt;
    }
    auto at = stops.end();
    if (current) {
        at = std::ranges::find_if(stops, [&](const PartId& stop) {
            // Any key counts as standing on the keyboard stop, so Tab from any key leaves the
            // keyboard rather than moving among its keys.
            return stop == *current || (stop.kind == PartKind::Key && current->kind == PartKind::Key);
        });
    }
    if (at == stops.end()) {
        // With no current part, or one that is no longer a stop, Tab starts at the first stop and
        // Shift+Tab at the last.
        return forward ? stops.front() : stops.back();
    }
    const auto index = static_cast<std::size_t>(at - stops.begin());
    const std::size_t count = stops.size();
    // Wraps at both ends: with 5 stops, going back from index 0 gives (0 + 5 - 1) % 5 = 4, and
    // going forward from 4 gives 0.
    return stops[forward ? (index + 1) % count : (index + count - 1) % count];
}

PartId FocusAfterPartLeft(PartId gone, std::uint8_t keyboardStop) {
    switch (gone.kind) {
        case PartKind::EffectRow:
            return {PartKind::Region, region::kEffectBar};
        case PartKind::ResponseRow:
            return {PartKind::Region, region::kResponseBar};
        case PartKind::HelpRow:
            return {PartKind::Region, region::kHelp};
        default:
            break;
    }
    // Anything else, whether a key, a slider or a region, falls back to the keyboard stop, checked
    // the same way NextFocus checks it.
    return {PartKind::Key, IsOfferedForAssignment(keyboardStop) ? keyboardStop : kFirstFocusKey};
}

}  // namespace solvane
