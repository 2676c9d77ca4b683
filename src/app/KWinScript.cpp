/*
 * Loading the script is a chain of three asynchronous calls on the session bus: unloadScript, then
 * loadScript from the first reply's handler, then start from the second's. The caller never
 * blocks. A chain that KWin answers ends in loaded or failed.
 */
#include "app/KWinScript.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace solvane {
namespace {

QDBusMessage ScriptingCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                          QStringLiteral("org.kde.kwin.Scripting"), method);
}

}  // namespace

bool KWinScript::InPlasma() {
    // XDG_CURRENT_DESKTOP is a colon-separated list: "KDE" and "ubuntu:KDE" both match, but an
    // element such as "KDE-foo" does not.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QStringLiteral("KDE"));
}

void KWinScript::Load(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString plugin = QString::fromLatin1(kPluginName);
    // A copy left by an earlier run would report twice; whether there was one does not matter.
    QDBusMessage unload = ScriptingCall(QStringLiteral("unloadScript"));
    unload << plugin;
    // The watcher is parented to this object, so it goes with it even if no reply comes.
    auto* unloading = new QDBusPendingCallWatcher(bus.asyncCall(unload), this);
    // The unload reply is never examined: the load follows whether or not an older copy was there.
    connect(unloading, &QDBusPendingCallWatcher::finished, this, [this, bus, path, plugin](QDBusPendingCallWatcher* call) {
        // deleteLater, because the watcher is still delivering this signal.
        call->deleteLater();
        QDBusMessage load = ScriptingCall(QStringLiteral("loadScript"));
        load << path << plugin;
        auto* loading = new QDBusPendingCallWatcher(bus.asyncCall(load), this);
        connect(loading, &QDBusPendingCallWatcher::finished, this, [this, bus](QDBusPendingCallWatcher* loadCall) {
            loadCall->deleteLater();
            const QDBusPendingReply<int> id = *loadCall;
            // An invalid reply carries the D-Bus error, whose message is passed on. A valid
            // negative id means KWin answered but refused the script.
            if (!id.isValid() || id.value() < 0) {
                emit failed(id.isValid() ? QStringLiteral("KWin refused the script") : id.error().message());
                return;
            }
            auto* starting = new QDBusPendingCallWatcher(bus.asyncCall(ScriptingCall(QStringLiteral("start"))), this);
            connect(starting, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* startCall) {
                startCall->deleteLater();
                if (startCall->isError()) {
                    emit failed(startCall->error().message());
                } else {
                    emit loaded();
                }
            });
        });
    });
}

}  // namespace solvane
