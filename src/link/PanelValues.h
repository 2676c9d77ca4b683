#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/SourceText.h"

namespace solvane {

struct LightingEffect {
    std::string_view name;  // UTF-8, shown in the main window's translation context
    std::uint8_t code;
    std::string_view englishName;  // as the English interface calls it, for the command line
};

// The rows of the effect list, in order.
inline constexpr std::array<LightingEffect, 12> kLightingEffects{{
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "全亮"), 0x01, "static"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "呼吸"), 0x02, "breathing"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "波浪"), 0x03, "wave"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "随按渐灭"), 0x04, "reactive"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "跑马"), 0x05, "marquee"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "涟漪"), 0x06, "ripple"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "录制图片"), 0x32, "record-pattern"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "录制图片显示1"), 0x33, "pattern-1"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "录制图片显示2"), 0x34, "pattern-2"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "录制图片显示3"), 0x35, "pattern-3"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "录制图片显示4"), 0x36, "pattern-4"},
    {SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "录制图片显示5"), 0x37, "pattern-5"},
}};

inline constexpr std::uint8_t kEffectSolid = 0x01;
inline constexpr std::uint8_t kEffectWave = 0x03;
inline constexpr std::uint8_t kFirstPictureEffect = 0x32;

// The rows of the response list; row k sets keyResponse k + 1.
inline constexpr std::array<std::string_view, 10> kResponseRows{
    "2ms", "4ms", "6ms", "8ms", "10ms", "12ms", "14ms", "16ms", "18ms", "20ms"};

// ledDirection values and the regions that set them.
inline constexpr std::uint8_t kDirectionLeft = 1;
inline constexpr std::uint8_t kDirectionRight = 2;
inline constexpr std::uint8_t kDirectionTop = 3;
inline constexpr std::uint8_t kDirectionBottom = 4;

struct LightingDirection {
    std::string_view name;  // the command line's name
    std::uint8_t code;
};
inline constexpr std::array<LightingDirection, 4> kLightingDirections{{
    {"left", kDirectionLeft},
    {"right", kDirectionRight},
    {"top", kDirectionTop},
    {"bottom", kDirectionBottom},
}};

// The slider ranges of the panel.
inline constexpr std::uint8_t kMaxLedSpeed = 9;
inline constexpr std::uint8_t kMaxLedBrightness = 50;
inline constexpr std::uint8_t kMinKeyResponse = 1;
inline constexpr std::uint8_t kMaxKeyResponse = 10;

// The USB report rate of each report-rate step, in Hz, as the skin labels them.
inline constexpr std::array<unsigned, 4> kReportRatesHz{125, 250, 500, 1000};

// The name shown on the effect bar; none for a code the list does not have.
std::optional<std::string_view> EffectName(std::uint8_t code);

// The effect a command line names: its Chinese or English name (letter case, blanks and
// hyphens aside) or its code (3, 0x32).
std::optional<std::uint8_t> EffectByName(std::string_view text);
// The English name of an effect; none for a code the list does not have.
std::optional<std::string_view> EffectEnglishName(std::uint8_t code);
// The direction a command line names: its name or its value 1..4.
std::optional<std::uint8_t> DirectionByName(std::string_view text);
std::optional<std::string_view> DirectionName(std::uint8_t code);
// The report-rate step of a rate in Hz or of a step number 0..3.
std::optional<std::uint8_t> ReportRateStepByName(std::string_view text);
// The rate of a step; none for a step the slider does not have.
std::optional<unsigned> ReportRateHz(std::uint8_t step);

// Solid light and the picture effects have no speed.
bool EffectHasSpeed(std::uint8_t code);
// Only the wave has a direction.
bool EffectHasDirection(std::uint8_t code);

// "%d ms" with the value doubled, whatever the keyboard reported.
std::string ResponseText(std::uint8_t keyResponse);

}  // namespace solvane
