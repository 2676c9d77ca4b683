#include "platform/GlobalKeyMonitor.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

#include "platform/InputKeyCodes.h"
#include "platform/KeyboardEventNodes.h"

namespace solvane {
namespace {

// X servers number keys as the Linux input code plus 8.
constexpr unsigned kX11KeycodeOffset = 8;

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Selects the raw key events of every master keyboard on every screen's root window, or, with
// no events, deselects them. Raw events are only ever delivered to root windows.
bool SelectRawKeyEvents(xcb_connection_t* connection, std::uint32_t events) {
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = events;
    bool ok = true;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
         xcb_screen_next(&screens)) {
        const xcb_void_cookie_t cookie =
            xcb_input_xi_select_events_checked(connection, screens.data->root, 1, &mask.head);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            ok = false;
        }
    }
    return ok;
}

}  // namespace

struct GlobalKeyMonitor::Node {
    int fd = -1;
    InputEventReader reader;
    std::unique_ptr<QSocketNotifier> notifier;
    ~Node() {
        notifier.reset();
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

GlobalKeyMonitor::GlobalKeyMonitor(QObject* parent) : KeyMonitor(parent) {}

GlobalKeyMonitor::~GlobalKeyMonitor() { Stop(); }

bool GlobalKeyMonitor::InWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (type != nullptr && std::strcmp(type, "wayland") == 0) || (display != nullptr && *display != '\0');
}

void GlobalKeyMonitor::Start() {
    Stop();
    for (const auto& path : FindKeyboardEventNodes()) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            WatchFileDescriptor(fd);
        }
    }
    if (m_nodes.empty() && !InWaylandSession() && ListenToXInput()) {
        m_source = Source::XInput2;
    }
}

void GlobalKeyMonitor::Stop() {
    m_nodes.clear();
    StopXInput();
    m_source = Source::None;
}

void GlobalKeyMonitor::WatchFileDescriptor(int fd) {
    StopXInput();
    auto node = std::make_unique<Node>();
    node->fd = fd;
    node->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    Node* raw = node.get();
    connect(node->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { ReadNode(*raw); });
    m_nodes.push_back(std::move(node));
    m_source = Source::InputEvents;
}

void GlobalKeyMonitor::ReadNode(Node& node) {
    std::vector<std::uint8_t> pressed;
    const bool alive = node.reader.ReadAvailable(node.fd, pressed);
    if (!alive) {
        // The keyboard went away; stop watching so the notifier does not spin.
        node.notifier->setEnabled(false);
    }
    for (const auto virtualKey : pressed) {
        emit keyPressed(virtualKey);
    }
}

bool GlobalKeyMonitor::ListenToXInput() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (extension == nullptr || !extension->present) {
        return false;
    }
    // The version Qt asks for on this connection: a client may not ask for two. Raw events reach
    // every client, whatever grabs are active, from 2.1 on.
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool usable = version != nullptr && version->major_version >= 2;
    std::free(version);
    if (!usable) {
        return false;
    }
    m_xinputOpcode = extension->major_opcode;
    m_held.reset();
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    if (!SelectRawKeyEvents(connection, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE)) {
        StopXInput();
        return false;
    }
    return true;
}

void GlobalKeyMonitor::StopXInput() {
    if (!m_filterInstalled) {
        return;
    }
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
    m_filterInstalled = false;
    if (xcb_connection_t* connection = X11Connection()) {
        static_cast<void>(SelectRawKeyEvents(connection, 0));
    }
}

bool GlobalKeyMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_GE_GENERIC) {
        return false;
    }
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension != m_xinputOpcode ||
        (generic->event_type != XCB_INPUT_RAW_KEY_PRESS && generic->event_type != XCB_INPUT_RAW_KEY_RELEASE)) {
        return false;
    }
    const auto* raw = static_cast<const xcb_input_raw_key_press_event_t*>(message);
    const std::uint32_t keycode = raw->detail;
    if (keycode < kX11KeycodeOffset || keycode >= m_held.size()) {
        return true;
    }
    if (generic->event_type == XCB_INPUT_RAW_KEY_RELEASE) {
        m_held.reset(keycode);
        return true;
    }
    if (!m_held.test(keycode)) {
        m_held.set(keycode);
        if (const auto virtualKey = VirtualKeyFromInputCode(static_cast<std::uint16_t>(keycode - kX11KeycodeOffset))) {
            emit keyPressed(*virtualKey);
        }
    }
    return true;  // events only this monitor asked for
}

}  // namespace solvane
