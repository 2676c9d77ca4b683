/*
 * Checks FindImageProblem, which classifies a device image before it may be sent. Each case starts
 * from the factory key map with every key enabled, applies one change and expects a result. An
 * all-zero image counts as having no key map, and a single filled entry counts as a damaged key
 * map. Clearing every enable bit is flagged, while one enabled key or a few blank entries still
 * pass.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "keys/SendableImage.h"

namespace solvane {
namespace {

DeviceImage FactoryImage() {
    DeviceImage image;
    std::ranges::copy(FactoryKeyMap, image.keyMapBlock().begin());
    std::ranges::fill(image.keyEnableBitmap(), 0xFF);
    return image;
}

TEST(SendableImageTest, OnlyAKeyMapWithWorkingKeysMaySeeTheKeyboard) {
    struct Case {
        const char* what;
        void (*damage)(DeviceImage&);
        ImageProblem expected;
    };
    const Case cases[] = {
        {"factory", [](DeviceImage&) {}, ImageProblem::None},
        {"all zero", [](DeviceImage& image) { image = DeviceImage(); }, ImageProblem::NoKeyMap},
        // What assigning Esc to an empty keymap.bin leaves: one entry, one enabled key.
        {"one entry",
         [](DeviceImage& image) {
             image = DeviceImage();
             WriteKeyMapEntry(image.keyMapBlock(), KeySlotTable[0].entry(), {{0, 0, 0x04, 0}});
             SetKeyEnabled(image, 0, true);
         },
         ImageProblem::KeyMapDamaged},
        {"every key disabled", [](DeviceImage& image) { std::ranges::fill(image.keyEnableBitmap(), 0); },
         ImageProblem::EveryKeyDisabled},
        {"one key left",
         [](DeviceImage& image) {
             std::ranges::fill(image.keyEnableBitmap(), 0);
             SetKeyEnabled(image, 0, true);
         },
         ImageProblem::None},
        {"some keys without entry",
         [](DeviceImage& image) {
             // Blanking the entries of ten slots is still not treated as damage, unlike the
             // near-empty map of the "one entry" case.
             for (std::size_t slot = 0; slot < 10; ++slot) {
                 WriteKeyMapEntry(image.keyMapBlock(), KeySlotTable[slot].entry(), {});
             }
         },
         ImageProblem::None},
    };
    for (const auto& c : cases) {
        DeviceImage image = FactoryImage();
        c.damage(image);
        EXPECT_EQ(FindImageProblem(image), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace solvane
