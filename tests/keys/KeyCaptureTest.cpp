/*
 * Checks KeyCapture, which takes keystrokes reported by a hook once armed and tells, for each one,
 * whether to capture it and whether capture has finished. Arm chooses single key or combination
 * and may name the key that armed it; that key's repeats and release are then skipped. Disarm
 * stops capture, and a later Arm starts again from nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keys/KeyCapture.h"

namespace solvane {
namespace {

// Values the hook reports for these keys, as the tests feed them to Key.
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kLCtrl = 0xA2;
constexpr std::uint8_t kLShift = 0xA0;
constexpr std::uint8_t kA = 0x41;
constexpr std::uint8_t kC = 0x43;

struct Event {
    std::uint8_t key;
    bool release;
};
Event Down(std::uint8_t key) { return {key, false}; }
Event Up(std::uint8_t key) { return {key, true}; }

// oneKey picks single-key mode over combination; armingKey is the key whose press armed the
// capture, if any.
struct Case {
    std::string what;
    bool oneKey;
    std::optional<std::uint8_t> armingKey;
    std::vector<Event> events;
    std::vector<std::uint8_t> captured;
    // Whether the capture is still listening after the last event.
    bool armedAtEnd;
};

// Each row: the keys the hook reports once armed, what is captured, and whether the capture is
// still listening afterwards.
TEST(KeyCaptureTest, TakesOneKeystrokeOrCombinationThenDisarms) {
    const std::vector<Case> cases{
        {"the keys that drive the dialog are captured too", true, kEnter,
         {Down(kTab), Up(kTab)}, {kTab}, false},
        {"Escape is a key like any other", true, std::nullopt, {Down(kEscape), Up(kEscape)}, {kEscape}, false},
        {"the arming Enter's repeats and release are not captured", true, kEnter,
         {Down(kEnter), Down(kEnter), Up(kEnter), Down(kEnter), Up(kEnter)}, {kEnter}, false},
        {"a single key takes the first press only", true, std::nullopt,
         {Down(kLShift), Down(kA), Up(kA), Up(kLShift)}, {kLShift}, false},
        {"a combination takes every key until all are up", false, kEnter,
         {Down(kLCtrl), Down(kLCtrl), Down(kC), Up(kC), Down(kA), Up(kA), Up(kLCtrl)}, {kLCtrl, kC, kA}, false},
        {"a release of a key pressed before arming is ignored", false, std::nullopt,
         {Up(kA), Down(kLCtrl)}, {kLCtrl}, true},
        {"nothing pressed yet: still listening", false, kEnter, {Up(kEnter)}, {}, true},
    };
    // A fresh KeyCapture for each row, so no state passes from one case to the next.
    for (const Case& c : cases) {
        KeyCapture capture;
        capture.Arm(c.oneKey, c.armingKey);
        std::vector<std::uint8_t> captured;
        for (const Event& event : c.events) {
            const KeyCapture::Step step = capture.Key(event.key, event.release);
            if (step.capture) {
                captured.push_back(event.key);
            }
            // After every event, finished must agree with the capture having disarmed itself.
            EXPECT_EQ(step.finished, !capture.armed()) << c.what;
        }
        EXPECT_EQ(captured, c.captured) << c.what;
        EXPECT_EQ(capture.armed(), c.armedAtEnd) << c.what;
    }
}

// Before Arm and after Disarm, keys are neither captured nor do they finish anything.
TEST(KeyCaptureTest, UnarmedOrDisarmedItTakesNothing) {
    KeyCapture capture;
    EXPECT_FALSE(capture.Key(kA, false).capture);
    capture.Arm(false, std::nullopt);
    EXPECT_TRUE(capture.Key(kLCtrl, false).capture);
    capture.Disarm();
    EXPECT_FALSE(capture.Key(kC, false).capture);
    // A release while disarmed reports no finish either.
    EXPECT_FALSE(capture.Key(kLCtrl, true).finished);
    // Armed again, a key held from before counts afresh.
    capture.Arm(true, std::nullopt);
    EXPECT_TRUE(capture.Key(kLCtrl, false).capture);
    // In single-key mode, releasing the captured key ends the capture.
    EXPECT_TRUE(capture.Key(kLCtrl, true).finished);
}

}  // namespace
}  // namespace solvane
