#pragma once

#include <memory>
#include <vector>

#include "link/DeviceImage.h"
#include "link/ImageDifferences.h"
#include "profiles/KeyboardHistory.h"

namespace solvane {

// The changes the program holds that are not on the keyboard: the image, as a save would send
// it, compared with what the keyboard last confirmed (a read, a verified write, a factory reset).
// Before the keyboard has confirmed anything, nothing counts as pending.
class PendingChanges {
public:
    // The keyboard holds `state` (its image as read or as sent, with the records that go with it).
    void Confirm(const KeyboardState& state);
    void Confirm(const DeviceImage& image, const RecordTable& records);

    // What the keyboard last confirmed; null before it confirmed anything.
    const KeyboardState* confirmed() const { return m_confirmed.get(); }

    // The sections in which `current` differs from what the keyboard holds.
    std::vector<ImageDifference> Differences(const DeviceImage& current) const;
    bool Any(const DeviceImage& current) const;

private:
    std::unique_ptr<KeyboardState> m_confirmed;
};

}  // namespace solvane
