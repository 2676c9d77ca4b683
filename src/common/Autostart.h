#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/Result.h"

namespace solvane {

// Where the desktop looks for programs to start at login.
struct AutostartSources {
    std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME
    std::optional<std::string> home;           // $HOME
};

AutostartSources AutostartSourcesFromEnvironment();

// The entry that starts the program at login: "solvane.desktop" in $XDG_CONFIG_HOME/autostart
// (an absolute $XDG_CONFIG_HOME only), else in ~/.config/autostart. InvalidArgument when neither
// variable gives a folder.
Result<std::filesystem::path> AutostartEntryPath(const AutostartSources& sources);

// The entry's text: starts `program` hidden in the tray (--minimized).
std::string AutostartEntryText(const std::filesystem::path& program);

// Writes the entry (creating its folder) atomically; a link in its place (an entry kept with
// the dotfiles) is kept and the file it leads to written, and anything else that is not a
// regular file is refused.
Status EnableAutostart(const std::filesystem::path& entry, const std::filesystem::path& program);
// Removes the entry (a link in its place is removed, not what it points to); no entry is no
// failure. Anything other than a regular file or a link is refused.
Status DisableAutostart(const std::filesystem::path& entry);
// Whether the entry is there as a regular file, or as a link to one.
bool AutostartEnabled(const std::filesystem::path& entry);

}  // namespace solvane
