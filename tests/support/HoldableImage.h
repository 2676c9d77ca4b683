#pragma once

#include <algorithm>
#include <cstdint>

#include "keys/KeyMapEntry.h"
#include "link/DeviceImage.h"

namespace solvane::testing {

// An image of varied bytes that a keyboard can hold: a pattern in every byte, then values the
// keyboard knows in its single values and a key map of its own (the macro blocks hold anything).
inline DeviceImage HoldableImage(std::uint8_t seed) {
    DeviceImage image;
    for (std::size_t i = 0; i < image::kSize; ++i) {
        image.bytes()[i] = static_cast<std::uint8_t>(i * 13 + seed);
    }
    std::ranges::copy(FactoryKeyMap, image.keyMapBlock().begin());
    WriteKeyMapEntry(image.keyMapBlock(), 5, {{ENTRY_KEYS, 0xE0, 0x04, 0x00}});
    image.setLighting({0x04, static_cast<std::uint8_t>(seed % 10), 37, seed, 3});
    image.setGameMode(1);
    image.setWinLockOn(0);
    image.setReportRateStep(2);
    image.setKeyResponse(4);
    return image;
}

}  // namespace solvane::testing
