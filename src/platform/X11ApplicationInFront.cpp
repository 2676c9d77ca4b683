/*
 * Follows which application is in front on an X server through its own xcb connection. The
 * constructor interns the atoms, subscribes to property changes on the root window and attaches a
 * Qt socket notifier that calls ReadEvents. ReadEvents drains every queued event and calls
 * ReportActive whenever _NET_ACTIVE_WINDOW changed. ReportActive reads the active window, its
 * WM_CLASS and the executable behind its _NET_WM_PID, then emits changed with those names.
 * m_reported suppresses reports for a window that is already in front.
 */
#include "platform/X11ApplicationInFront.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace solvane {
namespace {

// xcb allocates replies and events with malloc and leaves freeing them to the caller.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The executable's name of a process on this machine.
QString ExecutableName(std::uint32_t pid) {
    // If the file cannot be read, the name is empty and the caller skips it.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return QString::fromUtf8(name.c_str());
}

}  // namespace

std::unique_ptr<X11ApplicationInFront> X11ApplicationInFront::Connect(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    // On failure xcb_connect returns a connection in an error state, which still has to be
    // disconnected.
    if (connection == nullptr || xcb_connection_has_error(connection)) {
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
        return nullptr;
    }
    return std::unique_ptr<X11ApplicationInFront>(new X11ApplicationInFront(connection));
}

X11ApplicationInFront::X11ApplicationInFront(xcb_connection_t* connection) : m_connection(connection) {
    // Takes the root of the first screen listed in the server's setup.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_activeWindow = Atom("_NET_ACTIVE_WINDOW");
    m_pid = Atom("_NET_WM_PID");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selecting property changes on the root makes the server send a PropertyNotify whenever the
    // window manager rewrites _NET_ACTIVE_WINDOW. The flush sends the request now.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11ApplicationInFront::ReadEvents);
}

X11ApplicationInFront::~X11ApplicationInFront() {
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

// Each call waits for a round trip. With only_if_exists 0 the atom is created if missing, and a
// failed reply gives XCB_ATOM_NONE.
xcb_atom_t X11ApplicationInFront::Atom(const char* name) const {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void X11ApplicationInFront::ReadEvents() {
    // The replies ReportActive waits for make xcb read on, so events that came meanwhile wait
    // in xcb's queue, where the socket notifier never sees them: look again until none is left.
    for (;;) {
        bool activeChanged = false;
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            // The high bit marks events delivered by SendEvent; masking it lets those count as
            // property changes too.
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                activeChanged |= property->window == m_root && property->atom == m_activeWindow;
            }
        }
        if (!activeChanged) {
            return;
        }
        ReportActive();
    }
}

// Reports the current window directly, then handles any events that arrived in the meantime.
void X11ApplicationInFront::ReportCurrent() {
    ReportActive();
    ReadEvents();
}

void X11ApplicationInFront::ReportActive() {
    Reply<xcb_get_property_reply_t> active(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_activeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!active || xcb_get_property_value_length(active.get()) < 4) {
        return;
    }
    xcb_window_t window = 0;
    std::memcpy(&window, xcb_get_property_value(active.get()), sizeof(window));
    if (window == XCB_WINDOW_NONE || window == m_reported) {
        return;  // the desktop itself, or a property rewritten with the same window
    }
    // Recorded before the properties are read, so a window lacking them is still not reported
    // twice.
    m_reported = window;
    QStringList names;
    // WM_CLASS holds two zero-terminated texts: the instance, then the class.
    Reply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (wmClass) {
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(wmClass.get()));
        const int length = xcb_get_property_value_length(wmClass.get());
        // For example, "xterm\0XTerm\0" splits into "xterm", "XTerm" and an empty tail, which is
        // skipped.
        for (const QByteArray& part : QByteArray(bytes, length).split('\0')) {
            if (!part.isEmpty()) {
                names << QString::fromUtf8(part);
            }
        }
    }
    Reply<xcb_get_property_reply_t> pid(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (pid && xcb_get_property_value_length(pid.get()) >= 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(pid.get()), sizeof(value));
        // For example, pid 4242 adds the contents of /proc/4242/comm when it is not empty.
        if (const QString executable = ExecutableName(value); !executable.isEmpty()) {
            names << executable;
        }
    }
    // names can be empty when the window has neither property; the signal is emitted anyway.
    emit changed(names);
}

}  // namespace solvane
