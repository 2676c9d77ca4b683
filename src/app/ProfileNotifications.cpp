/*
 * Sends a desktop notification naming the profile now on the keyboard and passes the previous
 * bubble's id so the service replaces that bubble. The id the service returns is stored once the
 * asynchronous call finishes.
 */
#include "app/ProfileNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "app/AutoSwitchText.h"
#include "qt/Translation.h"

namespace solvane {

void ProfileNotifications::Show(const QString& profile) {
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QString summary = Translated(autoswitch_text::kTextContext, autoswitch_text::kProfileSwitched);
    const QString body = Translated(autoswitch_text::kTextContext, autoswitch_text::kActiveProfile).arg(profile);
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's default).
    notify << QStringLiteral("Solvane") << m_lastId << QStringLiteral("input-keyboard") << summary << body
           << QStringList() << QVariantMap() << -1;
    // Asynchronous: the window never waits for the desktop.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    // Runs on the window thread when the reply arrives; an error or a missing service leaves
    // m_lastId unchanged, so the next call still passes the last id shown.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isValid()) {
            m_lastId = reply.value();
        }
        // Each call's watcher is freed here after its one reply.
        call->deleteLater();
    });
}

}  // namespace solvane
