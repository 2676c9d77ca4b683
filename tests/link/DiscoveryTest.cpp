/*
 * Tests keyboard discovery and reconnection against a traced virtual keyboard. FindKeyboardPath
 * must pick the first openable interface numbered 3 with the keyboard's vendor and product, and
 * report NotFound when none match or PermissionDenied when matches exist but none can be opened.
 * Discovery only records a path and opens nothing, and a failed search keeps the old path.
 * DisconnectOnRemoval closes the link, and ReconnectAfterArrival reopens it and reads the image
 * and firmware version again, doing nothing when already open.
 */
#include <gtest/gtest.h>

#include "link/DeviceChange.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

VirtualInterface Interface(const std::string& path, std::uint16_t vendor, std::uint16_t product,
                           int number, bool openable = true) {
    return {{path, vendor, product, number}, openable, true};
}

constexpr std::uint16_t V = KEYBOARD_VENDOR_ID;
constexpr std::uint16_t P = KEYBOARD_PRODUCT_ID;

TEST(DiscoveryTest, ChoosesTheFirstOpenableInterfaceThreeOfTheKeyboard) {
    struct Case {
        const char* name;
        std::vector<VirtualInterface> interfaces;
        const char* expected;  // nullptr: nothing found
        ErrorCode code;
    };
    const Case cases[] = {
        {"only interface 3 matches",
         {Interface("a", V, P, 0), Interface("b", V, P, 1), Interface("c", V, P, 3)}, "c", ErrorCode::None},
        {"first of two matching wins", {Interface("a", V, P, 3), Interface("b", V, P, 3)}, "a", ErrorCode::None},
        {"unopenable is skipped", {Interface("a", V, P, 3, false), Interface("b", V, P, 3)}, "b", ErrorCode::None},
        {"other vendor", {Interface("a", 0x1234, P, 3)}, nullptr, ErrorCode::NotFound},
        {"other product", {Interface("a", V, 0x0001, 3)}, nullptr, ErrorCode::NotFound},
        {"none openable", {Interface("a", V, P, 3, false)}, nullptr, ErrorCode::PermissionDenied},
    };
    for (const auto& c : cases) {
        testing::TracedKeyboard kb;
        kb.keyboard.setInterfaces(c.interfaces);
        const Status found = kb.link.FindKeyboardPath();
        EXPECT_EQ(found.code(), c.code) << c.name;
        // A success carries an empty message, and a failure must carry a non-empty one.
        EXPECT_EQ(found.ok(), found.message().empty()) << c.name << ": " << found.message();
        EXPECT_EQ(kb.link.keyboardPath(), c.expected ? c.expected : "") << c.name;
        // Discovery only records the path; the link stays closed.
        EXPECT_FALSE(kb.link.IsOpen()) << c.name;
    }
}

TEST(DiscoveryTest, TheDefaultVirtualKeyboardIsFoundAtItsInterfaceThree) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    EXPECT_EQ(kb.link.keyboardPath(), VirtualKeyboard::KeyboardInterfacePath());
}

TEST(DiscoveryTest, AFailedDiscoveryKeepsTheOldPath) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.link.FindKeyboardPath());
    const std::string path = kb.link.keyboardPath();
    kb.keyboard.setUnplugged(true);
    EXPECT_FALSE(kb.link.FindKeyboardPath());
    EXPECT_EQ(kb.link.keyboardPath(), path);
}

TEST(DeviceChangeTest, RemovalClosesAndArrivalReconnectsAndReadsAgain) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    DisconnectOnRemoval(kb.link);
    EXPECT_FALSE(kb.link.IsOpen());

    // Brightness 33 and firmware 1.3 are written to the keyboard's flash only after the link
    // closed. Seeing them proves the arrival read the device again rather than keeping old values.
    auto flash = kb.keyboard.flash();
    flash.ledBrightness = 33;
    flash.firmware = {1, 3};
    kb.keyboard.setFlash(flash);
    DeviceImage image;
    EXPECT_EQ(ReconnectAfterArrival(kb.link, image).outcome, ArrivalOutcome::Reconnected);
    EXPECT_TRUE(kb.link.IsOpen());
    EXPECT_EQ(image.lighting().brightness, 33);
    EXPECT_EQ(kb.link.firmwareVersion(), (FirmwareVersion{1, 3}));
}

TEST(DeviceChangeTest, ArrivalWhileOpenDoesNothing) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    // The log is cleared after connecting, so an empty log means the arrival sent nothing to the
    // keyboard.
    kb.log.clear();
    DeviceImage image;
    EXPECT_EQ(ReconnectAfterArrival(kb.link, image).outcome, ArrivalOutcome::AlreadyOpen);
    EXPECT_TRUE(kb.log.empty());
}

TEST(DeviceChangeTest, ArrivalOfAnotherDeviceWhileTheKeyboardIsAwayFindsNothing) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    DisconnectOnRemoval(kb.link);
    // With the keyboard unplugged, the arrival finds no matching interface. Both the outcome and
    // the status report NotFound, and the link stays closed.
    kb.keyboard.setUnplugged(true);
    DeviceImage image;
    const Reconnection reconnection = ReconnectAfterArrival(kb.link, image);
    EXPECT_EQ(reconnection.outcome, ArrivalOutcome::NotFound);
    EXPECT_EQ(reconnection.status.code(), ErrorCode::NotFound);
    EXPECT_FALSE(kb.link.IsOpen());
}

}  // namespace
}  // namespace solvane
