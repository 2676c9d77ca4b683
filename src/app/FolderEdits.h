#pragma once

#include <cstdint>
#include <filesystem>

#include "app/DataFolderSync.h"
#include "common/DataFolderLock.h"
#include "common/Result.h"
#include "keys/AssignmentDraft.h"
#include "keys/Configuration.h"
#include "macros/MacroRecord.h"

namespace solvane {

// How the macro manager's OK ended.
enum class MacroSaveOutcome {
    Saved,
    ChangedMeanwhile,  // another program changed MacroDefine.bin while the manager was open
};

// The window's changes to the data folder around its dialogs: each holds the data folder's lock
// and first takes over what another program changed there since this one last read or saved the
// files, so neither undoes the other. Works on the application's configuration and macros.
class FolderEdits {
public:
    FolderEdits(DataFolderSync& sync, Configuration& configuration, MacroStore& macros,
                std::filesystem::path dataFolder);

    // What the key assignment dialog works on, between the key click and its OK.
    AssignmentDraft& draft() { return m_draft; }

    // What another program changed, taken over now.
    Result<FolderChanges> TakeOverChanges();
    // The same without waiting, when the window notices the files change: ErrorCode::Busy while
    // another program is still changing them.
    Result<FolderChanges> TakeOverChangesIfFree();

    // The key assignment dialog: before it opens for `slot` (the records reloaded) and after
    // its OK (the draft applied, keymap.bin saved).
    Status PrepareKeyAssignment(std::uint8_t slot);
    Status CompleteKeyAssignment();
    // The macro manager's OK left its macros in the store: the blocks are encoded, keymap.bin
    // and MacroDefine.bin saved. When another program changed MacroDefine.bin while the manager
    // was open, nothing is saved unless `replaceTheirs`: the window asks the user first.
    Result<MacroSaveOutcome> CompleteMacroEditing(bool replaceTheirs);
    // The user kept the other program's macros: MacroDefine.bin's replace the manager's.
    Status DiscardMacroEdits();

    // Whether the data folder takes a new keymap.bin: asked before the keyboard is reset.
    Status CheckDataFolderWritable() const;

    // How the window waits while another program changes the data folder.
    void setWaiting(LockWaiting waiting) { m_sync.setWaiting(std::move(waiting)); }
    const LockWaiting& waiting() const { return m_sync.waiting(); }

private:
    std::filesystem::path keymapPath() const;
    std::filesystem::path macroPath() const;

    DataFolderSync& m_sync;
    Configuration& m_configuration;
    MacroStore& m_macros;
    std::filesystem::path m_dataFolder;
    AssignmentDraft m_draft;
};

}  // namespace solvane
