#include "platform/HidapiTransport.h"

#include <hidapi/hidapi.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/Utf16.h"

namespace solvane {
namespace {

// hidapi's reasons are wide strings (UTF-32 here); ours are UTF-8.
std::string Narrow(const wchar_t* text) {
    std::u16string wide;
    for (; text != nullptr && *text != L'\0'; ++text) {
        const auto code = static_cast<char32_t>(*text);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            wide += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(code <= 0xFFFF ? code : 0xFFFD);
        }
    }
    return Utf16ToUtf8(wide);
}

// What hidapi says went wrong with `device` (or with the last open, for null).
std::string Reason(hid_device* device, const char* fallback) {
    // hidapi answers "Success" when the failing call left no reason.
    std::string reason = Narrow(hid_error(device));
    return reason.empty() || reason == "Success" ? fallback : reason;
}

Status Gone(hid_device* device, const char* what) {
    return {ErrorCode::Disconnected, std::string(what) + ": " + Reason(device, "the device did not answer")};
}

ErrorCode OpenFailure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return ErrorCode::PermissionDenied;
        case EBUSY:
            return ErrorCode::Busy;
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return ErrorCode::NotFound;
        default:
            return ErrorCode::Failed;
    }
}

// hidraw keeps at most 64 reports per reader; more than this many means a device that never
// stops sending, and the read that follows will sort it out.
constexpr std::size_t kDiscardAtMost = 1024;

// The machine-wide lock folder where there is one, else the user's runtime folder, else /tmp.
std::filesystem::path LockFolder() {
    for (const char* folder : {"/run/lock", "/var/lock"}) {
        if (::access(folder, W_OK | X_OK) == 0) {
            return folder;
        }
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/' && ::access(runtime, W_OK | X_OK) == 0) {
        return runtime;
    }
    return "/tmp";
}

}  // namespace

HidapiTransport::HidapiTransport() { hid_init(); }

HidapiTransport::~HidapiTransport() {
    for (auto& [handle, device] : m_devices) {
        hid_close(device);
    }
    hid_exit();
}

std::vector<HidInterfaceInfo> HidapiTransport::Enumerate() {
    std::vector<HidInterfaceInfo> result;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
        if (entry->path == nullptr) {
            continue;
        }
        result.push_back({entry->path, entry->vendor_id, entry->product_id, entry->interface_number});
    }
    hid_free_enumeration(list);
    return result;
}

Result<HidHandle> HidapiTransport::Open(const std::string& path) {
    errno = 0;
    hid_device* device = hid_open_path(path.c_str());
    if (device == nullptr) {
        // hidapi keeps the reason as text; the code comes from the failed open itself.
        const int error = errno;
        return Status{OpenFailure(error), Reason(nullptr, error != 0 ? std::strerror(error) : "cannot open")};
    }
    std::scoped_lock lock(m_mutex);
    const HidHandle handle = m_nextHandle++;
    m_devices.emplace(handle, device);
    return handle;
}

void HidapiTransport::Close(HidHandle handle) {
    hid_device* device = nullptr;
    {
        std::scoped_lock lock(m_mutex);
        const auto it = m_devices.find(handle);
        if (it == m_devices.end()) {
            return;
        }
        device = it->second;
        m_devices.erase(it);
    }
    hid_close(device);
}

hid_device_* HidapiTransport::Device(HidHandle handle) {
    std::scoped_lock lock(m_mutex);
    const auto it = m_devices.find(handle);
    return it == m_devices.end() ? nullptr : it->second;
}

Status HidapiTransport::SetFeature(HidHandle handle, const FeatureReport& report) {
    hid_device* device = Device(handle);
    if (device == nullptr) {
        return {ErrorCode::Disconnected, "the device is not open"};
    }
    if (hid_send_feature_report(device, report.data(), report.size()) < 0) {
        return Gone(device, "send feature report");
    }
    return Status::Ok();
}

Status HidapiTransport::GetFeature(HidHandle handle, FeatureReport& report) {
    hid_device* device = Device(handle);
    if (device == nullptr) {
        return {ErrorCode::Disconnected, "the device is not open"};
    }
    report.fill(0);  // byte 0 selects report ID 0
    if (hid_get_feature_report(device, report.data(), report.size()) < 0) {
        return Gone(device, "get feature report");
    }
    return Status::Ok();
}

Status HidapiTransport::WriteReport(HidHandle handle, const DataReport& report) {
    hid_device* device = Device(handle);
    if (device == nullptr) {
        return {ErrorCode::Disconnected, "the device is not open"};
    }
    if (hid_write(device, report.data(), report.size()) < 0) {
        return Gone(device, "write report");
    }
    return Status::Ok();
}

Status HidapiTransport::ReadReport(HidHandle handle, DataReport& report, int timeoutMs) {
    hid_device* device = Device(handle);
    if (device == nullptr) {
        return {ErrorCode::Disconnected, "the device is not open"};
    }
    // The keyboard does not number its reports, so hidraw delivers the 64 data bytes alone.
    report.fill(0);
    const int n = hid_read_timeout(device, report.data() + kDataPayloadOffset, kDataPayloadSize, timeoutMs);
    if (n < 0) {
        return Gone(device, "read report");
    }
    if (n == 0) {
        return {ErrorCode::Timeout, "no report within " + std::to_string(timeoutMs) + " ms"};
    }
    return Status::Ok();
}

}  // namespace solvane

namespace solvane {

Result<std::size_t> HidapiTransport::DiscardInput(HidHandle handle) {
    hid_device* device = Device(handle);
    if (device == nullptr) {
        return Status{ErrorCode::Disconnected, "the device is not open"};
    }
    std::array<unsigned char, kDataPayloadSize> buffer{};
    std::size_t discarded = 0;
    while (discarded < kDiscardAtMost) {
        const int n = hid_read_timeout(device, buffer.data(), buffer.size(), 0);
        if (n < 0) {
            return Gone(device, "read report");
        }
        if (n == 0) {
            break;
        }
        ++discarded;
    }
    return discarded;
}

std::optional<std::filesystem::path> HidapiTransport::TransferLockFile(const std::string& path) const {
    if (path.empty()) {
        return std::nullopt;
    }
    // "/dev/hidraw3" gives "solvane-hidraw3.lock"; the node names one device at a time.
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain) {
            c = '_';
        }
    }
    return LockFolder() / ("solvane-" + name + ".lock");
}

}  // namespace solvane
