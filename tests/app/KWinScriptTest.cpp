// Handing KWin its script, against python3-dbusmock standing in for KWin's scripting interface
// on the private session bus the test runs on.
#include <gtest/gtest.h>

#include <QProcess>

#include "app/KWinScript.h"
#include "support/DbusMock.h"
#include "support/EventLoopWait.h"
#include "support/QtTestApplication.h"

namespace solvane {
namespace {

using testing::RunEventsUntil;

// Runs one gdbus call on the mock's org.kde.KWin /Scripting object. The arguments begin with the
// method name, then that method's own arguments. It waits up to 30 seconds, can capture stdout
// into output, and returns gdbus's exit code, which callers expect to be 0.
int Gdbus(const QStringList& arguments, QString* output = nullptr) {
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                                                     QStringLiteral("--dest"), QStringLiteral("org.kde.KWin"),
                                                     QStringLiteral("--object-path"), QStringLiteral("/Scripting"),
                                                     QStringLiteral("--method")} +
                                             arguments);
    gdbus.waitForFinished(30000);
    if (output != nullptr) {
        *output = QString::fromUtf8(gdbus.readAllStandardOutput());
    }
    return gdbus.exitCode();
}

TEST(KWinScriptTest, TheScriptIsLoadedUnderItsNameAndStarted) {
    testing::TestApplication();
    testing::DbusMock mock({QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                            QStringLiteral("org.kde.kwin.Scripting")},
                           QStringLiteral("org.kde.KWin"));
    // When the mock cannot be started, missing() says why and the test is skipped instead of
    // failed.
    if (!mock.missing().empty()) {
        GTEST_SKIP() << mock.missing();
    }
    // KWin's methods as Plasma 5.27 has them.
    const QString add = QStringLiteral("org.freedesktop.DBus.Mock.AddMethod");
    const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
    // AddMethod takes the interface, the method name, the in and out signatures, and Python code
    // that sets ret. unloadScript takes a string and returns the bool False, and loadScript takes
    // two strings and returns the int 3.
    ASSERT_EQ(Gdbus({add, scripting, QStringLiteral("unloadScript"), QStringLiteral("s"), QStringLiteral("b"),
                     QStringLiteral("ret = False")}),
              0);
    ASSERT_EQ(Gdbus({add, scripting, QStringLiteral("loadScript"), QStringLiteral("ss"), QStringLiteral("i"),
                     QStringLiteral("ret = 3")}),
              0);
    // start takes no arguments, returns nothing and runs no code.
    ASSERT_EQ(Gdbus({add, scripting, QStringLiteral("start"), QString(), QString(), QString()}), 0);

    KWinScript kwin;
    bool loaded = false;
    QString failure;
    QObject::connect(&kwin, &KWinScript::loaded, [&] { loaded = true; });
    QObject::connect(&kwin, &KWinScript::failed, [&](const QString& why) { failure = why; });
    kwin.Load(QStringLiteral("/usr/share/kwin/scripts/solvane-follow/contents/code/main.js"));
    // Runs the event loop until either signal has fired, so a failure ends the wait as well as
    // success.
    ASSERT_TRUE(RunEventsUntil([&] { return loaded || !failure.isEmpty(); }));
    EXPECT_TRUE(loaded) << failure.toStdString();
    QString calls;
    Gdbus({QStringLiteral("org.freedesktop.DBus.Mock.GetCalls")}, &calls);
    // GetCalls lists calls in the order they were received, so their positions show the order.
    // indexOf gives -1 for a missing call, so unload >= 0 together with the comparisons also
    // proves that load and start were made. Unloading by name comes first, then loading with path
    // and name, then start.
    const int unload = calls.indexOf(QStringLiteral("'unloadScript', [<'solvane-follow'>]"));
    const int load = calls.indexOf(QStringLiteral(
        "'loadScript', [<'/usr/share/kwin/scripts/solvane-follow/contents/code/main.js'>, <'solvane-follow'>]"));
    const int start = calls.indexOf(QStringLiteral("'start', [])"));
    EXPECT_TRUE(unload >= 0 && load > unload && start > load) << calls.toStdString();

    // A KWin that refuses the script is told.
    ASSERT_EQ(Gdbus({add, scripting, QStringLiteral("loadScript"), QStringLiteral("ss"), QStringLiteral("i"),
                     QStringLiteral("ret = -1")}),
              0);
    // Clearing loaded lets the wait below end only when failed arrives. Adding loadScript again
    // above replaced its body, so it now returns -1.
    loaded = false;
    kwin.Load(QStringLiteral("/nowhere.js"));
    ASSERT_TRUE(RunEventsUntil([&] { return loaded || !failure.isEmpty(); }));
    EXPECT_EQ(failure, QStringLiteral("KWin refused the script"));
}

}  // namespace
}  // namespace solvane
