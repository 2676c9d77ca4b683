#include "platform/CompositorApplicationInFront.h"

#include <QSocketNotifier>
#include <QStringList>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace solvane {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

QStringList Names(const std::vector<std::string>& names) {
    QStringList list;
    for (const auto& name : names) {
        if (!name.empty()) {
            list << QString::fromStdString(name);
        }
    }
    return list;
}

}  // namespace

std::unique_ptr<CompositorApplicationInFront> CompositorApplicationInFront::Connect(Kind kind,
                                                                                   const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        return nullptr;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        (kind == Kind::Sway && !WriteAll(fd, SwayMessage(kSwaySubscribe, R"(["window"])")))) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CompositorApplicationInFront>(new CompositorApplicationInFront(kind, fd));
}

CompositorApplicationInFront::CompositorApplicationInFront(Kind kind, int fd) : m_kind(kind), m_fd(fd) {
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CompositorApplicationInFront::ReadEvents);
}

CompositorApplicationInFront::~CompositorApplicationInFront() {
    m_notifier.reset();
    ::close(m_fd);
}

void CompositorApplicationInFront::ReportCurrent() {
    if (m_kind == Kind::Sway) {
        static_cast<void>(WriteAll(m_fd, SwayMessage(kSwayGetTree, {})));  // a lost compositor shows as its socket's end
    }
}

void CompositorApplicationInFront::ReadEvents() {
    char buffer[4096];
    const ssize_t got = ::recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        m_notifier->setEnabled(false);  // the compositor went away
        return;
    }
    if (got < 0) {
        return;
    }
    const std::string_view bytes(buffer, static_cast<std::size_t>(got));
    if (m_kind == Kind::Hyprland) {
        for (const auto& windowClass : m_hyprland.Feed(bytes)) {
            emit changed(Names({windowClass}));
        }
        return;
    }
    for (const auto& focus : m_sway.Feed(bytes)) {
        emit changed(Names(focus.names));
    }
    if (m_sway.failed()) {
        m_notifier->setEnabled(false);
    }
}

}  // namespace solvane
