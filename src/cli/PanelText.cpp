/*
 * Turns a panel's lighting, report-rate and key-response bytes into command-line text and JSON,
 * putting each known name beside the raw byte. The PanelValues lookups return an optional name or
 * rate. When one is empty, the text says so and the JSON holds null, so an unknown byte is still
 * shown. LightingLines and LightingJson read the same LightingValues, but only the JSON carries
 * aux.
 */
#include "cli/PanelText.h"

#include <cstdio>

#include "link/PanelValues.h"

namespace solvane {
namespace {

std::string Hex(std::uint8_t value) {
    char text[8];
    // "%02x" pads to two lowercase hex digits, so 3 becomes "0x03" and 255 becomes "0xff"; the six
    // characters and the terminator fit the eight-byte buffer.
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

// A name, or null for a value without one.
nlohmann::ordered_json NameOrNull(std::optional<std::string_view> name) {
    return name ? nlohmann::ordered_json(std::string(*name)) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string EffectText(std::uint8_t code) {
    const auto english = EffectEnglishName(code);
    // A code with no English name is treated as unknown to the panel, and only its hex form is
    // shown.
    if (!english) {
        return Hex(code) + " (no effect of the panel)";
    }
    return std::string(*english) + " (" + std::string(*EffectName(code)) + ", " + Hex(code) + ")";
}

std::string DirectionText(std::uint8_t direction) {
    const auto name = DirectionName(direction);
    return name ? std::string(*name) + " (" + std::to_string(direction) + ")"
                : std::to_string(direction) + " (no direction)";
}

std::string ReportRateText(std::uint8_t step) {
    const auto hz = ReportRateHz(step);
    return hz ? std::to_string(*hz) + " Hz (step " + std::to_string(step) + ")"
              : "step " + std::to_string(step) + " (no rate)";
}

std::string KeyResponseText(std::uint8_t keyResponse) {
    return ResponseText(keyResponse) + " (" + std::to_string(keyResponse) + ")";
}

std::string LightingLines(const LightingValues& lighting) {
    std::string lines = "effect: " + EffectText(lighting.effect) + "\n";
    // The panel hides what the effect does not use; the value is still kept and sent.
    const char* unused = " (not used by this effect)";
    // Speed is always printed; the suffix only marks that the current effect does not use it.
    lines += "speed: " + std::to_string(lighting.speed) + (EffectHasSpeed(lighting.effect) ? "" : unused) + "\n";
    lines += "brightness: " + std::to_string(lighting.brightness) + "\n";
    // Direction follows the same rule as speed, with EffectHasDirection deciding the suffix.
    lines += "direction: " + DirectionText(lighting.direction) +
             (EffectHasDirection(lighting.effect) ? "" : unused) + "\n";
    return lines;
}

nlohmann::ordered_json LightingJson(const LightingValues& lighting) {
    return {
        {"effect",
         {{"code", lighting.effect},
          {"name", NameOrNull(EffectEnglishName(lighting.effect))},
          {"chineseName", NameOrNull(EffectName(lighting.effect))}}},
        {"speed", lighting.speed},
        {"brightness", lighting.brightness},
        {"direction", {{"value", lighting.direction}, {"name", NameOrNull(DirectionName(lighting.direction))}}},
        {"aux", lighting.aux},
    };
}

nlohmann::ordered_json ReportRateJson(std::uint8_t step) {
    const auto hz = ReportRateHz(step);
    // "hz" is null rather than absent when the step has no known rate, so the object always has
    // both keys.
    return {{"step", step}, {"hz", hz ? nlohmann::ordered_json(*hz) : nlohmann::ordered_json(nullptr)}};
}

nlohmann::ordered_json KeyResponseJson(std::uint8_t keyResponse) {
    // The byte is promoted to int before doubling, so 200 gives 400 rather than wrapping.
    return {{"value", keyResponse}, {"ms", keyResponse * 2}};
}

}  // namespace solvane
