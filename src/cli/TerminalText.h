#pragma once

#include <string>
#include <string_view>

namespace solvane {

// Text from files, folders and arguments made safe to print: control characters (C0, DEL, C1)
// and the invisible marks that turn text around are written as escapes ("\n", "\x1b",
// "\u009b", "\u202e"), and bytes that are not UTF-8 as "\xff". So a name can neither drive the
// terminal nor break a line of output in two.
std::string Printable(std::string_view text);

}  // namespace solvane
