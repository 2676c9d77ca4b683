#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <string>

#include "support/EventLoopWait.h"

namespace solvane::testing {

// A mock D-Bus service of python3-dbusmock on the test's session bus, ended with the object.
class DbusMock {
public:
    // Starts `python3 -m dbusmock --session ARGUMENTS` and waits until it owns `service`.
    DbusMock(const QStringList& arguments, const QString& service) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            m_missing = "no session bus (ctest runs this under dbus-run-session)";
            return;
        }
        // Debian's own interpreter has the module; a python3 earlier on PATH may not.
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session")} +
                            arguments);
        if (!m_process.waitForStarted()) {
            m_missing = "no /usr/bin/python3";
            return;
        }
        RunEventsUntil([&] {
            return bus.interface()->isServiceRegistered(service).value() || m_process.state() == QProcess::NotRunning;
        });
        if (m_process.state() == QProcess::NotRunning) {
            m_missing = "python3-dbusmock is missing: " + m_process.readAllStandardError().toStdString();
        }
    }
    ~DbusMock() {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Why the mock does not run here (the test is skipped then); empty when it runs.
    const std::string& missing() const { return m_missing; }

private:
    QProcess m_process;
    std::string m_missing;
};

}  // namespace solvane::testing
