#include "platform/ApplicationInFront.h"

#include <QByteArray>
#include <QtGlobal>

#include "platform/CompositorApplicationInFront.h"
#include "platform/X11ApplicationInFront.h"

namespace solvane {

std::unique_ptr<ApplicationInFront> ChooseApplicationInFront() {
    using Kind = CompositorApplicationInFront::Kind;
    if (const QByteArray sway = qgetenv("SWAYSOCK"); !sway.isEmpty()) {
        return CompositorApplicationInFront::Connect(Kind::Sway, sway.toStdString());
    }
    // Hyprland 0.40 and later keep their sockets in the runtime folder, earlier ones in /tmp.
    if (const QByteArray signature = qgetenv("HYPRLAND_INSTANCE_SIGNATURE"); !signature.isEmpty()) {
        for (const QByteArray& base : {qgetenv("XDG_RUNTIME_DIR") + "/hypr/", QByteArray("/tmp/hypr/")}) {
            if (auto source = CompositorApplicationInFront::Connect(
                    Kind::Hyprland, (base + signature + "/.socket2.sock").toStdString())) {
                return source;
            }
        }
        return nullptr;
    }
    // In a Wayland session the X server (Xwayland) sees only its own clients in front, which
    // would look as if it worked while it missed most applications.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland") {
        return nullptr;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return nullptr;
    }
    return X11ApplicationInFront::Connect();
}

}  // namespace solvane
