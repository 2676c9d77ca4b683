#pragma once

// What a painted window shows a screen reader. A window whose parts are pictures (buttons,
// keys, sections) lists them through AccessibleParts; the accessible object of such a window
// exposes each part as a child object with its role, name, description, state and actions,
// beside the window's real child widgets, and tells screen readers what changed.
//
//     class CSomeDlg : public SkinnedDialog, public AccessibleParts { ... };
//     InstallSkinnedAccessibility();   // once, before the first window is shown
//     UpdateAccessibleParts(this);     // after every change the window shows

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QAccessible>

#include <optional>
#include <vector>

class QWidget;

namespace solvane {

struct AccessiblePart {
    int id = 0;  // stable while the window lives
    QAccessible::Role role = QAccessible::Button;
    QRect rect;  // in the window
    QString name;
    QString description;
    QString value;
    QString shortcut;  // a key sequence in its portable text ("Ctrl+S")
    QAccessible::State state;
    bool pressable = true;
};

class AccessibleParts {
public:
    virtual ~AccessibleParts() = default;
    // The parts the window shows now, in reading order.
    virtual std::vector<AccessiblePart> Parts() const = 0;
    // What a click on the part does.
    virtual void PressPart(int id) = 0;
    // Moves the keyboard focus onto the part.
    virtual void FocusPart(int id) = 0;
    // The part the keyboard focus stands on, while the window has the focus.
    virtual std::optional<int> FocusedPart() const = 0;
};

// Attaches the painted parts' accessible objects to every window that lists them. Once per
// program; later calls do nothing.
void InstallSkinnedAccessibility();

// Tells screen readers what changed in the window's parts since the last call: the focus, names,
// descriptions and states, parts that came or went. Does nothing while no screen reader listens.
void UpdateAccessibleParts(QWidget* window);

// The window is going: its parts are no more asked for. Call first in the window's destructor,
// as its child widgets are destroyed after its own members.
void ForgetAccessibleParts(QWidget* window);

// Says `text` to screen readers as a message of the window (a save that ended, a capture).
void AnnounceToScreenReaders(QWidget* window, const QString& text);

}  // namespace solvane
