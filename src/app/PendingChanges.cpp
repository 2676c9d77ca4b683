/*
 * Keeps the keyboard state last confirmed as held and compares the window's current image against
 * it as both would be sent. Confirm replaces that state; before the first Confirm, nothing counts
 * as pending.
 */
#include "app/PendingChanges.h"

namespace solvane {

void PendingChanges::Confirm(const KeyboardState& state) { Confirm(state.image, state.records); }

void PendingChanges::Confirm(const DeviceImage& image, const RecordTable& records) {
    if (!m_confirmed) {
        // Allocated on the first Confirm; later ones overwrite it in place.
        m_confirmed = std::make_unique<KeyboardState>();
    }
    m_confirmed->image = image;
    m_confirmed->records = records;
}

std::vector<ImageDifference> PendingChanges::Differences(const DeviceImage& current) const {
    if (!m_confirmed) {
        return {};
    }
    // Both images go through AsSent first, so only differences in transferable fields count.
    return CompareTransferableFields(AsSent(current), AsSent(m_confirmed->image));
}

bool PendingChanges::Any(const DeviceImage& current) const { return !Differences(current).empty(); }

}  // namespace solvane
