#include <gtest/gtest.h>

#include <cerrno>

#include "link/Commands.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "sim/UsbDescriptors.h"
#include "sim/UsbIpLink.h"
#include "sim/UsbKeyboard.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

// Writes big-endian, most significant byte first: 0x01020304 becomes the bytes 01 02 03 04 at
// offset to offset+3.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// The inverse of Put32: the bytes 01 02 03 04 give back 0x01020304.
std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
    }
    return value;
}

// One reply from the link. in holds data only for a RET_SUBMIT to an IN transfer.
struct Answer {
    std::uint32_t command = 0;
    std::uint32_t sequence = 0;
    int status = 0;
    std::vector<std::uint8_t> in;
};

// The host's side of the wire, as vhci_hcd speaks it: builds submits and unlinks and reads the
// device's answers.
class Host {
public:
    explicit Host(UsbIpDeviceLink& link) : m_link(link) {}

    // Sends the packet SubmitPacket builds and returns its sequence number, which Unlink can then
    // be given.
    std::uint32_t Submit(std::uint8_t endpoint, bool in, std::uint32_t length, UsbSetup setup = {},
                         std::vector<std::uint8_t> out = {}) {
        EXPECT_TRUE(m_link.Receive(SubmitPacket(endpoint, in, length, setup, std::move(out))));
        return m_sequence;
    }

    // The bytes of the next submit, without sending them.
    std::vector<std::uint8_t> SubmitPacket(std::uint8_t endpoint, bool in, std::uint32_t length, UsbSetup setup = {},
                                           std::vector<std::uint8_t> out = {}) {
        // Every packet starts with a zeroed header; fields not set here stay 0.
        std::vector<std::uint8_t> packet(usbip::kHeaderSize, 0);
        Put32(packet, usbip::kCommand, usbip::kCmdSubmit);
        // Sequence numbers start at 1, and even an unsent packet uses one up.
        Put32(packet, usbip::kSequence, ++m_sequence);
        Put32(packet, usbip::kDirection, in ? usbip::kDirectionIn : 0);
        Put32(packet, usbip::kEndpoint, endpoint);
        // For IN, the requested length; for OUT, the size of the data appended after the header.
        Put32(packet, usbip::kBufferLength, in ? length : static_cast<std::uint32_t>(out.size()));
        const auto setupBytes = setup.Bytes();
        std::copy(setupBytes.begin(), setupBytes.end(), packet.begin() + usbip::kSetup);
        packet.insert(packet.end(), out.begin(), out.end());
        // Remembered so that Answers knows whether this sequence's reply carries data.
        m_in[m_sequence] = in;
        return packet;
    }

    // Cancels the submit with sequence victim. The unlink gets a sequence of its own, marked as
    // carrying no data.
    void Unlink(std::uint32_t victim) {
        std::vector<std::uint8_t> packet(usbip::kHeaderSize, 0);
        Put32(packet, usbip::kCommand, usbip::kCmdUnlink);
        Put32(packet, usbip::kSequence, ++m_sequence);
        Put32(packet, usbip::kUnlinkSequence, victim);
        m_in[m_sequence] = false;
        EXPECT_TRUE(m_link.Receive(packet));
    }

    // Splits everything the link has queued into replies, header by header. Data follows a header
    // only for RET_SUBMIT to an IN sequence, with actual_length bytes. A trailing piece shorter
    // than a header is not read.
    std::vector<Answer> Answers() {
        const auto bytes = m_link.TakeReplies();
        std::vector<Answer> answers;
        for (std::size_t at = 0; at + usbip::kHeaderSize <= bytes.size();) {
            const std::vector<std::uint8_t> header(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + usbip::kHeaderSize));
            Answer answer{Get32(header, usbip::kCommand), Get32(header, usbip::kSequence),
                          static_cast<int>(Get32(header, usbip::kStatus)), {}};
            at += usbip::kHeaderSize;
            // operator[] yields false for a sequence the Host never sent, so such a reply is read
            // as carrying no data.
            if (answer.command == usbip::kRetSubmit && m_in[answer.sequence]) {
                const std::size_t length = Get32(header, usbip::kActualLength);
                answer.in.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
                at += length;
            }
            answers.push_back(std::move(answer));
        }
        return answers;
    }

    // One transfer that must end at once.
    Answer Transfer(std::uint8_t endpoint, bool in, std::uint32_t length, UsbSetup setup = {},
                    std::vector<std::uint8_t> out = {}) {
        // The test fails unless exactly one reply came back. With none, a default Answer is
        // returned.
        Submit(endpoint, in, length, setup, std::move(out));
        auto answers = Answers();
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Answer{} : answers.front();
    }

private:
    UsbIpDeviceLink& m_link;
    std::uint32_t m_sequence = 0;
    std::map<std::uint32_t, bool> m_in;
};

// The vendor interface's number, used as wIndex in the feature requests below and in the report
// descriptor request.
constexpr std::uint8_t kVendorInterface = KEYBOARD_INTERFACE_NUMBER;
constexpr UsbSetup kSetFeature{0x21, usb_setup::kSetReport, 0x0300, kVendorInterface, kReplySize};
constexpr UsbSetup kGetFeature{0xA1, usb_setup::kGetReport, 0x0300, kVendorInterface, kReplySize};

// The link's transport as the kernel's usbhid and hidraw drive it: feature reports on the
// control pipe without their report ID, data reports on the interrupt endpoints. A transfer the
// keyboard leaves unanswered is unlinked, as the kernel does when it gives up.
class UsbHostTransport final : public HidTransport {
public:
    // Every call becomes one or two host transfers on the rig's link. The handle and timeout
    // arguments are not used.
    explicit UsbHostTransport(Host& host) : m_host(host) {}

    std::vector<HidInterfaceInfo> Enumerate() override {
        return {{"usb:3", KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, KEYBOARD_INTERFACE_NUMBER}};
    }
    // A fixed handle, since there is one keyboard and one link.
    Result<HidHandle> Open(const std::string&) override { return HidHandle{1}; }
    void Close(HidHandle) override {}
    Status SetFeature(HidHandle, const FeatureReport& report) override {
        // The report's first byte, the report ID, is left out of the control data, as the file's
        // comment above describes.
        return Outcome(m_host.Transfer(0, false, 0, kSetFeature, {report.begin() + 1, report.end()}).status == 0);
    }
    Status GetFeature(HidHandle, FeatureReport& report) override {
        // Submitted, then answered at once or unlinked by Finish. An answer of any size other than
        // kReplySize counts as a stall.
        const auto answer = Finish(m_host.Submit(0, true, kReplySize, kGetFeature));
        if (!answer || answer->in.size() != kReplySize) {
            return Outcome(false);
        }
        // The answer is copied after byte 0, so the report ID slot keeps whatever the caller had
        // there.
        std::copy(answer->in.begin(), answer->in.end(), report.begin() + 1);
        return Status::Ok();
    }
    Status WriteReport(HidHandle, const DataReport& report) override {
        return Outcome(
            m_host.Transfer(keyboard_usb::kVendorOut, false, 0, {}, {report.begin() + 1, report.end()}).status == 0);
    }
    Status ReadReport(HidHandle, DataReport& report, int) override {
        // The mask keeps the low four bits of the endpoint address, the endpoint number, dropping
        // the direction bit that the USB/IP endpoint field does not carry.
        const auto answer = Finish(m_host.Submit(keyboard_usb::kVendorIn & 0x0F, true, kDataPayloadSize));
        if (!answer) {
            return {ErrorCode::Timeout, "no input report"};
        }
        std::copy(answer->in.begin(), answer->in.end(), report.begin() + 1);
        return Status::Ok();
    }
    // Input is only ever asked for, one report at a time, so none waits unread.
    Result<std::size_t> DiscardInput(HidHandle) override { return std::size_t{0}; }

private:
    // Any refused transfer is reported as Disconnected "stalled", whatever the reply's status.
    static Status Outcome(bool taken) { return taken ? Status::Ok() : Status{ErrorCode::Disconnected, "stalled"}; }

    // The keyboard answers a pending submit in the same Receive or not at all. So if no reply is
    // queued, the submit is unlinked at once, and its reply must have status -ECONNRESET.
    std::optional<Answer> Finish(std::uint32_t sequence) {
        auto answers = m_host.Answers();
        if (!answers.empty()) {
            return answers.front();
        }
        m_host.Unlink(sequence);
        EXPECT_EQ(m_host.Answers().front().status, -ECONNRESET);
        return std::nullopt;
    }

    Host& m_host;
};

// A USB keyboard on a link, with the host's side and the keyboard's own trace.
struct UsbRig {
    // The keyboard's trace goes into log, which is declared before keyboard so it exists when the
    // first line is written. The link is built on the keyboard's device and the host on the link,
    // as the member order requires; Plug runs only after all of them exist.
    UsbRig() : keyboard(testing::TracedKeyboard::QuickOptions(), [this](std::string_view line) { log.emplace_back(line); }) {
        keyboard.Plug();
    }

    std::vector<std::string> log;
    UsbKeyboard keyboard;
    UsbIpDeviceLink link{keyboard.device()};
    Host host{link};
};

TEST(UsbKeyboardTest, DescribesInterfacesZeroOneAndThreeOfTheKeyboard) {
    const auto description = KeyboardUsbDeviceDescription();
    const auto configuration = ConfigurationDescriptor(description);
    // Standard USB layout: wTotalLength at offset 2 must equal the whole length, and
    // bNumInterfaces at offset 4 must be 3.
    ASSERT_GE(configuration.size(), usb_descriptor::kConfigurationSize);
    EXPECT_EQ(GetUsb16(configuration, 2), configuration.size());
    EXPECT_EQ(configuration[4], 3);
    // Walk the descriptors: every interface is HID and its HID descriptor gives the length of
    // its report descriptor.
    std::vector<int> numbers;
    // Steps by each descriptor's own bLength. The check below stops the walk if a length of 0
    // would keep it in place.
    for (std::size_t at = usb_descriptor::kConfigurationSize; at < configuration.size(); at += configuration[at]) {
        ASSERT_GT(configuration[at], 0);
        if (configuration[at + 1] == usb_descriptor::kInterface) {
            numbers.push_back(configuration[at + 2]);
            EXPECT_EQ(configuration[at + 5], usb_descriptor::kHidClass);
            // The HID descriptor follows the interface descriptor directly. Its wDescriptorLength
            // at offset 7 is the length of the report descriptor.
            const std::size_t hid = at + usb_descriptor::kInterfaceSize;
            ASSERT_EQ(configuration[hid + 1], usb_descriptor::kHid);
            const auto* interface = FindInterface(description, configuration[at + 2]);
            ASSERT_NE(interface, nullptr);
            EXPECT_EQ(GetUsb16(configuration, hid + 7),
                      interface->reportDescriptor.size());
        }
    }
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 3}));
    const auto device = DeviceDescriptor(description);
    // idVendor is at offset 8 of the device descriptor, idProduct at 10.
    EXPECT_EQ(GetUsb16(device, 8), KEYBOARD_VENDOR_ID);
    EXPECT_EQ(GetUsb16(device, 10), KEYBOARD_PRODUCT_ID);
}

TEST(UsbKeyboardTest, AnswersDescriptorRequestsAndStallsWhatItDoesNotHave) {
    UsbRig rig;
    // The high byte of wValue is the descriptor type: 0x01 device, 0x02 configuration, 0x22 HID
    // report, 0x06 qualifier.
    const auto device = rig.host.Transfer(0, true, 64, {0x80, usb_setup::kGetDescriptor, 0x0100, 0, 64});
    EXPECT_EQ(device.in, DeviceDescriptor(KeyboardUsbDeviceDescription()));
    // The host asks for the first bytes of the configuration to learn its length.
    const auto head = rig.host.Transfer(0, true, 9, {0x80, usb_setup::kGetDescriptor, 0x0200, 0, 9});
    EXPECT_EQ(head.in.size(), 9u);
    // A report descriptor request goes to an interface, hence 0x81 and the vendor interface as
    // wIndex.
    const auto report = rig.host.Transfer(0, true, 255, {0x81, usb_setup::kGetDescriptor, 0x2200, kVendorInterface, 255});
    EXPECT_EQ(report.in, FindInterface(KeyboardUsbDeviceDescription(), kVendorInterface)->reportDescriptor);
    const auto qualifier = rig.host.Transfer(0, true, 10, {0x80, usb_setup::kGetDescriptor, 0x0600, 0, 10});
    // -EPIPE is how a stall comes back over the link.
    EXPECT_EQ(qualifier.status, -EPIPE);
    EXPECT_EQ(rig.host.Transfer(5, true, 64).status, -EPIPE);  // no such endpoint
}

TEST(UsbKeyboardTest, EverySequenceOverTheWireMatchesTheVirtualKeyboard) {
    // The same sequences on the in-process keyboard and through the USB keyboard give the same
    // trace, and the keyboard's own trace shows exactly the reports that crossed the wire.
    testing::TracedKeyboard direct;
    ASSERT_TRUE(direct.Connect());
    UsbRig rig;
    UsbHostTransport transport(rig.host);
    std::vector<std::string> hostLog;
    TracingTransport traced(transport, [&](std::string_view line) { hostLog.emplace_back(line); });
    KeyboardLink link(traced, nullptr);
    ASSERT_TRUE(link.FindKeyboardPath() && link.OpenKeyboard());

    DeviceImage image;
    image.setKeyResponse(6);
    image.keyMapBlock()[17] = 0x42;
    image.macroBlock(31)[191] = 0x77;
    // Runs identical steps on both links. readBack is reused, so ReadAll reads into what
    // ReadBackWorker left.
    for (auto* target : {&direct.link, &link}) {
        DeviceImage copy = image;
        ASSERT_TRUE(WriteAllVerified(*target, copy).ok());
        DeviceImage readBack;
        FirmwareVersion firmware;
        ASSERT_TRUE(ReadBackWorker(*target, readBack, firmware));
        ASSERT_TRUE(FactoryResetSequence(*target));
        ASSERT_TRUE(ReadAll(*target, readBack));
    }
    std::vector<std::string> reports;
    // Lines starting with "pause" do not appear in the USB keyboard's or the host's trace, so they
    // are dropped before comparing.
    std::copy_if(direct.log.begin(), direct.log.end(), std::back_inserter(reports),
                 [](const std::string& line) { return !line.starts_with("pause"); });
    // hostLog sees the reports as the transport sends them, and rig.log as the keyboard takes
    // them; both must match the in-process trace.
    EXPECT_EQ(hostLog, reports);
    EXPECT_EQ(rig.log, reports);
}

// The report ID is dropped, as UsbHostTransport::SetFeature does, so the bytes can go straight
// into a control transfer.
std::vector<std::uint8_t> CommandBytes(std::uint8_t command, CommandParameters parameters = {}) {
    const auto report = MakeFeatureReport(command, parameters);
    return {report.begin() + 1, report.end()};
}

TEST(UsbKeyboardTest, ASilentKeyboardLeavesTheReplyUnansweredUntilTheHostGivesUp) {
    UsbRig rig;
    rig.keyboard.keyboard().setSilent(true);
    // The command itself is taken on the bus, and ignored.
    EXPECT_EQ(rig.host.Transfer(0, false, 0, kSetFeature, CommandBytes(CMD_GET_VERSION)).status, 0);
    const auto read = rig.host.Submit(0, true, kReplySize, kGetFeature);
    // The GET_REPORT stays pending: no reply of any kind.
    EXPECT_TRUE(rig.host.Answers().empty());
    rig.host.Unlink(read);
    const auto answers = rig.host.Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].command, usbip::kRetUnlink);
    EXPECT_EQ(answers[0].status, -ECONNRESET);

    // Once it talks again: an answer not yet sent can still be cancelled, one sent cannot.
    rig.keyboard.keyboard().setSilent(false);
    EXPECT_EQ(rig.host.Transfer(0, false, 0, kSetFeature, CommandBytes(CMD_GET_VERSION)).status, 0);
    // Submitted and unlinked before any Answers call. The single reply is the cancellation, so the
    // pending read had not been answered.
    rig.host.Unlink(rig.host.Submit(0, true, kReplySize, kGetFeature));
    const auto cancelled = rig.host.Answers();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].status, -ECONNRESET);
    const auto answered = rig.host.Transfer(0, true, kReplySize, kGetFeature);
    EXPECT_EQ(answered.in.at(0), CMD_GET_VERSION);
    // Unlinking an answered transfer returns status 0 instead of -ECONNRESET.
    rig.host.Unlink(answered.sequence);
    EXPECT_EQ(rig.host.Answers().at(0).status, 0);
}

TEST(UsbKeyboardTest, TheCableComesOutAtTheChosenDataReport) {
    UsbRig rig;
    const auto before = rig.keyboard.keyboard().flash();
    // Two data reports are taken. The third is refused with -EPROTO and leaves an unplug request.
    rig.keyboard.vendor().UnplugAfterOutputReports(2);
    EXPECT_EQ(rig.host.Transfer(0, false, 0, kSetFeature, CommandBytes(CMD_SET_KEY_MAP, {.p3 = kKeyMapReportCount})).status, 0);
    const std::vector<std::uint8_t> payload(kDataPayloadSize, 0x5A);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rig.host.Transfer(keyboard_usb::kVendorOut, false, 0, {}, payload).status, 0);
        EXPECT_FALSE(rig.keyboard.vendor().unplugRequested());
    }
    EXPECT_EQ(rig.host.Transfer(keyboard_usb::kVendorOut, false, 0, {}, payload).status, -EPROTO);
    EXPECT_TRUE(rig.keyboard.vendor().unplugRequested());
    rig.keyboard.Unplug();
    rig.keyboard.Plug();
    EXPECT_FALSE(rig.keyboard.vendor().unplugRequested());
    // Flash is unchanged because the key map transfer was cut short before all kKeyMapReportCount
    // reports arrived; the trace shows only the two writes taken.
    EXPECT_EQ(rig.keyboard.keyboard().flash(), before);
    EXPECT_EQ(std::count_if(rig.log.begin(), rig.log.end(), [](const std::string& l) { return l.starts_with("write"); }), 2);
}

TEST(UsbKeyboardTest, ATappedKeyReachesInterfaceZeroAsAPressAndARelease) {
    UsbRig rig;
    const std::uint8_t keysIn = keyboard_usb::kKeysIn & 0x0F;
    // An interrupt IN left pending; the keyboard answers it only when there is a key change.
    rig.host.Submit(keysIn, true, keyboard_usb::kBootReportSize);  // the host polls before any key
    EXPECT_TRUE(rig.host.Answers().empty());
    rig.keyboard.keys().Tap(0x3E);
    const auto press = rig.host.Answers();
    ASSERT_EQ(press.size(), 1u);
    // The boot keyboard report's eight bytes: modifiers, a reserved byte, then the key codes, so a
    // tapped key lands in byte 2.
    EXPECT_EQ(press[0].in, (std::vector<std::uint8_t>{0, 0, 0x3E, 0, 0, 0, 0, 0}));
    // The next poll is answered at once with the release, all zeros.
    EXPECT_EQ(rig.host.Transfer(keysIn, true, keyboard_usb::kBootReportSize).in, std::vector<std::uint8_t>(8, 0));
}

TEST(UsbKeyboardTest, TakesPacketsInPiecesAndRefusesAStreamOutOfStep) {
    UsbRig rig;
    const auto packet = rig.host.SubmitPacket(0, false, 0, kSetFeature, CommandBytes(CMD_SET_GAME_MODE, {.p1 = 1}));
    // Fed one byte at a time; each partial Receive is accepted.
    for (const auto byte : packet) {
        ASSERT_TRUE(rig.link.Receive(std::span(&byte, 1)));
    }
    // Exactly one reply once the last byte completes the packet, and the command has taken effect.
    EXPECT_EQ(rig.host.Answers().size(), 1u);
    EXPECT_EQ(rig.keyboard.keyboard().flash().gameMode, 1);

    std::vector<std::uint8_t> nonsense(usbip::kHeaderSize, 0);
    // The header is big-endian, so offset +3 is the command's low byte. An unknown command makes
    // Receive return false.
    nonsense[usbip::kCommand + 3] = 0x99;
    EXPECT_FALSE(rig.link.Receive(nonsense));
}

}  // namespace
}  // namespace solvane
