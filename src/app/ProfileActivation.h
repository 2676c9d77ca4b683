#pragma once

#include <filesystem>
#include <string_view>

#include "common/DataFolderLock.h"
#include "common/Result.h"
#include "keys/Configuration.h"

namespace solvane {

// The first half of activating a profile, as the profile manager's load does it: the profile's
// file read into `configuration` under the data folder's lock. The window then
// takes it over as after the manager closes and saves it. Refused, changing nothing, for a
// profile that is not there.
Status LoadProfileForActivation(const std::filesystem::path& dataFolder, const LockWaiting& waiting,
                                Configuration& configuration, std::string_view name);

}  // namespace solvane
