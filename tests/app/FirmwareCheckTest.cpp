#include <gtest/gtest.h>

#include "common/AtomicFile.h"
#include "link/FirmwareCheck.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

TEST(FirmwareCheckTest, OffersTheUpdateOnlyForOlderFirmware) {
    struct Case {
        FirmwareVersion driver;
        FirmwareVersion firmware;
        bool offered;
    };
    const Case cases[] = {
        {{1, 2}, {1, 1}, true},  {{1, 2}, {1, 2}, false}, {{1, 2}, {1, 3}, false},
        {{1, 2}, {2, 0}, false}, {{1, 2}, {0, 9}, true},  {{0, 0}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirmwareUpdateOffered(c.driver, c.firmware), c.offered)
            << int{c.firmware.major} << "." << int{c.firmware.minor};
    }
}

TEST(FirmwareCheckTest, VerFileDigitsAtBytesFiveAndSeven) {
    testing::TempFolder folder;
    const auto path = folder / "VER.bin";
    const std::string text = "V1.0.1.2.000";  // bytes 5 and 7 are '1' and '2'
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end())));
    EXPECT_EQ(LoadDriverVersion(path), (FirmwareVersion{1, 2}));
    EXPECT_EQ(LoadDriverVersion(folder / "missing.bin"), (FirmwareVersion{0, 0}));

    // A byte that is no digit says no version: nothing is offered, at this start or any other.
    for (const auto& [at, byte] : {std::pair{5, 0x2F}, {5, 'A'}, {7, ':'}, {7, 0xFF}, {5, ' '}}) {
        std::vector<std::uint8_t> bytes(12, '0');
        bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(DriverVersionFromBytes(bytes), (FirmwareVersion{0, 0})) << at << " " << byte;
        EXPECT_FALSE(FirmwareUpdateOffered(DriverVersionFromBytes(bytes), {0, 0}));
    }
    // A truncated file gives nothing for the digits it does not hold.
    EXPECT_EQ(DriverVersionFromBytes(std::vector<std::uint8_t>(6, '3')), (FirmwareVersion{3, 0}));
}

}  // namespace
}  // namespace solvane
