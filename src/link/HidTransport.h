#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"
#include "link/Reports.h"

namespace solvane {

// One HID interface as enumeration reports it.
struct HidInterfaceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    int interfaceNumber = -1;
};

// An open interface; kNoHandle means none.
using HidHandle = std::int64_t;
inline constexpr HidHandle kNoHandle = 0;

// The only way to the keyboard. Every call is synchronous; a failure's message is the
// platform's own reason (hidapi's hid_error, an errno text).
class HidTransport {
public:
    virtual ~HidTransport() = default;

    virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
    // NotFound, PermissionDenied, Busy or Failed when the interface cannot be opened.
    virtual Result<HidHandle> Open(const std::string& path) = 0;
    virtual void Close(HidHandle handle) = 0;
    // Disconnected when the device did not take or answer the call.
    virtual Status SetFeature(HidHandle handle, const FeatureReport& report) = 0;
    // `report` byte 0 is the report ID (0); the keyboard fills bytes 1..8.
    virtual Status GetFeature(HidHandle handle, FeatureReport& report) = 0;
    virtual Status WriteReport(HidHandle handle, const DataReport& report) = 0;
    // Ok when a whole report arrived, Timeout when none arrived within the time-out,
    // Disconnected when the transport failed (the device is gone).
    virtual Status ReadReport(HidHandle handle, DataReport& report, int timeoutMs) = 0;
    // Throws away the input reports already queued for `handle` and not read (replies another
    // program asked for, or the rest of a read that timed out) without waiting for more; says
    // how many. Disconnected when the transport failed.
    virtual Result<std::size_t> DiscardInput(HidHandle handle) = 0;

    // The file whose lock makes one program at a time the user of the interface at `path` for a
    // whole transfer; none when no other program can reach that interface.
    virtual std::optional<std::filesystem::path> TransferLockFile(const std::string& path) const {
        (void)path;
        return std::nullopt;
    }
    // This program has just taken that lock: what other programs did to the keyboard before must
    // show from now on.
    virtual void TransferLockTaken() {}
};

}  // namespace solvane
