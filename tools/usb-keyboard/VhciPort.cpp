#include "VhciPort.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace solvane {
namespace {

constexpr const char* kAttachFile = "/sys/devices/platform/vhci_hcd.0/attach";
constexpr const char* kDetachFile = "/sys/devices/platform/vhci_hcd.0/detach";
constexpr unsigned kFullSpeed = 2;  // the kernel's number for a full-speed device
// A port stays taken until the kernel has wound down its last connection, which it does
// shortly after an unplug.
constexpr int kAttachTries = 300;
constexpr auto kAttachRetry = std::chrono::milliseconds(10);

// Writes `text` to a sysfs file; 0 or the errno of the refusal.
int WriteControlFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const ssize_t written = ::write(fd, text.data(), text.size());
    const int error = written < 0 ? errno : 0;
    ::close(fd);
    return error;
}

bool SendAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace

std::string VhciPort::Plug() {
    if (plugged()) {
        return {};
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) < 0) {
        return std::string("socketpair: ") + std::strerror(errno);
    }
    m_link.Reset();
    // The device id only comes back in the kernel's messages; the port makes it unique.
    const unsigned deviceId = (1u << 16) | static_cast<unsigned>(m_port + 2);
    const std::string request = std::to_string(m_port) + " " + std::to_string(pair[1]) + " " +
                                std::to_string(deviceId) + " " + std::to_string(kFullSpeed);
    int error = WriteControlFile(kAttachFile, request);
    for (int attempt = 1; (error == EBUSY || error == EINVAL) && attempt < kAttachTries; ++attempt) {
        std::this_thread::sleep_for(kAttachRetry);
        error = WriteControlFile(kAttachFile, request);
    }
    ::close(pair[1]);  // the kernel holds the socket itself now
    if (error != 0) {
        ::close(pair[0]);
        return std::string("vhci_hcd refused port ") + std::to_string(m_port) + ": " + std::strerror(error);
    }
    m_socket = pair[0];
    return {};
}

void VhciPort::Unplug() {
    if (!plugged()) {
        return;
    }
    // Errors are of no interest: a connection the kernel already dropped is unplugged too.
    WriteControlFile(kDetachFile, std::to_string(m_port));
    ::close(m_socket);
    m_socket = -1;
    m_link.Reset();
}

bool VhciPort::Serve() {
    std::array<std::uint8_t, 4096> buffer;
    const ssize_t received = ::recv(m_socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
        return true;
    }
    if (received <= 0 || !m_link.Receive(std::span(buffer).first(static_cast<std::size_t>(received)))) {
        Unplug();
        return false;
    }
    return true;
}

void VhciPort::Flush() {
    if (plugged() && !SendAll(m_socket, m_link.TakeReplies())) {
        Unplug();
    }
}

}  // namespace solvane
