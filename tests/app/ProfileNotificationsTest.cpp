// The notification that another profile is on the keyboard, against python3-dbusmock's mock
// notification service on the private session bus the test runs on.
#include <gtest/gtest.h>

#include <QProcess>

#include "app/ProfileNotifications.h"
#include "support/DbusMock.h"
#include "support/EventLoopWait.h"
#include "support/QtTestApplication.h"

namespace solvane {
namespace {

using testing::RunEventsUntil;

// The calls the mock service received, as gdbus prints them.
QString MockCalls() {
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                 QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("--object-path"),
                 QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("--method"),
                 QStringLiteral("org.freedesktop.DBus.Mock.GetCalls")});
    gdbus.waitForFinished(30000);
    return QString::fromUtf8(gdbus.readAllStandardOutput());
}

TEST(ProfileNotificationsTest, EachChangeIsOneNotificationReplacingTheLast) {
    testing::TestApplication();
    testing::DbusMock mock({QStringLiteral("-t"), QStringLiteral("notification_daemon")},
                           QStringLiteral("org.freedesktop.Notifications"));
    if (!mock.missing().empty()) {
        GTEST_SKIP() << mock.missing();
    }

    ProfileNotifications notifications;
    notifications.Show(QStringLiteral("Game"));
    ASSERT_TRUE(RunEventsUntil([&] { return notifications.lastId() != 0; }));
    // The second one replaces the first, by the id the service gave it.
    notifications.Show(QStringLiteral("Work"));
    ASSERT_TRUE(RunEventsUntil([] { return MockCalls().contains(QStringLiteral("Work")); })) << MockCalls().toStdString();
    const QString calls = MockCalls();
    EXPECT_TRUE(calls.contains(QStringLiteral("'Notify', [<'Solvane'>, <uint32 0>, <'input-keyboard'>, "
                                              "<'键盘配置已切换'>, <'当前配置：Game'>")))
        << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("'Notify', [<'Solvane'>, <uint32 %1>, <'input-keyboard'>, "
                                              "<'键盘配置已切换'>, <'当前配置：Work'>")
                                   .arg(notifications.lastId())))
        << calls.toStdString();
    EXPECT_EQ(calls.count(QStringLiteral("'Notify'")), 2);
}

}  // namespace
}  // namespace solvane
