/*
 * Merges an import: the files built from the document's fields and the same files with its other
 * bytes laid over them are both rendered as fields, and wherever the renderings differ the made
 * files' bytes replace the combined ones. Other bytes that leave every field's rendering unchanged
 * are kept.
 */
#include "cli/ConfigurationComparison.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/ConfigurationFields.h"
#include "keys/KeyMapEntry.h"
#include "link/ReadChecks.h"

namespace solvane {

namespace {
using json = nlohmann::ordered_json;
}  // namespace

Status LetFieldsWin(const ConfigurationFiles& made, ConfigurationFiles& combined) {
    const json want = ConfigurationFields(made);
    const json have = ConfigurationFields(combined);
    struct SingleValue {
        const char* group;  // nullptr for a member of the document itself
        const char* name;
        std::size_t offset;
    };
    // Each value is one image byte; when its rendering differs, only that byte is copied back.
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
    // listed steps through the keys arrays in slot order; both come from ConfigurationFields with
    // the same slot filter, so their lengths match and at() stays in range.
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
        // The raw kind and key map entry are compared too, so other bytes that change a key the
        // document shows as default are still undone.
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
            // With no zero code unit, find returns end and nothing is filled.
            std::fill(std::find(path.begin(), path.end(), u'\0'), path.end(), u'\0');
        }
    }
    const json& wantedMacros = want.at("macros");
    const json& hadMacros = have.at("macros");
    // A macro missing from one side compares as null, so one present on only one side is copied;
    // only the first kMacroBlockCount also have an image block.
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
    // Checked after the merge, since other bytes outside every field survive it.
    if (const auto unheld = DescribeUnheldValues(combined.image); !unheld.empty()) {
        return {ErrorCode::InvalidArgument, "otherBytes: they give the keyboard what it cannot hold: " + unheld};
    }
    return Status::Ok();
}

}  // namespace solvane
