/*
 * Runs the profile dialog's commands on the profile folder. It keeps a list of names and a
 * parallel path table whose entry i is the file of list item i. Commands read into or save from
 * the caller's image and records, which are held by reference, and show refusals and failures
 * through the prompts. The data folder's lock is taken only after setFolderLock was called. Every
 * command that touches the folder ends by scanning it again, so the list follows what is on disk.
 */
#include "profiles/ProfileManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/AtomicFile.h"
#include "common/ListOrder.h"
#include "keys/KeymapFile.h"
#include "profiles/AutoSwitchRules.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileMessages.h"
#include "profiles/ProfileNames.h"

namespace solvane {

ProfileManager::ProfileManager(std::filesystem::path dataFolder, DeviceImage& image,
                               RecordTable& records, UserPrompts& prompts)
    : m_dataFolder(std::move(dataFolder)),
      m_profileFolder(ProfileFolderIn(m_dataFolder)),
      m_image(image),
      m_records(records),
      m_prompts(prompts) {}

void ProfileManager::Open() {
    m_list.Clear();
    m_pathTable.Clear();
    ScanProfiles(m_profileFolder);
    RebuildProfilePaths(m_profileFolder);
}

void ProfileManager::ScanProfiles(const std::filesystem::path& folder) {
    m_profileCount = 0;
    struct Found {
        std::string name;
        std::filesystem::path path;
    };
    std::vector<Found> found;
    std::error_code error;
    // Iteration stops at the first error and keeps only what was found so far. An entry whose type
    // cannot be read counts as not a regular file.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        auto name = ProfileNameOfFile(it->path().filename().string());
        auto path = folder / it->path().filename();
        if (name && ProfilePathFits(path)) {
            found.push_back({std::move(*name), std::move(path)});
        }
    }
    // The file system's order is arbitrary; taking the files in list order makes the six that are
    // listed (when the folder holds more) the same every time.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Names that compare equal for the list fall back to a byte comparison, so they still sort
        // in one fixed order.
        const int order = CompareListText(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (auto& file : found) {
        // The seventh file still gets a table entry and raises the count, but the loop breaks
        // before listing it. With nine files, the list has six names, the table seven paths, and
        // profileCount() is 7.
        m_pathTable.Set(m_profileCount, std::move(file.path));
        ++m_profileCount;
        if (m_profileCount == kProfileScanLimit) {
            break;  // recorded in the table, never listed
        }
        m_list.Add(std::move(file.name));
    }
}

void ProfileManager::RebuildProfilePaths(const std::filesystem::path& folder) {
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        // Entries 0 to size-1 are rebuilt from the listed names through ProfileFileName, not from
        // the file names the scan saw. A seventh, unlisted entry keeps its scanned path.
        m_pathTable.Set(i, folder / ProfileFileName(m_list.at(i)));
    }
}

void ProfileManager::RefreshProfiles() {
    m_list.Clear();
    m_pathTable.Clear();
    ScanProfiles(m_profileFolder);
    RebuildProfilePaths(m_profileFolder);
}

std::filesystem::path ProfileManager::ProfilePath(const std::string& name) const {
    return m_profileFolder / ProfileFileName(name);
}

bool ProfileManager::IsNameTaken(const std::string& name) const {
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is gone still blocks the name.
    return m_list.Contains(name) ||
           std::filesystem::exists(std::filesystem::symlink_status(ProfilePath(name), error));
}

std::string ProfileManager::MakeDefaultProfileName() const {
    // The list and the folder are finite, so a free number always comes.
    for (std::size_t n = 1;; ++n) {
        // With the prefix "Profile00", n = 1 gives Profile001 and n = 12 gives Profile0012.
        std::string name = std::string(profile_text::kDefaultNamePrefix) + std::to_string(n);
        if (!IsNameTaken(name)) {
            return name;
        }
    }
}

std::string ProfileManager::MakeCopyName(const std::string& name) const {
    const std::string base = m_copyPrefix + name;
    for (std::size_t k = 0;; ++k) {
        // The plain prefixed name comes first, then the same name with " 1", " 2", and so on
        // appended until one is free.
        std::string candidate = k == 0 ? base : base + " " + std::to_string(k);
        if (!IsNameTaken(candidate)) {
            return candidate;
        }
    }
}

Status ProfileManager::Refuse(std::string_view message) {
    m_prompts.ShowMessage(profile_text::kCaption, message);
    // The same text is shown and returned, with InvalidArgument.
    return {ErrorCode::InvalidArgument, std::string(message)};
}

Status ProfileManager::ReportFailure(std::string_view message, const Status& failure) {
    m_prompts.ShowFailure(profile_text::kCaption, message, failure);
    // The failure is returned unchanged; `message` only heads what the user sees.
    return failure;
}

FileDialogRequest ProfileManager::DialogRequest(FileDialogMode mode) const {
    FileDialogRequest request;
    request.mode = mode;
    request.title = mode == FileDialogMode::Save ? profile_text::kSaveDialogTitle : profile_text::kOpenDialogTitle;
    request.fileName = profile_text::kFilePattern;
    request.filterLabel = profile_text::kFileFilter;
    request.defaultSuffix = profile_text::kFileSuffix;
    // Both dialogs open in the data folder, not in the profile folder.
    request.startFolder = m_dataFolder;
    return request;
}

Result<std::optional<DataFolderChange>> ProfileManager::LockFolder() const {
    if (!m_lockWaiting) {
        // When no lock was asked for, an empty optional counts as success and the command runs
        // unlocked. Otherwise the change is kept in the command's `lock` until the command
        // returns.
        return std::optional<DataFolderChange>();
    }
    auto change = DataFolderChange::Begin(m_dataFolder, {*m_lockWaiting, {}});
    if (!change) {
        return change.status();
    }
    return std::optional<DataFolderChange>(std::move(change.value()));
}

Status ProfileManager::OnProfileNew() {
    // The count is checked before locking, so a full list is refused without touching the folder.
    if (m_list.size() >= kMaxProfiles) {
        return Refuse(profile_text::kTooManyProfiles);
    }
    const auto lock = LockFolder();
    if (!lock) {
        return ReportFailure({}, lock.status());
    }
    // A new profile holds a zeroed DeviceImage and no records.
    return CreateProfile(MakeDefaultProfileName(), std::vector<std::uint8_t>(image::kSize, 0));
}

Status ProfileManager::OnProfileCopy() {
    const auto name = m_list.selectedText();
    if (!name) {
        return Refuse(profile_text::kSelectToCopy);
    }
    if (m_list.size() >= kMaxProfiles) {
        return {ErrorCode::InvalidArgument, "no room for a copy: six profiles are listed"};
    }
    const auto lock = LockFolder();
    if (!lock) {
        return ReportFailure({}, lock.status());
    }
    auto source = ReadProfileForCopy(ProfilePath(*name));
    if (!source) {
        // The source may have vanished; reading the folder again drops it from the list.
        RefreshProfiles();
        return ReportFailure(profile_text::kCannotRead, source.status());
    }
    return CreateProfile(MakeCopyName(*name), source.value());
}

Status ProfileManager::CreateProfile(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (auto valid = CheckProfileName(m_profileFolder, name); !valid) {
        return Refuse(valid.message());
    }
    // As private as the data file it copies, which holds launch paths.
    const Status written = WriteFileAtomicallyLike(ProfilePath(name), bytes,
                                                   m_profileFolder.parent_path() / keymap_file::kFileName);
    // The folder is read again whether or not the write worked, so the list shows what is actually
    // there.
    RefreshProfiles();
    return written ? written : ReportFailure(profile_text::kCannotWrite, written);
}

Status ProfileManager::OnProfileSave() {
    const auto selected = m_list.selection();
    if (!selected) {
        return Refuse(profile_text::kSelectToSave);
    }
    // The dialog is answered before the lock is taken, so the folder is not held while the user
    // chooses. Cancelling still saves the selected profile.
    const auto exportPath = m_prompts.ChooseFile(DialogRequest(FileDialogMode::Save));
    const auto lock = LockFolder();
    if (!lock) {
        return ReportFailure({}, lock.status());
    }
    // The selected profile receives the state whether or not the user also exported it.
    Status outcome = SaveKeymapFile(m_pathTable.at(*selected), m_image, m_records);
    if (!outcome) {
        outcome = ReportFailure(profile_text::kCannotWrite, outcome);
    }
    if (exportPath) {
        // A target that is not a profile stops the export before anything is written. An export
        // failure replaces the outcome, so when both saves fail, two messages are shown and the
        // export's status is returned.
        Status exported = CheckExportTarget(*exportPath);
        if (exported) {
            exported = SaveKeymapFile(*exportPath, m_image, m_records);
        }
        if (!exported) {
            outcome = ReportFailure(profile_text::kCannotWrite, exported);
        }
    }
    return outcome;
}

Status ProfileManager::OnProfileLoad() {
    const auto selected = m_list.selection();
    if (!selected) {
        return Refuse(profile_text::kSelectToLoad);
    }
    const auto chosen = m_prompts.ChooseFile(DialogRequest(FileDialogMode::Open));
    if (!chosen) {
        return Status::Ok();  // cancelled: the profile keeps what it holds
    }
    const auto lock = LockFolder();
    if (!lock) {
        return ReportFailure({}, lock.status());
    }
    // A wrong-sized file comes back as InvalidArgument and is shown as a plain refusal; other read
    // failures are shown as file failures.
    if (Status read = ReadProfileFile(*chosen, m_image, m_records); !read) {
        return read.code() == ErrorCode::InvalidArgument
                   ? Refuse(read.message())
                   : ReportFailure(profile_text::kCannotRead, read);
    }
    const Status written = SaveKeymapFile(m_pathTable.at(*selected), m_image, m_records);
    // This runs once the image has been replaced, even when writing the profile file then fails.
    if (m_afterLoad) {
        m_afterLoad();
    }
    return written ? written : ReportFailure(profile_text::kCannotWrite, written);
}

Status ProfileManager::OnProfileDelete() {
    if (m_list.size() == 1) {
        return Refuse(profile_text::kKeepOneProfile);
    }
    const auto selected = m_list.selection();
    if (!selected) {
        return Refuse(profile_text::kSelectToDelete);
    }
    // The name is taken before the folder is read again, so the rules can still be updated after
    // the file is gone.
    const auto name = ProfileNameOfFile(m_pathTable.at(*selected).filename().string());
    Status removed;
    Status rulesFollowed;
    if (m_prompts.AskOkCancel(profile_text::kCaption, profile_text::kConfirmDelete)) {
        const auto lock = LockFolder();
        // A lock that cannot be taken becomes the removal's failure. Cancelling leaves both
        // statuses as constructed and removes nothing.
        removed = lock ? RemoveProfileFile(m_pathTable.at(*selected)) : lock.status();
        // Rules change only once the file is removed and its file name yields a profile name.
        if (removed && name) {
            rulesFollowed = ForgetProfileInRulesFile(m_dataFolder, *name);
        }
    }
    RefreshProfiles();
    if (!removed) {
        return ReportFailure(profile_text::kCannotDelete, removed);
    }
    return rulesFollowed ? rulesFollowed : ReportFailure(profile_text::kRulesNotFollowed, rulesFollowed);
}

Status ProfileManager::OnProfileRenamed(std::size_t editStartIndex) {
    const auto typed = m_list.selectedText();
    // The table still holds this index's path from before the edit; an empty path means no file
    // stood behind the item.
    const std::filesystem::path oldPath = m_pathTable.at(editStartIndex);
    if (!typed || oldPath.empty()) {
        RefreshProfiles();
        return {ErrorCode::InvalidArgument, "no profile was renamed"};
    }
    const std::string name = ProfileNameFromTyped(*typed);
    if (auto valid = CheckProfileName(m_profileFolder, name); !valid) {
        // The list shows the refused text until it is read again.
        RefreshProfiles();
        return Refuse(valid.message());
    }
    const auto newPath = ProfilePath(name);
    // A typed name that maps to the same file renames nothing; the refresh puts the list back in
    // the folder's form.
    if (newPath == oldPath) {
        RefreshProfiles();
        return Status::Ok();
    }
    // An existing profile of the new name is replaced.
    const auto lock = LockFolder();
    Status moved = lock ? MoveProfileFile(oldPath, newPath) : lock.status();
    if (!moved) {
        // Unlike the other failures, this one uses the application's title as caption and "Fail"
        // as heading.
        m_prompts.ShowFailure(profile_text::kApplicationTitle, std::string(profile_text::kFail) + "\n", moved);
        RefreshProfiles();
        return moved;
    }
    // The rules that named the profile follow it to its new name.
    Status rulesFollowed;
    // When the old file name yields no profile name, rulesFollowed stays as constructed.
    if (const auto oldName = ProfileNameOfFile(oldPath.filename().string())) {
        rulesFollowed = RenameProfileInRulesFile(m_dataFolder, *oldName, name);
    }
    RefreshProfiles();
    return rulesFollowed ? rulesFollowed : ReportFailure(profile_text::kRulesNotFollowed, rulesFollowed);
}

}  // namespace solvane
