#pragma once

// Plain Wayland windows of chosen app ids on a compositor a test runs, each telling when it has
// the focus, so a test knows the compositor moved it before it looks at the keyboard.

#include <QMap>
#include <QProcess>
#include <QStringList>

#include "autoswitch/AutoSwitchDesktop.h"

namespace solvane::testing {

class WaylandClients {
public:
    // Clients of the compositor listening on `socket` (a full path); `runtime` is their runtime
    // folder. `environment` serves the window the test starts there too.
    WaylandClients(AutoSwitchDesktop& desktop, const QString& socket, const QString& runtime)
        : m_desktop(desktop), environment(desktop.environment) {
        for (const char* name : {"DISPLAY", "SWAYSOCK", "HYPRLAND_INSTANCE_SIGNATURE"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }

    void Open(const QString& appId) {
        m_clients.insert(appId, &m_desktop.Start(QStringLiteral(SOLVANE_WAYLAND_CLIENT), {appId}, environment));
    }

    // Whether the client of `appId` says it has the focus (its last report) within `timeoutMs`.
    bool WaitUntilActive(const QString& appId, int timeoutMs = 60000) {
        return WaitUntilReports(appId, QStringLiteral("active"), timeoutMs);
    }
    // Whether it says it lost the focus.
    bool WaitUntilInactive(const QString& appId) { return WaitUntilReports(appId, QStringLiteral("inactive"), 60000); }

private:
    bool WaitUntilReports(const QString& appId, const QString& report, int timeoutMs) {
        QProcess* client = m_clients.value(appId);
        return client != nullptr && WaitUntil([&] {
                   client->waitForReadyRead(100);
                   // Whole lines only; Qt's warnings may come between the reports.
                   while (client->canReadLine()) {
                       const QString line = QString::fromLocal8Bit(client->readLine()).trimmed();
                       if (line == QStringLiteral("active") || line == QStringLiteral("inactive")) {
                           m_focus[appId] = line;
                       }
                   }
                   return m_focus.value(appId) == report;
               }, timeoutMs);
    }

    AutoSwitchDesktop& m_desktop;
    QMap<QString, QProcess*> m_clients;
    QMap<QString, QString> m_focus;

public:
    QProcessEnvironment environment;
};

}  // namespace solvane::testing
