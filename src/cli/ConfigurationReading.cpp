/*
 * Turns a parsed configuration document into ConfigurationSettings, checking every field before
 * anything is kept. SettingsReader fills `settings` while its JsonFieldReader records the first
 * refusal; each Read method takes a typed value from `fields`, checks refused() before using it,
 * and returns early once something is refused, and its loops stop on the next turn. ReadDocument
 * checks format and version, reads lighting, the two flags, response time and report rate, then
 * the macros and only then the keys, because a macro assignment is checked against how many macros
 * were read. ReadConfigurationSettings returns either the refusal's status or the filled settings.
 */
#include "cli/ConfigurationReading.h"

#include <algorithm>
#include <array>

#include "cli/JsonFieldReader.h"
#include "cli/KeyText.h"
#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "link/PanelValues.h"
#include "macros/MacroEvents.h"

namespace solvane {
namespace {

using json = nlohmann::ordered_json;

// An event takes at least macro_event::kShortSize bytes, so a longer event array can never fit in
// kMacroEventBytes; arrays within this cap can still overflow, which the trial encoding at the end
// of ReadMacroEvents catches.
constexpr std::size_t kMaxEventsPerMacro = kMacroEventBytes / macro_event::kShortSize;

// Reads the document's fields into settings, keeping the first refusal.
class SettingsReader {
public:
    ConfigurationSettings settings;
    // Once it has refused, its status is what ReadConfigurationSettings returns and whatever is in
    // `settings` is dropped.
    JsonFieldReader fields;

    void ReadDocument(const json& document);

private:
    std::uint8_t KeyAt(const json& value, const std::string& field);
    void ReadLighting(const json& value);
    void ReadAssignment(const json& value, const std::string& field, KeySetting& key);
    void ReadKeys(const json& value);
    void ReadMacroEvents(const json& value, const std::string& field, MacroSetting& macro);
    void ReadMacros(const json& value);
};

// Returns 0 both for a refused string and for an unknown name, so callers must test
// fields.refused(), not the returned code.
std::uint8_t SettingsReader::KeyAt(const json& value, const std::string& field) {
    const std::string name = fields.StringAt(value, field);
    if (fields.refused()) {
        return 0;
    }
    const auto code = ParseKey(name);
    if (!code) {
        fields.Refuse(field, "unknown key " + name);
        return 0;
    }
    return *code;
}

// Effect and direction are names looked up in tables; speed, brightness and aux are numbers in
// ranges small enough for the uint8_t casts.
void SettingsReader::ReadLighting(const json& value) {
    const std::string field = "lighting";
    fields.ObjectAt(value, field);
    fields.OnlyMembers(value, field, {"effect", "speed", "brightness", "direction", "aux"});
    LightingValues& lighting = settings.lighting;
    const std::string effect = fields.StringAt(fields.Member(value, field, "effect"), "lighting.effect");
    if (fields.refused()) {
        return;
    }
    const auto code = EffectByName(effect);
    if (!code) {
        fields.Refuse("lighting.effect", "unknown effect " + effect);
        return;
    }
    lighting.effect = *code;
    lighting.speed = static_cast<std::uint8_t>(
        fields.NumberAt(fields.Member(value, field, "speed"), "lighting.speed", 0, kMaxLedSpeed));
    lighting.brightness = static_cast<std::uint8_t>(
        fields.NumberAt(fields.Member(value, field, "brightness"), "lighting.brightness", 0, kMaxLedBrightness));
    const std::string direction = fields.StringAt(fields.Member(value, field, "direction"), "lighting.direction");
    if (fields.refused()) {
        return;
    }
    const auto directionCode = DirectionByName(direction);
    // Only the exact spelling DirectionName gives back is accepted, even where DirectionByName
    // would accept another.
    if (!directionCode || direction != DirectionName(*directionCode)) {
        fields.Refuse("lighting.direction", "unknown direction " + direction + " (left, right, top or bottom)");
        return;
    }
    lighting.direction = *directionCode;
    lighting.aux = static_cast<std::uint8_t>(fields.NumberAt(fields.Member(value, field, "aux"), "lighting.aux", 0, 0xFF));
}

// Each type allows only its own members, so a "macro" member on a key assignment is refused.
// isDefault is cleared first and set again only for "default"; the kind fields are written only
// when the value is accepted.
void SettingsReader::ReadAssignment(const json& value, const std::string& field, KeySetting& key) {
    fields.ObjectAt(value, field);
    const std::string type = fields.StringAt(fields.Member(value, field, "type"), field + ".type");
    if (fields.refused()) {
        return;
    }
    key.isDefault = false;
    if (type == "default") {
        fields.OnlyMembers(value, field, {"type"});
        key.isDefault = true;
    } else if (type == "key" || type == "combo") {
        fields.OnlyMembers(value, field, {"type", "keys"});
        const json& keys = fields.ArrayAt(fields.Member(value, field, "keys"), field + ".keys", kMaxKeysPerAssignment);
        if (fields.refused()) {
            return;
        }
        // A "key" names exactly one key; a "combo" needs at least two, and ArrayAt has already
        // capped it at kMaxKeysPerAssignment (3). For example, a combo of one key or a key of two
        // is refused here.
        const std::size_t least = type == "key" ? 1 : 2;
        if (keys.size() < least || (type == "key" && keys.size() != 1)) {
            fields.Refuse(field + ".keys", type == "key" ? "a key assignment names one key"
                                                          : "a combination names two or three keys");
            return;
        }
        key.kind = type == "key" ? KIND_SINGLE_KEY : KIND_COMBINATION;
        // Every entry is pushed, with 0 for one that is refused; refusal is checked once after the
        // loop.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            key.keys.push_back(KeyAt(keys[i], field + ".keys[" + std::to_string(i) + "]"));
        }
        if (fields.refused()) {
            return;
        }
        if (const auto twice = RepeatedKey(key.keys)) {
            fields.Refuse(field + ".keys",
                          "a combination names each key once: " + KeyJsonName(*twice) + " is named twice");
        }
    } else if (type == "macro") {
        fields.OnlyMembers(value, field, {"type", "macro"});
        const auto number = fields.NumberAt(fields.Member(value, field, "macro"), field + ".macro", 0, 0xFF);
        if (fields.refused()) {
            return;
        }
        // Two limits, in this order: numbers at or past kMacroBlockCount cannot be played by the
        // keyboard at all, and numbers at or past the count of macros read name nothing. The
        // second needs ReadMacros to have run first.
        if (number >= image::kMacroBlockCount) {
            fields.Refuse(field + ".macro", "macro " + std::to_string(number) +
                                                " cannot be played by the keyboard, which holds macros 0 to " +
                                                std::to_string(image::kMacroBlockCount - 1));
            return;
        }
        if (number >= settings.macros.size()) {
            fields.Refuse(field + ".macro", "there is no macro " + std::to_string(number) + " in \"macros\"");
            return;
        }
        key.kind = KIND_MACRO;
        key.macro = static_cast<std::uint8_t>(number);
    } else if (type == "function") {
        fields.OnlyMembers(value, field, {"type", "function"});
        const std::string name = fields.StringAt(fields.Member(value, field, "function"), field + ".function");
        if (fields.refused()) {
            return;
        }
        // Looked up by its UTF-16 name; the table entry's own name is kept, not the document's
        // text.
        const auto* function = FindFunctionByName(Utf8ToUtf16(name));
        if (function == nullptr) {
            fields.Refuse(field + ".function", "unknown function " + name);
            return;
        }
        key.kind = KIND_FUNCTION;
        key.function = function->name;
    } else {
        // The kind follows from the type's position in kLaunchAssignmentTypes: "file" is at index
        // 2, so it becomes KIND_PLAY_SOUND + 2.
        const auto launch = std::find(kLaunchAssignmentTypes.begin(), kLaunchAssignmentTypes.end(), type);
        if (launch == kLaunchAssignmentTypes.end()) {
            fields.Refuse(field + ".type", "unknown assignment " + type +
                                               " (default, key, combo, macro, function, sound, program, file or folder)");
            return;
        }
        fields.OnlyMembers(value, field, {"type", "path"});
        key.kind = static_cast<std::uint8_t>(KIND_PLAY_SOUND + (launch - kLaunchAssignmentTypes.begin()));
        key.path = fields.TextAt(fields.Member(value, field, "path"), field + ".path", kAssignmentPathMaxLength);
        if (fields.refused()) {
            return;
        }
        // LaunchPathProblem gives text describing what is wrong with the path, and an empty result
        // lets the path stand.
        if (const auto problem = LaunchPathProblem(key.path); !problem.empty()) {
            fields.Refuse(field + ".path", problem);
        }
    }
}

// Slots the document leaves out keep their default KeySetting (default assignment, enabled).
// `seen` refuses a slot given twice, and only slots HasKeyOnPicture accepts are taken.
void SettingsReader::ReadKeys(const json& value) {
    const json& keys = fields.ArrayAt(value, "keys", kKeySlotCount);
    std::array<bool, kKeySlotCount> seen{};
    for (std::size_t i = 0; i < keys.size() && !fields.refused(); ++i) {
        const std::string field = "keys[" + std::to_string(i) + "]";
        fields.ObjectAt(keys[i], field);
        fields.OnlyMembers(keys[i], field, {"slot", "name", "assign", "enabled"});
        const auto slot = fields.NumberAt(fields.Member(keys[i], field, "slot"), field + ".slot", 0, kKeySlotCount - 1);
        if (fields.refused()) {
            return;
        }
        if (!HasKeyOnPicture(slot)) {
            fields.Refuse(field + ".slot", "slot " + std::to_string(slot) + " is not a key of this keyboard");
            return;
        }
        if (seen[slot]) {
            fields.Refuse(field + ".slot", "slot " + std::to_string(slot) + " is given twice");
            return;
        }
        seen[slot] = true;
        // The name is there for people; a name of another key means the slot is not what they think.
        if (const auto name = keys[i].find("name"); name != keys[i].end()) {
            const std::string text = fields.StringAt(*name, field + ".name");
            if (fields.refused()) {
                return;
            }
            // Files written before the Fn key had its own name call it by its code's name.
            if (ParseSlot(text) != slot && text != SlotText(slot) &&
                text != KeyText(KeySlotTable[slot].defaultCode)) {
                fields.Refuse(field + ".name", text + " is not the name of slot " + std::to_string(slot) + " (" +
                                                   SlotText(slot) + ")");
                return;
            }
        }
        KeySetting& key = settings.keys[slot];
        ReadAssignment(fields.Member(keys[i], field, "assign"), field + ".assign", key);
        if (fields.refused()) {
            return;
        }
        // Checked after the assignment is read, so a default assignment is accepted on any slot
        // while anything else needs a slot the window offers.
        if (!key.isDefault && !IsOfferedForAssignment(slot)) {
            fields.Refuse(field + ".assign", "slot " + std::to_string(slot) + " (" + SlotText(slot) +
                                                 ") keeps its default: the window offers no other assignment for it");
            return;
        }
        key.enabled = fields.BoolAt(fields.Member(keys[i], field, "enabled"), field + ".enabled");
    }
}

// Each event needs press or release, a key with a device code (DeviceCodeOf nonzero) and a delay
// within macro_event::kMaxDelay. Events are appended as read; the whole list is then encoded into
// a scratch buffer only to learn whether it fits, and EncodeMacro encodes it again later.
void SettingsReader::ReadMacroEvents(const json& value, const std::string& field, MacroSetting& macro) {
    const json& events = fields.ArrayAt(value, field, kMaxEventsPerMacro);
    for (std::size_t e = 0; e < events.size() && !fields.refused(); ++e) {
        const std::string eventField = field + "[" + std::to_string(e) + "]";
        fields.ObjectAt(events[e], eventField);
        fields.OnlyMembers(events[e], eventField, {"action", "key", "delayMs"});
        MacroEvent event;
        const std::string action = fields.StringAt(fields.Member(events[e], eventField, "action"), eventField + ".action");
        if (fields.refused()) {
            return;
        }
        if (action != "press" && action != "release") {
            fields.Refuse(eventField + ".action", "neither press nor release: " + action);
            return;
        }
        event.release = action == "release";
        event.code = KeyAt(fields.Member(events[e], eventField, "key"), eventField + ".key");
        if (fields.refused()) {
            return;
        }
        if (DeviceCodeOf(event.code) == 0) {
            fields.Refuse(eventField + ".key", "the keyboard cannot play " + KeyJsonName(event.code) + " in a macro");
            return;
        }
        event.delayMs = static_cast<std::uint16_t>(fields.NumberAt(
            fields.Member(events[e], eventField, "delayMs"), eventField + ".delayMs", 0, macro_event::kMaxDelay));
        macro.events.push_back(event);
    }
    if (fields.refused()) {
        return;
    }
    std::array<std::uint8_t, kMacroEventBytes> bytes{};
    if (auto encoded = EncodeMacroEvents(macro.events, bytes); !encoded) {
        fields.Refuse(field, "the events take more than the " + std::to_string(kMacroEventBytes) +
                                 " bytes a macro holds");
    }
}

// Macros are appended in document order, so a macro's index in "macros" is the number key
// assignments use. The name must be non-empty, and the loop count must stay within
// kMaxMacroLoopCount.
void SettingsReader::ReadMacros(const json& value) {
    const json& macros = fields.ArrayAt(value, "macros", macro_record::kCount);
    for (std::size_t i = 0; i < macros.size() && !fields.refused(); ++i) {
        const std::string field = "macros[" + std::to_string(i) + "]";
        fields.ObjectAt(macros[i], field);
        fields.OnlyMembers(macros[i], field, {"name", "loop", "recordDelays", "events"});
        MacroSetting macro;
        macro.name = fields.TextAt(fields.Member(macros[i], field, "name"), field + ".name", macro_record::kMaxNameLength);
        if (fields.refused()) {
            return;
        }
        if (macro.name.empty()) {
            fields.Refuse(field + ".name", "empty: a macro without a name ends the macro list");
            return;
        }
        macro.loop = static_cast<std::uint16_t>(
            fields.NumberAt(fields.Member(macros[i], field, "loop"), field + ".loop", 0, kMaxMacroLoopCount));
        macro.recordDelays = fields.BoolAt(fields.Member(macros[i], field, "recordDelays"), field + ".recordDelays");
        ReadMacroEvents(fields.Member(macros[i], field, "events"), field + ".events", macro);
        // Pushed even after a refusal in its events; the loop then stops and the settings are
        // dropped.
        settings.macros.push_back(std::move(macro));
    }
}

// An empty parent name passed to Member and OnlyMembers stands for the top level, so errors name
// fields like "format" without a prefix.
void SettingsReader::ReadDocument(const json& document) {
    fields.ObjectAt(document, "the document");
    fields.OnlyMembers(document, "",
                       {"format", "version", "lighting", "gameMode", "winLock", "keyResponseMs", "reportRateHz",
                        "keys", "macros", "otherBytes"});
    const std::string format = fields.StringAt(fields.Member(document, "", "format"), "format");
    if (fields.refused()) {
        return;
    }
    if (format != kConfigurationFormat) {
        fields.Refuse("format", "not " + std::string(kConfigurationFormat));
        return;
    }
    const json& version = fields.Member(document, "", "version");
    if (fields.refused()) {
        return;
    }
    // A version that is not an integer, or another integer, is refused. dump uses
    // error_handler_t::replace so that building the message cannot throw on a string that is not
    // valid UTF-8.
    if (!version.is_number_integer() || version.get<std::int64_t>() != kConfigurationVersion) {
        fields.Refuse("version", "version " + version.dump(-1, ' ', false, json::error_handler_t::replace) +
                                     " is unknown; this program reads version " +
                                     std::to_string(kConfigurationVersion));
        return;
    }
    ReadLighting(fields.Member(document, "", "lighting"));
    settings.gameMode = fields.BoolAt(fields.Member(document, "", "gameMode"), "gameMode") ? 1 : 0;
    settings.winLock = fields.BoolAt(fields.Member(document, "", "winLock"), "winLock") ? 1 : 0;
    // The document gives milliseconds and the settings keep half of them: 8 ms becomes keyResponse
    // 4, and an odd value such as 7 is refused.
    const auto ms = fields.NumberAt(fields.Member(document, "", "keyResponseMs"), "keyResponseMs",
                                    2 * kMinKeyResponse, 2 * kMaxKeyResponse);
    if (fields.refused()) {
        return;
    }
    if (ms % 2 != 0) {
        fields.Refuse("keyResponseMs", std::to_string(ms) + " is no step of the response list (2, 4, ... 20)");
        return;
    }
    settings.keyResponse = static_cast<std::uint8_t>(ms / 2);
    const auto hz = fields.NumberAt(fields.Member(document, "", "reportRateHz"), "reportRateHz", 0, kReportRatesHz.back());
    if (fields.refused()) {
        return;
    }
    // The settings keep the rate's index in kReportRatesHz, not its value; a rate within range but
    // missing from the table, such as 300, is refused.
    const auto step = std::find(kReportRatesHz.begin(), kReportRatesHz.end(), hz);
    if (step == kReportRatesHz.end()) {
        fields.Refuse("reportRateHz", std::to_string(hz) + " is no report rate (125, 250, 500 or 1000)");
        return;
    }
    settings.reportRate = static_cast<std::uint8_t>(step - kReportRatesHz.begin());
    // The macros first: keys name them by number.
    ReadMacros(fields.Member(document, "", "macros"));
    ReadKeys(fields.Member(document, "", "keys"));
}

}  // namespace

// Uses the key's text when ParseKey leads back to the same code, else its code in hex: for code
// 0xE3, 0xE3 >> 4 is 14, giving 'E', and 0xE3 & 0xF is 3, giving "0xE3".
std::string KeyJsonName(std::uint8_t code) {
    const std::string name = KeyText(code);
    return ParseKey(name) == code ? name : "0x" + std::string(1, "0123456789ABCDEF"[code >> 4]) +
                                               std::string(1, "0123456789ABCDEF"[code & 0xF]);
}

Result<ConfigurationSettings> ReadConfigurationSettings(const json& document) {
    // Kept on the heap because the reader holds a KeySetting for every slot.
    auto reader = std::make_unique<SettingsReader>();
    reader->ReadDocument(document);
    if (reader->fields.refused()) {
        return reader->fields.status();
    }
    return std::move(reader->settings);
}

}  // namespace solvane
