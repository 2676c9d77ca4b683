#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "link/DeviceImage.h"

namespace solvane {

// The lighting and performance values as the command line shows them: names beside the bytes,
// so a value the panel does not know still shows what it is.

// "wave (波浪, 0x03)"; "0x09 (no effect of the panel)".
std::string EffectText(std::uint8_t code);
// "left (1)"; "7 (no direction)".
std::string DirectionText(std::uint8_t direction);
// "1000 Hz (step 3)"; "step 7 (no rate)".
std::string ReportRateText(std::uint8_t step);
// "2 ms (1)": the panel's doubled value and the byte.
std::string KeyResponseText(std::uint8_t keyResponse);

// The lines of `light`: effect, speed, brightness, direction (each "name: value").
std::string LightingLines(const LightingValues& lighting);

// The JSON shapes of the same values (see solvane-cli(1)).
nlohmann::ordered_json LightingJson(const LightingValues& lighting);
nlohmann::ordered_json ReportRateJson(std::uint8_t step);
nlohmann::ordered_json KeyResponseJson(std::uint8_t keyResponse);

}  // namespace solvane
