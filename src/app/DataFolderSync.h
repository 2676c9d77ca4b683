#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/DataFolderLock.h"
#include "common/Result.h"
#include "keys/Configuration.h"
#include "macros/MacroRecord.h"
#include "profiles/DataFolderChange.h"

namespace solvane {

// What taking over another program's changes brought.
struct FolderChanges {
    bool keymap = false;  // keys, the key map or the macro blocks
    bool panel = false;   // lighting or performance values
    bool macros = false;  // the macro store
    bool any() const { return keymap || panel || macros; }
};

// keymap.bin and MacroDefine.bin as this program last read or saved them, so that what another
// program (solvane-cli, a second window) changed since can be told from what this program
// changed itself, and taken over instead of undone. Every read-modify-write holds the data
// folder's lock.
class DataFolderSync {
public:
    DataFolderSync(std::filesystem::path dataFolder, std::filesystem::path keymapPath,
                   std::filesystem::path macroPath);

    // How to wait while another program changes the folder.
    void setWaiting(LockWaiting waiting) { m_waiting = std::move(waiting); }
    const LockWaiting& waiting() const { return m_waiting; }
    // A change of the folder, as every program makes one: the lock taken (waiting as set), the
    // files read, changed and saved through it.
    Result<DataFolderChange> Begin() const;
    // A change if no other program holds the folder now (ErrorCode::Busy otherwise), without waiting.
    Result<DataFolderChange> TryBegin() const;

    // This program has just read or saved the files: they hold what memory holds.
    void NoteKeymap(const Configuration& configuration);
    void NoteMacros(const MacroStore& macros);

    // With the lock held: what the files hold now that this program did not put there is taken
    // into memory (see TakeOverKeymapChanges); a damaged or missing file brings nothing.
    Result<FolderChanges> TakeOver(Configuration& configuration, MacroStore& macros);
    Result<FolderChanges> TakeOverKeymap(Configuration& configuration);
    Result<FolderChanges> TakeOverMacros(MacroStore& macros);
    // With the lock held: whether MacroDefine.bin holds what this program last saw.
    Result<bool> MacroFileChanged() const;
    // MacroDefine.bin's macros replace those in memory.
    Status ReloadMacros(MacroStore& macros);

private:
    Result<std::vector<std::uint8_t>> ReadKeymap() const;
    Result<std::vector<std::uint8_t>> ReadMacros() const;

    std::filesystem::path m_dataFolder;
    std::filesystem::path m_keymapPath;
    std::filesystem::path m_macroPath;
    LockWaiting m_waiting;
    std::vector<std::uint8_t> m_keymapBase;
    std::vector<std::uint8_t> m_macroBase;
};

}  // namespace solvane
