/*
 * Tracks which painted part of a skinned window holds the keyboard focus and walks a Tab order
 * that mixes child widgets with painted parts. FocusPart records the part, gives the window the
 * focus if it lacks it, repaints and refreshes the accessible parts. Move finds the current stop
 * and hands the focus to the next stop able to take it.
 */
#include "controls/PaintedFocus.h"

#include "controls/SkinnedAccessible.h"

namespace solvane {

void PaintedFocus::FocusPart(QWidget& window, int part) {
    m_part = part;
    if (!window.hasFocus()) {
        window.setFocus(Qt::TabFocusReason);
    }
    window.update();
    UpdateAccessibleParts(&window);
}

void PaintedFocus::Move(QWidget& window, const std::vector<FocusStop>& stops, bool forward) {
    const auto takes = [](const FocusStop& stop) {
        return stop.widget == nullptr || (stop.widget->isVisible() && stop.widget->isEnabled());
    };
    const QWidget* focused = window.focusWidget();
    int at = -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const FocusStop& stop = stops[i];
        // A painted stop is current only while the window itself has the focus and m_part equals
        // its id.
        const bool here = stop.widget != nullptr ? stop.widget == focused
                                                 : window.hasFocus() && m_part == stop.part;
        if (here) {
            at = static_cast<int>(i);
            break;
        }
    }
    const int count = static_cast<int>(stops.size());
    for (int step = 1; step <= count; ++step) {
        // With no current stop, start sits just outside the list, so the first step lands on index
        // 0 or count - 1; with no stops the loop never runs.
        const int start = at < 0 ? (forward ? -1 : count) : at;
        // The second modulo keeps backward steps in range: count 4, start 0, backwards gives (-1 %
        // 4 + 4) % 4 = 3.
        const int index = ((start + (forward ? step : -step)) % count + count) % count;
        const FocusStop& stop = stops[static_cast<std::size_t>(index)];
        if (!takes(stop)) {
            continue;
        }
        if (stop.widget != nullptr) {
            stop.widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            window.update();
        } else {
            FocusPart(window, stop.part);
        }
        return;
    }
}

}  // namespace solvane
