#include "keys/SendableImage.h"

#include <algorithm>

#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"

namespace solvane {

ImageProblem FindImageProblem(const DeviceImage& image) {
    if (!HasKeyMap(image)) {
        return ImageProblem::NoKeyMap;
    }
    std::size_t keys = 0;
    std::size_t withoutEntry = 0;
    std::size_t enabled = 0;
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (!IsOfferedForAssignment(slot)) {
            continue;
        }
        ++keys;
        const auto entry = ReadKeyMapEntry(image.keyMapBlock(), KeySlotTable[slot].entry()).bytes;
        if (std::ranges::all_of(entry, [](std::uint8_t b) { return b == 0; })) {
            ++withoutEntry;
        }
        if (IsKeyEnabled(image, slot)) {
            ++enabled;
        }
    }
    // A key can lose its entry only to a key without a device code; most keys never can.
    if (withoutEntry * 2 > keys) {
        return ImageProblem::KeyMapDamaged;
    }
    return enabled == 0 ? ImageProblem::EveryKeyDisabled : ImageProblem::None;
}

}  // namespace solvane
