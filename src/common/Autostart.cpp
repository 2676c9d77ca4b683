/*
 * Finds, writes, removes and checks the entry that starts the program at login. AutostartEntryPath
 * picks its folder from XDG_CONFIG_HOME or HOME. EnableAutostart creates that folder and saves,
 * through WriteFileAtomically, the text AutostartEntryText builds. The program path in that text
 * passes through ExecArgument first and EntryValue second, so it survives both the Exec quoting
 * and the desktop-entry string escaping. DisableAutostart looks at the path with lstat and
 * AutostartEnabled with stat, so a link counts as enabled only when it leads to a regular file.
 */
#include "common/Autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Environment.h"

namespace solvane {
namespace {

constexpr const char* kEntryName = "solvane.desktop";

// One argument of an Exec line: quoted when it holds anything but plain characters, with the
// characters that are special inside quotes escaped; '%' doubled, as field codes start with it.
std::string ExecArgument(const std::string& argument) {
    // An empty argument starts as not plain, so it comes out as a pair of quotes rather than
    // vanishing from the Exec line.
    bool plain = !argument.empty();
    std::string quoted;
    for (const char c : argument) {
        // Only these four characters get a backslash; the other characters in the test below only
        // force quoting.
        const bool special = c == '"' || c == '`' || c == '$' || c == '\\';
        plain = plain && !special && c != ' ' && c != '\t' && c != '\n' && c != '\'' && c != '>' && c != '<' &&
                c != '~' && c != '|' && c != '&' && c != ';' && c != '*' && c != '?' && c != '#' && c != '(' &&
                c != ')';
        if (special) {
            quoted += '\\';
        }
        // '%' is doubled but does not force quoting: 50%off stays unquoted and becomes 50%%off.
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    // A path with a space, such as /opt/my app/solvane, comes out as "/opt/my app/solvane" with
    // the quotes.
    return plain ? quoted : "\"" + quoted + "\"";
}

// A desktop entry's string value: backslashes and line breaks escaped.
std::string EntryValue(const std::string& text) {
    // Applied after ExecArgument, so a backslash that ExecArgument added is doubled again: a '$'
    // becomes \$ there and \\$ in the file.
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

AutostartSources AutostartSourcesFromEnvironment() {
    return {EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME")};
}

Result<std::filesystem::path> AutostartEntryPath(const AutostartSources& sources) {
    // The XDG rules: a relative $XDG_CONFIG_HOME is invalid and ignored.
    if (sources.xdgConfigHome && !sources.xdgConfigHome->empty() &&
        std::filesystem::path(*sources.xdgConfigHome).is_absolute()) {
        return std::filesystem::path(*sources.xdgConfigHome) / "autostart" / kEntryName;
    }
    // HOME is used whenever XDG_CONFIG_HOME is unset, empty or relative.
    if (sources.home && !sources.home->empty()) {
        return std::filesystem::path(*sources.home) / ".config" / "autostart" / kEntryName;
    }
    return Status{ErrorCode::InvalidArgument, "no autostart folder: neither XDG_CONFIG_HOME nor HOME is set"};
}

std::string AutostartEntryText(const std::filesystem::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Solvane\n"
           "Comment=Keyboard settings and launch keys, in the tray\n"
           "Exec=" + EntryValue(ExecArgument(program.string())) + " --minimized\n"
           "Icon=solvane\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

Status EnableAutostart(const std::filesystem::path& entry, const std::filesystem::path& program) {
    std::error_code error;
    // An existing folder is no error here, so enabling twice just rewrites the entry.
    std::filesystem::create_directories(entry.parent_path(), error);
    if (error) {
        return SystemFileFailure(entry.parent_path(), FileFailure::Action::CreateFolder, error.value());
    }
    const std::string text = AutostartEntryText(program);
    return WriteFileAtomically(entry, std::vector<std::uint8_t>(text.begin(), text.end()));
}

Status DisableAutostart(const std::filesystem::path& entry) {
    struct stat info {};
    // lstat, not stat, so a link in the entry's place is judged and removed as the link itself,
    // leaving its target alone; a missing entry counts as already disabled.
    if (::lstat(entry.c_str(), &info) != 0) {
        return errno == ENOENT ? Status::Ok() : SystemFileFailure(entry, FileFailure::Action::Delete, errno);
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return NotRegularFileFailure(entry, FileFailure::Action::Delete, info.st_mode);
    }
    // ENOENT here means the entry went away between lstat and unlink, which leaves the result
    // wanted.
    if (::unlink(entry.c_str()) != 0 && errno != ENOENT) {
        return SystemFileFailure(entry, FileFailure::Action::Delete, errno);
    }
    return Status::Ok();
}

bool AutostartEnabled(const std::filesystem::path& entry) {
    struct stat info {};
    // stat follows links, so a dangling link or a link to a folder reads as disabled, although
    // DisableAutostart would still remove it.
    return ::stat(entry.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace solvane
