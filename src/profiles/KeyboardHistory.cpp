/*
 * Keeps the data folder's history folder: snapshot files of what the keyboard held, cut back to
 * the newest kHistoryLength, and keyboard.bin with what the keyboard last confirmed. Snapshot
 * names carry a UTC millisecond stamp and a reason token. List accepts only regular files whose
 * names parse, and orders them by the file's own write time, which Keep sets to the naming time.
 * Snapshots and keyboard.bin hold the keymap file's bytes and are read back through ReadState,
 * which Load and RecallKeyboard share.
 */
#include "profiles/KeyboardHistory.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/ParseNumber.h"
#include "keys/KeymapFile.h"
#include "keys/SendableImage.h"
#include "profiles/ProfileFiles.h"

namespace solvane {
namespace {

using namespace std::chrono;

constexpr const char* kKeyboardFileName = "keyboard.bin";
constexpr std::string_view kSnapshotExtension = ".bin";

// Ties each reason to its file-name token and its user text; parsing looks tokens up here, so they
// must stay distinct.
struct ReasonName {
    SnapshotReason reason;
    std::string_view token;  // in the file name
    const char* text;        // as the user reads it
};
constexpr std::array<ReasonName, 3> kReasons{{
    {SnapshotReason::Write, "write", "write"},
    {SnapshotReason::FactoryReset, "reset", "factory reset"},
    {SnapshotReason::Restore, "restore", "restore"},
}};

// "20250102-134510-123" (UTC), then "-" and the reason: names sort as the times do.
constexpr std::size_t kStampLength = 19;
// Snapshots of one millisecond a name may step over before the save gives up.
constexpr int kMostNameAttempts = 1000;

// The time is floored to a UTC day and the remainder is split into hours, minutes, seconds and
// milliseconds, each zero-padded: hour 7 is written 07 and 4 milliseconds 004.
std::string SnapshotName(sys_time<milliseconds> time, SnapshotReason reason) {
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02ld%02ld%02ld-%03ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()), static_cast<long>(clock.subseconds().count()));
    const auto name = std::find_if(kReasons.begin(), kReasons.end(),
                                   [&](const ReasonName& r) { return r.reason == reason; });
    return std::string(stamp) + "-" + std::string(name->token) + std::string(kSnapshotExtension);
}

template <class Number>
std::optional<Number> Digits(std::string_view name, std::size_t at, std::size_t count) {
    // Any non-digit, such as a sign or a space, refuses the field before ParseNumber sees it.
    const auto text = name.substr(at, count);
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return ParseNumber<Number>(text);
}

// The reason a snapshot's file name holds; nothing for a name of another form. The time in the
// name is only checked: it is when the snapshot was taken only if the file says so too.
std::optional<SnapshotReason> ParseSnapshotName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // A length above 24 leaves at least one character of token between the stamp's dash and
    // ".bin". Positions 8, 15 and 19 must hold the stamp's dashes.
    if (name.size() <= kStampLength + 1 + kSnapshotExtension.size() || name[8] != '-' || name[15] != '-' ||
        name[kStampLength] != '-' || !name.ends_with(kSnapshotExtension)) {
        return std::nullopt;
    }
    const auto y = Digits<int>(name, 0, 4);
    const auto mo = Digits<unsigned>(name, 4, 2);
    const auto d = Digits<unsigned>(name, 6, 2);
    const auto h = Digits<int>(name, 9, 2);
    const auto mi = Digits<int>(name, 11, 2);
    const auto s = Digits<int>(name, 13, 2);
    const auto ms = Digits<int>(name, 16, 3);
    // Milliseconds need no range check because three digits cannot exceed 999. Day against month
    // is checked by date.ok() below, so month 13 or a 30th of February is refused.
    if (!y || !mo || !d || !h || !mi || !s || !ms || *h > 23 || *mi > 59 || *s > 59) {
        return std::nullopt;
    }
    const year_month_day date{year{*y}, month{*mo}, day{*d}};
    // A 29-character name ending "-write.bin" gives 29 - 19 - 1 - 4 = 5 token characters, "write".
    const std::string_view token = std::string_view(name).substr(
        kStampLength + 1, name.size() - kStampLength - 1 - kSnapshotExtension.size());
    const auto reason = std::find_if(kReasons.begin(), kReasons.end(),
                                     [&](const ReasonName& r) { return r.token == token; });
    if (!date.ok() || reason == kReasons.end()) {
        return std::nullopt;
    }
    return reason->reason;
}

// When the file was last written, as the file system keeps it.
std::optional<system_clock::time_point> WrittenAt(const std::filesystem::path& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    return time_point_cast<system_clock::duration>(std::filesystem::file_time_type::clock::to_sys(written));
}

// Creates the history folder when it is missing.
Status PrepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error ? SystemFileFailure(folder, FileFailure::Action::CreateFolder, error.value()) : Status::Ok();
}

Result<std::unique_ptr<KeyboardState>> ReadState(const std::filesystem::path& path) {
    auto state = std::make_unique<KeyboardState>();
    // An InvalidArgument failure is reworded to state the expected byte size; any other failure
    // passes through unchanged.
    if (Status read = ReadProfileFile(path, state->image, state->records); !read) {
        if (read.code() == ErrorCode::InvalidArgument) {
            return Status{read.code(), path.string() + ": not a snapshot (a snapshot is " +
                                           std::to_string(keymap_file::kSize) + " bytes)"};
        }
        return read;
    }
    SetDefaultCodes(state->records);
    return state;
}

}  // namespace

KeyboardHistory::KeyboardHistory(const std::filesystem::path& dataFolder, WallClock clock)
    : m_folder(dataFolder / kHistoryFolderName), m_clock(std::move(clock)) {}

Status KeyboardHistory::CheckWritable() const {
    std::error_code error;
    const auto type = std::filesystem::status(m_folder, error).type();
    if (type == std::filesystem::file_type::not_found) {
        return Status::Ok();  // made in the data folder, which is checked on its own
    }
    if (type != std::filesystem::file_type::directory) {
        // A path that exists but is no folder, such as a plain file named history, is reported
        // with ENOTDIR when status gave no error code of its own.
        return SystemFileFailure(m_folder, FileFailure::Action::CreateFolder, error ? error.value() : ENOTDIR);
    }
    if (Status writable = CheckFolderWritable(m_folder); !writable) {
        return writable;
    }
    // keyboard.bin is checked too, since RememberKeyboard replaces it after a write.
    return CheckReplaceable(m_folder / kKeyboardFileName);
}

Status KeyboardHistory::Keep(const DeviceImage& image, const RecordTable& records, SnapshotReason reason) {
    if (Status prepared = PrepareFolder(m_folder); !prepared) {
        return prepared;
    }
    // The listing is taken before the new file exists, so the cut below counts only older
    // snapshots.
    auto snapshots = List();
    if (!snapshots) {
        return snapshots.status();
    }
    const auto bytes = KeymapFileBytes(image, records);
    const auto dataFile = m_folder.parent_path() / keymap_file::kFileName;
    // Named by the clock; another program's snapshot of the same millisecond keeps its name and
    // this one takes the next free one.
    auto time = floor<milliseconds>(m_clock());
    std::filesystem::path path;
    // Each taken name moves the time on one millisecond. Any other failure ends the save at once,
    // and once attempt 1000 has failed a taken name does too, so at most 1001 names are tried.
    for (int attempt = 0;; ++attempt, time += milliseconds(1)) {
        path = m_folder / SnapshotName(time, reason);
        const Status created = CreateFileAtomically(path, bytes, dataFile);
        if (created) {
            break;
        }
        if (attempt >= kMostNameAttempts || !created.file() || created.file()->systemError != EEXIST) {
            return created;
        }
    }
    // The file's own time is the snapshot's: the clock that named it, to the millisecond.
    std::error_code ignored;  // the file system's own time then stands, a moment later
    // The time set is the stepped time of the name actually used, so ordering by write time agrees
    // with ordering by name.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(time), ignored);
    // With 20 older snapshots the new one makes 21; removing the older ones from index 19 on
    // deletes only the oldest and leaves 20. With 25 older, indices 19 to 24 go, again leaving 20.
    if (snapshots->size() >= kHistoryLength) {
        for (auto old = snapshots->begin() + kHistoryLength - 1; old != snapshots->end(); ++old) {
            std::error_code ignored;  // a snapshot that cannot be removed only makes the history longer
            std::filesystem::remove(old->path, ignored);
        }
    }
    return Status::Ok();
}

Result<std::vector<Snapshot>> KeyboardHistory::List() const {
    std::vector<Snapshot> snapshots;
    std::error_code error;
    // exists also returns false when it fails, so a folder that cannot be checked is listed as
    // empty.
    if (!std::filesystem::exists(m_folder, error)) {
        return snapshots;
    }
    std::filesystem::directory_iterator entries(m_folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        // symlink_status does not follow links, so a link, even one to a snapshot, is skipped, as
        // is an entry whose type cannot be read.
        if (entries->symlink_status(typeError).type() != std::filesystem::file_type::regular) {
            continue;
        }
        const auto reason = ParseSnapshotName(entries->path());
        const auto written = reason ? WrittenAt(entries->path()) : std::nullopt;
        if (written) {
            snapshots.push_back({entries->path(), *written, *reason});
        }
    }
    if (error) {
        return SystemFileFailure(m_folder, FileFailure::Action::Read, error.value());
    }
    std::sort(snapshots.begin(), snapshots.end(), [](const Snapshot& a, const Snapshot& b) {
        // Equal times fall back to the path, descending, so the order is the same on every call.
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    return snapshots;
}

Result<std::unique_ptr<KeyboardState>> KeyboardHistory::Load(const Snapshot& snapshot) const {
    auto state = ReadState(snapshot.path);
    // The image is checked only when the read succeeded; a read failure is returned as it is.
    if (state && FindImageProblem(state.value()->image) != ImageProblem::None) {
        return Status{ErrorCode::InvalidArgument,
                      snapshot.path.string() + ": not sent: it would leave the keyboard without working keys"};
    }
    return state;
}

Status KeyboardHistory::RememberKeyboard(const DeviceImage& image, const RecordTable& records) {
    if (Status prepared = PrepareFolder(m_folder); !prepared) {
        return prepared;
    }
    return WriteFileAtomicallyLike(m_folder / kKeyboardFileName, KeymapFileBytes(image, records),
                                   m_folder.parent_path() / keymap_file::kFileName);
}

Result<std::unique_ptr<KeyboardState>> KeyboardHistory::RecallKeyboard() const {
    const auto path = m_folder / kKeyboardFileName;
    std::error_code error;
    // A missing keyboard.bin, or one whose existence cannot be checked, gives an empty pointer
    // rather than a failure.
    if (!std::filesystem::exists(path, error)) {
        return std::unique_ptr<KeyboardState>();
    }
    return ReadState(path);
}

const char* SnapshotReasonText(SnapshotReason reason) {
    for (const auto& r : kReasons) {
        if (r.reason == reason) {
            return r.text;
        }
    }
    return "";
}

}  // namespace solvane
