/*
 * Reads the expected firmware version from two ASCII digits of VER.bin and compares it with the
 * keyboard's version. A failed read or a non-digit byte yields (0, 0), and 0.0 is never greater
 * than any firmware version, so no update is offered.
 */
#include "link/FirmwareCheck.h"

#include <optional>

#include "common/AtomicFile.h"

namespace solvane {
namespace {

constexpr std::uint8_t kDigitZero = '0';

// The digit at `offset`: 0 past the end of the file, nothing for a byte that is no digit.
std::optional<std::uint8_t> Digit(std::span<const std::uint8_t> bytes, std::size_t offset) {
    if (offset >= bytes.size()) {
        // For a 6-byte file, offset 5 is read but offset 7 gives 0, so a '3' at offset 5 yields
        // 3.0.
        return 0;
    }
    if (bytes[offset] < kDigitZero || bytes[offset] > kDigitZero + 9) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(bytes[offset] - kDigitZero);
}

}  // namespace

FirmwareVersion DriverVersionFromBytes(std::span<const std::uint8_t> bytes) {
    const auto major = Digit(bytes, ver_file::kMajorDigit);
    const auto minor = Digit(bytes, ver_file::kMinorDigit);
    if (!major || !minor) {
        return {};
    }
    return {*major, *minor};
}

FirmwareVersion LoadDriverVersion(const std::filesystem::path& verFile) {
    const auto bytes = ReadFileBounded(verFile, ver_file::kSize);
    return bytes ? DriverVersionFromBytes(bytes.value()) : FirmwareVersion{};
}

bool FirmwareUpdateOffered(FirmwareVersion driver, FirmwareVersion firmware) {
    // Major decides first: driver 2.0 against firmware 1.9 offers an update, 1.9 against 2.0 does
    // not, and equal versions do not.
    return driver.major > firmware.major ||
           (driver.major == firmware.major && driver.minor > firmware.minor);
}

}  // namespace solvane
