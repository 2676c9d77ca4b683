#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "link/Trace.h"
#include "sim/UsbHidDevice.h"
#include "sim/VirtualKeyboard.h"

namespace solvane {

// Interface 3 of the keyboard: its feature and data reports go to a VirtualKeyboard, so the
// keyboard on the USB bus answers exactly as the virtual one does. Every report that passes is
// told to `trace` in the format of solvane-cli --trace.
class KeyboardVendorFunction final : public UsbHidFunction {
public:
    KeyboardVendorFunction(VirtualKeyboard& keyboard, TraceSink trace);

    void Connect();
    // Lets the data report that comes after `count` more fail on the bus and asks to be
    // unplugged then, as a cable pulled in the middle of a transfer.
    void UnplugAfterOutputReports(std::size_t count) { m_outputsBeforeUnplug = count; }
    bool unplugRequested() const { return m_unplugRequested; }
    void ClearUnplugRequest();

    bool SetReport(HidReportType type, std::uint8_t id, std::span<const std::uint8_t> data) override;
    std::optional<std::vector<std::uint8_t>> GetReport(HidReportType type, std::uint8_t id,
                                                       std::size_t length) override;
    bool Output(std::span<const std::uint8_t> data) override;
    std::optional<std::vector<std::uint8_t>> NextInput() override;

private:
    VirtualKeyboard& m_keyboard;
    TraceSink m_trace;
    TracingTransport m_traced;
    HidHandle m_handle = kNoHandle;
    std::optional<std::size_t> m_outputsBeforeUnplug;
    bool m_unplugRequested = false;
};

// Interface 0 of the keyboard: the keys a person types, as boot keyboard reports.
class BootKeysFunction final : public UsbHidFunction {
public:
    // A press of the key with this HID usage, then its release.
    void Tap(std::uint8_t usage);
    void Clear() { m_reports.clear(); }
    std::optional<std::vector<std::uint8_t>> NextInput() override;

private:
    std::deque<std::vector<std::uint8_t>> m_reports;
};

// The keyboard as a USB device 04D9:A122 with interfaces 0, 1 and 3.
class UsbKeyboard {
public:
    UsbKeyboard(VirtualKeyboardOptions options, TraceSink trace);

    UsbHidDevice& device() { return m_device; }
    VirtualKeyboard& keyboard() { return m_keyboard; }
    KeyboardVendorFunction& vendor() { return m_vendor; }
    BootKeysFunction& keys() { return m_keys; }

    // The cable: an unplug takes the open handles and every queued report with it.
    void Plug();
    void Unplug();

private:
    VirtualKeyboard m_keyboard;
    KeyboardVendorFunction m_vendor;
    BootKeysFunction m_keys;
    UsbHidFunction m_media;  // there, and never says anything
    UsbHidDevice m_device;
};

}  // namespace solvane
