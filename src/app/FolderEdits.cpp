/*
 * Each folder edit begins a change on the sync (Begin waits for the lock, TryBegin does not),
 * first takes over into the shared configuration and macro store what changed on disk, and only
 * then writes through the change's Save, so this program's edit lands on top of the other
 * program's. After a successful save the sync is told what was written, with NoteKeymap or
 * NoteMacros. The assignment draft lives in this object from PrepareKeyAssignment until
 * CompleteKeyAssignment.
 */
#include "app/FolderEdits.h"

#include "common/AtomicFile.h"
#include "keys/ApplyAssignment.h"
#include "keys/ConfigurationUpdates.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"

namespace solvane {

FolderEdits::FolderEdits(DataFolderSync& sync, Configuration& configuration, MacroStore& macros,
                         std::filesystem::path dataFolder)
    : m_sync(sync), m_configuration(configuration), m_macros(macros), m_dataFolder(std::move(dataFolder)) {}

std::filesystem::path FolderEdits::keymapPath() const { return m_dataFolder / keymap_file::kFileName; }
std::filesystem::path FolderEdits::macroPath() const { return m_dataFolder / macro_file::kFileName; }

Result<FolderChanges> FolderEdits::TakeOverChanges() {
    // If Begin fails, its status is returned at once and neither the files nor memory are touched.
    auto change = m_sync.Begin();
    if (!change) {
        return change.status();
    }
    return m_sync.TakeOver(m_configuration, m_macros);
}

Result<FolderChanges> FolderEdits::TakeOverChangesIfFree() {
    // TryBegin fails instead of waiting when another program holds the lock, which the window sees
    // as ErrorCode::Busy.
    auto change = m_sync.TryBegin();
    if (!change) {
        return change.status();
    }
    return m_sync.TakeOver(m_configuration, m_macros);
}

Status FolderEdits::PrepareKeyAssignment(std::uint8_t slot) {
    auto change = m_sync.Begin();
    if (!change) {
        return change.status();
    }
    if (auto taken = m_sync.TakeOver(m_configuration, m_macros); !taken) {
        return taken.status();
    }
    std::error_code error;
    // Checked before Save, since PrepareAssignment may create keymap.bin; with the error_code
    // overload a failed check returns false instead of throwing, and counts as a file that did not
    // exist.
    const bool existed = std::filesystem::exists(keymapPath(), error);
    Status prepared = change->Save([&] { return PrepareAssignment(m_draft, m_configuration, slot, keymapPath()); });
    // Only a keymap.bin that was created just now is noted; one that already existed was read by
    // the takeover above.
    if (prepared && !existed) {
        m_sync.NoteKeymap(m_configuration);  // made from memory just now
    }
    return prepared;
}

Status FolderEdits::CompleteKeyAssignment() {
    auto change = m_sync.Begin();
    if (!change) {
        return change.status();
    }
    if (auto taken = m_sync.TakeOver(m_configuration, m_macros); !taken) {
        return taken.status();
    }
    Status done = change->Save([&] { return CompleteAssignment(m_draft, m_configuration, m_macros, keymapPath()); });
    if (done) {
        m_sync.NoteKeymap(m_configuration);
    }
    return done;
}

Result<MacroSaveOutcome> FolderEdits::CompleteMacroEditing(bool replaceTheirs) {
    auto change = m_sync.Begin();
    if (!change) {
        return change.status();
    }
    // With replaceTheirs the other program's MacroDefine.bin is overwritten without being
    // compared.
    if (!replaceTheirs) {
        auto changed = m_sync.MacroFileChanged();
        if (!changed) {
            return changed.status();
        }
        // When the file changed, this returns before anything is saved, so the window can ask the
        // user and call again with replaceTheirs.
        if (changed.value()) {
            return MacroSaveOutcome::ChangedMeanwhile;
        }
    }
    // The macros are the manager's; the rest of keymap.bin follows what others changed.
    if (auto taken = m_sync.TakeOverKeymap(m_configuration); !taken) {
        return taken.status();
    }
    Status saved = change->Save(
        [&] { return solvane::CompleteMacroEditing(m_macros, m_configuration, keymapPath(), macroPath()); });
    if (!saved) {
        return saved;
    }
    // Both files are noted only after Save succeeded; a failed save returns above with nothing
    // noted.
    m_sync.NoteKeymap(m_configuration);
    m_sync.NoteMacros(m_macros);
    return MacroSaveOutcome::Saved;
}

Status FolderEdits::DiscardMacroEdits() {
    auto change = m_sync.Begin();
    if (!change) {
        return change.status();
    }
    // The macros are reloaded first; if that fails, the configuration is left as it was.
    if (Status reloaded = m_sync.ReloadMacros(m_macros); !reloaded) {
        return reloaded;
    }
    return m_sync.TakeOverKeymap(m_configuration).status();
}

Status FolderEdits::CheckDataFolderWritable() const {
    // keymap.bin is only checked for replacement once the folder itself takes new files.
    if (Status writable = CheckFolderWritable(m_dataFolder); !writable) {
        return writable;
    }
    return CheckReplaceable(keymapPath());
}

}  // namespace solvane
