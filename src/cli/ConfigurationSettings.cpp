/*
 * Builds the two files from settings that ConfigurationReading has already checked. EncodeSettings
 * zeroes the files, writes each macro record, then builds a Configuration from the image with the
 * lighting and performance values, the factory key map, every key enabled and the records' default
 * codes. Each slot on the picture is then assigned through ApplyAssignmentInMemory, as the dialog
 * assigns it, before the macro blocks are written and the image and records are copied back.
 */
#include "cli/ConfigurationSettings.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "keys/ApplyAssignment.h"
#include "keys/Configuration.h"
#include "keys/KeyMapEntry.h"
#include "macros/MacroBlock.h"

namespace solvane {
namespace {

// A default assignment sets only CapturedCount to RESTORE_DEFAULT_COUNT, leaving kind and keys as
// constructed. Otherwise the count is the setting's key count, which the reader keeps within
// kMaxKeysPerAssignment, and MacroIndex is -1 for every kind but a macro.
AssignmentDraft DraftOf(std::size_t slot, const KeySetting& key) {
    AssignmentDraft draft;
    draft.CurrentSlot = static_cast<std::uint8_t>(slot);
    draft.DefaultCode = KeySlotTable[slot].defaultCode;
    draft.KeyEnabled = key.enabled ? 1 : 0;
    if (key.isDefault) {
        draft.CapturedCount = RESTORE_DEFAULT_COUNT;
        return draft;
    }
    draft.kind = key.kind;
    std::copy_n(key.keys.begin(), std::min(key.keys.size(), draft.CapturedKeys.size()), draft.CapturedKeys.begin());
    draft.CapturedCount = static_cast<std::uint32_t>(key.keys.size());
    draft.MacroIndex = key.kind == KIND_MACRO ? key.macro : -1;
    draft.FunctionName = key.function;
    draft.TargetPath = key.path;
    return draft;
}

// A failed assignment is returned as it is, before the enable bit is touched.
Status EncodeKey(std::size_t slot, const KeySetting& key, Configuration& configuration, const MacroStore& macros) {
    if (auto applied = ApplyAssignmentInMemory(DraftOf(slot, key), configuration, macros); !applied) {
        return applied;
    }
    // The dialog takes a key's own code for its default; a document that names it keeps it
    // named, so that importing an export gives back the record it came from.
    if (!key.isDefault && key.kind == KIND_SINGLE_KEY) {
        KeyAssignment& record = configuration.records[slot];
        record.keyCount = 1;
        record.keys[0] = key.keys.at(0);
    }
    SetKeyEnabled(configuration.image, slot, key.enabled);
    return Status::Ok();
}

// The record keeps the events twice: keyEvents with virtual-key codes and deviceEvents with each
// code mapped through DeviceCodeOf.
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

}  // namespace

Status EncodeSettings(const ConfigurationSettings& settings, ConfigurationFiles& files) {
    // Zeroing first means any byte the steps below do not write stays zero, the image included,
    // since it is copied from files.image. Macro n of the settings goes to record n, matching the
    // numbers keys use.
    std::memset(static_cast<void*>(&files), 0, sizeof files);
    // Macros first: a key that plays one is checked against them.
    for (std::size_t n = 0; n < settings.macros.size(); ++n) {
        EncodeMacro(settings.macros[n], files.macros[n]);
    }
    auto configuration = std::make_unique<Configuration>();
    DeviceImage& image = configuration->image;
    image = files.image;
    image.setLighting(settings.lighting);
    image.setGameMode(settings.gameMode);
    image.setWinLockOn(settings.winLock);
    image.setKeyResponse(settings.keyResponse);
    image.setReportRateStep(settings.reportRate);
    // The factory key map and an all-ones enable bitmap are the starting point; slots skipped
    // below keep them.
    std::ranges::copy(FactoryKeyMap, image.keyMapBlock().begin());
    std::ranges::fill(image.keyEnableBitmap(), 0xFF);
    configuration->records = files.records;
    SetDefaultCodes(configuration->records);
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (!HasKeyOnPicture(slot)) {
            continue;
        }
        if (auto encoded = EncodeKey(slot, settings.keys[slot], *configuration, files.macros); !encoded) {
            // Reported as Failed, not InvalidArgument, since the reader should already have
            // refused any such setting.
            return encoded.Prefixed("keys: slot " + std::to_string(slot) + ": ", ErrorCode::Failed);
        }
    }
    // Written after the keys, from the macro records encoded above.
    EncodeMacroBlocks(files.macros, image);
    files.image = image;
    files.records = configuration->records;
    return Status::Ok();
}

}  // namespace solvane
