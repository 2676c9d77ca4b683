#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "keys/KeyAssignment.h"
#include "keys/KeySlotTable.h"
#include "link/DeviceImage.h"
#include "macros/MacroEvents.h"
#include "macros/MacroRecord.h"

namespace solvane {

// The whole configuration as its two files hold it: keymap.bin (the image and the key records)
// and MacroDefine.bin (the macro store).
struct ConfigurationFiles {
    DeviceImage image;
    RecordTable records{};
    MacroStore macros{};
};

// What an exported configuration's fields say of one key, checked, before it becomes bytes.
struct KeySetting {
    bool isDefault = true;
    std::uint8_t kind = KIND_SINGLE_KEY;
    std::vector<std::uint8_t> keys;  // single key and combination: virtual-key codes
    std::uint8_t macro = 0;          // macro: its number
    std::u16string function;         // function: its name in the FunctionCodeTable
    std::u16string path;             // launch kinds
    bool enabled = true;
};

struct MacroSetting {
    std::u16string name;
    std::uint16_t loop = 1;
    bool recordDelays = false;
    std::vector<MacroEvent> events;  // virtual-key codes
};

struct ConfigurationSettings {
    LightingValues lighting;
    std::uint8_t gameMode = 0;
    std::uint8_t winLock = 0;
    std::uint8_t keyResponse = 0;
    std::uint8_t reportRate = 0;
    std::array<KeySetting, kKeySlotCount> keys{};
    std::vector<MacroSetting> macros;
};

// The files as the settings alone make them, from nothing: every key assigned as the key
// assignment dialog assigns it, the macros and their blocks. The settings are checked already;
// a setting the assignment still refuses is a fault of the reader, reported as such.
Status EncodeSettings(const ConfigurationSettings& settings, ConfigurationFiles& files);

}  // namespace solvane
