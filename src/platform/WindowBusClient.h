#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"

namespace solvane {

// Calls the running window's interface on the session bus (io.solvane.Solvane), without Qt.
// `member` is a method taking `arguments` as strings, or, without arguments and when
// `property` is set, a property to read. Nothing when no session bus is there or no window
// owns the name; otherwise the window's reply (a property's text, else empty) or its error.
// Calls that make the keyboard write wait for it, up to `timeoutMs`.
std::optional<Result<std::string>> CallRunningWindow(const std::string& member,
                                                     const std::vector<std::string>& arguments, bool property,
                                                     int timeoutMs = 120000);

}  // namespace solvane
