#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ApplicationInFront.h"
#include "platform/CompositorEvents.h"

class QSocketNotifier;

namespace solvane {

// A compositor's event socket: sway's IPC ($SWAYSOCK, subscribed to window events) or
// Hyprland's event socket. Each focus change arrives as an event; nothing is asked in between.
class CompositorApplicationInFront final : public ApplicationInFront {
    Q_OBJECT

public:
    enum class Kind { Sway, Hyprland };

    // Connects to the socket at `path`; nothing when it cannot.
    static std::unique_ptr<CompositorApplicationInFront> Connect(Kind kind, const std::filesystem::path& path);
    ~CompositorApplicationInFront() override;

    std::string name() const override { return m_kind == Kind::Sway ? "sway" : "hyprland"; }
    // sway is asked for its tree, whose focused window its reply names; Hyprland tells the
    // window in front only when it changes.
    void ReportCurrent() override;

private:
    CompositorApplicationInFront(Kind kind, int fd);
    void ReadEvents();

    Kind m_kind;
    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    HyprlandEventReader m_hyprland;
    SwayEventReader m_sway;
};

}  // namespace solvane
