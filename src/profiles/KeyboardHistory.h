#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/Result.h"
#include "keys/KeyAssignment.h"
#include "link/DeviceImage.h"

namespace solvane {

// What the keyboard held at one moment, with the key records that went with it.
struct KeyboardState {
    DeviceImage image;
    RecordTable records{};
};

inline constexpr const char* kHistoryFolderName = "history";
// How many snapshots the history keeps; older ones are removed as new ones come.
inline constexpr std::size_t kHistoryLength = 20;

// What replaced the keyboard's settings after a snapshot was taken.
enum class SnapshotReason { Write, FactoryReset, Restore };

struct Snapshot {
    std::filesystem::path path;
    std::chrono::system_clock::time_point time;
    SnapshotReason reason = SnapshotReason::Write;
};

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// The history/ folder of the data folder: a snapshot of the keyboard before every write and
// every factory reset, each a profile file (the image, then the records) named by its UTC time
// and reason, and what the keyboard last confirmed, so that a later run knows what a write
// replaces. Every file is written atomically.
class KeyboardHistory {
public:
    explicit KeyboardHistory(const std::filesystem::path& dataFolder,
                             WallClock clock = [] { return std::chrono::system_clock::now(); });

    const std::filesystem::path& folder() const { return m_folder; }

    // Whether the history can take what a command records (snapshots, what the keyboard holds):
    // its folder is one or can be made, and what the keyboard holds can be replaced. Asked before
    // a command touches the keyboard or keymap.bin, so that it does not fail half way.
    Status CheckWritable() const;

    // Keeps the image and the records as the newest snapshot, then removes all but the newest
    // kHistoryLength.
    Status Keep(const DeviceImage& image, const RecordTable& records, SnapshotReason reason);
    // The snapshots, newest first; none when the folder is missing. Files of other names are
    // no snapshots and are left alone.
    Result<std::vector<Snapshot>> List() const;
    // A snapshot's contents, to be sent to the keyboard; a file that is no whole profile, or whose
    // image would leave the keyboard without working keys, is refused.
    Result<std::unique_ptr<KeyboardState>> Load(const Snapshot& snapshot) const;

    // The keyboard was read, or a write to it verified: it holds `image`, which goes with
    // `records`.
    Status RememberKeyboard(const DeviceImage& image, const RecordTable& records);
    // What the keyboard held when it was last read or written; nothing when no run remembered it.
    Result<std::unique_ptr<KeyboardState>> RecallKeyboard() const;

private:
    std::filesystem::path m_folder;
    WallClock m_clock;
};

// "write", "factory reset", "restore".
const char* SnapshotReasonText(SnapshotReason reason);

}  // namespace solvane
