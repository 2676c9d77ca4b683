#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "platform/ApplicationInFront.h"

class QSocketNotifier;

namespace solvane {

// The window manager's _NET_ACTIVE_WINDOW on the X server's root window, followed by its
// property-change events on a connection of our own; the window's WM_CLASS and _NET_WM_PID
// (its executable's name, from /proc) name the application.
class X11ApplicationInFront final : public ApplicationInFront {
    Q_OBJECT

public:
    // Connects to `display` (none: $DISPLAY); nothing when there is no X server.
    static std::unique_ptr<X11ApplicationInFront> Connect(const char* display = nullptr);
    ~X11ApplicationInFront() override;

    std::string name() const override { return "x11"; }
    void ReportCurrent() override;

private:
    explicit X11ApplicationInFront(xcb_connection_t* connection);
    void ReadEvents();
    // Reports the window _NET_ACTIVE_WINDOW names now, unless it was the last one reported.
    void ReportActive();
    xcb_atom_t Atom(const char* name) const;

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    std::unique_ptr<QSocketNotifier> m_notifier;
    xcb_window_t m_reported = XCB_WINDOW_NONE;
};

}  // namespace solvane
