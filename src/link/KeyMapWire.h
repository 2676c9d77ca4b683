#pragma once

#include <cstddef>
#include <cstdint>

#include "link/DeviceImage.h"

namespace solvane {

inline constexpr std::size_t kKeyMapEntryCount = 128;
inline constexpr std::size_t kKeyMapEntrySize = 4;
static_assert(kKeyMapEntryCount * kKeyMapEntrySize == image::kKeyMapBlockSize);

// Byte 0 of a key map entry: how the keyboard reads bytes 1..3.
enum KeyMapEntryKind : std::uint8_t {
    ENTRY_KEYS = 0,          // up to three device codes in bytes 1, 2, 3
    ENTRY_FACTORY_ONLY = 2,  // found only in the factory key map; never written by the program
    ENTRY_CONSUMER = 3,      // byte 1 = 0, bytes 2..3 = a Consumer usage, little-endian
    ENTRY_MACRO = 4,         // byte 1 = 1, byte 2 = the macro block's number
};

// Byte 1 of a macro entry.
inline constexpr std::uint8_t kMacroEntryMarker = 1;

}  // namespace solvane
