/*
 * Exposes BusRequests on the session bus. Register exports the scriptable slots, the signal and
 * the properties, then takes the service name. The slots forward each call and reply either at
 * once (Reload, SetActiveApplication) or later through a callback (ActivateProfile, Save).
 * NotifyActiveProfile announces the active profile only when it differs from the last one
 * announced.
 */
#include "app/SolvaneBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace solvane {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString BusErrorName(ErrorCode code) {
    const QString prefix = QStringLiteral("io.solvane.Solvane1.Error.");
    switch (code) {
        case ErrorCode::NotFound: return prefix + QStringLiteral("NotFound");
        case ErrorCode::NoKeyboard: return prefix + QStringLiteral("NoKeyboard");
        case ErrorCode::Busy: return prefix + QStringLiteral("Busy");
        case ErrorCode::InvalidArgument: return prefix + QStringLiteral("InvalidArgument");
        case ErrorCode::VerificationMismatch: return prefix + QStringLiteral("VerificationMismatch");
        // Every code without its own name travels as Failed.
        default: return prefix + QStringLiteral("Failed");
    }
}

SolvaneBus::SolvaneBus(BusRequests& requests, QObject* parent) : QObject(parent), m_requests(requests) {}

SolvaneBus::~SolvaneBus() {
    if (m_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QString::fromLatin1(kBusObjectPath));
        bus.unregisterService(QString::fromLatin1(kBusService));
    }
}

bool SolvaneBus::Register(QString* why) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (why) *why = bus.lastError().message();
        return false;
    }
    if (!bus.registerObject(QString::fromLatin1(kBusObjectPath), this,
                            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
                                QDBusConnection::ExportAllProperties)) {
        if (why) *why = bus.lastError().message();
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(kBusService))) {
        if (why) *why = bus.lastError().message();
        // Undoes the object's registration, so a taken name leaves nothing exported.
        bus.unregisterObject(QString::fromLatin1(kBusObjectPath));
        return false;
    }
    m_registered = true;
    // Starts from the profile active now, so the first NotifyActiveProfile announces only a real
    // change.
    m_lastAnnounced = activeProfile();
    return true;
}

QString SolvaneBus::activeProfile() const { return FromUtf8(m_requests.ActiveProfile()); }

QString SolvaneBus::source() const { return FromUtf8(m_requests.Source()); }

void SolvaneBus::NotifyActiveProfile() {
    const QString now = activeProfile();
    if (now == m_lastAnnounced) {
        return;
    }
    m_lastAnnounced = now;
    // The Qt signal goes out even without a bus registration; only the D-Bus message below needs
    // one.
    emit ActiveProfileChanged(now);
    if (!m_registered) {
        return;
    }
    QDBusMessage changed = QDBusMessage::createSignal(QString::fromLatin1(kBusObjectPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface, the changed properties and an empty list of
    // invalidated ones.
    changed << QString::fromLatin1(kBusInterface) << QVariantMap{{QStringLiteral("ActiveProfile"), now}}
            << QStringList();
    QDBusConnection::sessionBus().send(changed);
}

BusRequests::Done SolvaneBus::DelayedReply() {
    // When the slot is called directly rather than over D-Bus, the caller gets a callback that
    // does nothing.
    if (!calledFromDBus()) {
        return [](const Status&) {};
    }
    setDelayedReply(true);
    QDBusMessage call = message();
    QDBusConnection bus = connection();
    // The message and the connection are captured by value, so the reply can be sent after this
    // slot has returned; a failed status becomes an error reply under BusErrorName.
    return [call, bus](const Status& status) mutable {
        bus.send(status ? call.createReply()
                        : call.createErrorReply(BusErrorName(status.code()), FromUtf8(status.message())));
    };
}

void SolvaneBus::ReplyNow(const Status& status) {
    // On success nothing is sent here; QtDBus replies by itself when the slot returns.
    if (!status && calledFromDBus()) {
        sendErrorReply(BusErrorName(status.code()), FromUtf8(status.message()));
    }
}

void SolvaneBus::ActivateProfile(const QString& name) {
    m_requests.ActivateProfile(name.toStdString(), DelayedReply());
}

void SolvaneBus::SetActiveApplication(const QString& app_id) {
    ReplyNow(m_requests.SetActiveApplication(app_id.toStdString()));
}

void SolvaneBus::Save() { m_requests.Save(DelayedReply()); }

void SolvaneBus::Reload() { ReplyNow(m_requests.Reload()); }

}  // namespace solvane
