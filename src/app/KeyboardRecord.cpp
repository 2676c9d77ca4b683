/*
 * Keeps the keyboard's confirmed state in two places that move together. Confirm updates the
 * in-memory pending record, then the shared history. Follow pulls the history's record into memory
 * only when it differs from what this program believed.
 */
#include "app/KeyboardRecord.h"

namespace solvane {

KeyboardRecord::KeyboardRecord(const std::filesystem::path& dataFolder) : m_history(dataFolder) {}

Status KeyboardRecord::Confirm(const DeviceImage& image, const RecordTable& records) {
    ConfirmInMemory(image, records);
    return m_history.RememberKeyboard(image, records);
}

void KeyboardRecord::ConfirmInMemory(const DeviceImage& image, const RecordTable& records) {
    m_pending.Confirm(image, records);
}

bool KeyboardRecord::Follow() {
    auto recalled = m_history.RecallKeyboard();
    // A failed recall and a null record both leave the in-memory belief unchanged.
    if (!recalled || recalled.value() == nullptr) {
        return false;  // nothing recorded, or a record being replaced: the next change tells
    }
    const KeyboardState& record = *recalled.value();
    const KeyboardState* known = m_pending.confirmed();
    if (known != nullptr && CompareTransferableFields(known->image, record.image).empty()) {
        return false;
    }
    m_pending.Confirm(record);
    return true;
}

}  // namespace solvane
