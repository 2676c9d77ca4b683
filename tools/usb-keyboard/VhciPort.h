#pragma once

#include <string>

#include "sim/UsbIpLink.h"

namespace solvane {

// One device on a port of the kernel's USB/IP virtual host controller (vhci_hcd), served over
// a socket pair whose other end the kernel holds: the kernel sees a USB device plugged into
// that port and drives it as any other.
class VhciPort {
public:
    VhciPort(int port, UsbHidDevice& device) : m_port(port), m_link(device) {}
    ~VhciPort() { Unplug(); }
    VhciPort(const VhciPort&) = delete;
    VhciPort& operator=(const VhciPort&) = delete;

    // Empty on success, else why the kernel refused.
    std::string Plug();
    void Unplug();
    bool plugged() const { return m_socket >= 0; }
    // The socket to watch for the kernel's requests; -1 when unplugged.
    int socket() const { return m_socket; }
    // Hands what the kernel sent to the device. False when the kernel dropped the connection,
    // which is then unplugged.
    bool Serve();
    // Sends the device's answers so far.
    void Flush();

private:
    int m_port;
    UsbIpDeviceLink m_link;
    int m_socket = -1;
};

}  // namespace solvane
