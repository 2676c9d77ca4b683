#pragma once

#include <QAbstractNativeEventFilter>

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/InputEventReader.h"
#include "platform/KeyMonitor.h"

class QSocketNotifier;

namespace solvane {

// Reports freshly pressed keys as virtual-key codes while the program runs, whether its window
// is shown, hidden or behind a dialog. In this order: the keyboard's own input event nodes when
// they can be read; else, on X11, the server's raw key events (XInput2), which arrive whatever
// window has the focus; else nothing. A Wayland session skips XInput2: its X server sees only
// the keys typed into X programs, so the monitor would look as if it worked while it missed
// nearly every key.
class GlobalKeyMonitor final : public KeyMonitor, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum class Source { None, InputEvents, XInput2 };

    explicit GlobalKeyMonitor(QObject* parent = nullptr);
    ~GlobalKeyMonitor() override;

    // Opens the keyboard's event nodes, else listens to XInput2. Call again after a device
    // arrival: the nodes of a keyboard plugged in later are picked up.
    void Start() override;
    bool SeesKeys() const override { return m_source != Source::None; }
    void Stop();
    Source source() const { return m_source; }

    // Watches an already open event stream (a node or, in tests, a pipe). Takes ownership.
    void WatchFileDescriptor(int fd);

    // Whether this process runs in a Wayland session (by its environment).
    static bool InWaylandSession();

private:
    struct Node;

    void ReadNode(Node& node);
    bool ListenToXInput();
    void StopXInput();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::vector<std::unique_ptr<Node>> m_nodes;
    Source m_source = Source::None;
    std::uint8_t m_xinputOpcode = 0;
    bool m_filterInstalled = false;
    std::bitset<256> m_held;  // X key codes down now, so a held key's repeats are not presses
};

}  // namespace solvane
