/*
 * Checks transfers by reading back what the keyboard holds. VerifyKeyboardHolds reads the stored
 * fields into a copy of the sent image and compares the transferable fields of the two.
 * WriteAllVerified and FactoryResetAndReadAll hold the link's sequence lock across all their
 * steps, so no other sequence can come between the write or reset and the read that follows it.
 * Failures keep their code and gain a prefix that says which read failed.
 */
#include "link/Verification.h"

#include "link/Sequences.h"

namespace solvane {

Verified VerifyKeyboardHolds(KeyboardLink& link, const DeviceImage& sent) {
    // Starts as a copy of `sent`, so a field the read did not reach compares equal to what was
    // sent.
    DeviceImage held = sent;
    // BadReply means an answer came but could not be what the keyboard holds. Every other failure
    // means no usable answer came; neither case returns the differences or `held`.
    if (Status read = ReadStoredFields(link, held); read.code() == ErrorCode::BadReply) {
        return {read.Prefixed("in the read that checks the write, "), {}, {}};
    } else if (!read) {
        return {read.Prefixed("the keyboard did not answer the read that checks the write: "), {}, {}};
    }
    auto differences = CompareTransferableFields(sent, held);
    // Nothing differs: Ok, together with what the keyboard holds.
    if (differences.empty()) {
        return {Status::Ok(), {}, held};
    }
    Status mismatch{ErrorCode::VerificationMismatch,
                    "the keyboard does not hold what was sent: " + DescribeDifferences(differences)};
    return {std::move(mismatch), std::move(differences), held};
}

Verified WriteAllVerified(KeyboardLink& link, DeviceImage& image) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return {lock.status(), {}, {}};
    }
    // A failed write returns without reading back. On success `image` already carries the
    // Windows-key lock that WriteAll applied, so the comparison is with what was sent.
    if (Status written = WriteAll(link, image); !written) {
        return {std::move(written), {}, {}};
    }
    return VerifyKeyboardHolds(link, image);
}

Status FactoryResetAndReadAll(KeyboardLink& link, DeviceImage& image) {
    auto lock = link.LockForSequence();
    if (!lock) {
        return lock.status();
    }
    // A reset failure is returned without a prefix, and no read is attempted.
    if (Status reset = FactoryResetSequence(link); !reset) {
        return reset;
    }
    // The read fills a copy, so a failed read leaves `image` as it was.
    DeviceImage factory = image;
    if (Status read = ReadAll(link, factory); !read) {
        return read.Prefixed("the keyboard did not answer the read after the factory reset: ");
    }
    image = factory;
    return Status::Ok();
}

}  // namespace solvane
