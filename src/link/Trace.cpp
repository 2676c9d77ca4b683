/*
 * Wraps a HidTransport and a pause function so that each report transfer and each pause produces
 * one text line for a TraceSink. The wrapped call's result is passed back unchanged. Report writes
 * its line after the inner call has finished, so for get and read the hex shows the bytes the
 * inner transport left in the report. DiscardInput speaks only when something was discarded or the
 * discard failed. The transport calls that the header passes straight through give no line at all.
 */
#include "link/Trace.h"

namespace solvane {
namespace {

// The line depends on the status: the operation name and the report's hex on success, "timeout"
// for Timeout, and "failed" for any other code.
Status Report(const TraceSink& sink, std::string_view operation, std::span<const std::uint8_t> bytes,
              Status status) {
    if (status) {
        sink(std::string(operation) + " " + HexBytes(bytes));
    } else if (status.code() == ErrorCode::Timeout) {
        sink(std::string(operation) + " timeout");
    } else {
        sink(std::string(operation) + " failed");
    }
    return status;
}

}  // namespace

// Two lowercase digits per byte, high nibble first, with no separators. For example {0x1B, 0xA0}
// gives "1ba0". An empty span gives an empty string.
std::string HexBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const auto byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

Status TracingTransport::SetFeature(HidHandle handle, const FeatureReport& report) {
    return Report(m_sink, "set", report, m_inner.SetFeature(handle, report));
}

Status TracingTransport::GetFeature(HidHandle handle, FeatureReport& report) {
    return Report(m_sink, "get", report, m_inner.GetFeature(handle, report));
}

Status TracingTransport::WriteReport(HidHandle handle, const DataReport& report) {
    return Report(m_sink, "write", report, m_inner.WriteReport(handle, report));
}

Status TracingTransport::ReadReport(HidHandle handle, DataReport& report, int timeoutMs) {
    return Report(m_sink, "read", report, m_inner.ReadReport(handle, report, timeoutMs));
}

// A count of zero writes no line. The result, failed or not, goes back to the caller as it came.
Result<std::size_t> TracingTransport::DiscardInput(HidHandle handle) {
    auto discarded = m_inner.DiscardInput(handle);
    if (!discarded) {
        m_sink("discard failed");
    } else if (discarded.value() > 0) {
        m_sink("discard " + std::to_string(discarded.value()));
    }
    return discarded;
}

PauseFunction TracingPause(PauseFunction inner, TraceSink sink) {
    // Both callables are moved into the lambda. The line is written before the wait, and an empty
    // `inner` gives only the line, with no wait.
    return [inner = std::move(inner), sink = std::move(sink)](int milliseconds) {
        sink("pause " + std::to_string(milliseconds));
        if (inner) {
            inner(milliseconds);
        }
    };
}

}  // namespace solvane
