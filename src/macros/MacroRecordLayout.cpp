/*
 * Tracks which hot area lies under the pointer and lights the buttons to match. MouseMove and
 * Click share m_hovered. MouseMove writes state only for the five buttons, so the check boxes keep
 * whatever state the dialog gives them.
 */
#include "macros/MacroRecordLayout.h"

#include <string>

namespace solvane {

using namespace macro_layout;

namespace {

// The areas that light up under the pointer; the check boxes do not.
constexpr std::array<std::size_t, 5> kButtons{kRecordButton, kNewButton, kDeleteButton, kOkButton,
                                              kCancelButton};

bool IsButton(std::size_t area) {
    return area != kDelayBox && area != kLoopBox;
}

}  // namespace

void MacroRecordHotAreas::Reset() {
    for (std::size_t i = 0; i < kHotAreaCount; ++i) {
        const HotAreaLook& look = kHotAreas[i];
        m_areas[i] = HotArea{look.rect, std::string(look.normalImage), std::string(look.activeImage), 0};
    }
    m_hovered.reset();
}

MacroRecordHotAreas::Hover MacroRecordHotAreas::MouseMove(int x, int y) {
    const auto hit = HitTest(m_areas, x, y);
    // With no change of area there is nothing to repaint. Drag is reported only while the pointer
    // stays over no area.
    if (hit == m_hovered) {
        return {false, !hit.has_value()};
    }
    m_hovered = hit;
    // Over a check box, the box becomes the hovered area, but the buttons keep their state and no
    // repaint is asked.
    if (hit && !IsButton(*hit)) {
        return {};
    }
    // Only the hit button is lit; leaving all areas sets every button to 0.
    for (const std::size_t button : kButtons) {
        m_areas[button].state = (hit == button) ? 1 : 0;
    }
    return {true, false};
}

std::optional<std::size_t> MacroRecordHotAreas::Click(int x, int y) {
    m_hovered = HitTest(m_areas, x, y);
    return m_hovered;
}

}  // namespace solvane
