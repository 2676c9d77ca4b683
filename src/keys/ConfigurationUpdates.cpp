/*
 * Applies changes that replace the configuration as a whole and rewrites keymap.bin from its image
 * and records. Macro edits also rewrite the macro file.
 */
#include "keys/ConfigurationUpdates.h"

#include <algorithm>

#include "keys/KeymapFile.h"
#include "macros/MacroBlock.h"
#include "macros/MacroFile.h"

namespace solvane {
namespace {

Status SaveKeymap(const Configuration& configuration, const std::filesystem::path& keymapPath) {
    return SaveKeymapFile(keymapPath, configuration.image, configuration.records);
}

}  // namespace

Status CompleteReadBack(Configuration& configuration, const std::filesystem::path& keymapPath) {
    RecomputeReassignedMarks(configuration);
    return SaveKeymap(configuration, keymapPath);
}

Status CompleteMacroEditing(const MacroStore& macros, Configuration& configuration,
                            const std::filesystem::path& keymapPath,
                            const std::filesystem::path& macroPath) {
    // Encoded before saving, so the keymap.bin written next already holds the new macro blocks.
    EncodeMacroBlocks(macros, configuration.image);
    Status keymap = SaveKeymap(configuration, keymapPath);
    Status macroFile = SaveMacroFile(macroPath, macros);
    // Both saves have already run. A failed keymap save is reported; otherwise the macro file's
    // status is returned.
    return keymap ? macroFile : keymap;
}

// Changes memory only; FactoryResetRecords is the variant that also saves.
void ResetRecords(Configuration& configuration) {
    configuration.marks.fill(0);
    std::ranges::fill(configuration.image.keyEnableBitmap(), 0xFF);
    ClearRecords(configuration.records);
}

Status FactoryResetRecords(Configuration& configuration, const std::filesystem::path& keymapPath) {
    ResetRecords(configuration);
    return SaveKeymap(configuration, keymapPath);
}

}  // namespace solvane
