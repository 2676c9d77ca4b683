#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/UsbHidDevice.h"

namespace solvane {

// The USB/IP wire between the kernel's virtual host controller (vhci_hcd) and a device served
// from user space: 48-byte headers with big-endian fields; the OUT data follows its submit, the
// IN data follows its answer.
namespace usbip {
inline constexpr std::size_t kHeaderSize = 48;
inline constexpr std::size_t kCommand = 0;
inline constexpr std::size_t kSequence = 4;
inline constexpr std::size_t kDirection = 12;
inline constexpr std::size_t kEndpoint = 16;
// A submit from the host.
inline constexpr std::size_t kBufferLength = 24;
inline constexpr std::size_t kSetup = 40;
// The device's answer to a submit or to an unlink.
inline constexpr std::size_t kStatus = 20;
inline constexpr std::size_t kActualLength = 24;
// An unlink from the host: the submit it cancels.
inline constexpr std::size_t kUnlinkSequence = 20;

inline constexpr std::uint32_t kCmdSubmit = 1;
inline constexpr std::uint32_t kCmdUnlink = 2;
inline constexpr std::uint32_t kRetSubmit = 3;
inline constexpr std::uint32_t kRetUnlink = 4;
inline constexpr std::uint32_t kDirectionIn = 1;
// No transfer of these devices is longer; a longer submit means the stream is out of step.
inline constexpr std::uint32_t kMaxTransfer = 4096;
static_assert(kSetup + 8 == kHeaderSize);
}  // namespace usbip

// The device side of one USB/IP connection: turns the host's submits and unlinks into calls
// on `device`, and the device's completions into answers.
class UsbIpDeviceLink {
public:
    explicit UsbIpDeviceLink(UsbHidDevice& device) : m_device(device) {}

    // Takes bytes the host sent, whole packets or parts of them. False when the stream makes
    // no sense; the connection is then of no further use.
    bool Receive(std::span<const std::uint8_t> bytes);
    // The bytes to send to the host now.
    std::vector<std::uint8_t> TakeReplies();
    // Starts over for a new connection.
    void Reset();

private:
    bool TakePacket();

    UsbHidDevice& m_device;
    std::vector<std::uint8_t> m_pending;  // received, not yet a whole packet
    std::vector<std::uint8_t> m_replies;
};

}  // namespace solvane
