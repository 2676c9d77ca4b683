// Profiles following the application in front on a real X11 desktop: Xvfb, openbox, two client
// windows of different WM_CLASS, the real program with a virtual keyboard, focus moved with
// xdotool. The keyboard must hold the game's profile, then the default's.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::DesktopSession;

// A private session bus for the program and the tools that call it.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address=1")});
        m_daemon.waitForStarted();
        DesktopSession::WaitFor([&] {
            m_daemon.waitForReadyRead(100);
            m_address += QString::fromUtf8(m_daemon.readAllStandardOutput());
            return m_address.contains(QLatin1Char('\n'));
        }, 10000);
        m_address = m_address.trimmed();
    }
    ~PrivateSessionBus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

class AutoSwitchX11E2eTest : public ::testing::Test {
protected:
    static bool Available() {
        for (const char* tool : {"Xvfb", "xdotool", "openbox", "dbus-daemon", "gdbus"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                return false;
            }
        }
        return true;
    }

    // solvane-cli on the test's data folder and virtual keyboard.
    QString Cli(const QStringList& arguments, int* status = nullptr) {
        QString output;
        const int code = desktop->Run(QStringLiteral(SOLVANE_CLI),
                                      QStringList{QStringLiteral("--data-dir"), Path(data.path()),
                                                  QStringLiteral("--simulate=") + Path(data / "kb.state")} +
                                          arguments,
                                      &output);
        if (status != nullptr) {
            *status = code;
        }
        EXPECT_TRUE(status != nullptr || code == 0) << arguments.join(' ').toStdString() << ": " << output.toStdString();
        return output;
    }
    // A profile holding the lighting effect `effect`, made from the keyboard's settings.
    void MakeProfile(const QString& name, const QString& effect) {
        Cli({QStringLiteral("light"), QStringLiteral("--effect"), effect});
        Cli({QStringLiteral("profile"), QStringLiteral("new")});
        Cli({QStringLiteral("profile"), QStringLiteral("save"), QStringLiteral("Profile001")});
        Cli({QStringLiteral("profile"), QStringLiteral("rename"), QStringLiteral("Profile001"), name});
    }
    QString ActiveProfile() {
        QString output;
        desktop->Run(QStringLiteral("gdbus"),
                     {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                      QStringLiteral("io.solvane.Solvane"), QStringLiteral("--object-path"),
                      QStringLiteral("/io/solvane/Solvane"), QStringLiteral("--method"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("io.solvane.Solvane1"),
                      QStringLiteral("ActiveProfile")},
                     &output);
        return output.trimmed();
    }
    // Brings the client window of WM_CLASS instance `instance` to the front.
    void Activate(const QString& instance) {
        QString id;
        ASSERT_TRUE(DesktopSession::WaitFor([&] {
            return desktop->Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"),
                                                            QStringLiteral("^%1$").arg(instance)},
                                &id) == 0 && !id.trimmed().isEmpty();
        }, 60000)) << instance.toStdString();
        ASSERT_EQ(desktop->Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                           id.split(QLatin1Char('\n')).first().trimmed()}),
                  0);
    }
    static QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    testing::TempFolder data;
    std::unique_ptr<PrivateSessionBus> bus;
    std::unique_ptr<DesktopSession> desktop;
    std::vector<std::unique_ptr<QProcess>> clients;
};

TEST_F(AutoSwitchX11E2eTest, TheKeyboardHoldsTheProfileOfTheWindowInFront) {
    if (!Available()) {
        GTEST_SKIP() << "Xvfb, xdotool, openbox, dbus-daemon or gdbus is missing";
    }
    testing::E2eApplication();
    bus = std::make_unique<PrivateSessionBus>();
    ASSERT_FALSE(bus->address().isEmpty());
    desktop = std::make_unique<DesktopSession>();
    desktop->SetEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());

    // The profiles and the rules, as a user makes them with solvane-cli.
    Cli({QStringLiteral("read")});
    MakeProfile(QStringLiteral("Game"), QStringLiteral("breathing"));
    MakeProfile(QStringLiteral("Desk"), QStringLiteral("wave"));
    Cli({QStringLiteral("read")});  // keymap.bin as the keyboard holds it: nothing unsaved
    Cli({QStringLiteral("auto"), QStringLiteral("add"), QStringLiteral("GAMEA"), QStringLiteral("Game")});
    Cli({QStringLiteral("auto"), QStringLiteral("default"), QStringLiteral("Desk")});

    auto start = [&](const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(desktop->Environment());
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted()) << program.toStdString();
        clients.push_back(std::move(process));
    };
    start(QStringLiteral("openbox"), {});
    start(QStringLiteral(SOLVANE_X11_CLIENT), {QStringLiteral("gamea"), QStringLiteral("Gamea")});
    start(QStringLiteral(SOLVANE_X11_CLIENT), {QStringLiteral("worka"), QStringLiteral("Worka")});
    desktop->StartProgram(QStringLiteral(SOLVANE_EXECUTABLE),
                          {QStringLiteral("--no-splash"), QStringLiteral("--data-dir"), Path(data.path()),
                           QStringLiteral("--simulate=") + Path(data / "kb.state")});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return ActiveProfile().startsWith(QStringLiteral("(<'")); }, 60000))
        << desktop->Describe();
    EXPECT_NE(Cli({QStringLiteral("auto")}).indexOf(QStringLiteral("source: x11")), -1);

    for (int round = 0; round < 2; ++round) {
        Activate(QStringLiteral("gamea"));
        ASSERT_TRUE(DesktopSession::WaitFor([&] { return ActiveProfile() == QStringLiteral("(<'Game'>,)"); }, 60000))
            << ActiveProfile().toStdString() << "; " << desktop->Describe();
        EXPECT_NE(Cli({QStringLiteral("info")}).indexOf(QStringLiteral("lighting: effect breathing")), -1);

        Activate(QStringLiteral("worka"));
        ASSERT_TRUE(DesktopSession::WaitFor([&] { return ActiveProfile() == QStringLiteral("(<'Desk'>,)"); }, 60000))
            << ActiveProfile().toStdString();
        EXPECT_NE(Cli({QStringLiteral("info")}).indexOf(QStringLiteral("lighting: effect wave")), -1);
    }
    // What the keyboard holds is what keymap.bin holds.
    int status = -1;
    Cli({QStringLiteral("status")}, &status);
    EXPECT_EQ(status, 0);
    for (auto& client : clients) {
        client->kill();
        client->waitForFinished(5000);
    }
}

}  // namespace
}  // namespace solvane
