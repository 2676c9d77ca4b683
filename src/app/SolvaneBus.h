#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

#include "app/BusRequests.h"

namespace solvane {

// The running window's interface on the session bus: each call is handed to BusRequests, and
// a failure comes back to the caller as an error io.solvane.Solvane1.Error.* with its message.
class SolvaneBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.solvane.Solvane1")
    Q_PROPERTY(QString ActiveProfile READ activeProfile NOTIFY ActiveProfileChanged)
    Q_PROPERTY(QString Source READ source)

public:
    SolvaneBus(BusRequests& requests, QObject* parent = nullptr);
    ~SolvaneBus() override;

    // Registers the object and takes the bus name; false (with the bus's reason in `why`) when
    // there is no session bus or the name is taken.
    bool Register(QString* why = nullptr);

    QString activeProfile() const;
    QString source() const;

    // The profile on the keyboard changed: callers learn it by the signal and by
    // org.freedesktop.DBus.Properties.PropertiesChanged.
    void NotifyActiveProfile();

public slots:
    Q_SCRIPTABLE void ActivateProfile(const QString& name);
    Q_SCRIPTABLE void SetActiveApplication(const QString& app_id);
    Q_SCRIPTABLE void Save();
    Q_SCRIPTABLE void Reload();

signals:
    Q_SCRIPTABLE void ActiveProfileChanged(const QString& name);

private:
    // Replies to the current call later, when `BusRequests` calls the returned function.
    BusRequests::Done DelayedReply();
    void ReplyNow(const Status& status);

    BusRequests& m_requests;
    bool m_registered = false;
    QString m_lastAnnounced;
};

// The error name a failure travels under.
QString BusErrorName(ErrorCode code);

}  // namespace solvane
