#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "common/DataFolderLock.h"
#include "common/Result.h"
#include "keys/Configuration.h"
#include "macros/MacroRecord.h"

namespace solvane {

// How a program takes part in changes of its data folder: how it waits while another program
// changes the folder, and what runs between reading the files and saving a change (a test's
// moment to come between them; nothing otherwise).
struct DataFolderChangeHooks {
    LockWaiting waiting;
    std::function<void()> beforeSave;
};

// One change of the data folder's files, the same for every program: the folder's lock is taken
// before anything is read and held while the files are read, changed in memory and saved (each
// by an atomic replace); the change ends, and the lock is given back, before anything slow such
// as a transfer to the keyboard, so that no program waits on another's keyboard.
class DataFolderChange {
public:
    // Takes the lock of `folder`, waiting as the hooks say; fails with ErrorCode::Busy when the
    // patience ran out.
    static Result<DataFolderChange> Begin(const std::filesystem::path& folder, DataFolderChangeHooks hooks);

    DataFolderChange(DataFolderChange&&) noexcept = default;
    DataFolderChange& operator=(DataFolderChange&&) noexcept = default;

    // Whether the change still holds the folder.
    bool holding() const { return m_lock.has_value(); }

    // MacroDefine.bin into `macros`; a missing file is created, which only a change may do.
    Status LoadMacros(const std::filesystem::path& macroPath, MacroStore& macros) const;

    // Saves the change: `save` writes the files, after the moment between reading and saving.
    // Refused (Failed) once the change has ended.
    Status Save(const std::function<Status()>& save) const;
    Status SaveKeymap(const std::filesystem::path& keymapPath, const Configuration& configuration) const;
    Status SaveMacros(const std::filesystem::path& macroPath, const MacroStore& macros) const;

    // The change is over: the lock is given back.
    void End() { m_lock.reset(); }

private:
    DataFolderChange(DataFolderLock lock, DataFolderChangeHooks hooks)
        : m_lock(std::move(lock)), m_hooks(std::move(hooks)) {}

    std::optional<DataFolderLock> m_lock;
    DataFolderChangeHooks m_hooks;
};

}  // namespace solvane
