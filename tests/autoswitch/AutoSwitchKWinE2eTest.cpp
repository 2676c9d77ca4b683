// Profiles following the application in front under KDE Plasma's compositor: KWin on a virtual
// screen, the window loading its script through KWin's scripting interface, two Wayland clients
// of different app ids, the focus moved by a KWin script. The keyboard must hold the game's
// profile, then the default's.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <iostream>

#include "autoswitch/AutoSwitchDesktop.h"
#include "autoswitch/WaylandClients.h"

namespace solvane {
namespace {

using testing::AutoSwitchDesktop;
using testing::WaitUntil;
using testing::WaylandClients;

TEST(AutoSwitchKWinE2eTest, TheKeyboardHoldsTheProfileOfTheWindowKWinActivates) {
    if (!testing::ToolsInstalled({"kwin_wayland", "dbus-daemon", "gdbus"}) || !QFile::exists(QStringLiteral(QT6_WAYLAND_PLUGIN))) {
        GTEST_SKIP() << "kwin_wayland, dbus-daemon, gdbus or Qt's Wayland platform is missing";
    }
    // KWin's runtime folder and home, and the window's runtime folder (its single-instance lock).
    QTemporaryDir compositor;
    QTemporaryDir windowRuntime;
    ASSERT_TRUE(compositor.isValid() && windowRuntime.isValid());
    QFile::setPermissions(compositor.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    AutoSwitchDesktop desktop;
    desktop.MakeProfilesAndRules();

    // Debian's kwin_wayland carries a file capability (cap_sys_resource) that a container may
    // not grant, and then it cannot be started at all; a copy carries none and runs alike.
    const QString kwin = compositor.filePath(QStringLiteral("kwin_wayland"));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")), kwin));
    QProcessEnvironment kwinEnvironment = desktop.environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SWAYSOCK", "HYPRLAND_INSTANCE_SIGNATURE"}) {
        kwinEnvironment.remove(QString::fromLatin1(name));
    }
    kwinEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), compositor.path());
    kwinEnvironment.insert(QStringLiteral("HOME"), compositor.path());
    kwinEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), compositor.filePath(QStringLiteral("config")));
    // Drawn with QPainter: no GPU here, and software OpenGL would cost the busy cores more.
    kwinEnvironment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q"));
    desktop.Start(kwin, {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"), QStringLiteral("--socket"),
                         QStringLiteral("wayland-kwin"), QStringLiteral("--width"), QStringLiteral("1280"),
                         QStringLiteral("--height"), QStringLiteral("800")},
                  kwinEnvironment, compositor.filePath(QStringLiteral("kwin.log")));
    const QString socket = compositor.filePath(QStringLiteral("wayland-kwin"));
    ASSERT_TRUE(WaitUntil([&] {
        return QFile::exists(socket) &&
               desktop.Run(QStringLiteral("gdbus"), {QStringLiteral("introspect"), QStringLiteral("--session"),
                                                     QStringLiteral("--dest"), QStringLiteral("org.kde.KWin"),
                                                     QStringLiteral("--object-path"), QStringLiteral("/Scripting")}) == 0;
    })) << "KWin did not start: " << testing::FileText(compositor.filePath(QStringLiteral("kwin.log")));

    WaylandClients clients(desktop, socket, windowRuntime.path());
    clients.Open(QStringLiteral("gamea"));
    clients.Open(QStringLiteral("worka"));
    // KWin brings a window to the front through a script of its own. KWin also brings each new
    // window to the front as it opens, and passes over one not yet shown, so the request is
    // made again, a script replacing the one before, until the client has the focus.
    int requests = 0;
    const auto scripting = [&](const QString& method, const QStringList& arguments) {
        return desktop.Run(QStringLiteral("gdbus"),
                           QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                       QStringLiteral("org.kde.KWin"), QStringLiteral("--object-path"),
                                       QStringLiteral("/Scripting"), QStringLiteral("--method"),
                                       QStringLiteral("org.kde.kwin.Scripting.") + method} +
                               arguments);
    };
    const auto request = [&](const QString& appId) {
        if (requests > 0) {
            scripting(QStringLiteral("unloadScript"), {QStringLiteral("solvane-tests-focus-%1").arg(requests)});
        }
        const QString plugin = QStringLiteral("solvane-tests-focus-%1").arg(++requests);
        const QString path = compositor.filePath(plugin + QStringLiteral(".js"));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly)) {
            return false;
        }
        script.write(QStringLiteral("workspace.clientList().forEach(function (window) {\n"
                                    "    if (String(window.resourceClass) === \"%1\") {\n"
                                    "        workspace.activeClient = window;\n"
                                    "    }\n"
                                    "});\n")
                         .arg(appId)
                         .toUtf8());
        script.close();
        return scripting(QStringLiteral("loadScript"), {path, plugin}) == 0 &&
               scripting(QStringLiteral("start"), {}) == 0;
    };
    const auto activate = [&](const QString& appId) {
        ASSERT_TRUE(WaitUntil([&] { return request(appId) && clients.WaitUntilActive(appId, 3000); }))
            << appId.toStdString() << " did not come to the front";
    };
    activate(QStringLiteral("worka"));

    // On a Plasma desktop, the window loads its script into KWin and runs natively on Wayland.
    desktop.environment = clients.environment;
    desktop.environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    desktop.StartWindow();
    // The window says "kwin" once KWin has started its script.
    QString source;
    ASSERT_TRUE(WaitUntil([&] {
        desktop.Run(QStringLiteral("gdbus"),
                    {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                     QStringLiteral("io.solvane.Solvane"), QStringLiteral("--object-path"), QStringLiteral("/io/solvane/Solvane"),
                     QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                     QStringLiteral("io.solvane.Solvane1"), QStringLiteral("Source")},
                    &source);
        return source.trimmed() == QStringLiteral("(<'kwin'>,)");
    })) << source.toStdString() << desktop.window->readAll().toStdString();
    // KWin brings every new Wayland window to the front as it opens, the window too; a switch
    // asked before that would be passed over.
    ASSERT_TRUE(clients.WaitUntilInactive(QStringLiteral("worka"))) << "the window did not open on KWin";

    desktop.ExpectKeyboardFollowsFocus(activate);
    EXPECT_NE(desktop.Cli({QStringLiteral("auto")}).indexOf(QStringLiteral("source: kwin")), -1);
    desktop.Cli({QStringLiteral("status")});  // the keyboard holds what keymap.bin holds
    if (HasFailure()) {  // what the compositor said, to tell a slow run from a broken one
        std::cerr << "KWin said: " << testing::FileText(compositor.filePath(QStringLiteral("kwin.log"))) << "\n";
    }
}

}  // namespace
}  // namespace solvane
