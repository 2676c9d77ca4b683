/*
 * Finds and creates the profile folder, reads profile files, decides whether an export may replace
 * a file, and removes or renames files. Files are accepted only at the image size or the full
 * keymap-file size. Each file-system failure goes through FileStatus, so the Status keeps a
 * FileFailure with the action, the path and the raw system error, and the text shown later can be
 * worded from those.
 */
#include "profiles/ProfileFiles.h"

#include <algorithm>
#include <cstring>

#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "profiles/ProfileMessages.h"

namespace solvane {
namespace {

// `text` starts the message; the detail names what was done to `path`.
Status FileStatus(FileFailure::Action action, std::string_view text, const std::filesystem::path& path,
                  const std::error_code& error) {
    // The message is the text, the path, then the system's message, e.g. "cannot delete " + the
    // file's path + ": " + the reason. The FileFailure keeps error.value() so the error can be
    // worded again in the interface's language.
    return {ErrorCode::FileError, std::string(text) + path.string() + ": " + error.message(),
            FileFailure{action, FileFailure::Reason::System, path.string(), error.value()}};
}

}  // namespace

std::filesystem::path ProfileFolderIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kProfileFolderName;
}

Result<std::filesystem::path> PrepareProfileFolder(const std::filesystem::path& dataFolder) {
    auto folder = ProfileFolderIn(dataFolder);
    std::error_code error;
    // A folder that already exists gives no error, so repeated calls just return the path.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return FileStatus(FileFailure::Action::CreateFolder, "cannot create the profile folder ", folder, error);
    }
    return folder;
}

Result<std::vector<std::uint8_t>> ReadProfileForCopy(const std::filesystem::path& path) {
    // Reads at most one whole keymap file. A file shorter than one image is zero-padded up to
    // image::kSize; a longer one is kept as read.
    auto bytes = ReadFileBounded(path, keymap_file::kSize);
    if (bytes && bytes->size() < image::kSize) {
        bytes->resize(image::kSize, 0);
    }
    return bytes;
}

Status ReadProfileFile(const std::filesystem::path& path, DeviceImage& image, RecordTable& records) {
    // One byte more than a whole profile tells a longer file from a profile.
    auto bytes = ReadFileBounded(path, keymap_file::kSize + 1);
    if (!bytes) {
        return bytes.status();
    }
    const auto& content = bytes.value();
    // Any size other than the image size or the full keymap-file size is refused here, before
    // `image` or `records` are touched.
    if (content.size() != image::kSize && content.size() != keymap_file::kSize) {
        return {ErrorCode::InvalidArgument, std::string(profile_text::kNotAProfile)};
    }
    std::copy_n(content.begin(), image::kSize, image.bytes().begin());
    // Only a full-size file carries the record table; an image-only file leaves `records` as they
    // were.
    if (content.size() == keymap_file::kSize) {
        std::memcpy(static_cast<void*>(records.data()), content.data() + keymap_file::kRecordsOffset,
                    sizeof(RecordTable));
    }
    return Status::Ok();
}

Status CheckExportTarget(const std::filesystem::path& path) {
    // Judged by size alone; the content bytes are ignored.
    constexpr FileRecogniser isProfile = [](std::uintmax_t size, std::span<const std::uint8_t>) {
        return size == image::kSize || size == keymap_file::kSize;
    };
    return CheckReplaceableOwnFile(path, isProfile, "a profile");
}

std::error_code RemoveFile(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    return error;
}

Status RemoveProfileFile(const std::filesystem::path& path, const RemoveFileFunction& remove) {
    std::error_code error = remove(path);
    // One first attempt plus up to kProfileRemoveRetries more, so at most 11 calls. A "no such
    // file" result ends the loop and counts as success.
    for (int retry = 0; error && error != std::errc::no_such_file_or_directory &&
                        retry < kProfileRemoveRetries;
         ++retry) {
        error = remove(path);
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        return FileStatus(FileFailure::Action::Delete, "cannot delete ", path, error);
    }
    return Status::Ok();
}

Status MoveProfileFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string renaming = "cannot rename " + from.string() + " to ";
    if (Status replaceable = CheckReplaceable(to); !replaceable) {
        // A refusal without file detail passes through unchanged. One with detail is relabelled as
        // a rename and keeps its reason and path.
        if (!replaceable.file()) {
            return replaceable;
        }
        FileFailure failure = *replaceable.file();
        failure.action = FileFailure::Action::Rename;
        return {replaceable.code(), renaming + to.string() + ": " + FileFailureReason(failure), failure};
    }
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        // The error names the destination, after "cannot rename <from> to ".
        return FileStatus(FileFailure::Action::Rename, renaming, to, error);
    }
    return Status::Ok();
}

}  // namespace solvane
