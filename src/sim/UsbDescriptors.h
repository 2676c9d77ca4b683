#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace solvane {

// Descriptor types and the fixed sizes of the descriptors a HID device hands the host.
namespace usb_descriptor {
inline constexpr std::uint8_t kDevice = 0x01;
inline constexpr std::uint8_t kConfiguration = 0x02;
inline constexpr std::uint8_t kString = 0x03;
inline constexpr std::uint8_t kInterface = 0x04;
inline constexpr std::uint8_t kEndpoint = 0x05;
inline constexpr std::uint8_t kHid = 0x21;
inline constexpr std::uint8_t kHidReport = 0x22;

inline constexpr std::size_t kDeviceSize = 18;
inline constexpr std::size_t kConfigurationSize = 9;
inline constexpr std::size_t kInterfaceSize = 9;
inline constexpr std::size_t kHidSize = 9;
inline constexpr std::size_t kEndpointSize = 7;

inline constexpr std::uint8_t kHidClass = 0x03;
inline constexpr std::uint8_t kBootSubclass = 0x01;
inline constexpr std::uint8_t kKeyboardProtocol = 0x01;
inline constexpr std::uint8_t kMouseProtocol = 0x02;
inline constexpr std::uint8_t kEndpointIn = 0x80;  // bit 7 of an endpoint address
inline constexpr std::uint8_t kInterruptTransfer = 0x03;
inline constexpr std::uint16_t kEnglishUs = 0x0409;
}  // namespace usb_descriptor

// USB's fields of more than one byte are little-endian.
void PutUsb16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
std::uint16_t GetUsb16(std::span<const std::uint8_t> bytes, std::size_t offset);

struct UsbEndpointDescription {
    std::uint8_t address = 0;  // number, with kEndpointIn for an IN endpoint
    std::uint16_t maxPacketSize = 0;
    std::uint8_t intervalMs = 1;
};

struct UsbInterfaceDescription {
    std::uint8_t number = 0;
    std::uint8_t subclass = 0;
    std::uint8_t protocol = 0;
    std::vector<std::uint8_t> reportDescriptor;
    std::vector<UsbEndpointDescription> endpoints;
};

// A full-speed USB device made of HID interfaces, in one configuration.
struct UsbDeviceDescription {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t release = 0x0100;
    std::string manufacturer;
    std::string product;
    std::vector<UsbInterfaceDescription> interfaces;
};

std::vector<std::uint8_t> DeviceDescriptor(const UsbDeviceDescription& description);
// The configuration with every interface, its HID descriptor and its endpoints.
std::vector<std::uint8_t> ConfigurationDescriptor(const UsbDeviceDescription& description);
// Index 0 is the language list; 1 the manufacturer, 2 the product. Nullopt for any other.
std::optional<std::vector<std::uint8_t>> StringDescriptor(const UsbDeviceDescription& description, std::uint8_t index);
const UsbInterfaceDescription* FindInterface(const UsbDeviceDescription& description, std::uint8_t number);
const UsbInterfaceDescription* FindInterfaceOfEndpoint(const UsbDeviceDescription& description, std::uint8_t address);

// Endpoints of the keyboard's USB device.
namespace keyboard_usb {
inline constexpr std::uint8_t kKeysInterface = 0;          // the boot keyboard that types
inline constexpr std::uint8_t kMediaInterface = 1;         // media keys
inline constexpr std::uint8_t kKeysIn = 0x81;
inline constexpr std::uint8_t kMediaIn = 0x82;
inline constexpr std::uint8_t kVendorIn = 0x83;            // data reports to the host
inline constexpr std::uint8_t kVendorOut = 0x04;           // data reports from the host
inline constexpr std::size_t kBootReportSize = 8;          // modifiers, reserved, six key usages
inline constexpr std::size_t kBootReportFirstKey = 2;
}  // namespace keyboard_usb

// The keyboard: interfaces 0 (boot keyboard), 1 (media keys) and 3 (the configuration
// interface: 64-byte input and output reports and an 8-byte feature report, no report IDs).
UsbDeviceDescription KeyboardUsbDeviceDescription();
// A mouse of another maker, with a vendor interface of its own numbered 3 as well.
UsbDeviceDescription UnrelatedUsbDeviceDescription();

}  // namespace solvane
