/*
 * Simulates a HID-class USB device behind a transfer queue. Submit sends endpoint 0 to Control,
 * which answers standard requests from the device description and passes HID class requests to the
 * UsbHidFunction of the addressed interface; other endpoints go to Interrupt. Results are not
 * returned directly but collected in m_done through Complete. OUT interrupt transfers and most
 * control transfers end at once, IN interrupt transfers queue per endpoint address until
 * TakeCompletions finds a report, and GET_REPORTs a function leaves open wait in m_unanswered.
 * Cancel removes a transfer from whichever of these holds it, and Reset empties them all.
 */
#include "sim/UsbHidDevice.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace solvane {
namespace {

using namespace usb_setup;

// What a control transfer gets: data (possibly none), a stall, no answer at all, or a
// transaction that fails on the bus.
struct Answer {
    // Stall is the default, so any request Control does not recognise ends as a stall; Unanswered
    // and Failed are set only by Control, from a function's result.
    enum class Kind { Reply, Stall, Unanswered, Failed };
    Kind kind = Kind::Stall;
    std::vector<std::uint8_t> data;

    static Answer Reply(std::vector<std::uint8_t> data = {}) { return {Kind::Reply, std::move(data)}; }
    static Answer Stall() { return {}; }
};

Answer ReplyOrStall(std::optional<std::vector<std::uint8_t>> data) {
    return data ? Answer::Reply(std::move(*data)) : Answer::Stall();
}

// wValue carries the descriptor type in its high byte and the index in its low byte, so 0x0302
// asks for string 2, the product name. With an interface as recipient, wIndex names the interface
// and only its HID report descriptor is served; any other type, or an interface not in the
// description, stalls.
Answer GetDescriptor(const UsbDeviceDescription& description, const UsbSetup& setup) {
    const auto type = static_cast<std::uint8_t>(setup.value >> 8);
    const auto index = static_cast<std::uint8_t>(setup.value & 0xFF);
    if ((setup.requestType & kRecipientMask) == kRecipientInterface) {
        const UsbInterfaceDescription* interface = FindInterface(description, static_cast<std::uint8_t>(setup.index));
        if (interface == nullptr || type != usb_descriptor::kHidReport) {
            return Answer::Stall();
        }
        return Answer::Reply(interface->reportDescriptor);
    }
    switch (type) {
        case usb_descriptor::kDevice:
            return Answer::Reply(DeviceDescriptor(description));
        case usb_descriptor::kConfiguration:
            return Answer::Reply(ConfigurationDescriptor(description));
        case usb_descriptor::kString:
            return ReplyOrStall(StringDescriptor(description, index));
        default:
            // A full-speed device has no qualifier and no capability descriptors.
            return Answer::Stall();
    }
}

}  // namespace

// Parse and Bytes are inverses: the two single bytes sit at their offsets and the three 16-bit
// fields are read and written little-endian through GetUsb16 and PutUsb16.
UsbSetup UsbSetup::Parse(std::span<const std::uint8_t, kSize> bytes) {
    return {bytes[kRequestType], bytes[kRequest], GetUsb16(bytes, kValue), GetUsb16(bytes, kIndex),
            GetUsb16(bytes, kLength)};
}

std::array<std::uint8_t, kSize> UsbSetup::Bytes() const {
    std::array<std::uint8_t, kSize> bytes{};
    bytes[kRequestType] = requestType;
    bytes[kRequest] = request;
    PutUsb16(bytes, kValue, value);
    PutUsb16(bytes, kIndex, index);
    PutUsb16(bytes, kLength, length);
    return bytes;
}

// The base function accepts every SET_REPORT and interrupt OUT report, answers GET_REPORT with
// length zero bytes and never has input, so its IN transfers wait until cancelled or reset.
bool UsbHidFunction::SetReport(HidReportType, std::uint8_t, std::span<const std::uint8_t>) { return true; }

std::optional<std::vector<std::uint8_t>> UsbHidFunction::GetReport(HidReportType, std::uint8_t, std::size_t length) {
    return std::vector<std::uint8_t>(length, 0);
}

bool UsbHidFunction::Output(std::span<const std::uint8_t>) { return true; }

std::optional<std::vector<std::uint8_t>> UsbHidFunction::NextInput() { return std::nullopt; }

// Functions pair with interfaces by position and are stored under each interface's number; surplus
// entries in either list are ignored, and an interface left without a function stalls class
// requests and fails its interrupt transfers with -EPIPE.
UsbHidDevice::UsbHidDevice(UsbDeviceDescription description, std::vector<UsbHidFunction*> functions) : m_description(std::move(description)) {
    for (std::size_t i = 0; i < m_description.interfaces.size() && i < functions.size(); ++i) {
        m_functions[m_description.interfaces[i].number] = functions[i];
    }
}

UsbHidFunction* UsbHidDevice::FunctionOf(std::uint8_t interfaceNumber) const {
    const auto it = m_functions.find(interfaceNumber);
    return it == m_functions.end() ? nullptr : it->second;
}

// Every ending passes through here, so m_done keeps transfers in the order they ended.
void UsbHidDevice::Complete(std::uint32_t id, int status, std::vector<std::uint8_t> in, std::uint32_t outLength) {
    m_done.push_back({id, status, std::move(in), outLength});
}

void UsbHidDevice::Submit(UsbTransfer transfer) {
    if (transfer.endpoint == 0) {
        Control(transfer);
    } else {
        Interrupt(std::move(transfer));
    }
}

void UsbHidDevice::Control(const UsbTransfer& transfer) {
    const UsbSetup& setup = transfer.setup;
    Answer answer;
    if ((setup.requestType & kTypeMask) == kTypeStandard) {
        switch (setup.request) {
            case kGetDescriptor:
                answer = GetDescriptor(m_description, setup);
                break;
            case kGetStatus:
                answer = Answer::Reply({0, 0});
                break;
            case kGetConfiguration:
                answer = Answer::Reply({m_configuration});
                break;
            case kSetConfiguration:
                m_configuration = static_cast<std::uint8_t>(setup.value & 0xFF);
                answer = Answer::Reply();
                break;
            case kGetInterface:
                answer = Answer::Reply({0});
                break;
            case kSetInterface:
            case kClearFeature:
            case kSetFeature:
                answer = Answer::Reply();
                break;
            default:
                break;
        }
    } else if ((setup.requestType & kTypeMask) == kTypeClass &&
               (setup.requestType & kRecipientMask) == kRecipientInterface) {
        // Only the low byte of wIndex is the interface number; wValue holds the report type high
        // and the report ID low, so 0x0300 is feature report 0.
        UsbHidFunction* function = FunctionOf(static_cast<std::uint8_t>(setup.index & 0xFF));
        const auto type = static_cast<HidReportType>(setup.value >> 8);
        const auto id = static_cast<std::uint8_t>(setup.value & 0xFF);
        if (function != nullptr) {
            switch (setup.request) {
                case kSetReport:
                    if (function->SetReport(type, id, transfer.out)) {
                        answer = Answer::Reply();
                    } else {
                        answer.kind = Answer::Kind::Failed;
                    }
                    break;
                case kGetReport:
                    if (auto report = function->GetReport(type, id, setup.length)) {
                        answer = Answer::Reply(std::move(*report));
                    } else {
                        answer.kind = Answer::Kind::Unanswered;
                    }
                    break;
                case kGetIdle:
                    answer = Answer::Reply({0});
                    break;
                case kGetProtocol:
                    answer = Answer::Reply({1});  // report protocol
                    break;
                case kSetIdle:
                case kSetProtocol:
                    answer = Answer::Reply();
                    break;
                default:
                    break;
            }
        }
    }
    // Stall and Failed become -EPIPE and -EPROTO; Unanswered records the id with no completion, so
    // only Cancel or Reset ends it.
    switch (answer.kind) {
        case Answer::Kind::Stall:
            Complete(transfer.id, -EPIPE);
            break;
        case Answer::Kind::Unanswered:
            m_unanswered.push_back(transfer.id);
            break;
        case Answer::Kind::Failed:
            Complete(transfer.id, -EPROTO);
            break;
        case Answer::Kind::Reply:
            if (setup.requestType & kDeviceToHost) {
                // An IN reply is cut to the smallest of what was produced, wLength and the host's
                // buffer: asking 64 bytes of the 18-byte device descriptor yields 18, asking 8
                // yields 8.
                const std::size_t length = std::min<std::size_t>({answer.data.size(), setup.length, transfer.inLength});
                answer.data.resize(length);
                Complete(transfer.id, 0, std::move(answer.data));
            } else {
                // A host-to-device reply reports the whole OUT data as transferred.
                Complete(transfer.id, 0, {}, static_cast<std::uint32_t>(transfer.out.size()));
            }
            break;
    }
}

void UsbHidDevice::Interrupt(UsbTransfer transfer) {
    // The transfer's endpoint lacks its direction bit, so it is restored to match the descriptor
    // addresses: endpoint 3 IN becomes 0x83, endpoint 4 OUT stays 0x04.
    const auto address = static_cast<std::uint8_t>(transfer.endpoint | (transfer.in ? usb_descriptor::kEndpointIn : 0));
    const UsbInterfaceDescription* interface = FindInterfaceOfEndpoint(m_description, address);
    UsbHidFunction* function = interface != nullptr ? FunctionOf(interface->number) : nullptr;
    if (function == nullptr) {
        Complete(transfer.id, -EPIPE);
    } else if (transfer.in) {
        // IN transfers are answered only in TakeCompletions, and each endpoint's queue keeps
        // submit order.
        m_waitingIn[address].push_back({transfer.id, transfer.inLength});
    } else if (function->Output(transfer.out)) {
        Complete(transfer.id, 0, {}, static_cast<std::uint32_t>(transfer.out.size()));
    } else {
        Complete(transfer.id, -EPROTO);
    }
}

// Searches waiting IN transfers, then unanswered control transfers, then completions not yet
// taken; false means TakeCompletions already handed the id out or it was never submitted here.
bool UsbHidDevice::Cancel(std::uint32_t id) {
    for (auto& [address, queue] : m_waitingIn) {
        const auto it = std::find_if(queue.begin(), queue.end(), [&](const Waiting& w) { return w.id == id; });
        if (it != queue.end()) {
            queue.erase(it);
            return true;
        }
    }
    if (const auto it = std::find(m_unanswered.begin(), m_unanswered.end(), id); it != m_unanswered.end()) {
        m_unanswered.erase(it);
        return true;
    }
    // Ended here but not yet told to the host: the host's cancel wins.
    const auto done = std::find_if(m_done.begin(), m_done.end(), [&](const UsbCompletion& c) { return c.id == id; });
    if (done != m_done.end()) {
        m_done.erase(done);
        return true;
    }
    return false;
}

std::vector<UsbCompletion> UsbHidDevice::TakeCompletions() {
    for (auto& [address, queue] : m_waitingIn) {
        UsbHidFunction* function = FunctionOf(FindInterfaceOfEndpoint(m_description, address)->number);
        // Reports go to the oldest waiting transfer first, each cut to that transfer's length; the
        // loop stops as soon as the function has nothing, leaving later transfers queued.
        while (!queue.empty()) {
            auto report = function->NextInput();
            if (!report) {
                break;
            }
            report->resize(std::min<std::size_t>(report->size(), queue.front().length));
            Complete(queue.front().id, 0, std::move(*report));
            queue.pop_front();
        }
    }
    // The completions are handed back and m_done is left empty for the next round.
    return std::exchange(m_done, {});
}

void UsbHidDevice::Reset() {
    m_waitingIn.clear();
    m_unanswered.clear();
    m_done.clear();
    // Configuration returns to 0 until the host sends SET_CONFIGURATION again.
    m_configuration = 0;
}

}  // namespace solvane
