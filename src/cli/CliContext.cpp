/*
 * Serves each command its shared services: messages on standard error with the matching exit
 * status, the data folder and its files, a locked change of that folder, and the keyboard link.
 * The data folder is prepared again on each request, from the environment's sources with the
 * --data-dir option put over them. The keyboard link is built on the first ConnectKeyboard and
 * then reused. Methods that return nothing or false have already printed why, so callers only
 * return an exit status.
 */
#include "cli/CliContext.h"

#include <ostream>
#include <system_error>

#include "cli/TerminalText.h"
#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"

namespace solvane {

CliContext::CliContext(const GlobalOptions& options, const CliEnvironment& environment,
                       std::ostream& out, std::ostream& err)
    : m_options(options), m_environment(environment), m_out(out), m_err(err) {}

CliContext::~CliContext() = default;

namespace {

// A message as one line: the line feed some texts end in is dropped, any other is escaped.
std::string OneLine(std::string_view message) {
    // Every trailing line feed is removed, not only the last, before Printable escapes what
    // remains; e.g. "bad\nname\n\n" prints as one line with only the inner feed escaped.
    while (message.ends_with('\n')) {
        message.remove_suffix(1);
    }
    return Printable(message);
}

}  // namespace

// Writes only to the error stream, so standard output stays free for a command's results; callers
// return its value, exit status 1, directly.
int CliContext::Fail(std::string_view message) {
    m_err << "solvane-cli: " << OneLine(message) << '\n';
    return kExitFailure;
}

int CliContext::UsageError(std::string_view message) {
    m_err << "solvane-cli: " << OneLine(message) << " (see solvane-cli --help)\n";
    return kExitUsage;
}

void CliContext::Note(std::string_view message) { m_err << "solvane-cli: note: " << OneLine(message) << '\n'; }

// The sources are copied so the --data-dir option is set without touching the shared environment;
// nothing is cached, so each call prepares the folder anew.
std::optional<std::filesystem::path> CliContext::DataFolder() {
    DataFolderSources sources = m_environment.dataFolder;
    sources.option = m_options.dataDir;
    auto folder = PrepareDataFolder(sources);
    if (!folder) {
        Fail(folder.status());
        return std::nullopt;
    }
    return folder.value();
}

std::optional<std::filesystem::path> CliContext::DataFile(const char* name) {
    auto folder = DataFolder();
    if (!folder) {
        return std::nullopt;
    }
    return *folder / name;
}

std::optional<std::filesystem::path> CliContext::KeymapPath() { return DataFile(keymap_file::kFileName); }

std::optional<std::filesystem::path> CliContext::MacroPath() { return DataFile(macro_file::kFileName); }

// The Refuse check comes before the load, since a load without the file would give an image
// holding no keyboard settings. After a load, a size other than keymap_file::kSize is refused for
// Change, only noted for Show and ignored for Mend.
std::optional<std::filesystem::path> CliContext::LoadKeymap(Configuration& configuration,
                                                            MissingKeymap whenMissing, KeymapUse use) {
    auto path = KeymapPath();
    if (!path) {
        return std::nullopt;
    }
    std::error_code error;
    // With the error_code overload a failed existence check yields false instead of throwing, so a
    // folder that cannot be checked is refused too.
    if (whenMissing == MissingKeymap::Refuse && !std::filesystem::exists(*path, error)) {
        Fail("there is no keymap.bin in " + path->parent_path().string() +
             " yet; run `solvane-cli read` first");
        return std::nullopt;
    }
    if (auto loaded = LoadKeymapAtStartUp(*path, configuration.image, configuration.records); !loaded) {
        Fail(loaded);
        return std::nullopt;
    }
    // The load refused anything but a regular file, so its size is that of the bytes it read.
    const auto size = std::filesystem::file_size(*path, error);
    // A failed size query leaves error set and skips the check, so only a size actually read can
    // mark the file damaged.
    if (use != KeymapUse::Mend && !error && size != keymap_file::kSize) {
        const std::string damaged = path->string() + " is damaged: it holds " + std::to_string(size) +
                                    " of its " + std::to_string(keymap_file::kSize) +
                                    " bytes; run `solvane-cli read` to mend it from the keyboard (the key "
                                    "assignments it still holds are kept)";
        if (use == KeymapUse::Change) {
            Fail(damaged);
            return std::nullopt;
        }
        Note(damaged);
    }
    return path;
}

// The busy hook prints the waiting line, then calls the environment's folderBusy when set; it
// captures this, so the returned change must not outlive the context.
std::optional<DataFolderChange> CliContext::BeginChange() {
    const auto folder = DataFolder();
    if (!folder) {
        return std::nullopt;
    }
    DataFolderChangeHooks hooks;
    hooks.beforeSave = m_environment.beforeSave;
    hooks.waiting.onBusy = [this, shown = Printable(folder->string())] {
        m_err << "solvane-cli: waiting for another program that is changing " << shown << '\n';
        if (m_environment.folderBusy) {
            m_environment.folderBusy();
        }
    };
    auto change = DataFolderChange::Begin(*folder, std::move(hooks));
    if (!change) {
        Fail(change.status());
        return std::nullopt;
    }
    return std::move(change.value());
}

bool CliContext::CheckDataFolderWritable(std::string_view nothingDone) {
    const auto folder = DataFolder();
    if (!folder) {
        return false;
    }
    if (Status writable = CheckFolderWritable(*folder); !writable) {
        Fail(writable.message() + "; " + std::string(nothingDone));
        return false;
    }
    return true;
}

// Members are declared device, tracer, link, so destruction runs link, tracer, device and each
// wrapper goes before the transport it refers to. A build that finds no device leaves m_link
// unset, so the next call tries the build again; a built link that failed to connect is only
// reconnected.
KeyboardLink* CliContext::ConnectKeyboard() {
    if (!m_link) {
        if (m_options.simulate) {
            VirtualKeyboardOptions sim;
            if (m_options.stateFile) {
                sim.stateFile = *m_options.stateFile;
            }
            sim.waitForTimeout = m_environment.readTimeoutWait;
            sim.faults = m_options.faults;
            auto keyboard = std::make_unique<VirtualKeyboard>(std::move(sim));
            // A refused state file stops the command; any other state-file problem is only a
            // warning.
            if (!keyboard->stateFileRefusal().ok()) {
                Fail(keyboard->stateFileRefusal());
                return nullptr;
            }
            if (!keyboard->stateFileStatus().ok()) {
                m_err << "solvane-cli: warning: " << OneLine(keyboard->stateFileStatus().message())
                      << "; starting from the factory state\n";
            }
            // A non-owning pointer taken before ownership moves into m_device, for
            // VirtualKeyboardSaveStatus.
            m_virtual = keyboard.get();
            m_device = std::move(keyboard);
        } else if (m_environment.hardware) {
            m_device = m_environment.hardware();
        }
        if (!m_device) {
            Fail("no keyboard found");
            m_connectFailure = kExitNoKeyboard;
            return nullptr;
        }
        HidTransport* transport = m_device.get();
        PauseFunction pause = m_environment.pause;
        // Transfers and pauses go through the same sink to standard output, so a trace shows them
        // interleaved in order.
        if (m_options.trace) {
            auto sink = [this](std::string_view line) { m_out << line << '\n'; };
            m_tracer = std::make_unique<TracingTransport>(*transport, sink);
            transport = m_tracer.get();
            pause = TracingPause(std::move(pause), sink);
        }
        m_link = std::make_unique<KeyboardLink>(*transport, std::move(pause));
        // While another program holds the keyboard, waits up to keyboardPatience, printing the
        // holder, then calling keyboardBusy when set.
        KeyboardLockWaiting waiting;
        waiting.patience = m_environment.keyboardPatience;
        waiting.onBusy = [this](const LockHolder& holder) {
            m_err << "solvane-cli: waiting for " << Printable(holder.Describe())
                  << ", which is using the keyboard\n";
            if (m_environment.keyboardBusy) {
                m_environment.keyboardBusy();
            }
        };
        m_link->setLockWaiting(std::move(waiting));
    }
    if (m_link->IsOpen()) {
        return m_link.get();
    }
    if (Status connected = m_link->Connect(); !connected) {
        // NotFound and PermissionDenied set exit statuses 3 and 4 for NoKeyboard; any other error
        // leaves m_connectFailure as it was.
        switch (connected.code()) {
        case ErrorCode::NotFound:
            Fail("no keyboard found");
            m_connectFailure = kExitNoKeyboard;
            break;
        case ErrorCode::PermissionDenied:
            Fail(kKeyboardDenied);
            m_connectFailure = kExitNoAccess;
            break;
        default: Fail("cannot open the keyboard: " + connected.message()); break;
        }
        return nullptr;
    }
    return m_link.get();
}

std::optional<SequenceLock> CliContext::LockKeyboard(KeyboardLink& link) {
    std::optional<SequenceLock> lock(link.LockForSequence());
    if (!*lock) {
        Fail(lock->status());
        return std::nullopt;
    }
    return lock;
}

// Ok when not simulating or when the simulation's last save succeeded; otherwise a FileError
// naming the save's problem.
Status CliContext::VirtualKeyboardSaveStatus() const {
    if (m_virtual == nullptr || m_virtual->lastSaveStatus().ok()) {
        return Status::Ok();
    }
    return {ErrorCode::FileError,
            "the virtual keyboard could not keep its state: " + m_virtual->lastSaveStatus().message()};
}

}  // namespace solvane
