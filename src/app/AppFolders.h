#pragma once

#include <filesystem>
#include <string>

#include "controls/SkinFolder.h"

namespace solvane {

// Where the program reads and writes.
struct AppFolders {
    std::filesystem::path program;  // read only: VER.bin, the skin, the updater
    std::filesystem::path data;     // written: keymap.bin, MacroDefine.bin, Configure/
    // The interface's translation ("en"), whose own skin images come first; "" for the
    // program's own texts.
    std::string language{};

    // The program's skin (png/) in the interface's language.
    SkinFolder skin() const { return SkinFolder(program, "", language); }
    std::filesystem::path keymapPath() const;
    std::filesystem::path macroPath() const;
    std::filesystem::path updaterPath() const;
};

}  // namespace solvane
