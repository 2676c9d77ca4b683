#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <memory>
#include <string>

#include "E2eSupport.h"
#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::DesktopSession;

// A data folder read from the virtual keyboard with F7 starting a program that leaves a line in
// `marks` each time it runs.
void PrepareLaunchKey(const std::filesystem::path& folder) {
    const auto script = folder / "mark";
    std::ofstream(script) << "#!/bin/sh\necho launched >>" << (folder / "marks").string() << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const QString data = QString::fromStdString((folder / "data").string());
    const QString state = QStringLiteral("--simulate=") + QString::fromStdString((folder / "kb.state").string());
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--data-dir"), data, state, QStringLiteral("read")},
          QStringList{QStringLiteral("--data-dir"), data, QStringLiteral("assign"), QStringLiteral("F7"),
                      QStringLiteral("program"), QString::fromStdString(script.string())}}) {
        QProcess cli;
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.start(QStringLiteral(SOLVANE_CLI), arguments);
        ASSERT_TRUE(cli.waitForFinished(30000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAll().toStdString();
    }
}

int Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
    }
    return count;
}

// The program on a private display with F7 assigned to `mark`; skipped where the display tools
// are missing. Each test starts the program itself, in the environment it sets.
class LaunchKeyE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::E2eApplication();
        if (!DesktopSession::Available()) {
            GTEST_SKIP() << "Xvfb, xdotool or import is missing";
        }
        ASSERT_NO_FATAL_FAILURE(PrepareLaunchKey(folder.path()));
        desktop = std::make_unique<DesktopSession>();
    }

    testing::TempFolder folder;
    std::unique_ptr<DesktopSession> desktop;
    QPoint window;
};

// On X11 the monitor hears the key through XInput2 while another window (here the root) has
// the focus, once per press however long the key is held.
TEST_F(LaunchKeyE2eTest, OnX11AKeyTypedElsewhereStartsItsProgramOncePerPress) {
    ASSERT_TRUE(testing::StartOnVirtualKeyboard(*desktop, folder.path(), window));
    desktop->MoveTo(QPoint(1270, 790));  // off the window: the focus follows the pointer
    desktop->Type(QStringLiteral("F7"));
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Lines(folder / "marks") == 1; }, 10000))
        << desktop->Describe();
    // Held for a while (the server repeats it), then released: still one press.
    desktop->Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("F7"), QStringLiteral("sleep"),
                                            QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("F7")});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Lines(folder / "marks") >= 2; }, 10000));
    desktop->Type(QStringLiteral("F7"));
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return Lines(folder / "marks") >= 3; }, 10000));
    EXPECT_EQ(Lines(folder / "marks"), 3);
}

// In a Wayland session the X server sees no keys typed into other programs: the program says
// that launch keys cannot work and how to allow them, instead of staying silently deaf.
TEST_F(LaunchKeyE2eTest, InAWaylandSessionWithoutTheEventNodesTheProgramSaysHowToAllowThem) {
    // An X program in a Wayland session, as Xwayland runs it.
    desktop->SetEnvironment(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    desktop->SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ASSERT_TRUE(testing::StartOnVirtualKeyboard(*desktop, folder.path(), window));
    QByteArray output;
    EXPECT_TRUE(DesktopSession::WaitFor(
        [&] {
            desktop->program().waitForReadyRead(100);
            output += desktop->program().readAll();
            return output.contains("71-solvane-launch-keys.rules");
        },
        10000))
        << output.toStdString();
}

}  // namespace
}  // namespace solvane
