/*
 * Maps a pressed key to a program launch. LaunchFromKey finds the first launch-kind record whose
 * default code matches the key, checks its stored path and turns it into a request, then hands
 * that to the launch service. Each way it can stop is reported as its own outcome.
 */
#include "app/Launcher.h"

#include <algorithm>
#include <system_error>

#include "common/Utf16.h"

namespace solvane {

std::optional<std::size_t> FindLaunchRecord(const RecordTable& records, std::uint8_t virtualKey) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (IsLaunchKind(records[i].kind) && records[i].defaultCode == virtualKey) {
            return i;
        }
    }
    return std::nullopt;
}

bool HasLaunchKeys(const RecordTable& records) {
    return std::any_of(records.begin(), records.end(), [](const KeyAssignment& record) { return IsLaunchKind(record.kind); });
}

Result<LaunchRequest> MakeLaunchRequest(const KeyAssignment& record) {
    // The path field is cut at its terminator and converted from UTF-16 before any check.
    const std::filesystem::path target(Utf16ToUtf8(TerminatedText(record.path)));
    if (target.empty() || !target.is_absolute()) {
        return Status{ErrorCode::InvalidArgument, "launch path is not absolute: " + target.string()};
    }
    // The error_code overload keeps exists from throwing; an error while checking the path counts
    // as not existing.
    std::error_code error;
    if (!std::filesystem::exists(target, error)) {
        return Status{ErrorCode::FileError, "launch path does not exist: " + target.string()};
    }
    // The program starts in its own folder: for /opt/tool/run the directory is /opt/tool.
    return LaunchRequest{static_cast<AssignmentKind>(record.kind), target, target.parent_path()};
}

LaunchOutcome LaunchFromKey(const RecordTable& records, std::uint8_t virtualKey, LaunchService& launcher) {
    const auto index = FindLaunchRecord(records, virtualKey);
    if (!index) {
        return LaunchOutcome::NoLaunchKey;
    }
    const auto request = MakeLaunchRequest(records[*index]);
    if (!request) {
        return LaunchOutcome::Refused;
    }
    return launcher.Launch(request.value()) ? LaunchOutcome::Launched : LaunchOutcome::Failed;
}

}  // namespace solvane
