// Profiles following the application in front under sway: headless, as an unprivileged user
// (sway refuses to run as root), two foot terminals of different app ids, focus moved with
// swaymsg. The keyboard must hold the game's profile, then the default's.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include "autoswitch/AutoSwitchDesktop.h"

namespace solvane {
namespace {

using testing::AutoSwitchDesktop;
using testing::WaitUntil;

TEST(AutoSwitchSwayE2eTest, TheKeyboardHoldsTheProfileOfTheWindowInFocus) {
    if (!testing::ToolsInstalled({"sway", "swaymsg", "foot", "setpriv", "dbus-daemon", "gdbus"})) {
        GTEST_SKIP() << "sway, swaymsg, foot, setpriv, dbus-daemon or gdbus is missing";
    }
    // The compositor's own runtime folder, private to the user it runs as, and the window's;
    // both outlive the programs the desktop ends.
    QTemporaryDir runtime;
    QTemporaryDir windowRuntime;
    ASSERT_TRUE(runtime.isValid() && windowRuntime.isValid());
    AutoSwitchDesktop desktop;
    desktop.MakeProfilesAndRules();

    const bool root = geteuid() == 0;
    const passwd* user = root ? getpwnam("nobody") : getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(chown(runtime.path().toLocal8Bit().constData(), user->pw_uid, user->pw_gid), 0);
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Programs of the compositor's user: sway itself and the two terminals.
    const auto asUser = [&](const QStringList& command) {
        QStringList line{QStringLiteral("env"), QStringLiteral("-i"), QStringLiteral("PATH=/usr/bin:/bin"),
                         QStringLiteral("LANG=C.UTF-8"), QStringLiteral("HOME=") + runtime.path(),
                         QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path(), QStringLiteral("WAYLAND_DISPLAY=wayland-1"),
                         QStringLiteral("WLR_BACKENDS=headless"), QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1"),
                         QStringLiteral("WLR_RENDERER=pixman")};
        line += command;
        if (root) {
            // setpriv runs the command in its own process, so ending it ends the command.
            line = QStringList{QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(user->pw_gid),
                               QStringLiteral("--clear-groups")} +
                   line;
            return desktop.Start(QStringLiteral("setpriv"), line).processId();
        }
        return desktop.Start(line.takeFirst(), line).processId();
    };
    asUser({QStringLiteral("sway"), QStringLiteral("-c"), QStringLiteral("/dev/null")});
    QString socket;
    ASSERT_TRUE(WaitUntil([&] {
        const auto found = QDir(runtime.path()).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        socket = found.isEmpty() ? QString() : runtime.filePath(found.first());
        return !socket.isEmpty() && QFile::exists(runtime.filePath(QStringLiteral("wayland-1")));
    })) << "sway did not start";
    desktop.environment.insert(QStringLiteral("SWAYSOCK"), socket);
    asUser({QStringLiteral("foot"), QStringLiteral("--app-id=gamea"), QStringLiteral("sleep"), QStringLiteral("3600")});
    asUser({QStringLiteral("foot"), QStringLiteral("--app-id=worka"), QStringLiteral("sleep"), QStringLiteral("3600")});
    ASSERT_TRUE(WaitUntil([&] {
        QString tree;
        desktop.Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}, &tree);
        return tree.contains(QStringLiteral("\"gamea\"")) && tree.contains(QStringLiteral("\"worka\""));
    })) << "the terminals did not open";
    // Either terminal may have opened last; from here worka holds the focus, so gamea is a change.
    ASSERT_EQ(desktop.Run(QStringLiteral("swaymsg"), {QStringLiteral("[app_id=\"worka\"] focus")}), 0);

    // The window runs natively on the compositor (qt6-wayland), where it is installed; else it
    // draws off-screen and still follows sway.
    const bool native = QFile::exists(QStringLiteral(QT6_WAYLAND_PLUGIN));
    desktop.environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                               native ? QStringLiteral("wayland") : QStringLiteral("offscreen"));
    desktop.environment.insert(QStringLiteral("WAYLAND_DISPLAY"), runtime.filePath(QStringLiteral("wayland-1")));
    desktop.environment.remove(QStringLiteral("DISPLAY"));
    desktop.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), windowRuntime.path());
    desktop.StartWindow();
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveProfile().startsWith(QStringLiteral("(")); }))
        << desktop.ActiveProfile().toStdString();
    if (native) {
        // It opened as a window of the compositor, showing the keyboard's picture (its size).
        QString tree;
        ASSERT_TRUE(WaitUntil([&] {
            desktop.Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}, &tree);
            return tree.contains(QStringLiteral("\"app_id\": \"solvane\""));
        })) << tree.toStdString();
    }
    EXPECT_NE(desktop.Cli({QStringLiteral("auto")}).indexOf(QStringLiteral("source: sway")), -1);

    desktop.ExpectKeyboardFollowsFocus([&](const QString& appId) {
        ASSERT_EQ(desktop.Run(QStringLiteral("swaymsg"), {QStringLiteral("[app_id=\"%1\"] focus").arg(appId)}), 0);
    });
    // The window's save, asked over the bus, leaves the keyboard holding keymap.bin.
    EXPECT_EQ(desktop.Run(QStringLiteral("gdbus"),
                          {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                           QStringLiteral("io.solvane.Solvane"), QStringLiteral("--object-path"),
                           QStringLiteral("/io/solvane/Solvane"), QStringLiteral("--method"),
                           QStringLiteral("io.solvane.Solvane1.Save")}),
              0);
    desktop.Cli({QStringLiteral("status")});
}

}  // namespace
}  // namespace solvane
