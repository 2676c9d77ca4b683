#include "cli/ConfigurationJson.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/PanelValues.h"
#include "cli/KeyText.h"
#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeymapFile.h"
#include "link/ReadChecks.h"
#include "macros/MacroBlock.h"
#include "macros/MacroEvents.h"
#include "macros/MacroFile.h"

namespace solvane {
namespace {

using json = nlohmann::ordered_json;

// Deeper than any configuration document (the deepest is an event: 5 levels).
constexpr std::size_t kMaxDepth = 16;
constexpr std::size_t kMaxEventsPerMacro = kMacroEventBytes / macro_event::kShortSize;
constexpr std::uint16_t kMaxLoopCount = 999;  // what the macro editor accepts
constexpr std::size_t kMaxKeysPerAssignment = 3;
// Equal bytes between two differing ones shorter than this do not split a run of other bytes.
constexpr std::size_t kRunJoinGap = 8;
// What launcher-kind records carry where other kinds keep their entry.
constexpr KeyMapEntry kLaunchEntryCode{{0x03, 0x00, 0x23, 0x02}};

constexpr std::array<const char*, 4> kLaunchTypes{"sound", "program", "file", "folder"};

// What the document's fields say, before they are turned into the files' bytes.
struct KeySetting {
    std::uint8_t kind = KIND_SINGLE_KEY;
    bool isDefault = true;
    std::vector<std::uint8_t> keys;  // kinds 0 and 1: virtual-key codes
    std::uint8_t macro = 0;          // kind 2
    KeyMapEntry function{};          // kind 3
    std::u16string path;             // kinds 4..7
    bool enabled = true;
};

struct MacroSetting {
    std::u16string name;
    std::uint16_t loop = 1;
    bool recordDelays = false;
    std::vector<MacroEvent> events;  // virtual-key codes
};

struct Settings {
    LightingValues lighting;
    std::uint8_t gameMode = 0;
    std::uint8_t winLock = 0;
    std::uint8_t keyResponse = kMinKeyResponse;
    std::uint8_t reportRate = 0;
    std::array<KeySetting, kKeySlotCount> keys{};
    std::vector<MacroSetting> macros;
};

// A refusal of the document: the field and the reason.
struct Refusal {
    std::string message;
};

[[noreturn]] void Refuse(const std::string& field, const std::string& reason) {
    throw Refusal{field + ": " + reason};
}

std::span<std::uint8_t> BytesOf(auto& object) {
    return {reinterpret_cast<std::uint8_t*>(&object), sizeof object};
}
std::span<const std::uint8_t> BytesOf(const auto& object) {
    return {reinterpret_cast<const std::uint8_t*>(&object), sizeof object};
}

// A key as the document names it: its name when the name leads back to it, else its code.
std::string KeyJsonName(std::uint8_t code) {
    const std::string name = KeyText(code);
    return ParseKey(name) == code ? name : "0x" + std::string(1, "0123456789ABCDEF"[code >> 4]) +
                                               std::string(1, "0123456789ABCDEF"[code & 0xF]);
}

// ---- reading the document ----

const json& Member(const json& object, const std::string& field, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) {
        Refuse(field.empty() ? name : field + "." + name, "missing");
    }
    return *found;
}

void OnlyMembers(const json& object, const std::string& field, std::initializer_list<const char*> names) {
    for (const auto& [name, value] : object.items()) {
        if (std::none_of(names.begin(), names.end(), [&](const char* known) { return name == known; })) {
            Refuse(field.empty() ? name : field + "." + name, "unknown field");
        }
    }
}

const json& ObjectAt(const json& value, const std::string& field) {
    if (!value.is_object()) {
        Refuse(field, "not an object");
    }
    return value;
}

const json& ArrayAt(const json& value, const std::string& field, std::size_t most) {
    if (!value.is_array()) {
        Refuse(field, "not an array");
    }
    if (value.size() > most) {
        Refuse(field, "holds " + std::to_string(value.size()) + " items; at most " + std::to_string(most) +
                          " are possible");
    }
    return value;
}

std::string StringAt(const json& value, const std::string& field) {
    if (!value.is_string()) {
        Refuse(field, "not a text");
    }
    return value.get<std::string>();
}

bool BoolAt(const json& value, const std::string& field) {
    if (!value.is_boolean()) {
        Refuse(field, "not true or false");
    }
    return value.get<bool>();
}

std::uint64_t NumberAt(const json& value, const std::string& field, std::uint64_t least, std::uint64_t most) {
    if (!value.is_number_integer() || (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() < 0)) {
        Refuse(field, "not a whole number from " + std::to_string(least) + " to " + std::to_string(most));
    }
    const auto number = value.get<std::uint64_t>();
    if (number < least || number > most) {
        Refuse(field, std::to_string(number) + " is out of range (" + std::to_string(least) + " to " +
                          std::to_string(most) + ")");
    }
    return number;
}

std::u16string TextAt(const json& value, const std::string& field, std::size_t mostUnits) {
    const std::string text = StringAt(value, field);
    std::u16string units = Utf8ToUtf16(text);
    if (units.size() > mostUnits) {
        Refuse(field, "longer than " + std::to_string(mostUnits) + " UTF-16 units");
    }
    if (units.find(u'\0') != std::u16string::npos) {
        Refuse(field, "holds a NUL character");
    }
    return units;
}

std::uint8_t KeyAt(const json& value, const std::string& field) {
    const std::string name = StringAt(value, field);
    const auto code = ParseKey(name);
    if (!code) {
        Refuse(field, "unknown key " + name);
    }
    return *code;
}

void ReadLighting(const json& value, Settings& settings) {
    const std::string field = "lighting";
    ObjectAt(value, field);
    OnlyMembers(value, field, {"effect", "speed", "brightness", "direction", "aux"});
    LightingValues& lighting = settings.lighting;
    const std::string effect = StringAt(Member(value, field, "effect"), "lighting.effect");
    const auto code = EffectByName(effect);
    if (!code) {
        Refuse("lighting.effect", "unknown effect " + effect);
    }
    lighting.effect = *code;
    lighting.speed = static_cast<std::uint8_t>(NumberAt(Member(value, field, "speed"), "lighting.speed", 0, kMaxLedSpeed));
    lighting.brightness = static_cast<std::uint8_t>(
        NumberAt(Member(value, field, "brightness"), "lighting.brightness", 0, kMaxLedBrightness));
    const std::string direction = StringAt(Member(value, field, "direction"), "lighting.direction");
    const auto directionCode = DirectionByName(direction);
    if (!directionCode || direction != DirectionName(*directionCode)) {
        Refuse("lighting.direction", "unknown direction " + direction + " (left, right, top or bottom)");
    }
    lighting.direction = *directionCode;
    lighting.aux = static_cast<std::uint8_t>(NumberAt(Member(value, field, "aux"), "lighting.aux", 0, 0xFF));
}

void ReadAssignment(const json& value, const std::string& field, std::size_t macroCount, KeySetting& key) {
    ObjectAt(value, field);
    const std::string type = StringAt(Member(value, field, "type"), field + ".type");
    key.isDefault = false;
    if (type == "default") {
        OnlyMembers(value, field, {"type"});
        key.isDefault = true;
    } else if (type == "key" || type == "combo") {
        OnlyMembers(value, field, {"type", "keys"});
        const json& keys = ArrayAt(Member(value, field, "keys"), field + ".keys", kMaxKeysPerAssignment);
        const std::size_t least = type == "key" ? 1 : 2;
        if (keys.size() < least || (type == "key" && keys.size() != 1)) {
            Refuse(field + ".keys", type == "key" ? "a key assignment names one key"
                                                   : "a combination names two or three keys");
        }
        key.kind = type == "key" ? KIND_SINGLE_KEY : KIND_COMBINATION;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            key.keys.push_back(KeyAt(keys[i], field + ".keys[" + std::to_string(i) + "]"));
        }
        if (const auto twice = RepeatedKey(key.keys)) {
            Refuse(field + ".keys", "a combination names each key once: " + KeyJsonName(*twice) + " is named twice");
        }
    } else if (type == "macro") {
        OnlyMembers(value, field, {"type", "macro"});
        const auto number = NumberAt(Member(value, field, "macro"), field + ".macro", 0, 0xFF);
        if (number >= image::kMacroBlockCount) {
            Refuse(field + ".macro", "macro " + std::to_string(number) +
                                         " cannot be played by the keyboard, which holds macros 0 to " +
                                         std::to_string(image::kMacroBlockCount - 1));
        }
        if (number >= macroCount) {
            Refuse(field + ".macro", "there is no macro " + std::to_string(number) + " in \"macros\"");
        }
        key.kind = KIND_MACRO;
        key.macro = static_cast<std::uint8_t>(number);
    } else if (type == "function") {
        OnlyMembers(value, field, {"type", "function"});
        const std::string name = StringAt(Member(value, field, "function"), field + ".function");
        const auto* function = FindFunctionByName(Utf8ToUtf16(name));
        if (function == nullptr) {
            Refuse(field + ".function", "unknown function " + name);
        }
        key.kind = KIND_FUNCTION;
        key.function = function->entry;
    } else {
        const auto launch = std::find(kLaunchTypes.begin(), kLaunchTypes.end(), type);
        if (launch == kLaunchTypes.end()) {
            Refuse(field + ".type", "unknown assignment " + type +
                                        " (default, key, combo, macro, function, sound, program, file or folder)");
        }
        OnlyMembers(value, field, {"type", "path"});
        key.kind = static_cast<std::uint8_t>(KIND_PLAY_SOUND + (launch - kLaunchTypes.begin()));
        key.path = TextAt(Member(value, field, "path"), field + ".path", kAssignmentPathMaxLength);
        if (const auto problem = LaunchPathProblem(key.path); !problem.empty()) {
            Refuse(field + ".path", problem);
        }
    }
}

void ReadKeys(const json& value, std::size_t macroCount, Settings& settings) {
    const json& keys = ArrayAt(value, "keys", kKeySlotCount);
    std::array<bool, kKeySlotCount> seen{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string field = "keys[" + std::to_string(i) + "]";
        ObjectAt(keys[i], field);
        OnlyMembers(keys[i], field, {"slot", "name", "assign", "enabled"});
        const auto slot = NumberAt(Member(keys[i], field, "slot"), field + ".slot", 0, kKeySlotCount - 1);
        if (!HasKeyOnPicture(slot)) {
            Refuse(field + ".slot", "slot " + std::to_string(slot) + " is not a key of this keyboard");
        }
        if (seen[slot]) {
            Refuse(field + ".slot", "slot " + std::to_string(slot) + " is given twice");
        }
        seen[slot] = true;
        // The name is there for people; a name of another key means the slot is not what they think.
        if (const auto name = keys[i].find("name"); name != keys[i].end()) {
            const std::string text = StringAt(*name, field + ".name");
            // Files written before the Fn key had its own name call it by its code's name.
            if (ParseSlot(text) != slot && text != SlotText(slot) &&
                text != KeyText(KeySlotTable[slot].defaultCode)) {
                Refuse(field + ".name", text + " is not the name of slot " + std::to_string(slot) + " (" +
                                            SlotText(slot) + ")");
            }
        }
        KeySetting& key = settings.keys[slot];
        ReadAssignment(Member(keys[i], field, "assign"), field + ".assign", macroCount, key);
        if (!key.isDefault && !IsOfferedForAssignment(slot)) {
            Refuse(field + ".assign", "slot " + std::to_string(slot) + " (" + SlotText(slot) +
                                          ") keeps its default: the window offers no other assignment for it");
        }
        key.enabled = BoolAt(Member(keys[i], field, "enabled"), field + ".enabled");
    }
}

void ReadMacros(const json& value, Settings& settings) {
    const json& macros = ArrayAt(value, "macros", macro_record::kCount);
    for (std::size_t i = 0; i < macros.size(); ++i) {
        const std::string field = "macros[" + std::to_string(i) + "]";
        ObjectAt(macros[i], field);
        OnlyMembers(macros[i], field, {"name", "loop", "recordDelays", "events"});
        MacroSetting macro;
        macro.name = TextAt(Member(macros[i], field, "name"), field + ".name", macro_record::kMaxNameLength);
        if (macro.name.empty()) {
            Refuse(field + ".name", "empty: a macro without a name ends the macro list");
        }
        macro.loop = static_cast<std::uint16_t>(NumberAt(Member(macros[i], field, "loop"), field + ".loop", 0, kMaxLoopCount));
        macro.recordDelays = BoolAt(Member(macros[i], field, "recordDelays"), field + ".recordDelays");
        const std::string eventsField = field + ".events";
        const json& events = ArrayAt(Member(macros[i], field, "events"), eventsField, kMaxEventsPerMacro);
        for (std::size_t e = 0; e < events.size(); ++e) {
            const std::string eventField = eventsField + "[" + std::to_string(e) + "]";
            ObjectAt(events[e], eventField);
            OnlyMembers(events[e], eventField, {"action", "key", "delayMs"});
            MacroEvent event;
            const std::string action = StringAt(Member(events[e], eventField, "action"), eventField + ".action");
            if (action != "press" && action != "release") {
                Refuse(eventField + ".action", "neither press nor release: " + action);
            }
            event.release = action == "release";
            event.code = KeyAt(Member(events[e], eventField, "key"), eventField + ".key");
            if (DeviceCodeOf(event.code) == 0) {
                Refuse(eventField + ".key", "the keyboard cannot play " + KeyJsonName(event.code) + " in a macro");
            }
            event.delayMs = static_cast<std::uint16_t>(
                NumberAt(Member(events[e], eventField, "delayMs"), eventField + ".delayMs", 0, macro_event::kMaxDelay));
            macro.events.push_back(event);
        }
        std::array<std::uint8_t, kMacroEventBytes> bytes{};
        if (auto encoded = EncodeMacroEvents(macro.events, bytes); !encoded) {
            Refuse(eventsField, "the events take more than the " + std::to_string(kMacroEventBytes) +
                                    " bytes a macro holds");
        }
        settings.macros.push_back(std::move(macro));
    }
}

Settings ReadSettings(const json& document) {
    ObjectAt(document, "the document");
    OnlyMembers(document, "",
                {"format", "version", "lighting", "gameMode", "winLock", "keyResponseMs", "reportRateHz", "keys",
                 "macros", "otherBytes"});
    if (StringAt(Member(document, "", "format"), "format") != kConfigurationFormat) {
        Refuse("format", "not " + std::string(kConfigurationFormat));
    }
    const json& version = Member(document, "", "version");
    if (!version.is_number_integer() || version.get<std::int64_t>() != kConfigurationVersion) {
        Refuse("version", "version " + version.dump() + " is unknown; this program reads version " +
                              std::to_string(kConfigurationVersion));
    }
    Settings settings;
    ReadLighting(Member(document, "", "lighting"), settings);
    settings.gameMode = BoolAt(Member(document, "", "gameMode"), "gameMode") ? 1 : 0;
    settings.winLock = BoolAt(Member(document, "", "winLock"), "winLock") ? 1 : 0;
    const auto ms = NumberAt(Member(document, "", "keyResponseMs"), "keyResponseMs", 2 * kMinKeyResponse,
                             2 * kMaxKeyResponse);
    if (ms % 2 != 0) {
        Refuse("keyResponseMs", std::to_string(ms) + " is no step of the response list (2, 4, ... 20)");
    }
    settings.keyResponse = static_cast<std::uint8_t>(ms / 2);
    const json& rate = Member(document, "", "reportRateHz");
    const auto hz = NumberAt(rate, "reportRateHz", 0, kReportRatesHz.back());
    const auto step = std::find(kReportRatesHz.begin(), kReportRatesHz.end(), hz);
    if (step == kReportRatesHz.end()) {
        Refuse("reportRateHz", std::to_string(hz) + " is no report rate (125, 250, 500 or 1000)");
    }
    settings.reportRate = static_cast<std::uint8_t>(step - kReportRatesHz.begin());
    // The macros first: keys name them by number.
    ReadMacros(Member(document, "", "macros"), settings);
    ReadKeys(Member(document, "", "keys"), settings.macros.size(), settings);
    return settings;
}

// ---- the bytes the fields make ----

void EncodeKey(std::size_t slot, const KeySetting& key, ConfigurationFiles& files) {
    KeyAssignment& record = files.records[slot];
    const std::size_t entryIndex = KeySlotTable[slot].entry();
    auto keyMap = files.image.keyMapBlock();
    KeyMapEntry entry = FactoryEntryOf(slot);
    if (!key.isDefault) {
        record.kind = key.kind;
        switch (key.kind) {
            case KIND_SINGLE_KEY:
            case KIND_COMBINATION:
                std::copy(key.keys.begin(), key.keys.end(), record.keys.begin());
                record.keyCount = static_cast<std::uint8_t>(key.keys.size());
                if (key.kind == KIND_SINGLE_KEY) {
                    entry = SingleKeyEntry(key.keys.at(0));
                } else {
                    entry = {{ENTRY_KEYS, 0, 0, 0}};
                    for (std::size_t i = 0; i < key.keys.size(); ++i) {
                        entry.bytes[1 + i] = DeviceCodeOf(key.keys[i]);
                    }
                }
                break;
            case KIND_MACRO:
                entry = {{ENTRY_MACRO, 0x01, key.macro, 0x00}};
                SetEntryCode(record, entry);
                break;
            case KIND_FUNCTION:
                entry = key.function;
                SetEntryCode(record, entry);
                break;
            default:
                SetEntryCode(record, kLaunchEntryCode);
                static_cast<void>(SetRecordPath(record, key.path));  // ignored: its length was checked
                break;
        }
    }
    WriteKeyMapEntry(keyMap, entryIndex, entry);
    SetKeyEnabled(files.image, slot, key.enabled);
}

void EncodeMacro(const MacroSetting& macro, MacroRecord& record) {
    static_cast<void>(SetMacroName(record, macro.name));  // ignored: its length was checked
    SetLoopCount(record, macro.loop);
    record.flags = macro.recordDelays ? macro_record::kFlagRecordDelays : 0;
    std::vector<MacroEvent> device = macro.events;
    for (auto& event : device) {
        event.code = DeviceCodeOf(event.code);
    }
    // Ignored: both were checked when the document was read.
    static_cast<void>(EncodeMacroEvents(macro.events, record.keyEvents));
    static_cast<void>(EncodeMacroEvents(device, record.deviceEvents));
}

// The files as the fields alone make them, from nothing.
void EncodeSettings(const Settings& settings, ConfigurationFiles& files) {
    std::memset(static_cast<void*>(&files), 0, sizeof files);
    DeviceImage& image = files.image;
    image.setLighting(settings.lighting);
    image.setGameMode(settings.gameMode);
    image.setWinLockOn(settings.winLock);
    image.setKeyResponse(settings.keyResponse);
    image.setReportRateStep(settings.reportRate);
    std::ranges::copy(FactoryKeyMap, image.keyMapBlock().begin());
    std::ranges::fill(image.keyEnableBitmap(), 0xFF);
    SetDefaultCodes(files.records);
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (HasKeyOnPicture(slot)) {
            EncodeKey(slot, settings.keys[slot], files);
        }
    }
    for (std::size_t n = 0; n < settings.macros.size(); ++n) {
        EncodeMacro(settings.macros[n], files.macros[n]);
    }
    EncodeMacroBlocks(files.macros, image);
}

// ---- the other bytes ----

// keymap.bin's bytes and MacroDefine.bin's, as the files hold them.
std::vector<std::uint8_t> KeymapBytes(const ConfigurationFiles& files) {
    return KeymapFileBytes(files.image, files.records);
}

json OtherBytes(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> made) {
    static constexpr char kHex[] = "0123456789abcdef";
    json runs = json::array();
    std::size_t i = 0;
    while (i < actual.size()) {
        if (actual[i] == made[i]) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = i + 1;  // one past the last differing byte of the run
        for (std::size_t j = end; j < actual.size() && j < end + kRunJoinGap; ++j) {
            if (actual[j] != made[j]) {
                end = j + 1;
            }
        }
        std::string hex;
        for (std::size_t k = start; k < end; ++k) {
            hex += kHex[actual[k] >> 4];
            hex += kHex[actual[k] & 0xF];
        }
        runs.push_back(json::array({start, hex}));
        i = end;
    }
    return runs;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks the runs of one file and puts them over `bytes`.
void ApplyOtherBytes(const json& value, const std::string& field, std::span<std::uint8_t> bytes) {
    const json& runs = ArrayAt(value, field, bytes.size());
    std::size_t next = 0;  // the first byte a run may start at
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string runField = field + "[" + std::to_string(r) + "]";
        const json& run = ArrayAt(runs[r], runField, 2);
        if (run.size() != 2) {
            Refuse(runField, "not an offset and a text of hexadecimal bytes");
        }
        const auto offset = NumberAt(run[0], runField + "[0]", 0, bytes.size() - 1);
        if (offset < next) {
            Refuse(runField + "[0]", "runs must follow each other without overlapping");
        }
        const std::string hex = StringAt(run[1], runField + "[1]");
        if (hex.empty() || hex.size() % 2 != 0) {
            Refuse(runField + "[1]", "not a whole number of hexadecimal bytes");
        }
        if (offset + hex.size() / 2 > bytes.size()) {
            Refuse(runField + "[1]", "runs past the end of the file's " + std::to_string(bytes.size()) + " bytes");
        }
        for (std::size_t k = 0; k < hex.size(); k += 2) {
            const int high = HexDigit(hex[k]);
            const int low = HexDigit(hex[k + 1]);
            if (high < 0 || low < 0) {
                Refuse(runField + "[1]", "not hexadecimal at character " + std::to_string(k));
            }
            bytes[offset + k / 2] = static_cast<std::uint8_t>(high * 16 + low);
        }
        next = offset + hex.size() / 2;
    }
}

void ApplyOtherBytes(const json& document, ConfigurationFiles& files) {
    const auto found = document.find("otherBytes");
    if (found == document.end()) {
        return;
    }
    ObjectAt(*found, "otherBytes");
    OnlyMembers(*found, "otherBytes", {keymap_file::kFileName, macro_file::kFileName});
    if (const auto keymap = found->find(keymap_file::kFileName); keymap != found->end()) {
        std::vector<std::uint8_t> bytes = KeymapBytes(files);
        ApplyOtherBytes(*keymap, std::string("otherBytes.") + keymap_file::kFileName, bytes);
        std::memcpy(static_cast<void*>(&files.image), bytes.data(), image::kSize);
        std::memcpy(static_cast<void*>(files.records.data()), bytes.data() + keymap_file::kRecordsOffset,
                    sizeof files.records);
    }
    if (const auto macros = found->find(macro_file::kFileName); macros != found->end()) {
        ApplyOtherBytes(*macros, std::string("otherBytes.") + macro_file::kFileName, BytesOf(files.macros));
    }
}

// ---- the fields of the files ----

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
            return record.keyCount == 1 && keysGiven ? json{{"type", "key"}, {"keys", keysOf(1)}} : byDefault;
        case KIND_COMBINATION:
            return record.keyCount >= 2 && record.keyCount <= kMaxKeysPerAssignment && keysGiven &&
                           !RepeatedKey(std::span(record.keys).first(record.keyCount))
                       ? json{{"type", "combo"}, {"keys", keysOf(record.keyCount)}}
                       : byDefault;
        case KIND_MACRO: {
            const KeyMapEntry entry = EntryCodeOf(record);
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
            if (const auto path = RecordPath(record).substr(0, kAssignmentPathMaxLength);
                IsLaunchKind(record.kind) && LaunchPathProblem(path).empty()) {
                return {{"type", kLaunchTypes[record.kind - KIND_PLAY_SOUND]}, {"path", Utf16ToUtf8(path)}};
            }
            return byDefault;
    }
}

json MacroJson(const MacroRecord& record) {
    json events = json::array();
    const auto decoded = DecodeMacroEvents(record.keyEvents);
    bool playable = true;
    for (const MacroEvent& event : decoded) {
        playable = playable && DeviceCodeOf(event.code) != 0 && event.delayMs <= macro_event::kMaxDelay;
        events.push_back({{"action", event.release ? "release" : "press"},
                          {"key", KeyJsonName(event.code)},
                          {"delayMs", event.delayMs}});
    }
    const std::uint16_t loop = LoopCountOf(record);
    return {{"name", Utf16ToUtf8(MacroName(record).substr(0, macro_record::kMaxNameLength))},
            {"loop", loop <= kMaxLoopCount ? loop : 1},
            {"recordDelays", (record.flags & macro_record::kFlagRecordDelays) != 0},
            // Events the document could not take back are left to the other bytes.
            {"events", playable ? events : json::array()}};
}

namespace {

json Fields(const ConfigurationFiles& files) {
    const DeviceImage& image = files.image;
    const std::size_t macroCount = MacroCount(files.macros);
    json keys = json::array();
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
    json macros = json::array();
    for (std::size_t n = 0; n < macroCount; ++n) {
        macros.push_back(MacroJson(files.macros[n]));
    }
    const auto rate = ReportRateHz(image.reportRateStep());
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

// Follows the parser through the document to find the first member an object names twice (the
// parser would keep the last silently), and where it is ("keys[3].assign.type").
struct MemberNames {
    struct Level {
        bool isArray = false;
        std::size_t items = 0;  // arrays: items begun so far
        std::string member;     // objects: the member being read
        std::set<std::string> seen;
    };
    std::vector<Level> levels;
    std::optional<std::string> twice;

    std::string Where() const {
        std::string where;
        for (const auto& level : levels) {
            if (level.isArray) {
                where += "[" + std::to_string(level.items == 0 ? 0 : level.items - 1) + "]";
            } else if (!level.member.empty()) {
                where += (where.empty() ? "" : ".") + level.member;
            }
        }
        return where;
    }
    void ItemBegins() {
        if (!levels.empty() && levels.back().isArray) {
            ++levels.back().items;
        }
    }
    void Begin(bool isArray) {
        ItemBegins();
        levels.push_back({isArray, 0, {}, {}});
    }
    bool End() {
        if (!levels.empty()) {
            levels.pop_back();
        }
        return true;
    }
    bool Value() {
        ItemBegins();
        return true;
    }

    // The parser's events (a SAX handler: the document itself is parsed apart).
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        Begin(false);
        return true;
    }
    bool start_array(std::size_t) {
        Begin(true);
        return true;
    }
    bool end_object() { return End(); }
    bool end_array() { return End(); }
    bool key(json::string_t& name) {
        if (!levels.empty()) {
            Level& object = levels.back();
            object.member = name;
            if (!object.seen.insert(object.member).second && !twice) {
                twice = Where();
            }
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// Nesting depth of a JSON text, strings aside; stops counting once past `most`.
bool NestedDeeperThan(std::string_view text, std::size_t most) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// Where the other bytes disagree with what the document's fields say, the fields win: an edited
// field is never spliced with, or overruled by, the bytes of what it replaced. A key's fields
// say its record's kind and meaning and its key map entry too, so the key map holds what they say.
void LetFieldsWin(const ConfigurationFiles& made, ConfigurationFiles& combined) {
    const json want = Fields(made);
    const json have = Fields(combined);
    struct SingleValue {
        const char* group;  // nullptr for a member of the document itself
        const char* name;
        std::size_t offset;
    };
    constexpr SingleValue kValues[] = {
        {"lighting", "effect", image::kLedEffect},        {"lighting", "speed", image::kLedSpeed},
        {"lighting", "brightness", image::kLedBrightness}, {"lighting", "direction", image::kLedDirection},
        {"lighting", "aux", image::kLightingAux},          {nullptr, "gameMode", image::kGameMode},
        {nullptr, "winLock", image::kWinLockOn},           {nullptr, "keyResponseMs", image::kKeyResponse},
        {nullptr, "reportRateHz", image::kReportRateStep},
    };
    for (const auto& value : kValues) {
        const json& wanted = value.group ? want.at(value.group).at(value.name) : want.at(value.name);
        const json& had = value.group ? have.at(value.group).at(value.name) : have.at(value.name);
        if (wanted != had) {
            combined.image.at(value.offset) = made.image.at(value.offset);
        }
    }
    std::size_t listed = 0;
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (!HasKeyOnPicture(slot)) {
            continue;
        }
        const json& wanted = want.at("keys").at(listed);
        const json& had = have.at("keys").at(listed);
        ++listed;
        const std::size_t entry = KeySlotTable[slot].entry();
        const KeyMapEntry madeEntry = ReadKeyMapEntry(made.image.keyMapBlock(), entry);
        if (wanted.at("assign") != had.at("assign") || made.records[slot].kind != combined.records[slot].kind ||
            ReadKeyMapEntry(combined.image.keyMapBlock(), entry) != madeEntry) {
            combined.records[slot] = made.records[slot];
            WriteKeyMapEntry(combined.image.keyMapBlock(), entry, madeEntry);
        }
        if (wanted.at("enabled") != had.at("enabled")) {
            SetKeyEnabled(combined.image, slot, IsKeyEnabled(made.image, slot));
        }
        // A launch path is all its field holds: what an older, longer path left after it goes.
        if (auto& path = combined.records[slot].path; IsLaunchKind(combined.records[slot].kind)) {
            std::fill(std::find(path.begin(), path.end(), u'\0'), path.end(), u'\0');
        }
    }
    const json& wantedMacros = want.at("macros");
    const json& hadMacros = have.at("macros");
    for (std::size_t n = 0; n < macro_record::kCount; ++n) {
        const json wanted = n < wantedMacros.size() ? wantedMacros[n] : json();
        const json had = n < hadMacros.size() ? hadMacros[n] : json();
        if (wanted != had) {
            combined.macros[n] = made.macros[n];
            if (n < image::kMacroBlockCount) {
                std::ranges::copy(made.image.macroBlock(n), combined.image.macroBlock(n).begin());
            }
        }
    }
    if (const auto unheld = DescribeUnheldValues(combined.image); !unheld.empty()) {
        Refuse("otherBytes", "they give the keyboard what it cannot hold: " + unheld);
    }
}

}  // namespace

Result<json> ExportConfiguration(const ConfigurationFiles& files) {
    json document = Fields(files);
    // What the fields make, read back as an import reads them: the rest is other bytes.
    const json readBack = json::parse(document.dump(-1, ' ', false, json::error_handler_t::replace));
    auto made = std::make_unique<ConfigurationFiles>();
    try {
        EncodeSettings(ReadSettings(readBack), *made);
    } catch (const Refusal& refusal) {
        // The fields are written so that they read back; this is a fault of this program.
        return Status{ErrorCode::Failed, "the configuration could not be exported (" + refusal.message + ")"};
    }
    document["otherBytes"] = {
        {keymap_file::kFileName, OtherBytes(KeymapBytes(files), KeymapBytes(*made))},
        {macro_file::kFileName, OtherBytes(BytesOf(files.macros), BytesOf(made->macros))},
    };
    return document;
}

Status ImportConfiguration(const json& document, ConfigurationFiles& files) {
    try {
        const Settings settings = ReadSettings(document);
        auto made = std::make_unique<ConfigurationFiles>();
        EncodeSettings(settings, *made);
        auto combined = std::make_unique<ConfigurationFiles>(*made);
        ApplyOtherBytes(document, *combined);
        LetFieldsWin(*made, *combined);
        files = *combined;
        return Status::Ok();
    } catch (const Refusal& refusal) {
        return {ErrorCode::InvalidArgument, refusal.message};
    } catch (const json::exception& error) {
        return {ErrorCode::InvalidArgument, std::string("damaged: ") + error.what()};
    }
}

Result<json> ParseConfigurationText(std::string_view text) {
    if (text.size() > kMaxConfigurationText) {
        return Status{ErrorCode::InvalidArgument, "longer than any configuration (" +
                                                      std::to_string(kMaxConfigurationText) + " bytes)"};
    }
    if (NestedDeeperThan(text, kMaxDepth)) {
        return Status{ErrorCode::InvalidArgument,
                      "nested deeper than any configuration (" + std::to_string(kMaxDepth) + " levels)"};
    }
    try {
        json document = json::parse(text);
        MemberNames names;
        json::sax_parse(text, &names);
        if (names.twice) {
            return Status{ErrorCode::InvalidArgument, *names.twice + ": given twice; a field is given once"};
        }
        return document;
    } catch (const json::parse_error& error) {
        std::string what = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the library's tag.
        if (const auto tag = what.find("] "); tag != std::string::npos) {
            what.erase(0, tag + 2);
        }
        return Status{ErrorCode::InvalidArgument, "not JSON: " + what};
    }
}

}  // namespace solvane
