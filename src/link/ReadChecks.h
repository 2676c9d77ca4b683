#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/Result.h"
#include "link/DeviceImage.h"

namespace solvane {

// What the keyboard can hold, as the settings panel and the key map know it. A read that shows
// anything else is not what the keyboard holds (a reply lost, or another device answering), and
// an image holding anything else must not reach the keyboard.
namespace held {
inline constexpr std::uint8_t kReportRateStepMax = 3;
inline constexpr std::uint8_t kKeyResponseMax = 10;  // 0 is what a new, empty profile holds
// Step 10 is a keyboard speed byte of 0: outside the slider, yet the keyboard may hold it.
inline constexpr std::uint8_t kSpeedStepMax = 10;
inline constexpr std::uint8_t kBrightnessMax = 50;
inline constexpr std::uint8_t kDirectionMax = 4;  // 0: none, as a new profile holds
inline constexpr std::uint8_t kGameModeMax = 1;
// The effect codes of the effect list, and 0 of a new, empty profile.
inline constexpr std::array<std::uint8_t, 13> kEffects{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                                       0x32, 0x33, 0x34, 0x35, 0x36, 0x37};
}  // namespace held

// Ok when every lighting value is one the keyboard can hold; otherwise BadReply naming each
// value that is not.
Status CheckLighting(const LightingValues& lighting);

// Ok when every transferable single value and every key map entry of `image` is one the
// keyboard can hold; otherwise BadReply naming what is not (the macro blocks hold anything).
Status CheckHeldFields(const DeviceImage& image);

// The same judgement as words ("report-rate step 223 (the keyboard holds 0..3); ..."), empty
// when the keyboard can hold all of `image`: for refusing to send it.
std::string DescribeUnheldValues(const DeviceImage& image);

}  // namespace solvane
