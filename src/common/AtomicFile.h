#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/Result.h"

namespace solvane {

// A failure about a file: the detail, and its message in English ("cannot write PATH: why").
Status FileFailureStatus(FileFailure failure);
// The English "why" of a file failure ("No space left on device", "it is a FIFO, not a regular
// file").
std::string FileFailureReason(const FileFailure& failure);
// A failure the platform's error number `error` explains.
Status SystemFileFailure(const std::filesystem::path& path, FileFailure::Action action, int error);
// Something other than a regular file (of file mode `mode`) stands at `path`.
Status NotRegularFileFailure(const std::filesystem::path& path, FileFailure::Action action, unsigned mode);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so a crash or a full disk leaves either the old or the new file, never a mix.
// Temporary files that crashed saves of `path` left behind are removed after a save succeeds.
// A symbolic link at `path` (or a chain of them) is kept: the file it leads to is replaced, the
// same way, beside itself. A replaced file keeps its mode; a new one gets 0644 less the umask.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// The same, but a new file takes the mode of `modeOf` when that file exists (snapshots and
// profiles as private as the data file they copy).
Status WriteFileAtomicallyLike(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               const std::filesystem::path& modeOf);
// The same, but a file already at `path` is never replaced: that fails with EEXIST as the
// failure's systemError, and nothing changes.
Status CreateFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            const std::filesystem::path& modeOf);
// The file a save of `path` replaces: `path`, or where the symbolic links there lead.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// The call that flushes a written descriptor to disk (fsync); returns 0 or -1 with errno set.
using FlushToDisk = int (*)(int fd);
// The same with the flush given, so a test can make it fail as a failing disk does.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           FlushToDisk flush);

// Reads at most `maxBytes` from `path`; a longer file yields its first `maxBytes` bytes. Only a
// regular file is read: a FIFO, a device or a folder is refused without waiting on it.
Result<std::vector<std::uint8_t>> ReadFileBounded(const std::filesystem::path& path,
                                                   std::size_t maxBytes);

// Like ReadFileBounded, but a file that does not exist is no failure: it yields nullopt. A file
// that exists and cannot be read is a failure.
Result<std::optional<std::vector<std::uint8_t>>> ReadFileIfPresent(const std::filesystem::path& path,
                                                                    std::size_t maxBytes);

// Whether a save may replace what is at `path`: nothing, a regular file, or a link to one or to
// nothing. Anything else (a FIFO, a device, a folder) is
// refused with a message naming it. WriteFileAtomically asks this itself.
Status CheckReplaceable(const std::filesystem::path& path);

// What a file of ours looks like: its size and its first bytes (at most `kRecognisedHeadBytes`).
inline constexpr std::size_t kRecognisedHeadBytes = 64;
using FileRecogniser = bool (*)(std::uintmax_t size, std::span<const std::uint8_t> head);
// Like CheckReplaceable, and an existing file must also be one `isOurs` recognises; `what` names
// the kind of file in the refusal ("a profile").
Status CheckReplaceableOwnFile(const std::filesystem::path& path, FileRecogniser isOurs,
                               std::string_view what);

// Whether files can be created in `folder`: one is made and removed again. Checked before an
// operation that would be half done if its save failed.
Status CheckFolderWritable(const std::filesystem::path& folder);

}  // namespace solvane
