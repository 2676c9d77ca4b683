#pragma once

#include <string_view>

#include "app/AppSession.h"
#include "common/Result.h"

namespace solvane {

// The first half of activating a profile, as the profile manager's load does it: the profile's
// file read into the session's configuration under the data folder's lock. The window then
// takes it over as after the manager closes and saves it. Refused, changing nothing, for a
// profile that is not there.
Status LoadProfileForActivation(AppSession& session, std::string_view name);

}  // namespace solvane
