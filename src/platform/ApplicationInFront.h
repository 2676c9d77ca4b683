#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>

namespace solvane {

// Tells which application is in front, as its window manager or compositor reports it: event
// driven, never by polling. Its names are what rules match (WM_CLASS instance and class, Wayland
// app id, executable name).
class ApplicationInFront : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Its name as solvane-cli auto shows it: "x11", "sway", "hyprland".
    virtual std::string name() const = 0;
    // Reports the application in front now, as the next change would.
    virtual void ReportCurrent() = 0;

signals:
    // Another application came to the front (or the first one is known).
    void changed(const QStringList& names);
};

// The source the session offers: sway's or Hyprland's IPC in their sessions, the X server's
// window manager on X11; none elsewhere (a desktop script then calls the session bus).
std::unique_ptr<ApplicationInFront> ChooseApplicationInFront();

}  // namespace solvane
