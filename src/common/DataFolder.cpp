/*
 * Decides which folder holds the program's data and makes sure it exists.
 * DataFolderSourcesFromEnvironment fills every source but the command-line option.
 * ChooseDataFolder applies the order of precedence, treating empty values as unset, and
 * PrepareDataFolder creates the folder it chose.
 */
#include "common/DataFolder.h"

#include <system_error>

#include "common/Environment.h"

namespace solvane {
namespace {

// An empty string counts as absent, so SOLVANE_DATA_DIR= falls through to the next source instead
// of giving an empty path.
std::optional<std::string> NonEmpty(const std::optional<std::string>& value) {
    if (value && !value->empty()) {
        return value;
    }
    return std::nullopt;
}

}  // namespace

Result<std::filesystem::path> ChooseDataFolder(const DataFolderSources& sources) {
    // Unlike XDG_DATA_HOME, the option and SOLVANE_DATA_DIR are taken as given even when relative,
    // and get no solvane subfolder.
    if (auto option = NonEmpty(sources.option)) {
        return std::filesystem::path(*option);
    }
    if (auto dir = NonEmpty(sources.solvaneDataDir)) {
        return std::filesystem::path(*dir);
    }
    // The XDG rules: a relative $XDG_DATA_HOME is invalid and ignored.
    if (auto xdg = NonEmpty(sources.xdgDataHome); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "solvane";
    }
    if (auto home = NonEmpty(sources.home)) {
        return std::filesystem::path(*home) / ".local" / "share" / "solvane";
    }
    return Status{ErrorCode::InvalidArgument,
                  "no data folder: set --data-dir, SOLVANE_DATA_DIR or HOME"};
}

DataFolderSources DataFolderSourcesFromEnvironment() {
    DataFolderSources sources;
    sources.solvaneDataDir = EnvironmentValue("SOLVANE_DATA_DIR");
    sources.xdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    sources.home = EnvironmentValue("HOME");
    return sources;
}

Result<std::filesystem::path> PrepareDataFolder(const DataFolderSources& sources) {
    auto folder = ChooseDataFolder(sources);
    if (!folder) {
        return folder;
    }
    std::error_code error;
    // An existing folder is no error; on a failure the system error number travels in the
    // FileFailure as well as in the message.
    std::filesystem::create_directories(folder.value(), error);
    if (error) {
        return Status{ErrorCode::FileError, "cannot create data folder " + folder->string() + ": " + error.message(),
                      FileFailure{FileFailure::Action::CreateFolder, FileFailure::Reason::System, folder->string(),
                                  error.value()}};
    }
    return folder;
}

}  // namespace solvane
