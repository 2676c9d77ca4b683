// The compositor sources against a socket the test serves, as sway and Hyprland serve theirs.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/CompositorApplicationInFront.h"
#include "support/EventLoopWait.h"
#include "support/QtTestApplication.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// A listening Unix socket and the one connection it accepts.
class ServedSocket {
public:
    // Binds at the path and listens with a backlog of one; the zeroed address and the size minus
    // one leave room for the terminating zero.
    explicit ServedSocket(const std::filesystem::path& path) {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_listener, 1), 0);
    }
    // The client is closed only if Accept got one.
    ~ServedSocket() {
        if (m_client >= 0) ::close(m_client);
        ::close(m_listener);
    }
    // A connection made before this waits on the backlog, so Connect can run first.
    void Accept() { m_client = ::accept(m_listener, nullptr, nullptr); }
    // The whole string must go out in one send or the test fails.
    void Send(const std::string& bytes) { ASSERT_EQ(::send(m_client, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size())); }
    // Reads until size bytes arrive or recv reports end or error, then returns only what arrived.
    std::string Receive(std::size_t size) {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::recv(m_client, bytes.data() + got, size - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }

private:
    int m_listener = -1;
    int m_client = -1;
};

// Runs events until at least count emissions arrive, possibly more if they come together;
// disconnecting keeps the lambda from writing into seen after return.
std::vector<QStringList> Collect(ApplicationInFront& source, std::size_t count) {
    std::vector<QStringList> seen;
    const auto connection = QObject::connect(&source, &ApplicationInFront::changed,
                                             [&](const QStringList& names) { seen.push_back(names); });
    testing::RunEventsUntil([&] { return seen.size() >= count; });
    QObject::disconnect(connection);
    return seen;
}

// Hyprland lines read event>>data; only activewindow lines are reported, each as the part before
// the comma, and a line split across two sends is joined first.
TEST(CompositorApplicationInFrontTest, HyprlandsActiveWindowEventsAreReported) {
    testing::TestApplication();
    testing::TempFolder folder;
    ServedSocket served(folder / ".socket2.sock");
    auto source = CompositorApplicationInFront::Connect(CompositorApplicationInFront::Kind::Hyprland,
                                                        folder / ".socket2.sock");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->name(), "hyprland");
    served.Accept();
    served.Send("workspace>>1\nactivewindow>>steam_app_570,Dota 2\nactivew");
    served.Send("indow>>kitty,~\n");
    const auto seen = Collect(*source, 2);
    EXPECT_EQ(seen, (std::vector<QStringList>{{QStringLiteral("steam_app_570")}, {QStringLiteral("kitty")}}));
}

// On connect the sway source subscribes to window events; the subscribe reply reports nothing, and
// a focus event reports the container's app_id.
TEST(CompositorApplicationInFrontTest, SwayIsAskedForWindowEventsAndTheirFocusIsReported) {
    testing::TestApplication();
    testing::TempFolder folder;
    ServedSocket served(folder / "sway-ipc.sock");
    auto source = CompositorApplicationInFront::Connect(CompositorApplicationInFront::Kind::Sway, folder / "sway-ipc.sock");
    ASSERT_TRUE(source);
    served.Accept();
    const std::string subscribe = SwayMessage(kSwaySubscribe, R"(["window"])");
    // The subscribe message is read at its exact length and compared whole.
    EXPECT_EQ(served.Receive(subscribe.size()), subscribe);
    served.Send(SwayMessage(kSwaySubscribe, R"({"success": true})") +
                SwayMessage(kSwayWindowEvent, R"({"change": "focus", "container": {"app_id": "foot"}})"));
    EXPECT_EQ(Collect(*source, 1), std::vector<QStringList>{{QStringLiteral("foot")}});
    // Asked for the window in front now, it reads sway's tree.
    source->ReportCurrent();
    // The get-tree request carries an empty payload.
    const std::string getTree = SwayMessage(kSwayGetTree, {});
    EXPECT_EQ(served.Receive(getTree.size()), getTree);
    // The reply's root is not focused; the focused node inside nodes gives kitty.
    served.Send(SwayMessage(kSwayGetTree, R"({"focused": false, "nodes": [{"focused": true, "app_id": "kitty"}]})"));
    EXPECT_EQ(Collect(*source, 1), std::vector<QStringList>{{QStringLiteral("kitty")}});
    // With no socket at the path, Connect gives nothing.
    EXPECT_FALSE(CompositorApplicationInFront::Connect(CompositorApplicationInFront::Kind::Sway, folder / "none.sock"));
}

}  // namespace
}  // namespace solvane
