/*
 * Holds the state behind the main window's painting: the panel flags, the hover rows of the two
 * drop lists and the hovered key slot. It also edits the device image in m_configuration as the
 * user clicks and moves sliders. A click starts in LeftButtonUp, where an open drop list or the
 * help panel takes it first and closes. Otherwise RunRegion acts on the first matching region of
 * kRegions, and a hit on a key asks for the key dialog. PanelLayout turns the layout's shifted
 * spots into client pixels, using the section heights that ComputePanelLayout picks from the
 * flags.
 */
#include "app/MainWindowModel.h"

#include <array>

#include "link/PanelValues.h"

namespace solvane {
namespace {

using namespace mainwindow;

// Whether a region's condition holds under the current flags; a value outside the enum answers
// false.
bool Holds(Condition condition, const PanelFlags& flags) {
    switch (condition) {
        case Condition::Always:
            return true;
        case Condition::LightingExpanded:
            return !flags.lightingCollapsed;
        case Condition::GameModeExpanded:
            return !flags.gameModeCollapsed;
        case Condition::ResponseExpanded:
            return !flags.responseCollapsed;
    }
    return false;
}

// Row index under a point, or kNoRow outside the list. Example: with the list's top at 173 and y =
// 215, (215 - 173) / 20 gives row 2.
std::uint8_t RowAt(const Rect& list, int x, int y) {
    return list.Contains(x, y) ? static_cast<std::uint8_t>((y - list.top) / kListRowHeight) : kNoRow;
}

}  // namespace

// Adds the heights of the sections above to y, and x never moves. Example: with lighting expanded
// (200), a Shift::A spot at y 110 lands at 310.
Point PanelLayout::At(const Spot& spot) const {
    switch (spot.shift) {
        case Shift::None:
            break;
        case Shift::A:
            return {spot.at.x, spot.at.y + a};
        case Shift::AB:
            return {spot.at.x, spot.at.y + a + b};
        case Shift::ABC:
            return {spot.at.x, spot.at.y + a + b + c};
    }
    return spot.at;
}

// Moves the whole rectangle by the offset its top-left corner gets, so its size stays the same.
Rect PanelLayout::At(const Area& area) const {
    const Point topLeft = At(Spot{area.shift, {area.rect.left, area.rect.top}});
    return area.rect.Offset(topLeft.x - area.rect.left, topLeft.y - area.rect.top);
}

// The bottom is one less than rows times 20 because rectangles include both edges. Example: 12
// effect rows from y 173 end at 412, so RowAt never gives more than row 11.
Rect PanelLayout::ListArea(const DropList& list) const {
    const Point at = At(list.at);
    return {at.x, at.y, at.x + kListRowWidth, at.y + static_cast<int>(list.rows) * kListRowHeight - 1};
}

// Each height is the collapsed one when its flag is set and the expanded one otherwise, in the
// order lighting, game mode, response time.
PanelLayout ComputePanelLayout(const PanelFlags& flags) {
    return {flags.lightingCollapsed ? kLightingCollapsed : kLightingExpanded,
            flags.gameModeCollapsed ? kGameModeCollapsed : kGameModeExpanded,
            flags.responseCollapsed ? kResponseCollapsed : kResponseExpanded};
}

// Returns the first region in table order whose condition holds and whose shifted area contains
// the point, so earlier rows win any overlap.
int MainWindowModel::HitTestPanel(int x, int y) const {
    const PanelLayout l = layout();
    for (const Region& row : kRegions) {
        if (Holds(row.condition, m_flags) && l.At(row.area).Contains(x, y)) {
            return row.code;
        }
    }
    return region::kNone;
}

MainWindowAction MainWindowModel::LeftButtonUp(int x, int y) {
    // While the effect list is open it takes every click. A row sets the lighting effect from
    // kLightingEffects, and any click closes the list without reaching the regions or the keys.
    if (m_flags.effectListOpen) {
        const std::uint8_t row = RowAt(layout().ListArea(kEffectList), x, y);
        if (row != kNoRow) {
            LightingValues lighting = m_configuration.image.lighting();
            lighting.effect = kLightingEffects[row].code;
            m_configuration.image.setLighting(lighting);
            m_effectHoverRow = row;
        }
        m_flags.effectListOpen = false;
        return MainWindowAction::None;
    }
    if (m_flags.responseListOpen) {
        const std::uint8_t row = RowAt(layout().ListArea(kResponseList), x, y);
        if (row != kNoRow) {
            m_responseHoverRow = row;
            // Rows count from 0 and response values from 1, so the top row sets 1.
            m_configuration.image.setKeyResponse(static_cast<std::uint8_t>(row + 1));
        }
        m_flags.responseListOpen = false;
        return MainWindowAction::None;
    }
    // Any click closes the help panel, and only rows 0 and 1 inside it lead anywhere. Example: y
    // 50 with the panel's top at 22 gives (50 - 22) / 25 = row 1, the updater.
    if (m_flags.helpPanelOpen) {
        m_flags.helpPanelOpen = false;
        if (const Rect panel = layout().At(kHelpPanel); panel.Contains(x, y)) {
            const int row = (y - panel.top) / kHelpRowHeight;
            if (row == kHelpRowWebPage) {
                return MainWindowAction::OpenWebPage;
            }
            if (row == kHelpRowUpdater) {
                return MainWindowAction::LaunchUpdater;
            }
        }
        return MainWindowAction::None;
    }
    const MainWindowAction action = RunRegion(HitTestPanel(x, y));
    // The regions and the keyboard picture do not overlap: at most one of the two happens.
    m_currentSlot = HitTestKey(x, y);
    // A key hit overrides the region's action, and m_currentSlot keeps the slot that was clicked.
    if (m_currentSlot != kNoSlot) {
        return MainWindowAction::OpenKeyDialog;
    }
    return action;
}

MainWindowAction MainWindowModel::RunRegion(int code) {
    DeviceImage& image = m_configuration.image;
    // Copies the lighting values and changes only the direction before writing them back, so the
    // other lighting settings stay as they were.
    auto setDirection = [&](std::size_t arrow) {
        LightingValues lighting = image.lighting();
        lighting.direction = kDirectionArrows[arrow].direction;
        image.setLighting(lighting);
    };
    switch (code) {
        case region::kHelp:
            // The help button toggles the panel; while it is open, the next click is taken by the
            // help branch of LeftButtonUp before any region.
            m_flags.helpPanelOpen = !m_flags.helpPanelOpen;
            break;
        case region::kMinimise:
        // Minimise and cancel both hide the window.
        case region::kCancel:
            return MainWindowAction::Hide;
        case region::kClose:
            return MainWindowAction::Close;
        case region::kEffectBar:
            m_flags.effectListOpen = true;
            break;
        case region::kDirectionTop:
            setDirection(0);
            break;
        case region::kDirectionBottom:
            setDirection(1);
            break;
        case region::kDirectionRight:
            setDirection(2);
            break;
        case region::kDirectionLeft:
            setDirection(3);
            break;
        case region::kMacroManager:
            return MainWindowAction::OpenMacroManager;
        case region::kGameModeOn:
            image.setGameMode(1);
            break;
        case region::kGameModeOff:
            image.setGameMode(0);
            break;
        case region::kResponseBar:
            m_flags.responseListOpen = true;
            break;
        case region::kProfiles:
            return MainWindowAction::OpenProfiles;
        case region::kRestore:
            return MainWindowAction::FactoryReset;
        case region::kSave:
            return MainWindowAction::Save;
        case region::kLightingHeader:
            m_flags.lightingCollapsed = !m_flags.lightingCollapsed;
            break;
        case region::kGameModeHeader:
            m_flags.gameModeCollapsed = !m_flags.gameModeCollapsed;
            break;
        case region::kResponseHeader:
            m_flags.responseCollapsed = !m_flags.responseCollapsed;
            break;
        case region::kReportRateHeader:
            m_flags.reportRateCollapsed = !m_flags.reportRateCollapsed;
            break;
        case region::kWinLockOn:
            image.setWinLockOn(1);
            break;
        case region::kWinLockOff:
            image.setWinLockOn(0);
            break;
        // kNone and any unknown code change nothing and give no action.
        default:
            break;
    }
    return MainWindowAction::None;
}

MouseMoveResult MainWindowModel::MouseMove(int x, int y, bool leftButtonHeld) {
    MouseMoveResult result;
    // A move without the button held ends any press, so a later drag needs a fresh press.
    if (!leftButtonHeld) {
        m_leftButtonDown = false;
    }
    if (m_flags.effectListOpen) {
        m_effectHoverRow = RowAt(layout().ListArea(kEffectList), x, y);
    } else if (m_flags.responseListOpen) {
        m_responseHoverRow = RowAt(layout().ListArea(kResponseList), x, y);
    }
    const int panelCode = HitTestPanel(x, y);
    const std::uint8_t slot = HitTestKey(x, y);
    const bool listOpen = m_flags.effectListOpen || m_flags.responseListOpen;
    // A drag starts only from a press over empty window area: no region, no key and no open list
    // under the pointer.
    if (m_leftButtonDown && panelCode == region::kNone && slot == kNoSlot && !listOpen) {
        result.startDrag = true;
    }
    m_currentSlot = slot;
    // Repaints when the hovered key changes. Over no key, it also repaints while the pointer is on
    // a region or a list row, so hover highlights follow the pointer.
    if (slot != m_previousHoverSlot) {
        m_previousHoverSlot = slot;
        result.repaint = true;
    } else if (slot == kNoSlot &&
               (panelCode != region::kNone || m_effectHoverRow != kNoRow || m_responseHoverRow != kNoRow)) {
        result.repaint = true;
    }
    return result;
}

void MainWindowModel::SliderMoved(PanelSlider slider, int value) {
    // The slider's value is cut to its low byte; the range is left to the sliders.
    const auto byte = static_cast<std::uint8_t>(value);
    DeviceImage& image = m_configuration.image;
    LightingValues lighting = image.lighting();
    // Speed and brightness rewrite the whole lighting values with one field changed, while the
    // report rate is stored on its own.
    switch (slider) {
        case PanelSlider::Speed:
            lighting.speed = byte;
            image.setLighting(lighting);
            break;
        case PanelSlider::Brightness:
            lighting.brightness = byte;
            image.setLighting(lighting);
            break;
        case PanelSlider::ReportRate:
            image.setReportRateStep(byte);
            break;
    }
}

void MainWindowModel::CollapseAll() {
    m_flags.lightingCollapsed = true;
    m_flags.gameModeCollapsed = true;
    m_flags.responseCollapsed = true;
    m_flags.reportRateCollapsed = true;
}

SliderVisibility MainWindowModel::Sliders() const {
    SliderVisibility visible;
    const bool listOpen = m_flags.effectListOpen || m_flags.responseListOpen;
    // The speed and brightness sliders hide while lighting is collapsed or a drop list is open
    // over them, and speed shows only for an effect that has one. The report-rate slider depends
    // only on its own section.
    if (!m_flags.lightingCollapsed && !listOpen) {
        visible.speed = EffectHasSpeed(m_configuration.image.lighting().effect);
        visible.brightness = true;
    }
    visible.reportRate = !m_flags.reportRateCollapsed;
    return visible;
}

}  // namespace solvane
