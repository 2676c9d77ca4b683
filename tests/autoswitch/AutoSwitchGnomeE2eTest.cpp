// Profiles following the application in front under GNOME Shell: headless on a virtual monitor,
// the shipped extension installed for the user and enabled, two Wayland clients of different
// app ids, the focus moved by a test extension. The keyboard must hold the game's profile, then
// the default's.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <iostream>

#include "autoswitch/AutoSwitchDesktop.h"
#include "autoswitch/WaylandClients.h"

namespace solvane {
namespace {

using testing::AutoSwitchDesktop;
using testing::WaitUntil;
using testing::WaylandClients;

constexpr const char* kExtension = "solvane-follow@solvane.io";
constexpr const char* kFocusExtension = "focus-for-tests@solvane.io";

TEST(AutoSwitchGnomeE2eTest, TheKeyboardHoldsTheProfileOfTheWindowGnomeShellFocuses) {
    if (!testing::ToolsInstalled({"gnome-shell", "gsettings", "dbus-daemon", "gdbus"}) ||
        !QFile::exists(QStringLiteral(QT6_WAYLAND_PLUGIN))) {
        GTEST_SKIP() << "gnome-shell, gsettings, dbus-daemon, gdbus or Qt's Wayland platform is missing";
    }
    // The shell's runtime folder and home (its settings and the user's extensions), and the
    // window's runtime folder (its single-instance lock).
    QTemporaryDir shell;
    QTemporaryDir windowRuntime;
    ASSERT_TRUE(shell.isValid() && windowRuntime.isValid());
    QFile::setPermissions(shell.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    AutoSwitchDesktop desktop;
    desktop.MakeProfilesAndRules();

    QProcessEnvironment shellEnvironment = desktop.environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SWAYSOCK", "HYPRLAND_INSTANCE_SIGNATURE"}) {
        shellEnvironment.remove(QString::fromLatin1(name));
    }
    shellEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), shell.path());
    shellEnvironment.insert(QStringLiteral("HOME"), shell.path());
    shellEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), shell.filePath(QStringLiteral("config")));
    shellEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), shell.filePath(QStringLiteral("data")));
    shellEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), shell.filePath(QStringLiteral("cache")));
    // The settings in a file of the home above, not in the user's dconf database.
    shellEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    // The shell asks logind on the system bus when the machine runs systemd; the private bus
    // stands in, so it starts without a login session and touches nothing of the machine's.
    shellEnvironment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), desktop.bus.address());

    // Installed for the user as a person does: the extension's folder under
    // ~/.local/share/gnome-shell/extensions, enabled in the shell's settings.
    const std::filesystem::path extensions = std::filesystem::path(shell.filePath(QStringLiteral("data")).toStdString()) /
                                             "gnome-shell" / "extensions";
    std::filesystem::create_directories(extensions);
    std::filesystem::copy(std::filesystem::path(SOLVANE_SOURCE_DIR) / "data/gnome-shell" / kExtension, extensions / kExtension,
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(SOLVANE_SOURCE_DIR) / "tests/autoswitch" / kFocusExtension,
                          extensions / kFocusExtension, std::filesystem::copy_options::recursive);
    {
        QProcess gsettings;
        gsettings.setProcessEnvironment(shellEnvironment);
        gsettings.setProcessChannelMode(QProcess::MergedChannels);
        gsettings.start(QStringLiteral("gsettings"),
                        {QStringLiteral("set"), QStringLiteral("org.gnome.shell"), QStringLiteral("enabled-extensions"),
                         QStringLiteral("['%1', '%2']").arg(QString::fromLatin1(kExtension), QString::fromLatin1(kFocusExtension))});
        ASSERT_TRUE(gsettings.waitForFinished(60000) && gsettings.exitCode() == 0) << gsettings.readAll().toStdString();
    }

    desktop.Start(QStringLiteral("gnome-shell"),
                                         {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                                          QStringLiteral("--wayland-display=wayland-gnome"),
                                          QStringLiteral("--virtual-monitor"), QStringLiteral("1280x800")},
                                         shellEnvironment, shell.filePath(QStringLiteral("gnome-shell.log")));
    const QString socket = shell.filePath(QStringLiteral("wayland-gnome"));
    const auto focusHelper = [&](const QString& method, const QStringList& arguments, QString* output = nullptr) {
        return desktop.Run(QStringLiteral("gdbus"),
                           QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                       QStringLiteral("io.solvane.tests.Focus"), QStringLiteral("--object-path"),
                                       QStringLiteral("/io/solvane/tests/Focus"), QStringLiteral("--method"),
                                       QStringLiteral("io.solvane.tests.Focus.") + method} +
                               arguments,
                           output);
    };
    // The extensions are running once the test's own answers on the bus.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(socket) && focusHelper(QStringLiteral("Focused"), {}) == 0; }))
        << "GNOME Shell did not start with the extensions: " << testing::FileText(shell.filePath(QStringLiteral("gnome-shell.log")));
    // The shipped extension loaded without an error: enabled (state 1), not failed (3).
    QString info;
    desktop.Run(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("org.gnome.Shell"),
                 QStringLiteral("--object-path"), QStringLiteral("/org/gnome/Shell"), QStringLiteral("--method"),
                 QStringLiteral("org.gnome.Shell.Extensions.GetExtensionInfo"), QString::fromLatin1(kExtension)},
                &info);
    EXPECT_TRUE(info.contains(QStringLiteral("'state': <1.0>")) && info.contains(QStringLiteral("'error': <''>")))
        << info.toStdString();

    WaylandClients clients(desktop, socket, windowRuntime.path());
    clients.Open(QStringLiteral("gamea"));
    clients.Open(QStringLiteral("worka"));
    // Brings the client of `appId` to the front. The shell ignores the request while the window
    // is not yet shown, so it is asked again until the client has the focus.
    const auto activate = [&](const QString& appId) {
        ASSERT_TRUE(WaitUntil([&] {
            QString found;
            focusHelper(QStringLiteral("Focus"), {appId}, &found);
            return found.trimmed() == QStringLiteral("(true,)") && clients.WaitUntilActive(appId, 2000);
        })) << appId.toStdString() << " did not come to the front";
    };
    // The game is in front before the window starts: the extension tells it as the window's
    // interface appears.
    activate(QStringLiteral("gamea"));

    desktop.environment = clients.environment;
    desktop.environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    desktop.StartWindow();
    desktop.ExpectOnKeyboard(QStringLiteral("Game"), QStringLiteral("breathing"));
    EXPECT_NE(desktop.Cli({QStringLiteral("auto")}).indexOf(QStringLiteral("source: bus")), -1);

    desktop.ExpectKeyboardFollowsFocus(activate, QStringLiteral("worka"));
    desktop.Cli({QStringLiteral("status")});  // the keyboard holds what keymap.bin holds
    if (HasFailure()) {  // what the compositor said, to tell a slow run from a broken one
        std::cerr << "GNOME Shell said: " << testing::FileText(shell.filePath(QStringLiteral("gnome-shell.log"))) << "\n";
    }
}

}  // namespace
}  // namespace solvane
