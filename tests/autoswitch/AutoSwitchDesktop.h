#pragma once

// What the desktop tests of automatic switching share: a private session bus, solvane-cli on the
// test's data folder and virtual keyboard, and the window's ActiveProfile read over the bus.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>

#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace solvane::testing {

// Waits (without an event loop) until `condition` holds; whether it does.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000) {
    return DesktopSession::WaitFor(condition, timeoutMs);
}

// A log a test prints when the program that wrote it failed.
inline std::string FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(no ") + path.toStdString() + ")";
}

inline bool ToolsInstalled(std::initializer_list<const char*> tools) {
    for (const char* tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return false;
        }
    }
    return true;
}

// A private session bus for the program and the tools that call it.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        // Services the bus starts (the AT-SPI bus a compositor asks for) keep their sockets in a
        // runtime folder of the test's, not in the user's home.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_daemon.setProcessEnvironment(environment);
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address=1")});
        m_daemon.waitForStarted();
        WaitUntil([&] {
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
    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QString m_address;
};

// The window, solvane-cli and the tools run in `environment`; the programs a test starts are
// ended with it.
class AutoSwitchDesktop {
public:
    AutoSwitchDesktop() { environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address()); }
    ~AutoSwitchDesktop() {
        for (auto it = programs.rbegin(); it != programs.rend(); ++it) {
            (*it)->kill();
            (*it)->waitForFinished(5000);
        }
    }

    int Run(const QString& tool, const QStringList& arguments, QString* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            return -1;
        }
        if (output != nullptr) {
            *output = QString::fromUtf8(process.readAll());
        }
        return process.exitCode();
    }
    QProcess& Start(const QString& program, const QStringList& arguments) {
        return Start(program, arguments, environment);
    }
    // A program of `in`'s environment; what it says goes to the file `log` when one is given (a
    // talkative compositor would fill a pipe nobody reads and stall).
    QProcess& Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& in,
                    const QString& log = {}) {
        programs.push_back(std::make_unique<QProcess>());
        QProcess& process = *programs.back();
        process.setProcessEnvironment(in);
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!log.isEmpty()) {
            process.setStandardOutputFile(log);
        }
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
        return process;
    }

    // solvane-cli on the test's data folder and virtual keyboard; fails the test when it fails.
    QString Cli(const QStringList& arguments) {
        QString output;
        const int code = Run(QStringLiteral(SOLVANE_CLI),
                             QStringList{QStringLiteral("--data-dir"), Path(data.path()),
                                         QStringLiteral("--simulate=") + Path(data / "kb.state")} +
                                 arguments,
                             &output);
        EXPECT_EQ(code, 0) << arguments.join(' ').toStdString() << ": " << output.toStdString();
        return output;
    }
    // Profiles Game (lighting breathing) and Desk (wave), the rule GAMEA -> Game and the default
    // Desk, as a user makes them; keymap.bin as the keyboard holds it, so nothing is unsaved.
    void MakeProfilesAndRules() {
        Cli({QStringLiteral("read")});
        for (const auto& [name, effect] : {std::pair{QStringLiteral("Game"), QStringLiteral("breathing")},
                                           std::pair{QStringLiteral("Desk"), QStringLiteral("wave")}}) {
            Cli({QStringLiteral("light"), QStringLiteral("--effect"), effect});
            Cli({QStringLiteral("profile"), QStringLiteral("new")});
            Cli({QStringLiteral("profile"), QStringLiteral("save"), QStringLiteral("Profile001")});
            Cli({QStringLiteral("profile"), QStringLiteral("rename"), QStringLiteral("Profile001"), name});
        }
        Cli({QStringLiteral("read")});
        Cli({QStringLiteral("auto"), QStringLiteral("add"), QStringLiteral("GAMEA"), QStringLiteral("Game")});
        Cli({QStringLiteral("auto"), QStringLiteral("default"), QStringLiteral("Desk")});
    }
    QProcess& StartWindow() {
        return *(window = &Start(QStringLiteral(SOLVANE_EXECUTABLE),
                     {QStringLiteral("--no-splash"), QStringLiteral("--data-dir"), Path(data.path()),
                      QStringLiteral("--simulate=") + Path(data / "kb.state")}));
    }
    // The window's ActiveProfile as gdbus prints it: "(<'Game'>,)".
    QString ActiveProfile() {
        QString output;
        Run(QStringLiteral("gdbus"),
            {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
             QStringLiteral("io.solvane.Solvane"), QStringLiteral("--object-path"), QStringLiteral("/io/solvane/Solvane"),
             QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Properties.Get"),
             QStringLiteral("io.solvane.Solvane1"), QStringLiteral("ActiveProfile")},
            &output);
        return output.trimmed();
    }
    // Waits until the window says `profile` is active and checks that the keyboard holds its
    // lighting effect.
    void ExpectOnKeyboard(const QString& profile, const QString& effect) {
        ASSERT_TRUE(WaitUntil([&] { return ActiveProfile() == QStringLiteral("(<'%1'>,)").arg(profile); }))
            << profile.toStdString() << ": " << ActiveProfile().toStdString() << "; the window said: "
            << (window ? QString::fromLocal8Bit(window->readAll()).toStdString() : std::string());
        const QString info = Cli({QStringLiteral("info")});
        EXPECT_NE(info.indexOf(QStringLiteral("lighting: effect ") + effect), -1) << info.toStdString();
    }

    // Brings the two clients to the front in turn, twice round, `first` first: the keyboard
    // follows, gamea putting Game (breathing) on it and worka Desk (wave).
    void ExpectKeyboardFollowsFocus(const std::function<void(const QString& appId)>& focus,
                                    const QString& first = QStringLiteral("gamea")) {
        const QString second = first == QStringLiteral("gamea") ? QStringLiteral("worka") : QStringLiteral("gamea");
        for (int round = 0; round < 2; ++round) {
            for (const QString& appId : {first, second}) {
                focus(appId);
                if (appId == QStringLiteral("gamea")) {
                    ExpectOnKeyboard(QStringLiteral("Game"), QStringLiteral("breathing"));
                } else {
                    ExpectOnKeyboard(QStringLiteral("Desk"), QStringLiteral("wave"));
                }
            }
        }
    }

    static QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    PrivateSessionBus bus;
    TempFolder data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> programs;
    QProcess* window = nullptr;
};

}  // namespace solvane::testing
