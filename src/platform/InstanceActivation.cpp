/*
 * Lets a running copy listen on a Unix stream socket and lets a later start reach it. A connection
 * carries no data; its arrival alone is the request. SocketAddress builds the address both sides
 * use. ActivationListener binds the socket and watches it through a Qt socket notifier.
 * RequestActivation connects and closes at once.
 */
#include "platform/InstanceActivation.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cstring>
#include <optional>

namespace solvane {
namespace {

// sun_path must hold the text plus its terminating zero. An empty path, or one as long as sun_path
// or longer, yields nothing, and both sides then give up rather than use a cut-off name.
std::optional<sockaddr_un> SocketAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.empty() || text.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

}  // namespace

ActivationListener::ActivationListener(std::filesystem::path path, QObject* parent)
    : QObject(parent), m_path(std::move(path)) {
    const auto address = SocketAddress(m_path);
    if (!address) {
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return;
    }
    ::unlink(m_path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    // m_fd is set only after bind and listen succeed, so listening() stays false on every failure
    // path.
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ActivationListener::Accept);
}

ActivationListener::~ActivationListener() {
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
}

void ActivationListener::Accept() {
    bool requested = false;
    // The listening socket is non-blocking, so accept4 fails once the queue is empty. Several
    // connections queued before one notification lead to a single signal.
    for (int client; (client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(client);
        requested = true;
    }
    if (requested) {
        emit activationRequested();
    }
}

bool RequestActivation(const std::filesystem::path& path) {
    const auto address = SocketAddress(path);
    if (!address) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // connect succeeds only while someone is bound and listening at the path. Closing right after
    // is all the request needs.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace solvane
