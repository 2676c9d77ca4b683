/*
 * Reopens and rereads the keyboard after a USB device arrives, and closes it when one is removed.
 * Reconnection pairs the outcome with the status that explains it.
 */
#include "link/DeviceChange.h"

#include "link/Sequences.h"

namespace solvane {

Reconnection ReconnectAfterArrival(KeyboardLink& link, DeviceImage& image) {
    if (link.IsOpen()) {
        return {ArrivalOutcome::AlreadyOpen, Status::Ok()};
    }
    // A failed Connect leaves no keyboard open and is reported as NotFound with its reason.
    if (Status connected = link.Connect(); !connected) {
        return {ArrivalOutcome::NotFound, std::move(connected)};
    }
    // The read and the version read are one transfer: no other program comes between them.
    auto lock = link.LockForSequence();
    // The lock is held until return, so it covers both reads.
    if (!lock) {
        return {ArrivalOutcome::ReadFailed, lock.status()};
    }
    Status status = ReadAll(link, image);
    if (status) {
        auto version = ReadVersion(link);
        if (version) {
            link.setFirmwareVersion(version.value());
        }
        // A failed version read makes the outcome ReadFailed even though the image was read.
        status = version.status();
    }
    if (!status) {
        return {ArrivalOutcome::ReadFailed, std::move(status)};
    }
    return {ArrivalOutcome::Reconnected, Status::Ok()};
}

void DisconnectOnRemoval(KeyboardLink& link) { link.CloseKeyboard(); }

}  // namespace solvane
