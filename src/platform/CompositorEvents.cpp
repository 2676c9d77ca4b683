#include "platform/CompositorEvents.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace solvane {
namespace {

// The names of a sway container: the app id of a Wayland window, the instance and class of an
// Xwayland one.
std::vector<std::string> ContainerNames(const nlohmann::json& container) {
    std::vector<std::string> names;
    if (const auto appId = container.find("app_id"); appId != container.end() && appId->is_string()) {
        names.push_back(appId->get<std::string>());
    }
    if (const auto x11 = container.find("window_properties"); x11 != container.end() && x11->is_object()) {
        for (const char* key : {"instance", "class"}) {
            if (const auto value = x11->find(key); value != x11->end() && value->is_string()) {
                names.push_back(value->get<std::string>());
            }
        }
    }
    return names;
}

// The focused window in a tree of containers, depth first.
const nlohmann::json* FocusedWindow(const nlohmann::json& node, int depth = 0) {
    if (!node.is_object() || depth > 64) {
        return nullptr;
    }
    if (const auto focused = node.find("focused"); focused != node.end() && *focused == true) {
        return &node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (const auto list = node.find(children); list != node.end() && list->is_array()) {
            for (const auto& child : *list) {
                if (const auto* found = FocusedWindow(child, depth + 1)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> HyprlandEventReader::Feed(std::string_view bytes) {
    constexpr std::string_view kActiveWindow = "activewindow>>";
    m_partial.append(bytes);
    std::vector<std::string> classes;
    std::size_t start = 0;
    for (std::size_t end; (end = m_partial.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line(m_partial.data() + start, end - start);
        if (line.starts_with(kActiveWindow)) {
            // The class ends at the first comma; the title may hold more.
            const std::string_view data = line.substr(kActiveWindow.size());
            classes.emplace_back(data.substr(0, data.find(',')));
        }
    }
    m_partial.erase(0, start);
    // A line without an end for this long is no event stream.
    if (m_partial.size() > 64 * 1024) {
        m_partial.clear();
    }
    return classes;
}

std::string SwayMessage(std::uint32_t type, std::string_view payload) {
    std::string message(kSwayMagic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof(length));
    message.append(reinterpret_cast<const char*>(&type), sizeof(type));
    message.append(payload);
    return message;
}

std::vector<SwayFocus> SwayEventReader::Feed(std::string_view bytes) {
    std::vector<SwayFocus> focus;
    if (m_failed) {
        return focus;
    }
    m_buffer.append(bytes);
    while (m_buffer.size() >= kSwayHeaderSize) {
        if (std::string_view(m_buffer).substr(0, kSwayMagic.size()) != kSwayMagic) {
            m_failed = true;
            return focus;
        }
        std::uint32_t length = 0;
        std::uint32_t type = 0;
        std::memcpy(&length, m_buffer.data() + kSwayMagic.size(), sizeof(length));
        std::memcpy(&type, m_buffer.data() + kSwayMagic.size() + sizeof(length), sizeof(type));
        if (length > kSwayPayloadLimit) {
            m_failed = true;
            return focus;
        }
        if (m_buffer.size() < kSwayHeaderSize + length) {
            break;
        }
        const std::string_view payload(m_buffer.data() + kSwayHeaderSize, length);
        if (type == kSwayWindowEvent) {
            const auto event = nlohmann::json::parse(payload, nullptr, false);
            const auto change = event.is_object() ? event.find("change") : event.end();
            const auto container = event.is_object() ? event.find("container") : event.end();
            if (change != event.end() && *change == "focus" && container != event.end() && container->is_object()) {
                focus.push_back({ContainerNames(*container)});
            }
        } else if (type == kSwayGetTree) {
            const auto tree = nlohmann::json::parse(payload, nullptr, false);
            // The output or workspace itself may hold the focus (no window): nothing to name.
            if (const auto* focused = FocusedWindow(tree); focused != nullptr && !ContainerNames(*focused).empty()) {
                focus.push_back({ContainerNames(*focused)});
            }
        }
        m_buffer.erase(0, kSwayHeaderSize + length);
    }
    return focus;
}

}  // namespace solvane
