#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <functional>
#include <string>

namespace solvane::testing {

// The test program's one application object, which the screenshots need, and the fonts of the
// texts a test looks for on them (drawn off-screen, as the test needs no display of its own).
inline QCoreApplication& E2eApplication() {
    if (QCoreApplication* running = QCoreApplication::instance()) {
        return *running;
    }
    static int argc = 3;
    static char name[] = "solvane-e2e-tests";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static auto* application = new QGuiApplication(argc, argv);
    return *application;
}

// A private X display (Xvfb) with the program running on it, driven with xdotool as a person
// would: pointer moves, clicks, key presses, screenshots.
class DesktopSession {
public:
    static bool Available() {
        return !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
               !QStandardPaths::findExecutable("xdotool").isEmpty() &&
               !QStandardPaths::findExecutable("import").isEmpty();
    }

    // A screen of 1280 x 800 pixels unless a test needs a larger one.
    explicit DesktopSession(QSize screen = QSize(1280, 800)) {
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        // Xvfb picks a free display itself and writes its number to standard output, so
        // parallel runs and stale displays never meet. Without -noreset the server resets when
        // its last client leaves, and a program connecting during the reset fails to start.
        // Its warnings go to a file: a pipe nobody reads could fill up and stall the server.
        m_xvfb.setStandardErrorFile(m_runtime.filePath(QStringLiteral("xvfb.log")));
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                              QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
        m_xvfb.waitForStarted();
        QByteArray number;
        WaitFor([&] {
            m_xvfb.waitForReadyRead(100);
            number += m_xvfb.readAllStandardOutput();
            return number.contains('\n');
        }, 10000);
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        WaitFor([&] { return Run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")}) == 0; }, 10000);
    }

    ~DesktopSession() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        // The program's own texts, whatever the machine's language, unless a test sets one.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            environment.remove(QString::fromLatin1(variable));
        }
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        for (auto setting = m_language.constBegin(); setting != m_language.constEnd(); ++setting) {
            environment.insert(setting.key(), setting.value());
        }
        // The program's single-instance lock lives there: a private one lets this session's
        // program start beside any other instance running on the machine.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // An X session, whatever session the tests were started from.
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        for (const QString& name : m_extraEnvironment.keys()) {
            environment.insert(name, m_extraEnvironment.value(name));
        }
        return environment;
    }

    void StartProgram(const QString& program, const QStringList& arguments) {
        m_program.setProcessEnvironment(Environment());
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(program, arguments);
        m_program.waitForStarted();
    }

    QProcess& program() { return m_program; }
    // A variable the programs started from now on get.
    void SetEnvironment(const QString& name, const QString& value) { m_extraEnvironment.insert(name, value); }

    // The desktop's language for the programs started from now on: LANG, LANGUAGE and so on.
    void SetLanguage(const QMap<QString, QString>& variables) { m_language = variables; }

    // What a failed start looked like: the program's state and output, and what the display
    // shows, so a failure on a build machine can be told apart from a slow one.
    std::string Describe() {
        QString text = QStringLiteral("display %1; ").arg(m_display);
        if (m_program.state() == QProcess::NotRunning) {
            text += QStringLiteral("program ended (exit %1, %2); ")
                        .arg(m_program.exitCode())
                        .arg(m_program.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                           : QStringLiteral("normal"));
        } else {
            text += QStringLiteral("program running; ");
            m_program.waitForReadyRead(500);
        }
        text += QStringLiteral("output: [%1]; ").arg(QString::fromLocal8Bit(m_program.readAll()));
        QString windows;
        const int searched = Run(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")}, &windows);
        text += QStringLiteral("xdotool search: %1 [%2]; ").arg(searched).arg(windows.simplified());
        QFile log(m_runtime.filePath(QStringLiteral("xvfb.log")));
        if (log.open(QIODevice::ReadOnly)) {
            text += QStringLiteral("Xvfb: [%1]").arg(QString::fromLocal8Bit(log.read(4096)).simplified());
        }
        return text.toStdString();
    }

    int Run(const QString& tool, const QStringList& arguments, QString* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(tool, arguments);
        if (!process.waitForFinished(10000)) {
            process.kill();
            return -1;
        }
        if (output != nullptr) {
            *output = QString::fromUtf8(process.readAllStandardOutput());
        }
        return process.exitCode();
    }

    // The window's top-left corner on the screen, once it is mapped.
    bool FindWindow(const QString& title, QPoint& topLeft) {
        QString id;
        const bool found = WaitFor([&] {
            return Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)},
                       &id) == 0 && !id.trimmed().isEmpty();
        }, 60000);
        if (!found) {
            return false;
        }
        m_window = id.split(QLatin1Char('\n'), Qt::SkipEmptyParts).first().trimmed();
        return WindowPosition(topLeft);
    }

    bool WindowPosition(QPoint& topLeft) {
        QString shell;
        if (Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_window},
                &shell) != 0) {
            return false;
        }
        for (const QString& line : shell.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("X="))) topLeft.setX(line.mid(2).toInt());
            if (line.startsWith(QStringLiteral("Y="))) topLeft.setY(line.mid(2).toInt());
        }
        return true;
    }

    // The input below reaches the server before each call returns and the program takes it in
    // that order; a test waits for what it needs to see (a window, a pixel, a file) itself.
    void MoveTo(QPoint p) {
        Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    }
    // Button 1 is the left one, 3 the right one.
    void Click(QPoint p, int button = 1) {
        MoveTo(p);
        Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)});
    }
    void Drag(QPoint from, QPoint to) {
        MoveTo(from);
        Run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
        MoveTo((from + to) / 2);
        MoveTo(to);
        Run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    void Type(const QString& keys) {
        Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), keys});
    }

    // Until no window whose name matches `title` is mapped: a modal dialog that is still up
    // would swallow the next click on the window below it.
    bool WaitForWindowGone(const QString& title, int timeoutMs = 20000) {
        return WaitFor([&] {
            QString id;
            Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)},
                &id);
            return id.trimmed().isEmpty();
        }, timeoutMs);
    }

    // Until the window FindWindow found has its top-left corner at `expected`.
    bool WaitForWindowAt(QPoint expected, int timeoutMs = 20000) {
        return WaitFor([&] {
            QPoint now;
            return WindowPosition(now) && now == expected;
        }, timeoutMs);
    }

    // Until the pixel at `p` differs from `before`'s: the program drew what the last input asked
    // for (a menu opened, a section changed).
    bool WaitForChange(const QImage& before, QPoint p, const std::filesystem::path& file, int timeoutMs = 20000) {
        const QColor was = before.pixelColor(p);
        return WaitFor([&] {
            const QImage now = Screenshot(file);
            return !now.isNull() && now.pixelColor(p) != was;
        }, timeoutMs);
    }

    QImage Screenshot(const std::filesystem::path& file) {
        Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                       QString::fromStdString(file.string())});
        return QImage(QString::fromStdString(file.string()));
    }

    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > timeoutMs) {
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

private:
    QString m_display;
    QMap<QString, QString> m_language;
    QTemporaryDir m_runtime;
    QProcess m_xvfb;
    QProcess m_program;
    QString m_window;
    QHash<QString, QString> m_extraEnvironment;
};

}  // namespace solvane::testing
