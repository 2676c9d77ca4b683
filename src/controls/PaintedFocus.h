#pragma once

#include <QtWidgets/QWidget>

#include <optional>
#include <vector>

namespace solvane {

// One stop of a dialog's Tab order: a child widget, or one of its painted parts (by the id it
// has in the window's AccessibleParts).
struct FocusStop {
    QWidget* widget = nullptr;
    int part = -1;
};

// The keyboard focus of a skinned dialog whose Tab order mixes child widgets and painted parts:
// while the dialog itself has the focus, it stands on a painted part.
class PaintedFocus {
public:
    // The part the focus stands on, while `window` itself has the focus.
    std::optional<int> Part(const QWidget& window) const {
        return window.hasFocus() ? m_part : std::nullopt;
    }

    // Puts the focus on a painted part of `window`.
    void FocusPart(QWidget& window, int part);

    // Moves to the next (or previous) stop that can take the focus now, from where the focus
    // is; the first (or last) when it is on none of them.
    void Move(QWidget& window, const std::vector<FocusStop>& stops, bool forward);

private:
    std::optional<int> m_part;
};

}  // namespace solvane
