#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "sim/UsbDescriptors.h"

namespace solvane {

// The 8-byte setup packet of a control transfer (little-endian fields).
namespace usb_setup {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kRequestType = 0;
inline constexpr std::size_t kRequest = 1;
inline constexpr std::size_t kValue = 2;
inline constexpr std::size_t kIndex = 4;
inline constexpr std::size_t kLength = 6;

inline constexpr std::uint8_t kDeviceToHost = 0x80;
inline constexpr std::uint8_t kTypeMask = 0x60;
inline constexpr std::uint8_t kTypeStandard = 0x00;
inline constexpr std::uint8_t kTypeClass = 0x20;
inline constexpr std::uint8_t kRecipientMask = 0x1F;
inline constexpr std::uint8_t kRecipientInterface = 0x01;

// Standard requests.
inline constexpr std::uint8_t kGetStatus = 0x00;
inline constexpr std::uint8_t kClearFeature = 0x01;
inline constexpr std::uint8_t kSetFeature = 0x03;
inline constexpr std::uint8_t kGetDescriptor = 0x06;
inline constexpr std::uint8_t kGetConfiguration = 0x08;
inline constexpr std::uint8_t kSetConfiguration = 0x09;
inline constexpr std::uint8_t kGetInterface = 0x0A;
inline constexpr std::uint8_t kSetInterface = 0x0B;
// HID class requests.
inline constexpr std::uint8_t kGetReport = 0x01;
inline constexpr std::uint8_t kGetIdle = 0x02;
inline constexpr std::uint8_t kGetProtocol = 0x03;
inline constexpr std::uint8_t kSetReport = 0x09;
inline constexpr std::uint8_t kSetIdle = 0x0A;
inline constexpr std::uint8_t kSetProtocol = 0x0B;
}  // namespace usb_setup

struct UsbSetup {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;

    static UsbSetup Parse(std::span<const std::uint8_t, usb_setup::kSize> bytes);
    std::array<std::uint8_t, usb_setup::kSize> Bytes() const;
};

enum class HidReportType : std::uint8_t { Input = 1, Output = 2, Feature = 3 };

// One transfer the host asked for.
struct UsbTransfer {
    std::uint32_t id = 0;         // the host's number for it
    std::uint8_t endpoint = 0;    // endpoint number, without the direction bit
    bool in = false;              // device to host
    UsbSetup setup;               // endpoint 0 only
    std::vector<std::uint8_t> out;
    std::uint32_t inLength = 0;   // the most the host takes
};

// How a transfer ended: status 0, or the negative errno the host's controller reports.
struct UsbCompletion {
    std::uint32_t id = 0;
    int status = 0;
    std::vector<std::uint8_t> in;
    std::uint32_t outLength = 0;
};

// What one HID interface does with the reports that reach it.
class UsbHidFunction {
public:
    virtual ~UsbHidFunction() = default;

    // SET_REPORT on the control pipe. False when the report did not get through.
    virtual bool SetReport(HidReportType type, std::uint8_t id, std::span<const std::uint8_t> data);
    // GET_REPORT. Nullopt leaves the host waiting, as a device that does not answer does.
    virtual std::optional<std::vector<std::uint8_t>> GetReport(HidReportType type, std::uint8_t id,
                                                               std::size_t length);
    // A report on the interrupt OUT endpoint. False when it did not get through: the host's
    // controller then sees the transaction fail.
    virtual bool Output(std::span<const std::uint8_t> data);
    // The next report for the interrupt IN endpoint, when one is waiting.
    virtual std::optional<std::vector<std::uint8_t>> NextInput();
};

// A USB device made of HID interfaces: answers the standard requests from its descriptors and
// hands reports to the function of the interface they are for. IN transfers wait until their
// function has a report.
class UsbHidDevice {
public:
    // `functions` holds one function per interface of `description`, in the same order.
    UsbHidDevice(UsbDeviceDescription description, std::vector<UsbHidFunction*> functions);

    const UsbDeviceDescription& description() const { return m_description; }

    void Submit(UsbTransfer transfer);
    // Drops a transfer the host gave up on; false when it had already ended.
    bool Cancel(std::uint32_t id);
    // Answers the IN transfers whose reports are now ready; returns every transfer that ended
    // since the last call, in order.
    std::vector<UsbCompletion> TakeCompletions();
    // Forgets every waiting transfer, as a device that was unplugged.
    void Reset();

private:
    struct Waiting {
        std::uint32_t id;
        std::uint32_t length;
    };

    void Control(const UsbTransfer& transfer);
    void Interrupt(UsbTransfer transfer);
    UsbHidFunction* FunctionOf(std::uint8_t interfaceNumber) const;
    void Complete(std::uint32_t id, int status, std::vector<std::uint8_t> in = {}, std::uint32_t outLength = 0);

    UsbDeviceDescription m_description;
    std::map<std::uint8_t, UsbHidFunction*> m_functions;  // by interface number
    std::map<std::uint8_t, std::deque<Waiting>> m_waitingIn;  // by endpoint address
    std::vector<std::uint32_t> m_unanswered;  // control transfers a function left waiting
    std::vector<UsbCompletion> m_done;
    std::uint8_t m_configuration = 0;
};

}  // namespace solvane
