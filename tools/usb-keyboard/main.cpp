// solvane-usb-keyboard: the keyboard, and a mouse of another maker beside it, on the kernel's USB
// bus through vhci_hcd, answering as the virtual keyboard does. For the kernel tests: it needs
// root and the vhci_hcd module.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "VhciPort.h"
#include "sim/UsbKeyboard.h"

namespace {

using namespace solvane;

constexpr const char* kUsage =
    "Usage: solvane-usb-keyboard serve CONTROL_SOCKET [--state FILE] [--trace FILE]\n"
    "       solvane-usb-keyboard send CONTROL_SOCKET COMMAND [ARGUMENT]\n"
    "serve plugs the keyboard and an unrelated mouse into vhci_hcd, then serves both in the\n"
    "background; it returns once both are plugged. --state keeps the keyboard's flash in FILE,\n"
    "--trace writes each report the keyboard takes or gives, as solvane-cli --trace does.\n"
    "Commands: plug, unplug, tap USAGE (a key's HID usage in hex, pressed and released),\n"
    "silent on|off, garbage on|off, unplug-after-output N (the cable comes out when the host\n"
    "sends its next data report after N more), quit.\n";

// The mouse on the first port, so that its interface 3 comes first in enumeration.
constexpr int kMousePort = 0;
// The keyboard goes on the second port. VhciPort derives each device id from its port, so the two
// ids differ: 0x10002 for the mouse and 0x10003 for the keyboard.
constexpr int kKeyboardPort = 1;

// Only `control` is always set. `state` and `trace` stay empty unless their option appears on the
// command line.
struct ServeOptions {
    std::string control;
    std::optional<std::string> state;
    std::optional<std::string> trace;
};

// A local stream socket and its address; -1 when the path is too long or there is no socket.
int LocalSocket(const std::string& path, sockaddr_un& address) {
    // The address is zeroed first. The path must fit together with its terminating NUL, so a path
    // exactly `sizeof sun_path` long is refused, and no socket is made.
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Copies the terminator too, which the size check above left room for.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Removes any socket file left at the path first, because bind fails on a path that already
// exists. The backlog of 4 is plenty, since each client is answered before the next is accepted.
int Listen(const std::string& path) {
    sockaddr_un address;
    const int fd = LocalSocket(path, address);
    ::unlink(path.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(fd, 4) < 0) {
        return -1;
    }
    return fd;
}

// Gives a connected socket, or -1 if there is no socket or it cannot connect.
int Connect(const std::string& path) {
    sockaddr_un address;
    const int fd = LocalSocket(path, address);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to the first line feed (or the end) from a stream socket.
std::string ReadLine(int fd) {
    // Reads one byte at a time, so nothing past the line feed is consumed. End of file or an error
    // ends the line, and an immediate one yields "", which Send reports as "no reply".
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

void WriteText(int fd, const std::string& text) {
    // Keeps writing after short writes. It gives up without a word on an error or a zero-byte
    // write.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

std::optional<unsigned> ParseNumber(const std::string& text, int base) {
    // The whole text must be the number. In base 16, "1e" gives 30, but "0x1e" fails because
    // from_chars stops at the 'x'. Empty text and a leading '-' are refused too.
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Only the exact lower-case words are accepted. "On" or "1" give no value.
std::optional<bool> ParseSwitch(const std::string& text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

// The keyboard, the mouse and their ports, driven by the control commands.
class PluggedDevices {
public:
    // Members are built in declaration order. So the trace descriptor exists before the keyboard's
    // trace callback can run, m_idle exists before the mouse uses it, and each device exists
    // before its port. A failed open leaves tracing off without an error.
    explicit PluggedDevices(const ServeOptions& options)
        : m_traceFd(options.trace ? ::open(options.trace->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)
                                  : -1),
          m_keyboard(KeyboardOptions(options), [this](std::string_view line) { Trace(line); }),
          m_mouse(UnrelatedUsbDeviceDescription(), {&m_idle, &m_idle}),
          m_mousePort(kMousePort, m_mouse),
          m_keyboardPort(kKeyboardPort, m_keyboard.device()) {}

    // The body runs before the members are destroyed. The ports are declared last, so they are
    // destroyed first and unplug while their devices still exist.
    ~PluggedDevices() {
        if (m_traceFd >= 0) {
            ::close(m_traceFd);
        }
    }

    // The mouse goes first, so it enumerates first. If the keyboard then fails, the mouse stays
    // plugged until this object is destroyed.
    std::string PlugBoth() {
        if (auto error = m_mousePort.Plug(); !error.empty()) {
            return error;
        }
        return PlugKeyboard();
    }

    // The keyboard's own Plug is undone if the kernel refuses the port, so the two never disagree.
    std::string PlugKeyboard() {
        m_keyboard.Plug();
        auto error = m_keyboardPort.Plug();
        if (!error.empty()) {
            m_keyboard.Unplug();
        }
        return error;
    }

    // The port comes first so the kernel stops talking to the device before it unplugs. A second
    // call is harmless, since VhciPort::Unplug returns when it is not plugged.
    void UnplugKeyboard() {
        m_keyboardPort.Unplug();
        m_keyboard.Unplug();
    }

    // Runs one control command; returns the reply line.
    std::string Execute(const std::string& line) {
        // Only the first two words count, and any further words are ignored. A missing argument
        // leaves "", which every parser refuses.
        std::istringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        if (command == "plug") {
            const auto error = PlugKeyboard();
            return error.empty() ? "ok" : "error: " + error;
        }
        if (command == "unplug") {
            UnplugKeyboard();
            return "ok";
        }
        if (command == "tap") {
            const auto usage = ParseNumber(argument, 16);
            // Anything above 0xFF is refused, because the usage is narrowed to one byte.
            if (!usage || *usage > 0xFF) {
                return "error: tap needs a HID usage in hex";
            }
            m_keyboard.keys().Tap(static_cast<std::uint8_t>(*usage));
            // Sends whatever the tap produced now, rather than waiting for the kernel's next
            // request. It does nothing while the keyboard is unplugged.
            m_keyboardPort.Flush();
            return "ok";
        }
        if (command == "silent" || command == "garbage") {
            const auto on = ParseSwitch(argument);
            if (!on) {
                return "error: " + command + " needs on or off";
            }
            if (command == "silent") {
                m_keyboard.keyboard().setSilent(*on);
            } else {
                m_keyboard.keyboard().setGarbage(*on);
            }
            m_keyboardPort.Flush();
            return "ok";
        }
        if (command == "unplug-after-output") {
            const auto count = ParseNumber(argument, 10);
            if (!count) {
                return "error: unplug-after-output needs a count";
            }
            // Nothing is sent here. The count applies to the output reports the host sends later.
            m_keyboard.vendor().UnplugAfterOutputReports(*count);
            return "ok";
        }
        // Setting m_quit ends Run's loop after this reply has been written.
        if (command == "quit") {
            m_quit = true;
            UnplugKeyboard();
            m_mousePort.Unplug();
            return "ok";
        }
        // An empty line reaches this point and answers "unknown command ''".
        return "error: unknown command '" + command + "'";
    }

    // Serves the kernel and the control socket until `quit`.
    void Run(int listener) {
        while (!m_quit) {
            // An unplugged port gives -1 here, which poll ignores, leaving its revents at 0.
            pollfd fds[] = {{listener, POLLIN, 0}, {m_mousePort.socket(), POLLIN, 0}, {m_keyboardPort.socket(), POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                std::perror("solvane-usb-keyboard: poll");
                return;
            }
            // The mouse's answers are flushed only while its connection survives Serve.
            if (fds[1].revents != 0 && m_mousePort.Serve()) {
                m_mousePort.Flush();
            }
            // Any event counts, including a hangup. The hangup makes Serve's recv fail, which
            // unplugs the port.
            if (fds[2].revents != 0) {
                ServeKeyboard();
            }
            // One client per wakeup, one line in and one line out, and then the connection is
            // closed.
            if (fds[0].revents & POLLIN) {
                const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    WriteText(client, Execute(ReadLine(client)) + "\n");
                    ::close(client);
                }
            }
        }
    }

private:
    // Static, because it runs in the member initializer list before the members exist.
    static VirtualKeyboardOptions KeyboardOptions(const ServeOptions& options) {
        VirtualKeyboardOptions keyboard;
        if (options.state) {
            keyboard.stateFile = *options.state;
        }
        keyboard.waitForTimeout = nullptr;  // the host does the waiting
        return keyboard;
    }

    // When the kernel dropped the connection, Serve has already unplugged the port, so only the
    // keyboard's side remains to be unplugged.
    void ServeKeyboard() {
        if (!m_keyboardPort.Serve()) {
            m_keyboard.Unplug();
            return;
        }
        // The transfer that failed is told to the host first, as its controller would see it.
        m_keyboardPort.Flush();
        // Checked after the flush, so the host still gets the failed transfer before the cable
        // comes out.
        if (m_keyboard.vendor().unplugRequested()) {
            UnplugKeyboard();
            Trace("unplugged in the middle of a transfer");
        }
    }

    // Does nothing when no trace file could be opened.
    void Trace(std::string_view line) {
        if (m_traceFd >= 0) {
            WriteText(m_traceFd, std::string(line) + "\n");
        }
    }

    int m_traceFd;
    UsbKeyboard m_keyboard;
    // Both of the mouse's functions share this one object.
    UsbHidFunction m_idle;
    UsbHidDevice m_mouse;
    VhciPort m_mousePort;
    VhciPort m_keyboardPort;
    bool m_quit = false;
};

int Serve(const ServeOptions& options) {
    // Listens before anything is plugged, so a bad control path fails with no device on the bus.
    const int listener = Listen(options.control);
    if (listener < 0) {
        std::cerr << "solvane-usb-keyboard: cannot listen on " << options.control << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    PluggedDevices devices(options);
    if (auto error = devices.PlugBoth(); !error.empty()) {
        std::cerr << "solvane-usb-keyboard: " << error << '\n';
        return 1;
    }
    // Into the background once both devices are plugged, so the caller goes on at once.
    const pid_t child = ::fork();
    // On failure the devices are destroyed on return, which unplugs both.
    if (child < 0) {
        std::perror("solvane-usb-keyboard: fork");
        return 1;
    }
    if (child > 0) {
        // Without unwinding: the devices are the child's now, and unwinding would unplug them.
        ::_exit(0);
    }
    ::setsid();
    // The child runs in a new session. Once quit ends Run, it removes the control socket file.
    devices.Run(listener);
    ::close(listener);
    ::unlink(options.control.c_str());
    return 0;
}

// Joins the words with single spaces, so `tap 1e` is sent as "tap 1e\n". Only a reply of exactly
// "ok" gives exit status 0.
int Send(const std::string& control, const std::vector<std::string>& words) {
    const int fd = Connect(control);
    if (fd < 0) {
        std::cerr << "solvane-usb-keyboard: cannot reach " << control << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    std::string line;
    for (const auto& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    WriteText(fd, line + "\n");
    const std::string reply = ReadLine(fd);
    ::close(fd);
    if (reply != "ok") {
        std::cerr << "solvane-usb-keyboard: " << line << ": " << (reply.empty() ? "no reply" : reply) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name is dropped, so arguments[0] is the subcommand.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 3 && arguments[0] == "send") {
        return Send(arguments[1], {arguments.begin() + 2, arguments.end()});
    }
    if (arguments.size() >= 2 && arguments[0] == "serve") {
        ServeOptions options;
        options.control = arguments[1];
        // Options come in pairs. A trailing word without a value is left to the even-count check
        // below: "serve SOCK --state" has 3 words and gets the usage text.
        for (std::size_t i = 2; i + 1 < arguments.size(); i += 2) {
            if (arguments[i] == "--state") {
                options.state = arguments[i + 1];
            } else if (arguments[i] == "--trace") {
                options.trace = arguments[i + 1];
            } else {
                std::cerr << kUsage;
                return 2;
            }
        }
        if (arguments.size() % 2 != 0) {
            std::cerr << kUsage;
            return 2;
        }
        return Serve(options);
    }
    std::cerr << kUsage;
    return 2;
}
