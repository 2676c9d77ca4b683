#pragma once

#include <QObject>
#include <QString>

namespace solvane {

// Tells through the desktop's notification service (org.freedesktop.Notifications on the
// session bus) that another profile is on the keyboard. Each bubble replaces the one before, so
// quick switches leave one. Without the service nothing is shown and nothing waits.
class ProfileNotifications : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // `profile` is on the keyboard now.
    void Show(const QString& profile);
    // The id of the last bubble the service showed; 0 before any.
    uint lastId() const { return m_lastId; }

private:
    uint m_lastId = 0;
};

}  // namespace solvane
