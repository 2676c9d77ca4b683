#pragma once

#include <map>
#include <mutex>

#include "link/HidTransport.h"

struct hid_device_;

namespace solvane {

// The real keyboard, through hidapi's hidraw backend.
class HidapiTransport final : public HidTransport {
public:
    HidapiTransport();
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    std::vector<HidInterfaceInfo> Enumerate() override;
    Result<HidHandle> Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    Status SetFeature(HidHandle handle, const FeatureReport& report) override;
    Status GetFeature(HidHandle handle, FeatureReport& report) override;
    Status WriteReport(HidHandle handle, const DataReport& report) override;
    Status ReadReport(HidHandle handle, DataReport& report, int timeoutMs) override;
    Result<std::size_t> DiscardInput(HidHandle handle) override;
    // A file in the machine's lock folder named after the hidraw node, so the window, the CLI
    // and any other client of this keyboard, of any user, meet at the same lock.
    std::optional<std::filesystem::path> TransferLockFile(const std::string& path) const override;

private:
    hid_device_* Device(HidHandle handle);

    std::mutex m_mutex;  // guards the handle table only; calls on one device are the link's to order
    std::map<HidHandle, hid_device_*> m_devices;
    HidHandle m_nextHandle = 1;
};

}  // namespace solvane
