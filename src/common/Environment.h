#pragma once

#include <optional>
#include <string>

namespace solvane {

// The environment variable `name`; none when it is unset or empty, which the XDG rules and
// every program here treat alike.
std::optional<std::string> EnvironmentValue(const char* name);

}  // namespace solvane
