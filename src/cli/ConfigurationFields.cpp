/*
 * Renders the keymap image, key records and macros as a configuration document's fields. Every
 * value is checked against what the document can take back, and one that fails becomes a default,
 * so reading the fields back reproduces them; ExportConfiguration relies on this and keeps the
 * original bytes as other bytes.
 */
#include "cli/ConfigurationFields.h"

#include <algorithm>
#include <array>
#include <string>

#include "cli/ConfigurationReading.h"
#include "cli/KeyText.h"
#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeyMapEntry.h"
#include "link/PanelValues.h"
#include "macros/MacroEvents.h"

namespace solvane {
namespace {

using json = nlohmann::ordered_json;

// E.g. OrDefault(7, 4, 0) gives 0, OrDefault(4, 4, 0) gives 4.
std::uint8_t OrDefault(std::uint8_t value, std::uint8_t most, std::uint8_t otherwise) {
    return value <= most ? value : otherwise;
}

json LightingFields(const LightingValues& lighting) {
    // A value the document could not take back is written as a default; the other bytes keep it.
    return {{"effect", std::string(EffectEnglishName(lighting.effect).value_or(*EffectEnglishName(kEffectSolid)))},
            {"speed", OrDefault(lighting.speed, kMaxLedSpeed, 0)},
            {"brightness", OrDefault(lighting.brightness, kMaxLedBrightness, 0)},
            {"direction", std::string(DirectionName(lighting.direction).value_or(*DirectionName(kDirectionLeft)))},
            {"aux", lighting.aux}};
}

}  // namespace

// keysGiven looks at the first keyCount codes, at most kMaxKeysPerAssignment, and is false when
// any is zero; a record failing its kind's shape check gives the default.
json AssignmentJson(const KeyAssignment& record, std::size_t macroCount) {
    const json byDefault{{"type", "default"}};
    const auto keysOf = [&record](std::size_t count) {
        json keys = json::array();
        for (std::size_t i = 0; i < count; ++i) {
            keys.push_back(KeyJsonName(record.keys[i]));
        }
        return keys;
    };
    const bool keysGiven = std::none_of(record.keys.begin(), record.keys.begin() + std::min<std::size_t>(record.keyCount, kMaxKeysPerAssignment),
                                        [](std::uint8_t code) { return code == 0; });
    switch (record.kind) {
        case KIND_SINGLE_KEY:
            // E.g. a single-key record with keyCount 2 is written as default.
            return record.keyCount == 1 && keysGiven ? json{{"type", "key"}, {"keys", keysOf(1)}} : byDefault;
        case KIND_COMBINATION:
            return record.keyCount >= 2 && record.keyCount <= kMaxKeysPerAssignment && keysGiven &&
                           !RepeatedKey(std::span(record.keys).first(record.keyCount))
                       ? json{{"type", "combo"}, {"keys", keysOf(record.keyCount)}}
                       : byDefault;
        case KIND_MACRO: {
            const KeyMapEntry entry = EntryCodeOf(record);
            // Plays only with the exact entry {ENTRY_MACRO, 1, n, 0} and n below both the block
            // count and macroCount; macros count from 0, so with 3 macros n = 3 is written as
            // default.
            const std::uint8_t number = entry.bytes[2];
            const bool playable = entry == KeyMapEntry{{ENTRY_MACRO, 0x01, number, 0x00}} &&
                                  number < image::kMacroBlockCount && number < macroCount;
            return playable ? json{{"type", "macro"}, {"macro", number}} : byDefault;
        }
        case KIND_FUNCTION: {
            const auto* function = FindFunctionByEntry(EntryCodeOf(record));
            return function != nullptr ? json{{"type", "function"}, {"function", Utf16ToUtf8(function->name)}}
                                       : byDefault;
        }
        default:
            // The path is cut to kAssignmentPathMaxLength before LaunchPathProblem checks it; the
            // type name is taken by the kind's distance from KIND_PLAY_SOUND.
            if (const auto path = RecordPath(record).substr(0, kAssignmentPathMaxLength);
                IsLaunchKind(record.kind) && LaunchPathProblem(path).empty()) {
                return {{"type", kLaunchAssignmentTypes[record.kind - KIND_PLAY_SOUND]}, {"path", Utf16ToUtf8(path)}};
            }
            return byDefault;
    }
}

json MacroJson(const MacroRecord& record) {
    json events = json::array();
    const auto decoded = DecodeMacroEvents(record.keyEvents);
    // One unplayable event, with no device code or a delay above the limit, empties the whole
    // event list, not just itself.
    bool playable = true;
    for (const MacroEvent& event : decoded) {
        playable = playable && DeviceCodeOf(event.code) != 0 && event.delayMs <= macro_event::kMaxDelay;
        events.push_back({{"action", event.release ? "release" : "press"},
                          {"key", KeyJsonName(event.code)},
                          {"delayMs", event.delayMs}});
    }
    const std::uint16_t loop = LoopCountOf(record);
    // A loop count above kMaxMacroLoopCount is written as 1, and the name is cut to the longest
    // allowed.
    return {{"name", Utf16ToUtf8(MacroName(record).substr(0, macro_record::kMaxNameLength))},
            {"loop", loop <= kMaxMacroLoopCount ? loop : 1},
            {"recordDelays", (record.flags & macro_record::kFlagRecordDelays) != 0},
            // Events the document could not take back are left to the other bytes.
            {"events", playable ? events : json::array()}};
}

json ConfigurationFields(const ConfigurationFiles& files) {
    const DeviceImage& image = files.image;
    const std::size_t macroCount = MacroCount(files.macros);
    json keys = json::array();
    // Only slots on the picture are listed, in slot order; one not offered for assignment is
    // written as default whatever its record holds.
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (HasKeyOnPicture(slot)) {
            keys.push_back({{"slot", slot},
                            {"name", SlotText(slot)},
                            {"assign", IsOfferedForAssignment(slot)
                                           ? AssignmentJson(files.records[slot], macroCount)
                                           : json{{"type", "default"}}},
                            {"enabled", IsKeyEnabled(image, slot)}});
        }
    }
    // MacroCount bounds both this list and which macro numbers an assignment may play.
    json macros = json::array();
    for (std::size_t n = 0; n < macroCount; ++n) {
        macros.push_back(MacroJson(files.macros[n]));
    }
    const auto rate = ReportRateHz(image.reportRateStep());
    // Stored in 2 ms steps: a stored 5 is written as 10 ms; a value outside the allowed range is
    // written as the minimum, and an unknown report-rate step as the first listed rate.
    const std::uint8_t response = image.keyResponse() >= kMinKeyResponse && image.keyResponse() <= kMaxKeyResponse
                                      ? image.keyResponse()
                                      : kMinKeyResponse;
    return {{"format", kConfigurationFormat},
            {"version", kConfigurationVersion},
            {"lighting", LightingFields(image.lighting())},
            {"gameMode", image.gameMode() == 1},
            {"winLock", image.winLockOn() == 1},
            {"keyResponseMs", response * 2},
            {"reportRateHz", rate.value_or(kReportRatesHz.front())},
            {"keys", std::move(keys)},
            {"macros", std::move(macros)}};
}

}  // namespace solvane
