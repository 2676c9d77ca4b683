/*
 * Bridges a USB/IP byte stream to a UsbHidDevice. Receive buffers incoming bytes and turns each
 * whole submit or unlink command into a Submit or Cancel call; TakeReplies turns the device's
 * completions, after the unlink answers Receive already queued, into reply bytes. Header fields
 * are 32-bit big-endian. m_pending may hold a partial command between calls, and Reset drops it
 * together with unsent replies and the device's state.
 */
#include "sim/UsbIpLink.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace solvane {
namespace {

using namespace usbip;

// Reads four bytes most significant first: 00 00 01 02 gives 0x102.
std::uint32_t Get32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) << 24 | static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

void Put32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value >> 24);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 16);
    bytes[offset + 2] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 3] = static_cast<std::uint8_t>(value);
}

// Writes a header holding the command, sequence, status and actual length, its other bytes zero,
// followed by the data.
void AppendAnswer(std::vector<std::uint8_t>& out, std::uint32_t command, std::uint32_t sequence, int status,
                  std::span<const std::uint8_t> data, std::uint32_t actualLength) {
    std::array<std::uint8_t, kHeaderSize> header{};
    Put32(header, kCommand, command);
    Put32(header, kSequence, sequence);
    Put32(header, kStatus, static_cast<std::uint32_t>(status));
    Put32(header, kActualLength, actualLength);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

// Consumes every complete command and keeps any incomplete tail for the next call; an unknown
// command or a buffer length above kMaxTransfer returns false and leaves the rest of the stream
// unparsed.
bool UsbIpDeviceLink::Receive(std::span<const std::uint8_t> bytes) {
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    while (m_pending.size() >= kHeaderSize) {
        const std::uint32_t command = Get32(m_pending, kCommand);
        if (command == kCmdSubmit) {
            const bool in = Get32(m_pending, kDirection) == kDirectionIn;
            const std::uint32_t length = Get32(m_pending, kBufferLength);
            if (length > kMaxTransfer) {
                return false;
            }
            // Only OUT submits carry their buffer after the header; an IN submit's length is how
            // much the host will take.
            const std::size_t outLength = in ? 0 : length;
            if (m_pending.size() < kHeaderSize + outLength) {
                break;  // its data is still on the way
            }
            UsbTransfer transfer;
            transfer.id = Get32(m_pending, kSequence);
            transfer.endpoint = static_cast<std::uint8_t>(Get32(m_pending, kEndpoint));
            transfer.in = in;
            // The setup bytes are read for every submit, though the device uses them only on
            // endpoint 0.
            transfer.setup = UsbSetup::Parse(std::span(m_pending).subspan<kSetup, usb_setup::kSize>());
            transfer.out.assign(m_pending.begin() + kHeaderSize,
                                m_pending.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + outLength));
            transfer.inLength = in ? length : 0;
            m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + outLength));
            m_device.Submit(std::move(transfer));
        } else if (command == kCmdUnlink) {
            const std::uint32_t sequence = Get32(m_pending, kSequence);
            // The unlink names the transfer to drop in its own field, while the reply carries the
            // unlink's own sequence.
            const bool cancelled = m_device.Cancel(Get32(m_pending, kUnlinkSequence));
            // A transfer already answered cannot be cancelled: the host then counts it as done.
            AppendAnswer(m_replies, kRetUnlink, sequence, cancelled ? -ECONNRESET : 0, {}, 0);
            m_pending.erase(m_pending.begin(), m_pending.begin() + kHeaderSize);
        } else {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> UsbIpDeviceLink::TakeReplies() {
    for (const auto& done : m_device.TakeCompletions()) {
        AppendAnswer(m_replies, kRetSubmit, done.id, done.status, done.in,
                     done.in.empty() ? done.outLength : static_cast<std::uint32_t>(done.in.size()));
    }
    return std::exchange(m_replies, {});
}

void UsbIpDeviceLink::Reset() {
    m_pending.clear();
    m_replies.clear();
    m_device.Reset();
}

}  // namespace solvane
