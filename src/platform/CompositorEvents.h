#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace solvane {

// Hyprland's event socket: one event a line, "NAME>>DATA". Bytes arrive in any pieces; each
// complete "activewindow>>CLASS,TITLE" line gives the class of the window in front (empty when
// no window is). Other events are skipped.
class HyprlandEventReader {
public:
    // The classes the complete lines among `bytes` (and those left from before) announce.
    std::vector<std::string> Feed(std::string_view bytes);

private:
    std::string m_partial;
};

// sway's IPC (the i3 protocol): "i3-ipc", a 32-bit payload length and a 32-bit message type in
// the machine's byte order, then the JSON payload.
inline constexpr std::string_view kSwayMagic = "i3-ipc";
inline constexpr std::size_t kSwayHeaderSize = 14;
inline constexpr std::uint32_t kSwaySubscribe = 2;
inline constexpr std::uint32_t kSwayGetTree = 4;
inline constexpr std::uint32_t kSwayWindowEvent = 0x80000003;
// Messages larger than this are no sway of ours: the connection is given up.
inline constexpr std::uint32_t kSwayPayloadLimit = 16 * 1024 * 1024;

// A message to sway.
std::string SwayMessage(std::uint32_t type, std::string_view payload);

// What a window event names: the app id of a Wayland window, else the class of an X11
// (Xwayland) window, with its instance.
struct SwayFocus {
    std::vector<std::string> names;
};

class SwayEventReader {
public:
    // The focus changes among the complete messages of `bytes` (and those left from before); the
    // reply to GET_TREE counts as one, naming the window focused then.
    // A damaged stream ends it: `failed()` then tells.
    std::vector<SwayFocus> Feed(std::string_view bytes);
    bool failed() const { return m_failed; }

private:
    std::string m_buffer;
    bool m_failed = false;
};

}  // namespace solvane
