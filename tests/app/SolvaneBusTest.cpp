// The window's session-bus interface, called with gdbus as desktop scripts call it. Runs on a
// private session bus (ctest starts it under dbus-run-session).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <set>

#include "app/SolvaneBus.h"
#include "support/QtTestApplication.h"

namespace solvane {
namespace {

// Answers as the test says; a transfer's answer waits until the test finishes it.
class FakeRequests final : public BusRequests {
public:
    // Transfer calls keep their Done in pending and do not answer. The test answers later by
    // calling it, which lets gdbus be seen still waiting.
    void ActivateProfile(const std::string& name, Done done) override {
        calls.push_back("ActivateProfile " + name);
        pending = std::move(done);
    }
    // Quick calls answer at once with answer. A default-constructed Status is what lets the first
    // SetActiveApplication call succeed.
    Status SetActiveApplication(const std::string& application) override {
        calls.push_back("SetActiveApplication " + application);
        return answer;
    }
    void Save(Done done) override {
        calls.push_back("Save");
        pending = std::move(done);
    }
    // By the time Reload is called in QuickCallsAnswerAtOnce, answer has been set to an error, so
    // Reload fails too.
    Status Reload() override {
        calls.push_back("Reload");
        return answer;
    }
    std::string ActiveProfile() const override { return active; }
    std::string Source() const override { return "x11"; }

    std::vector<std::string> calls;
    Done pending;
    Status answer;
    std::string active;
};

// exitCode stays -1 unless a gdbus run fills it in.
struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs gdbus while the event loop serves the bus; `meanwhile` runs once the call has arrived.
Finished Gdbus(const QStringList& arguments, const std::function<bool()>& arrived = {},
               const std::function<void()>& meanwhile = {}) {
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"), arguments);
    EXPECT_TRUE(gdbus.waitForStarted());
    // Without an arrived predicate there is nothing to wait for, so meanwhile is never called.
    bool answered = !arrived;
    const QDeadlineTimer deadline(60000);
    // The bus service lives in this process, so events are pumped in 20 ms slices while gdbus
    // runs. Without this loop gdbus would get no reply and would run until the 60 s deadline.
    while (gdbus.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // meanwhile runs once only, on the first pass where arrived() is true. That is where the
        // test answers the pending transfer.
        if (!answered && arrived()) {
            answered = true;
            meanwhile();
        }
    }
    EXPECT_EQ(gdbus.state(), QProcess::NotRunning) << "gdbus did not finish";
    return {gdbus.exitCode(), QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(gdbus.readAllStandardError()).trimmed()};
}

// The first seven entries are the fixed "call ... --method" prefix, which
// TheActiveProfileIsAPropertyWithAChangeSignal reuses through mid(0, 7).
QStringList Call(const QString& method, const QStringList& arguments = {}) {
    return QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                       QString::fromLatin1(kBusService), QStringLiteral("--object-path"),
                       QString::fromLatin1(kBusObjectPath), QStringLiteral("--method"),
                       QString::fromLatin1(kBusInterface) + "." + method} +
           arguments;
}

// The interface's members as lines ("method ActivateProfile in s name"), from introspection XML.
std::set<std::string> Members(const QString& xml) {
    // Turns each member into a line in a set, so comparing two XML texts ignores member order and
    // formatting. An arg with no direction attribute is written as out.
    std::set<std::string> members;
    QXmlStreamReader reader(xml);
    bool inside = false;
    std::string current;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.name().toString().toStdString();
        const auto attribute = [&](const char* key) { return reader.attributes().value(key).toString().toStdString(); };
        if (reader.isStartElement() && name == "interface") {
            // Only members inside the kBusInterface element are collected, and other interfaces in
            // the same XML are skipped.
            inside = attribute("name") == kBusInterface;
        } else if (inside && reader.isStartElement() && (name == "method" || name == "signal")) {
            current = name + " " + attribute("name");
        } else if (inside && reader.isStartElement() && name == "arg") {
            current += " " + (attribute("direction").empty() ? std::string("out") : attribute("direction")) + " " +
                       attribute("type") + " " + attribute("name");
        } else if (inside && reader.isEndElement() && (name == "method" || name == "signal")) {
            // A method or signal is stored at its end element, after all of its args have been
            // appended to current.
            members.insert(current);
        } else if (inside && reader.isStartElement() && name == "property") {
            // A property is a single start element, so it is stored at once with its name, type
            // and access.
            members.insert("property " + attribute("name") + " " + attribute("type") + " " + attribute("access"));
        } else if (reader.isEndElement() && name == "interface") {
            inside = false;
        }
    }
    return members;
}

class SolvaneBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::TestApplication();
        // Without a session bus there is nothing to register on, so the test is skipped and not
        // failed.
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus (ctest runs this under dbus-run-session)";
        }
        QString why;
        // The object has to be registered before any gdbus call can reach it.
        ASSERT_TRUE(bus.Register(&why)) << why.toStdString();
    }

    FakeRequests requests;
    SolvaneBus bus{requests};
};

TEST_F(SolvaneBusTest, TheInterfaceIsTheOneKeptInTheRepository) {
    const auto introspected = Gdbus({QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--xml"),
                                     QStringLiteral("--dest"), QString::fromLatin1(kBusService),
                                     QStringLiteral("--object-path"), QString::fromLatin1(kBusObjectPath)});
    ASSERT_EQ(introspected.exitCode, 0) << introspected.err.toStdString();
    QFile kept(QStringLiteral(SOLVANE_SOURCE_DIR "/data/dbus/io.solvane.Solvane1.xml"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const auto expected = Members(QString::fromUtf8(kept.readAll()));
    // Seven members are kept in the repository file, so Members parsing nothing from the
    // introspection would not pass unnoticed.
    EXPECT_EQ(expected.size(), 7u);
    EXPECT_EQ(Members(introspected.out), expected);
}

TEST_F(SolvaneBusTest, ATransferingCallRepliesWhenItEndsAndFailuresAreBusErrors) {
    // The reply waits for the keyboard: gdbus is still waiting when the call has arrived.
    auto activated = Gdbus(
        Call(QStringLiteral("ActivateProfile"), {QStringLiteral("Game")}), [&] { return bool(requests.pending); },
        [&] { std::exchange(requests.pending, nullptr)(Status::Ok()); });
    EXPECT_EQ(activated.exitCode, 0) << activated.err.toStdString();
    EXPECT_EQ(activated.out, QStringLiteral("()"));

    auto refused = Gdbus(
        Call(QStringLiteral("ActivateProfile"), {QStringLiteral("Nope")}), [&] { return bool(requests.pending); },
        [&] { std::exchange(requests.pending, nullptr)({ErrorCode::NotFound, "no profile named Nope"}); });
    // A failed Status reaches the caller as a bus error named io.solvane.Solvane1.Error plus the
    // error code, followed by its message.
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("io.solvane.Solvane1.Error.NotFound: no profile named Nope")))
        << refused.err.toStdString();

    auto saved = Gdbus(
        Call(QStringLiteral("Save")), [&] { return bool(requests.pending); },
        [&] { std::exchange(requests.pending, nullptr)({ErrorCode::NoKeyboard, "no keyboard is connected"}); });
    EXPECT_TRUE(saved.err.contains(QStringLiteral("io.solvane.Solvane1.Error.NoKeyboard: no keyboard is connected")))
        << saved.err.toStdString();
    // Each call reaches the requests object exactly once, in the order it was made.
    EXPECT_EQ(requests.calls, (std::vector<std::string>{"ActivateProfile Game", "ActivateProfile Nope", "Save"}));
}

TEST_F(SolvaneBusTest, QuickCallsAnswerAtOnce) {
    EXPECT_EQ(Gdbus(Call(QStringLiteral("SetActiveApplication"), {QStringLiteral("Barsgame")})).exitCode, 0);
    requests.answer = {ErrorCode::InvalidArgument, "an application name cannot be empty"};
    // An empty string argument is passed through unchanged, as the trailing space in the recorded
    // call shows.
    const auto refused = Gdbus(Call(QStringLiteral("SetActiveApplication"), {QString()}));
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("io.solvane.Solvane1.Error.InvalidArgument: an application name cannot be empty")))
        << refused.err.toStdString();
    const auto reload = Gdbus(Call(QStringLiteral("Reload")));
    EXPECT_NE(reload.exitCode, 0);
    EXPECT_EQ(requests.calls,
              (std::vector<std::string>{"SetActiveApplication Barsgame", "SetActiveApplication ", "Reload"}));
}

TEST_F(SolvaneBusTest, TheActiveProfileIsAPropertyWithAChangeSignal) {
    requests.active = "Game";
    // Keeps the call prefix up to --method and calls Properties.Get on the interface's
    // ActiveProfile property. The reply is a tuple holding a variant.
    const auto property = Gdbus(Call(QStringLiteral("dummy")).mid(0, 7) +
                                QStringList{QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                            QString::fromLatin1(kBusInterface), QStringLiteral("ActiveProfile")});
    EXPECT_EQ(property.out, QStringLiteral("(<'Game'>,)")) << property.err.toStdString();

    // A bus monitor sees the signal and the property change.
    QProcess monitor;
    monitor.start(QStringLiteral("dbus-monitor"), {QStringLiteral("--session"), QStringLiteral("type=signal")});
    ASSERT_TRUE(monitor.waitForStarted());
    QString seen;
    const QDeadlineTimer deadline(60000);
    // The monitor loses its own name once it has become a monitor: from then on it sees all.
    while (!seen.contains(QStringLiteral("member=NameLost")) && !deadline.hasExpired()) {
        monitor.waitForReadyRead(50);
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
    }
    requests.active = "Work";
    bus.NotifyActiveProfile();
    // The value has not changed since the call above, so this emits nothing. The counts of 1 below
    // check that.
    bus.NotifyActiveProfile();  // no change: nothing more is said
    const auto heard = [&] {
        return seen.contains(QStringLiteral("member=ActiveProfileChanged")) &&
               seen.contains(QStringLiteral("variant             string \"Work\""));
    };
    // Shares the deadline with the wait for NameLost, so both loops together stop after 60
    // seconds.
    while (!heard() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        monitor.waitForReadyRead(20);
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
    }
    monitor.kill();
    monitor.waitForFinished();
    EXPECT_TRUE(heard()) << seen.toStdString();
    EXPECT_EQ(seen.count(QStringLiteral("member=ActiveProfileChanged")), 1);
    EXPECT_EQ(seen.count(QStringLiteral("member=PropertiesChanged")), 1);
    // The signal carries the new profile name as its one string argument, sent from the
    // io.solvane.Solvane1 interface.
    EXPECT_TRUE(seen.contains(QStringLiteral("interface=io.solvane.Solvane1; member=ActiveProfileChanged\n   string \"Work\"")))
        << seen.toStdString();
}

}  // namespace
}  // namespace solvane
