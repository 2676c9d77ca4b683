// Profiles following the application in front on a real X11 desktop: Xvfb, openbox, two client
// windows of different WM_CLASS, the real program with a virtual keyboard, focus moved with
// xdotool. The keyboard must hold the game's profile, then the default's.
#include <gtest/gtest.h>

#include "autoswitch/AutoSwitchDesktop.h"
#include "support/DesktopSession.h"

namespace solvane {
namespace {

using testing::AutoSwitchDesktop;
using testing::WaitUntil;

TEST(AutoSwitchX11E2eTest, TheKeyboardHoldsTheProfileOfTheWindowInFront) {
    if (!testing::ToolsInstalled({"Xvfb", "xdotool", "openbox", "dbus-daemon", "gdbus"})) {
        GTEST_SKIP() << "Xvfb, xdotool, openbox, dbus-daemon or gdbus is missing";
    }
    testing::E2eApplication();
    testing::DesktopSession x11;
    AutoSwitchDesktop desktop;
    desktop.environment = x11.Environment();
    desktop.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), desktop.bus.address());
    desktop.MakeProfilesAndRules();

    desktop.Start(QStringLiteral("openbox"), {});
    desktop.Start(QStringLiteral(SOLVANE_X11_CLIENT), {QStringLiteral("gamea"), QStringLiteral("Gamea")});
    desktop.Start(QStringLiteral(SOLVANE_X11_CLIENT), {QStringLiteral("worka"), QStringLiteral("Worka")});
    desktop.StartWindow();
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveProfile().startsWith(QStringLiteral("(<'")); }))
        << desktop.ActiveProfile().toStdString();
    EXPECT_NE(desktop.Cli({QStringLiteral("auto")}).indexOf(QStringLiteral("source: x11")), -1);

    // Brings the client window of WM_CLASS instance `instance` to the front.
    const auto activate = [&](const QString& instance) {
        QString id;
        EXPECT_TRUE(WaitUntil([&] {
            return desktop.Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"),
                                                           QStringLiteral("^%1$").arg(instance)},
                               &id) == 0 && !id.trimmed().isEmpty();
        })) << instance.toStdString();
        EXPECT_EQ(desktop.Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                          id.split(QLatin1Char('\n')).first().trimmed()}),
                  0);
    };
    desktop.ExpectKeyboardFollowsFocus(activate);
    desktop.Cli({QStringLiteral("status")});  // the keyboard holds what keymap.bin holds

    // solvane-cli asks the running window over the session bus; what it puts there stays while
    // the same application is in front.
    const QString activated = desktop.Cli({QStringLiteral("profile"), QStringLiteral("activate"), QStringLiteral("Game")});
    EXPECT_EQ(activated, QStringLiteral("activated Game (through the running window)\n"));
    desktop.ExpectOnKeyboard(QStringLiteral("Game"), QStringLiteral("breathing"));
    QString refused;
    EXPECT_EQ(desktop.Run(QStringLiteral(SOLVANE_CLI),
                          {QStringLiteral("--data-dir"), AutoSwitchDesktop::Path(desktop.data.path()),
                           QStringLiteral("profile"), QStringLiteral("activate"), QStringLiteral("Nope")},
                          &refused),
              1);
    EXPECT_EQ(refused, QStringLiteral("solvane-cli: no profile named Nope\n"));
}

}  // namespace
}  // namespace solvane
