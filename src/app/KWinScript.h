#pragma once

#include <QObject>
#include <QString>

namespace solvane {

// On KDE Plasma only KWin knows the window in front under Wayland: the program hands KWin the
// script that calls SetActiveApplication at every activation, through KWin's scripting
// interface on the session bus (org.kde.KWin /Scripting). Nothing waits for KWin.
class KWinScript : public QObject {
    Q_OBJECT

public:
    // The plugin name the script is loaded under; loading again replaces the older copy.
    static constexpr const char* kPluginName = "solvane-follow";

    using QObject::QObject;

    // Whether this session is KDE Plasma's (by its environment).
    static bool InPlasma();

    // Unloads an older copy, loads the script at `path` and starts it.
    void Load(const QString& path);

signals:
    void loaded();
    void failed(const QString& why);
};

}  // namespace solvane
