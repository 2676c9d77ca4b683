/*
 * Builds the USB descriptors of the virtual keyboard and of an unrelated virtual mouse from a
 * UsbDeviceDescription. The two description functions fill in IDs, names, and interfaces with
 * their report descriptors and endpoints. DeviceDescriptor, ConfigurationDescriptor and
 * StringDescriptor turn a description into descriptor bytes. FindInterface and
 * FindInterfaceOfEndpoint map an interface number or endpoint address back to its interface.
 * String indices 1 and 2 tie the device descriptor to StringDescriptor's names.
 */
#include "sim/UsbDescriptors.h"

#include <algorithm>
#include <array>

#include "link/KeyboardLink.h"
#include "link/Reports.h"

namespace solvane {
namespace {

using namespace usb_descriptor;

// Field offsets of the descriptors, as the USB and HID specifications lay them out.
namespace device_field {
// Fields of the device descriptor that nothing below writes stay zero from Header.
constexpr std::size_t kUsbRelease = 2;
constexpr std::size_t kMaxPacketSize0 = 7;
constexpr std::size_t kVendorId = 8;
constexpr std::size_t kProductId = 10;
constexpr std::size_t kDeviceRelease = 12;
constexpr std::size_t kManufacturerString = 14;
constexpr std::size_t kProductString = 15;
constexpr std::size_t kConfigurationCount = 17;
}  // namespace device_field
namespace configuration_field {
// kTotalLength covers the configuration descriptor and every descriptor appended after it.
constexpr std::size_t kTotalLength = 2;
constexpr std::size_t kInterfaceCount = 4;
constexpr std::size_t kValue = 5;
constexpr std::size_t kAttributes = 7;
constexpr std::size_t kMaxPower = 8;
}  // namespace configuration_field
namespace interface_field {
constexpr std::size_t kNumber = 2;
constexpr std::size_t kEndpointCount = 4;
constexpr std::size_t kClass = 5;
constexpr std::size_t kSubclass = 6;
constexpr std::size_t kProtocol = 7;
}  // namespace interface_field
namespace hid_field {
// Each HID descriptor names exactly one class descriptor: the report descriptor, with its length.
constexpr std::size_t kHidRelease = 2;
constexpr std::size_t kDescriptorCount = 5;
constexpr std::size_t kReportType = 6;
constexpr std::size_t kReportLength = 7;
}  // namespace hid_field
namespace endpoint_field {
constexpr std::size_t kAddress = 2;
constexpr std::size_t kAttributes = 3;
constexpr std::size_t kMaxPacketSize = 4;
constexpr std::size_t kInterval = 6;
}  // namespace endpoint_field

// USB writes release numbers in binary-coded decimal: 0x0200 is 2.00 and 0x0111 is 1.11.
constexpr std::uint16_t kUsb2 = 0x0200;
constexpr std::uint16_t kHid111 = 0x0111;
constexpr std::uint8_t kControlPacketSize = 64;
constexpr std::uint8_t kConfigurationValue = 1;
constexpr std::uint8_t kBusPoweredWithWakeUp = 0xA0;
constexpr std::uint8_t kHundredMilliamps = 50;  // in units of 2 mA
// The string indices the device descriptor names; StringDescriptor answers these two and index 0.
constexpr std::uint8_t kManufacturerIndex = 1;
constexpr std::uint8_t kProductIndex = 2;

// Every descriptor starts with its own length and its type; its other bytes stay zero until set.
template <std::size_t N>
std::array<std::uint8_t, N> Header(std::uint8_t type) {
    std::array<std::uint8_t, N> bytes{};
    bytes[0] = static_cast<std::uint8_t>(N);
    bytes[1] = type;
    return bytes;
}

template <std::size_t N>
void Append(std::vector<std::uint8_t>& out, const std::array<std::uint8_t, N>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The keyboard's configuration interface: 64 bytes in, 64 bytes out and an 8-byte feature
// report (hidapi adds report ID 0 in front of each), none of them numbered.
constexpr std::uint8_t kVendorReportBytes = static_cast<std::uint8_t>(kDataPayloadSize);
// Both counts go into the one-byte report count items of the descriptor below, hence the narrowing
// to a byte.
constexpr std::uint8_t kFeatureReportBytes = static_cast<std::uint8_t>(kReplySize);
// Used both by the keyboard's configuration interface and by the unrelated device's second
// interface.
constexpr auto kVendorReportDescriptor = std::to_array<std::uint8_t>({
    0x06, 0x00, 0xFF,                    // usage page (vendor 0xFF00)
    0x09, 0x01,                          // usage 1
    0xA1, 0x01,                          // collection (application)
    0x15, 0x00,                          //   logical minimum 0
    0x26, 0xFF, 0x00,                    //   logical maximum 255
    0x75, 0x08,                          //   report size 8 bits
    0x95, kVendorReportBytes,            //   report count
    0x09, 0x02, 0x81, 0x02,              //   usage 2, input (data, variable, absolute)
    0x95, kVendorReportBytes,            //   report count
    0x09, 0x03, 0x91, 0x02,              //   usage 3, output (data, variable, absolute)
    0x95, kFeatureReportBytes,           //   report count
    0x09, 0x04, 0xB1, 0x02,              //   usage 4, feature (data, variable, absolute)
    0xC0,
});

constexpr auto kBootKeyboardReportDescriptor = std::to_array<std::uint8_t>({
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,  // generic desktop, keyboard, collection (application)
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,  // key codes: the eight modifiers
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,  // reserved byte
    0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02,  // five LEDs
    0x95, 0x01, 0x75, 0x03, 0x91, 0x01,  // LED padding
    0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65,  // six key usages
    0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00,
    0xC0,
});

// The only descriptor here with a report ID, so its reports carry ID 1 in front.
constexpr auto kMediaKeysReportDescriptor = std::to_array<std::uint8_t>({
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,  // consumer page, consumer control, collection
    0x85, 0x01,                          //   report ID 1
    0x15, 0x00, 0x26, 0xFF, 0x03,        //   logical 0..1023
    0x19, 0x00, 0x2A, 0xFF, 0x03,        //   usages 0..1023
    0x75, 0x10, 0x95, 0x01, 0x81, 0x00,  //   one 16-bit usage, input (array)
    0xC0,
});

constexpr auto kBootMouseReportDescriptor = std::to_array<std::uint8_t>({
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // generic desktop, mouse, collection (application)
    0x09, 0x01, 0xA1, 0x00,              //   pointer, collection (physical)
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03,  //     three buttons
    0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x05, 0x81, 0x01,  //     padding
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31,  //     x, y
    0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06,
    0xC0, 0xC0,
});

// Descriptions and the descriptor functions use vectors; this copies a fixed table into one.
template <std::size_t N>
std::vector<std::uint8_t> Bytes(const std::array<std::uint8_t, N>& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

// Little-endian, as USB fields are: writing 0x0200 at offset 2 puts 0x00 at 2 and 0x02 at 3.
void PutUsb16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetUsb16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Reads back what PutUsb16 wrote: bytes 0x11 then 0x01 give 0x0111.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::vector<std::uint8_t> DeviceDescriptor(const UsbDeviceDescription& description) {
    auto d = Header<kDeviceSize>(kDevice);
    PutUsb16(d, device_field::kUsbRelease, kUsb2);
    d[device_field::kMaxPacketSize0] = kControlPacketSize;
    PutUsb16(d, device_field::kVendorId, description.vendorId);
    PutUsb16(d, device_field::kProductId, description.productId);
    PutUsb16(d, device_field::kDeviceRelease, description.release);
    d[device_field::kManufacturerString] = kManufacturerIndex;
    d[device_field::kProductString] = kProductIndex;
    // One configuration: the one ConfigurationDescriptor builds with value kConfigurationValue.
    d[device_field::kConfigurationCount] = 1;
    return Bytes(d);
}

std::vector<std::uint8_t> ConfigurationDescriptor(const UsbDeviceDescription& description) {
    std::vector<std::uint8_t> out;
    // The configuration header comes first in `out`, so its total length can be patched in at the
    // end.
    auto c = Header<kConfigurationSize>(kConfiguration);
    c[configuration_field::kInterfaceCount] = static_cast<std::uint8_t>(description.interfaces.size());
    c[configuration_field::kValue] = kConfigurationValue;
    c[configuration_field::kAttributes] = kBusPoweredWithWakeUp;
    c[configuration_field::kMaxPower] = kHundredMilliamps;
    Append(out, c);
    // For each interface the order is interface, HID descriptor, then endpoints, so the HID
    // descriptor sits between an interface and its endpoints.
    for (const auto& interface : description.interfaces) {
        auto i = Header<kInterfaceSize>(kInterface);
        i[interface_field::kNumber] = interface.number;
        // Counts come from the description, so adding an interface or endpoint there changes the
        // descriptor with no edit here.
        i[interface_field::kEndpointCount] = static_cast<std::uint8_t>(interface.endpoints.size());
        i[interface_field::kClass] = kHidClass;
        i[interface_field::kSubclass] = interface.subclass;
        i[interface_field::kProtocol] = interface.protocol;
        Append(out, i);
        auto h = Header<kHidSize>(kHid);
        PutUsb16(h, hid_field::kHidRelease, kHid111);
        h[hid_field::kDescriptorCount] = 1;
        h[hid_field::kReportType] = kHidReport;
        // Tells the host how many bytes this interface's report descriptor has.
        PutUsb16(h, hid_field::kReportLength, static_cast<std::uint16_t>(interface.reportDescriptor.size()));
        Append(out, h);
        for (const auto& endpoint : interface.endpoints) {
            auto e = Header<kEndpointSize>(kEndpoint);
            e[endpoint_field::kAddress] = endpoint.address;
            // Every endpoint is an interrupt endpoint; only the address, packet size and interval
            // vary.
            e[endpoint_field::kAttributes] = kInterruptTransfer;
            PutUsb16(e, endpoint_field::kMaxPacketSize, endpoint.maxPacketSize);
            e[endpoint_field::kInterval] = endpoint.intervalMs;
            Append(out, e);
        }
    }
    // Written last, once every descriptor is appended, as the size of all of `out`.
    PutUsb16(out, configuration_field::kTotalLength, static_cast<std::uint16_t>(out.size()));
    return out;
}

std::optional<std::vector<std::uint8_t>> StringDescriptor(const UsbDeviceDescription& description, std::uint8_t index) {
    // Byte 0, the length, holds 0 until the contents are known.
    std::vector<std::uint8_t> out{0, kString};
    if (index == 0) {
        // Index 0 lists the supported languages: just kEnglishUs, low byte first.
        out.push_back(static_cast<std::uint8_t>(kEnglishUs & 0xFF));
        out.push_back(static_cast<std::uint8_t>(kEnglishUs >> 8));
    } else if (index == kManufacturerIndex || index == kProductIndex) {
        // The names are plain ASCII, so each character is one UTF-16 unit.
        for (const char c : index == kManufacturerIndex ? description.manufacturer : description.product) {
            // Example: product "AB" gives 'A', 0, 'B', 0, and with the two header bytes a length
            // of 6.
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(0);
        }
    } else {
        // No descriptor comes back for any other index.
        return std::nullopt;
    }
    out[0] = static_cast<std::uint8_t>(out.size());
    return out;
}

const UsbInterfaceDescription* FindInterface(const UsbDeviceDescription& description, std::uint8_t number) {
    // The first interface with that number, or null when there is none.
    const auto it = std::find_if(description.interfaces.begin(), description.interfaces.end(),
                                 [&](const UsbInterfaceDescription& i) { return i.number == number; });
    return it == description.interfaces.end() ? nullptr : &*it;
}

// Searches every endpoint of every interface. The first interface that lists the address wins, and
// the result is null when none does.
const UsbInterfaceDescription* FindInterfaceOfEndpoint(const UsbDeviceDescription& description, std::uint8_t address) {
    for (const auto& interface : description.interfaces) {
        for (const auto& endpoint : interface.endpoints) {
            if (endpoint.address == address) {
                return &interface;
            }
        }
    }
    return nullptr;
}

// The keyboard as three interfaces: boot keys, media keys, and the configuration interface at
// KEYBOARD_INTERFACE_NUMBER. The configuration interface has both an in and an out endpoint; the
// other two have only an in endpoint.
UsbDeviceDescription KeyboardUsbDeviceDescription() {
    using namespace keyboard_usb;
    UsbDeviceDescription description;
    description.vendorId = KEYBOARD_VENDOR_ID;
    description.productId = KEYBOARD_PRODUCT_ID;
    description.manufacturer = "Solvane";
    description.product = "USB-level virtual keyboard";
    description.interfaces = {
        {kKeysInterface, kBootSubclass, kKeyboardProtocol, Bytes(kBootKeyboardReportDescriptor),
         {{kKeysIn, kBootReportSize, 10}}},
        {kMediaInterface, 0, 0, Bytes(kMediaKeysReportDescriptor), {{kMediaIn, 8, 10}}},
        {static_cast<std::uint8_t>(KEYBOARD_INTERFACE_NUMBER), 0, 0, Bytes(kVendorReportDescriptor),
         {{kVendorIn, kDataPayloadSize, 1}, {kVendorOut, kDataPayloadSize, 1}}},
    };
    return description;
}

UsbDeviceDescription UnrelatedUsbDeviceDescription() {
    UsbDeviceDescription description;
    // A device with a boot mouse interface and a second interface that carries the keyboard's
    // vendor report descriptor, though with only an in endpoint.
    description.vendorId = 0x046D;
    description.productId = 0xC077;
    description.manufacturer = "Solvane";
    description.product = "Unrelated virtual mouse";
    description.interfaces = {
        {0, kBootSubclass, kMouseProtocol, Bytes(kBootMouseReportDescriptor), {{0x81, 4, 10}}},
        {3, 0, 0, Bytes(kVendorReportDescriptor), {{0x82, kDataPayloadSize, 1}}},
    };
    return description;
}

}  // namespace solvane
