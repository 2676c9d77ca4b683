/*
 * Wraps one read-change-save of the data folder around a held folder lock. Begin is the only way
 * to get one. Reading macros and saving are refused once End has dropped the lock, and every save
 * runs the beforeSave hook, when one is set, just before writing.
 */
#include "profiles/DataFolderChange.h"

#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"

namespace solvane {

Result<DataFolderChange> DataFolderChange::Begin(const std::filesystem::path& folder,
                                                 DataFolderChangeHooks hooks) {
    // When the lock cannot be had, for example Busy after the wait gave up, that status is
    // returned and no change exists.
    auto lock = DataFolderLock::Acquire(folder, hooks.waiting);
    if (!lock) {
        return lock.status();
    }
    return DataFolderChange(std::move(lock.value()), std::move(hooks));
}

Status DataFolderChange::LoadMacros(const std::filesystem::path& macroPath, MacroStore& macros) const {
    if (!holding()) {
        return {ErrorCode::Failed, "the change of the data folder has ended; nothing was read"};
    }
    return LoadMacroFile(macroPath, macros);
}

Status DataFolderChange::Save(const std::function<Status()>& save) const {
    if (!holding()) {
        return {ErrorCode::Failed, "the change of the data folder has ended; nothing was saved"};
    }
    if (m_hooks.beforeSave) {
        m_hooks.beforeSave();
    }
    return save();
}

Status DataFolderChange::SaveKeymap(const std::filesystem::path& keymapPath,
                                    const Configuration& configuration) const {
    // A keymap save writes the configuration's image and records into one file through the same
    // guarded Save.
    return Save([&] { return SaveKeymapFile(keymapPath, configuration.image, configuration.records); });
}

Status DataFolderChange::SaveMacros(const std::filesystem::path& macroPath, const MacroStore& macros) const {
    return Save([&] { return SaveMacroFile(macroPath, macros); });
}

}  // namespace solvane
