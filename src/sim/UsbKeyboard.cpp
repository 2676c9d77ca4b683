/*
 * Puts the virtual keyboard behind a USB HID device. The vendor function forwards feature and
 * output reports to an opened VirtualKeyboard handle through a tracing wrapper, and polls that
 * handle for input. The boot-keys function replays queued key taps. UsbKeyboard owns both, beside
 * a silent function and the device that serves all three. Plug must run before the vendor function
 * can reach the keyboard, because Connect opens the handle and an unplugged keyboard refuses
 * opens.
 */
#include "sim/UsbKeyboard.h"

#include <algorithm>

namespace solvane {

KeyboardVendorFunction::KeyboardVendorFunction(VirtualKeyboard& keyboard, TraceSink trace)
    : m_keyboard(keyboard), m_trace(std::move(trace)), m_traced(m_keyboard, m_trace) {}

void KeyboardVendorFunction::Connect() {
    const auto opened = m_keyboard.Open(VirtualKeyboard::KeyboardInterfacePath());
    m_handle = opened ? opened.value() : kNoHandle;  // an unplugged keyboard answers nothing
}

void KeyboardVendorFunction::ClearUnplugRequest() {
    m_unplugRequested = false;
    m_outputsBeforeUnplug.reset();
}

bool KeyboardVendorFunction::SetReport(HidReportType type, std::uint8_t id, std::span<const std::uint8_t> data) {
    if (id != 0) {
        return true;  // the keyboard numbers none of its reports, and ignores numbered ones
    }
    if (type == HidReportType::Output) {
        return Output(data);
    }
    if (type == HidReportType::Feature) {
        FeatureReport report{};
        // Byte 0 of the report stays 0 as its ID and the host's bytes start at byte 1. Anything
        // past kReplySize is cut off, and a shorter payload leaves the rest zero.
        std::copy_n(data.begin(), std::min(data.size(), kReplySize), report.begin() + 1);
        // Ignored: whether the keyboard took it shows in the trace; the bus acknowledges it either way.
        static_cast<void>(m_traced.SetFeature(m_handle, report));
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> KeyboardVendorFunction::GetReport(HidReportType type, std::uint8_t id,
                                                                           std::size_t length) {
    // Anything but an unnumbered feature report gets the base function's answer.
    if (type != HidReportType::Feature || id != 0) {
        return UsbHidFunction::GetReport(type, id, length);
    }
    FeatureReport report{};
    if (!m_traced.GetFeature(m_handle, report)) {
        return std::nullopt;  // a keyboard that stopped answering
    }
    // Byte 0, the report ID, is dropped, so the host gets only the reply bytes.
    return std::vector<std::uint8_t>(report.begin() + 1, report.end());
}

bool KeyboardVendorFunction::Output(std::span<const std::uint8_t> data) {
    // The decrement comes after the test. After UnplugAfterOutputReports(2), the first two outputs
    // move the counter from 2 to 1 and from 1 to 0 and pass; the third finds 0, fails and requests
    // the unplug.
    if (m_outputsBeforeUnplug && (*m_outputsBeforeUnplug)-- == 0) {
        m_unplugRequested = true;
        return false;
    }
    DataReport report{};
    std::copy_n(data.begin(), std::min(data.size(), kDataPayloadSize), report.begin() + kDataPayloadOffset);
    static_cast<void>(m_traced.WriteReport(m_handle, report));  // ignored: the trace shows it
    return true;
}

std::optional<std::vector<std::uint8_t>> KeyboardVendorFunction::NextInput() {
    DataReport report{};
    // A zero time-out lets an empty queue answer at once instead of holding up the host's poll.
    if (!m_keyboard.ReadReport(m_handle, report, 0)) {
        return std::nullopt;
    }
    // Traced only when one is there: the host asks for input far more often than it comes.
    m_trace("read " + HexBytes(report));
    return std::vector<std::uint8_t>(report.begin() + kDataPayloadOffset, report.end());
}

// Each tap makes two reports: the usage in the first key slot, then an all-zero report that
// releases the key.
void BootKeysFunction::Tap(std::uint8_t usage) {
    std::vector<std::uint8_t> press(keyboard_usb::kBootReportSize, 0);
    press[keyboard_usb::kBootReportFirstKey] = usage;
    m_reports.push_back(std::move(press));
    m_reports.emplace_back(keyboard_usb::kBootReportSize, 0);
}

std::optional<std::vector<std::uint8_t>> BootKeysFunction::NextInput() {
    if (m_reports.empty()) {
        return std::nullopt;
    }
    auto report = std::move(m_reports.front());
    m_reports.pop_front();
    return report;
}

// Members are built in declaration order. The keyboard exists before the vendor function that
// refers to it, and all three functions exist before the device that is given their addresses.
UsbKeyboard::UsbKeyboard(VirtualKeyboardOptions options, TraceSink trace)
    : m_keyboard(std::move(options)),
      m_vendor(m_keyboard, std::move(trace)),
      m_device(KeyboardUsbDeviceDescription(), {&m_keys, &m_media, &m_vendor}) {}

void UsbKeyboard::Plug() {
    // Marked plugged before Connect, since Open fails on an unplugged keyboard. The request is
    // cleared so that an earlier one cannot fail the next output.
    m_keyboard.setUnplugged(false);
    m_vendor.ClearUnplugRequest();
    m_vendor.Connect();
}

void UsbKeyboard::Unplug() {
    // This clears the keyboard's open handles, so the vendor function's handle goes stale until
    // the next Plug opens a new one.
    m_keyboard.setUnplugged(true);
    m_keys.Clear();
    m_device.Reset();
}

}  // namespace solvane
