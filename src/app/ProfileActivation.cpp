/*
 * Reads a named profile's file into a configuration's image and records while the data folder's
 * lock is held; a bad name and an absent file both return the same NotFound status.
 */
#include "app/ProfileActivation.h"

#include <filesystem>
#include <string>

#include "profiles/DataFolderChange.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileNames.h"

namespace solvane {

Status LoadProfileForActivation(const std::filesystem::path& dataFolder, const LockWaiting& waiting,
                                Configuration& configuration, std::string_view name) {
    const auto folder = ProfileFolderIn(dataFolder);
    const Status missing{ErrorCode::NotFound, "no profile named " + std::string(name)};
    if (!CheckProfileName(folder, name)) {
        return missing;
    }
    const auto path = folder / ProfileFileName(name);
    // The lock lives until return, so the existence check and the read below both run under it.
    auto change = DataFolderChange::Begin(dataFolder, {waiting, {}});
    if (!change) {
        return change.status();
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return missing;
    }
    return ReadProfileFile(path, configuration.image, configuration.records);
}

}  // namespace solvane
