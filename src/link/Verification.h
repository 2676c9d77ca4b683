#pragma once

#include <optional>
#include <vector>

#include "common/Result.h"
#include "link/DeviceImage.h"
#include "link/ImageDifferences.h"
#include "link/KeyboardLink.h"

namespace solvane {

// The keyboard never answers a write, so a transfer counts as done only once what it left in the
// keyboard has been read back.

// What a read-back found: Ok, the failure of the transfer or of the read (its code kept), or
// VerificationMismatch with the sections the keyboard holds differently.
struct [[nodiscard]] Verified {
    Status status;
    std::vector<ImageDifference> differences;
    std::optional<DeviceImage> held;  // what the keyboard holds, when the read-back went through

    bool ok() const { return status.ok(); }
};

// Reads every transferable field back and compares it with `sent` (the image as WriteAll sent
// it).
Verified VerifyKeyboardHolds(KeyboardLink& link, const DeviceImage& sent);

// WriteAll, then VerifyKeyboardHolds, without another transfer in between. On the wire: WriteAll
// unchanged, then the reads of ReadStoredFields.
Verified WriteAllVerified(KeyboardLink& link, DeviceImage& image);

// FactoryResetSequence, then ReadAll. Succeeds only when the keyboard answered the whole read;
// then `image` takes the keyboard's fields, else it stays as it was.
Status FactoryResetAndReadAll(KeyboardLink& link, DeviceImage& image);

}  // namespace solvane
