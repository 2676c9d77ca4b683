#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/PendingChanges.h"
#include "common/Result.h"
#include "link/DeviceImage.h"
#include "link/ImageDifferences.h"
#include "profiles/KeyboardHistory.h"

namespace solvane {

// What the keyboard was last confirmed to hold, by this program or another: in memory, for what
// is pending, and in the data folder's history/ with the snapshots that undo a change.
class KeyboardRecord {
public:
    explicit KeyboardRecord(const std::filesystem::path& dataFolder);

    // The snapshots and the shared record, for the transfers that keep them.
    KeyboardHistory& history() { return m_history; }

    // The keyboard holds `image` with `records`: nothing is pending, and the history remembers it
    // for other programs and for a later write's snapshot.
    Status Confirm(const DeviceImage& image, const RecordTable& records);
    // The same in memory only (the history already remembers it).
    void ConfirmInMemory(const DeviceImage& image, const RecordTable& records);
    // What another program last confirmed (history/keyboard.bin), taken as what the keyboard
    // holds; true when that changed what this program believed.
    bool Follow();
    // The sections in which `current` differs from what the keyboard holds (none before the
    // keyboard confirmed anything).
    std::vector<ImageDifference> Differences(const DeviceImage& current) const {
        return m_pending.Differences(current);
    }
    bool HasPendingChanges(const DeviceImage& current) const { return !Differences(current).empty(); }

    // Undo: the snapshots, newest first, and the contents of one.
    Result<std::vector<Snapshot>> Snapshots() const { return m_history.List(); }
    Result<std::unique_ptr<KeyboardState>> LoadSnapshot(const Snapshot& snapshot) const {
        return m_history.Load(snapshot);
    }
    // Whether history/ takes the record of what the keyboard holds after a save or an undo:
    // asked before the keyboard is written.
    Status CheckWritable() const { return m_history.CheckWritable(); }

private:
    KeyboardHistory m_history;
    // Changed on the window thread only, and only between transfers: a transfer's worker reads
    // the history for its snapshot.
    PendingChanges m_pending;
};

}  // namespace solvane
