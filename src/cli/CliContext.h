#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "profiles/DataFolderChange.h"
#include "common/Result.h"
#include "keys/Configuration.h"
#include "link/KeyboardLink.h"
#include "link/Trace.h"
#include "sim/SimFault.h"
#include "sim/VirtualKeyboard.h"

namespace solvane {

// The exit statuses, the same for every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;      // the operation failed
inline constexpr int kExitUsage = 2;        // wrong arguments
inline constexpr int kExitNoKeyboard = 3;   // no keyboard found
inline constexpr int kExitNoAccess = 4;     // the keyboard is there but cannot be opened
inline constexpr int kExitDifferent = 5;    // a check found something: status, firmware

// Said when keymap.bin was made before any keyboard was read.
inline constexpr const char* kNothingReadYet =
    "keymap.bin holds no settings read from the keyboard yet; run `solvane-cli read` first";

// Said when the keyboard is there but this user may not open its device node.
inline constexpr const char* kKeyboardDenied =
    "the keyboard is connected but cannot be opened (no permission for its device node); install "
    "the udev rule 70-solvane.rules (see the README, \"Access to the keyboard\"), then unplug and "
    "replug the keyboard";

// What loading does without a keymap.bin. Only commands that read the keyboard create it: one
// made otherwise holds no settings of the keyboard, and writing it would leave every key dead.
enum class MissingKeymap { Create, Refuse };

// What a command does with keymap.bin once loaded. A file cut short holds a partial image; only
// reading the keyboard again mends it, so only showing it and mending it are allowed.
enum class KeymapUse {
    Show,    // keys: shown with a note
    Mend,    // read, reset: the keyboard's settings replace the image
    Change,  // assign, macros, profiles: refused when damaged
};

struct GlobalOptions {
    std::optional<std::string> dataDir;
    bool simulate = false;
    std::optional<std::string> stateFile;
    std::vector<SimFault> faults;  // switched on in the virtual keyboard
    bool trace = false;
    bool json = false;  // one JSON document on standard output
};

// The version of every JSON document solvane-cli writes; a change that could break a reader of
// the documents raises it.
inline constexpr int kJsonVersion = 1;

// What a command works with: its output streams, the data folder and the keyboard, opened on
// first use.
class CliContext {
public:
    CliContext(const GlobalOptions& options, const CliEnvironment& environment, std::ostream& out,
               std::ostream& err);
    ~CliContext();

    std::ostream& out() { return m_out; }
    std::ostream& err() { return m_err; }

    // Prints "solvane-cli: MESSAGE" as one line on standard error, control characters escaped;
    // returns the failure exit status.
    int Fail(std::string_view message);
    int Fail(const Status& status) { return Fail(status.message()); }
    // Prints the usage complaint; returns the usage exit status.
    int UsageError(std::string_view message);
    // Prints "solvane-cli: note: MESSAGE" on standard error.
    void Note(std::string_view message);

    // The data folder, created when missing; reports the failure itself.
    std::optional<std::filesystem::path> DataFolder();
    // keymap.bin in the data folder.
    std::optional<std::filesystem::path> KeymapPath();
    // MacroDefine.bin in the data folder.
    std::optional<std::filesystem::path> MacroPath();
    // keymap.bin loaded as at start-up; reports failures itself and returns the file's path on
    // success.
    std::optional<std::filesystem::path> LoadKeymap(Configuration& configuration,
                                                    MissingKeymap whenMissing, KeymapUse use);

    // Begins a change of the data folder (its lock taken for the read-modify-write of its
    // files), waiting (and saying so) while another program changes it; reports failures itself.
    std::optional<DataFolderChange> BeginChange();
    // Checks that the data folder takes new files, before the keyboard is changed; reports
    // failures itself.
    bool CheckDataFolderWritable(std::string_view nothingDone);

    // Finds and opens the keyboard; reports "no keyboard found" itself.
    KeyboardLink* ConnectKeyboard();
    // Holds the keyboard for a command's transfers, so no other program comes between them,
    // waiting (and saying so) while another program uses it; reports failures itself.
    std::optional<SequenceLock> LockKeyboard(KeyboardLink& link);
    // The exit status after ConnectKeyboard failed: no keyboard, no access, or failed.
    int NoKeyboard() const { return m_connectFailure; }

    bool json() const { return m_options.json; }
    // The folder of the program's read-only files (VER.bin, the updater).
    const std::filesystem::path& programFolder() const { return m_environment.programFolder; }
    const CliEnvironment& environment() const { return m_environment; }
    // Failures of the virtual keyboard's state file, as a status (Ok when there is none).
    Status VirtualKeyboardSaveStatus() const;

private:
    std::optional<std::filesystem::path> DataFile(const char* name);

    const GlobalOptions& m_options;
    const CliEnvironment& m_environment;
    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<HidTransport> m_device;
    VirtualKeyboard* m_virtual = nullptr;
    std::unique_ptr<TracingTransport> m_tracer;
    std::unique_ptr<KeyboardLink> m_link;
    int m_connectFailure = kExitFailure;
};

// One command of solvane-cli: its name, its help text and what it runs with the arguments that
// follow its name.
struct CliCommand {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(CliContext& context, std::span<const std::string> arguments);
    bool json = false;  // takes --json (for commands with subcommands: some of them)
};

// The command groups; each lives in its own file.
std::span<const CliCommand> LinkCommands();
std::span<const CliCommand> KeyCommands();
std::span<const CliCommand> ProfileCommands();
std::span<const CliCommand> MacroCommands();
std::span<const CliCommand> HistoryCommands();
std::span<const CliCommand> PanelCommands();
std::span<const CliCommand> FirmwareCommands();
std::span<const CliCommand> TransferCommands();
std::span<const CliCommand> NameCommands();
std::span<const CliCommand> DesktopCommands();
std::span<const CliCommand> AutoSwitchCommands();

}  // namespace solvane
