#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "link/HidTransport.h"
#include "link/Pause.h"

namespace solvane {

// Receives one line per transport operation or pause: "set <hex>", "get <hex>",
// "write <hex>", "read <hex>", "pause <ms>", "discard <count>". Failed operations give "<op> failed" and a read
// that timed out gives "read timeout".
using TraceSink = std::function<void(std::string_view line)>;

std::string HexBytes(std::span<const std::uint8_t> bytes);

// A transport that passes every call through to `inner` and reports it to `sink`.
class TracingTransport final : public HidTransport {
public:
    TracingTransport(HidTransport& inner, TraceSink sink) : m_inner(inner), m_sink(std::move(sink)) {}

    std::vector<HidInterfaceInfo> Enumerate() override { return m_inner.Enumerate(); }
    Result<HidHandle> Open(const std::string& path) override { return m_inner.Open(path); }
    void Close(HidHandle handle) override { m_inner.Close(handle); }
    Status SetFeature(HidHandle handle, const FeatureReport& report) override;
    Status GetFeature(HidHandle handle, FeatureReport& report) override;
    Status WriteReport(HidHandle handle, const DataReport& report) override;
    Status ReadReport(HidHandle handle, DataReport& report, int timeoutMs) override;
    // Reported as "discard <count>" only when something was thrown away.
    Result<std::size_t> DiscardInput(HidHandle handle) override;
    std::optional<std::filesystem::path> TransferLockFile(const std::string& path) const override {
        return m_inner.TransferLockFile(path);
    }
    void TransferLockTaken() override { m_inner.TransferLockTaken(); }

private:
    HidTransport& m_inner;
    TraceSink m_sink;
};

// A pause that reports "pause <ms>" to `sink` before calling `inner`.
PauseFunction TracingPause(PauseFunction inner, TraceSink sink);

}  // namespace solvane
