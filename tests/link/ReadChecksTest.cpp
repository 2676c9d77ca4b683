/*
 * Checks `CheckHeldFields` and `CheckLighting`, which decide whether an image read from the
 * keyboard holds only values the keyboard can store. One test accepts the holdable, factory and
 * empty images and the largest accepted values. Another spoils one field at a time, expects
 * `BadReply`, and expects the message to name the bad value. A third fills the image with
 * pseudo-random bytes and checks that the failure report stays short.
 */
#include <gtest/gtest.h>

#include "keys/KeyMapEntry.h"
#include "link/ReadChecks.h"
#include "support/HoldableImage.h"

namespace solvane {
namespace {

TEST(ReadChecksTest, WhatTheKeyboardCanHoldPasses) {
    EXPECT_TRUE(CheckHeldFields(testing::HoldableImage(1)));
    DeviceImage factory;
    std::ranges::copy(FactoryKeyMap, factory.keyMapBlock().begin());
    EXPECT_TRUE(CheckHeldFields(factory));
    // A new, empty profile; a keyboard speed byte of 0 (step 10); every entry kind in its form.
    EXPECT_TRUE(CheckHeldFields(DeviceImage{}));
    // Upper bounds that must pass: lighting speed 10, brightness 50 and direction 4, key response
    // 10, macro index 31, and the widest byte values for consumer and key entries.
    DeviceImage edges = testing::HoldableImage(1);
    edges.setLighting({0x37, 10, 50, 0xFF, 4});
    edges.setKeyResponse(10);
    WriteKeyMapEntry(edges.keyMapBlock(), 5, {{ENTRY_MACRO, 1, 31, 0}});
    WriteKeyMapEntry(edges.keyMapBlock(), 7, {{ENTRY_CONSUMER, 0, 0xFF, 0xFF}});
    WriteKeyMapEntry(edges.keyMapBlock(), 8, {{ENTRY_KEYS, 0xE7, 0xF9, 0xDD}});
    EXPECT_TRUE(CheckHeldFields(edges)) << CheckHeldFields(edges).message();
}

TEST(ReadChecksTest, EachValueTheKeyboardCannotHoldFailsTheReadNamingIt) {
    struct Case {
        void (*spoil)(DeviceImage&);
        const char* named;
    };
    // Each case is one past an accepted bound or an unknown kind. For example, brightness 51 fails
    // where 50 passed above, and key response 11 fails where 10 passed.
    const Case cases[] = {
        {[](DeviceImage& i) { i.setReportRateStep(4); }, "report-rate step 4"},
        {[](DeviceImage& i) { i.setKeyResponse(11); }, "key response 11"},
        {[](DeviceImage& i) { i.at(image::kLedEffect) = 0xF6; }, "lighting effect 0xF6"},
        {[](DeviceImage& i) { i.at(image::kLedEffect) = 0x07; }, "lighting effect 0x07"},
        {[](DeviceImage& i) { i.at(image::kLedSpeed) = 11; }, "lighting speed 11"},
        {[](DeviceImage& i) { i.at(image::kLedBrightness) = 51; }, "brightness 51"},
        {[](DeviceImage& i) { i.at(image::kLedDirection) = 5; }, "lighting direction 5"},
        {[](DeviceImage& i) { i.setGameMode(2); }, "game mode 2"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 9, {{0xF6, 0, 4, 0}}); }, "entry 9: no known kind"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 9, {{1, 0, 4, 0}}); }, "entry 9: no known kind"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 9, {{ENTRY_MACRO, 1, 200, 0}}); }, "macro 200"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 9, {{ENTRY_MACRO, 0, 2, 0}}); }, "macro entry"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 9, {{ENTRY_CONSUMER, 7, 0xE9, 0}}); }, "Consumer"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 9, {{ENTRY_FACTORY_ONLY, 0, 1, 0}}); }, "kind 2"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 127, {{ENTRY_KEYS, 0, 0xA5, 0}}); },
         "entry 127: device code 0xA5"},
        {[](DeviceImage& i) { WriteKeyMapEntry(i.keyMapBlock(), 0, {{ENTRY_KEYS, 0xFA, 0, 0}}); }, "0xFA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        DeviceImage image = testing::HoldableImage(1);
        c.spoil(image);
        const Status status = CheckHeldFields(image);
        EXPECT_EQ(status.code(), ErrorCode::BadReply);
        EXPECT_NE(status.message().find(c.named), std::string::npos) << status.message();
    }
    // `CheckLighting` applies the same brightness bound on its own: 60 is refused and 50 is
    // accepted.
    EXPECT_EQ(CheckLighting({0x02, 3, 60, 0, 1}).code(), ErrorCode::BadReply);
    EXPECT_TRUE(CheckLighting({0x02, 3, 50, 0, 1}));
}

TEST(ReadChecksTest, RandomBytesAreToldInAFewProblemsNotAll) {
    DeviceImage image;
    // A fixed-seed linear congruential generator takes the top byte of each state, so every run
    // checks the same image. Such an image breaks many fields, and the message must list only a
    // few and summarise the rest as " more" within 400 characters.
    std::uint32_t state = 7;
    for (auto& byte : image.bytes()) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    const Status status = CheckHeldFields(image);
    ASSERT_EQ(status.code(), ErrorCode::BadReply);
    EXPECT_NE(status.message().find(" more"), std::string::npos) << status.message();
    EXPECT_LT(status.message().size(), 400u) << status.message();
}

}  // namespace
}  // namespace solvane
