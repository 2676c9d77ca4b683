/*
 * Runs the transport on the fuzzer's bytes, taken one at a time by Next from a single shared
 * position, so the order of calls decides which byte answers which call. Each sending call takes
 * one control byte. GetFeature takes a control byte and then fills the report from the bytes after
 * it. ReadReport takes a control byte that picks between gone, time-out and a filled report.
 * Failures are counted, and so is every call that comes after the first of them.
 */
#include "FuzzedKeyboard.h"

#include "link/KeyboardLink.h"

namespace solvane::fuzz {
namespace {

constexpr std::uint8_t kFailEvery = 0x3F;  // a control byte with these bits clear fails the call
const std::string kPath = "fuzzed:keyboard";

Status Gone() { return {ErrorCode::Disconnected, "the fuzzed keyboard is gone"}; }

}  // namespace

std::vector<HidInterfaceInfo> FuzzedKeyboard::Enumerate() {
    // The first entry has the keyboard's vendor and product but interface 0 and another path,
    // which Open refuses.
    return {{"fuzzed:other", KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, 0},
            {kPath, KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, KEYBOARD_INTERFACE_NUMBER}};
}

Result<HidHandle> FuzzedKeyboard::Open(const std::string& path) {
    if (path != kPath) {
        return Status{ErrorCode::PermissionDenied, "only the fuzzed keyboard opens"};
    }
    m_open = true;
    return kHandle;
}

void FuzzedKeyboard::Close(HidHandle handle) {
    if (handle == kHandle) {
        m_open = false;
    }
}

// Past the end this gives 0, so a reply that outruns the bytes is filled with zeros.
std::uint8_t FuzzedKeyboard::Next() { return m_position < m_bytes.size() ? m_bytes[m_position++] : 0; }

bool FuzzedKeyboard::Usable(HidHandle handle) {
    // Counted before this call can fail, so the call that fails first is not itself counted.
    if (m_failures != 0) {
        ++m_callsAfterFailure;
    }
    return handle == kHandle && m_open;
}

Status FuzzedKeyboard::Accepted(HidHandle handle) {
    // Out of bytes, a command or a report is still taken: only answers stop.
    if (!Usable(handle) || (m_position < m_bytes.size() && (Next() & kFailEvery) == 0)) {
        Fail();
        return Gone();
    }
    return Status::Ok();
}

Status FuzzedKeyboard::SetFeature(HidHandle handle, const FeatureReport&) { return Accepted(handle); }

Status FuzzedKeyboard::GetFeature(HidHandle handle, FeatureReport& report) {
    // Unlike Accepted, having no bytes left fails the call here: there is no reply to give.
    if (!Usable(handle) || m_position >= m_bytes.size() || (Next() & kFailEvery) == 0) {
        Fail();
        return Gone();
    }
    for (auto& byte : report) {
        byte = Next();
    }
    return Status::Ok();
}

Status FuzzedKeyboard::WriteReport(HidHandle handle, const DataReport&) { return Accepted(handle); }

Result<std::size_t> FuzzedKeyboard::DiscardInput(HidHandle handle) {
    if (!Usable(handle)) {
        Fail();
        return Gone();
    }
    return std::size_t{0};
}

Status FuzzedKeyboard::ReadReport(HidHandle handle, DataReport& report, int) {
    if (!Usable(handle)) {
        Fail();
        return Gone();
    }
    // With no bytes left the control is 1, a time-out, so the keyboard goes silent rather than
    // gone. For example 0x40 & 0x3F is 0, which is gone; 0x41 gives 1, a time-out; 0x42 fills the
    // report from the bytes after it.
    const std::uint8_t control = m_position < m_bytes.size() ? Next() : 1;
    switch (control & kFailEvery) {
        case 0:
            Fail();
            return Gone();
        case 1:
            Fail();
            ++m_timeouts;
            return {ErrorCode::Timeout, "the fuzzed keyboard sent nothing"};
        default:
            for (auto& byte : report) {
                byte = Next();
            }
            return Status::Ok();
    }
}

}  // namespace solvane::fuzz
