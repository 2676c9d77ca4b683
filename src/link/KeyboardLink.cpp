/*
 * Connects to the keyboard through a HidTransport: discovery picks an interface by vendor, product
 * and interface number and proves it opens, OpenKeyboard keeps a handle, commands travel as
 * feature reports and blocks as data reports. Path, handle and firmware version are touched only
 * under the state mutex, while transport calls run outside it. SequenceLock nests on a recursive
 * mutex; only the outermost one takes the lock shared with other programs, which is dropped when
 * the last one ends.
 */
#include "link/KeyboardLink.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "link/Commands.h"

namespace solvane {
namespace {

// Same message, different codes: NoKeyboard means no handle is open, NotFound that discovery left
// no path.
Status NoKeyboard() { return {ErrorCode::NoKeyboard, "no keyboard is connected"}; }
Status NotFound() { return {ErrorCode::NotFound, "no keyboard is connected"}; }

}  // namespace

// m_lock is taken in the initializer, so another thread blocks here until the running sequence
// ends. On failure the mutex is released and m_link cleared, so the destructor leaves the depth
// alone.
SequenceLock::SequenceLock(KeyboardLink& link) : m_link(&link), m_lock(link.m_sequenceMutex) {
    if (link.m_sequenceDepth == 0) {
        m_status = link.TakeProgramLock();
    }
    if (!m_status) {
        m_lock.unlock();
        m_link = nullptr;
        return;
    }
    ++link.m_sequenceDepth;
}

// Clearing the source's link leaves exactly one object to end the sequence.
SequenceLock::SequenceLock(SequenceLock&& other) noexcept
    : m_link(std::exchange(other.m_link, nullptr)), m_lock(std::move(other.m_lock)), m_status(other.m_status) {}

// The body runs before m_lock is destroyed, so the depth changes while the mutex is still held.
SequenceLock::~SequenceLock() {
    if (m_link != nullptr) {
        m_link->SequenceEnded();
    }
}

KeyboardLink::KeyboardLink(HidTransport& transport, PauseFunction pause)
    : m_transport(transport), m_pause(std::move(pause)) {}

KeyboardLink::~KeyboardLink() { CloseKeyboard(); }

Status KeyboardLink::FindKeyboardPath() {
    // Starts as NotFound and is replaced by each open failure, so when matching interfaces exist
    // but none opens, the last one's reason is returned.
    Status unopened = NotFound();
    for (const auto& candidate : m_transport.Enumerate()) {
        if (candidate.vendorId != KEYBOARD_VENDOR_ID || candidate.productId != KEYBOARD_PRODUCT_ID ||
            candidate.interfaceNumber != KEYBOARD_INTERFACE_NUMBER) {
            continue;
        }
        // An interface we cannot open is of no use; try the next one.
        const Result<HidHandle> probe = m_transport.Open(candidate.path);
        if (!probe) {
            unopened = probe.status();
            continue;
        }
        // The probe only proves the interface opens; OpenKeyboard opens the path again.
        m_transport.Close(probe.value());
        std::scoped_lock lock(m_stateMutex);
        m_keyboardPath = candidate.path;
        return Status::Ok();
    }
    return unopened;
}

Status KeyboardLink::OpenKeyboard() {
    CloseKeyboard();
    const std::string path = keyboardPath();
    if (path.empty()) {
        return NotFound();
    }
    const Result<HidHandle> handle = m_transport.Open(path);
    if (!handle) {
        return handle.status();
    }
    std::scoped_lock lock(m_stateMutex);
    m_keyboardHandle = handle.value();
    return Status::Ok();
}

Status KeyboardLink::Connect() {
    if (Status found = FindKeyboardPath(); !found) {
        return found;
    }
    return OpenKeyboard();
}

void KeyboardLink::CloseKeyboard() {
    // Swapping the handle out under the lock means two concurrent calls close it once, and Close
    // runs without the state mutex held.
    HidHandle handle = kNoHandle;
    {
        std::scoped_lock lock(m_stateMutex);
        std::swap(handle, m_keyboardHandle);
    }
    if (handle != kNoHandle) {
        m_transport.Close(handle);
    }
}

void KeyboardLink::setLockWaiting(KeyboardLockWaiting waiting) {
    // Taken under the sequence mutex because TakeProgramLock reads m_lockWaiting while holding it.
    std::scoped_lock lock(m_sequenceMutex);
    m_lockWaiting = std::move(waiting);
}

Status KeyboardLink::TakeProgramLock() {
    const auto file = m_transport.TransferLockFile(keyboardPath());
    // A transport with no lock file offers no cross-program lock; the sequence goes on without
    // one.
    if (!file) {
        return Status::Ok();
    }
    bool waited = false;
    ProgramLockWaiting waiting;
    waiting.patience = m_lockWaiting.patience;
    // Wraps the caller's onBusy to record that a wait happened, so onFree fires only after a real
    // wait.
    waiting.onBusy = [&](const LockHolder& holder) {
        waited = true;
        if (m_lockWaiting.onBusy) {
            m_lockWaiting.onBusy(holder);
        }
    };
    auto taken = ProgramLock::Acquire(*file, ThisProgram(), waiting);
    if (!taken) {
        // The holder is read from the file again, so the message names whoever holds the lock at
        // that moment.
        if (taken.status().code() == ErrorCode::Busy) {
            return {ErrorCode::Busy, "another program is using the keyboard: " +
                                         ProgramLock::ReadHolder(*file).Describe()};
        }
        return taken.status();
    }
    m_programLock = std::move(taken.value());
    m_transport.TransferLockTaken();
    if (waited && m_lockWaiting.onFree) {
        m_lockWaiting.onFree();
    }
    return Status::Ok();
}

void KeyboardLink::SequenceEnded() {
    // Runs with the sequence mutex held; when the outermost lock ends the depth reaches 0 and the
    // cross-program lock is dropped.
    if (--m_sequenceDepth == 0) {
        m_programLock.reset();
    }
}

Status KeyboardLink::DiscardQueuedInput() {
    const HidHandle handle = keyboardHandle();
    if (handle == kNoHandle) {
        return NoKeyboard();
    }
    if (auto discarded = m_transport.DiscardInput(handle); !discarded) {
        return LostKeyboard("the keyboard went away", discarded.status());
    }
    return Status::Ok();
}

void KeyboardLink::setFirmwareVersion(FirmwareVersion version) {
    std::scoped_lock lock(m_stateMutex);
    m_firmwareVersion = version;
}

Status KeyboardLink::LostKeyboard(const char* what, const Status& reason) {
    return {ErrorCode::Disconnected, std::string(what) + ": " + reason.message()};
}

Status KeyboardLink::SendCommand(std::uint8_t command, CommandParameters parameters) {
    const HidHandle handle = keyboardHandle();
    if (handle == kNoHandle) {
        return NoKeyboard();
    }
    if (Status sent = m_transport.SetFeature(handle, MakeFeatureReport(command, parameters)); !sent) {
        return LostKeyboard("the keyboard did not take a command", sent);
    }
    return Status::Ok();
}

Result<FeatureReply> KeyboardLink::ReadReply() {
    const HidHandle handle = keyboardHandle();
    if (handle == kNoHandle) {
        return NoKeyboard();
    }
    FeatureReport buffer{};
    if (Status answered = m_transport.GetFeature(handle, buffer); !answered) {
        return LostKeyboard("the keyboard did not answer a command", answered);
    }
    FeatureReply reply{};
    // Byte 0 of the feature report is skipped; the reply starts at byte 1.
    std::copy(buffer.begin() + 1, buffer.end(), reply.begin());
    return reply;
}

Status KeyboardLink::ReadDataReports(std::span<std::uint8_t> block) {
    const HidHandle handle = keyboardHandle();
    if (handle == kNoHandle) {
        return NoKeyboard();
    }
    // A staging buffer keeps `block` untouched if any read fails. A 512-byte block takes 8 reports
    // of 64 bytes; an empty block takes none and succeeds.
    std::vector<std::uint8_t> received(block.size());
    for (std::size_t offset = 0; offset < block.size(); offset += kDataPayloadSize) {
        DataReport report{};
        if (Status received = m_transport.ReadReport(handle, report, kReadReportTimeoutMs); !received) {
            // A timeout stays Timeout rather than Disconnected, so the caller can tell a stalled
            // transfer from a lost keyboard and discard what is still queued.
            if (received.code() == ErrorCode::Timeout) {
                return {ErrorCode::Timeout, "the keyboard stopped sending data"};
            }
            return LostKeyboard("the keyboard went away while sending data", received);
        }
        // The last report may carry more than `block` has room for; only what fits is copied.
        const std::size_t count = std::min(kDataPayloadSize, block.size() - offset);
        std::copy_n(report.begin() + kDataPayloadOffset, count, received.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    std::copy(received.begin(), received.end(), block.begin());
    return Status::Ok();
}

Status KeyboardLink::WriteDataReport(std::span<const std::uint8_t> payload) {
    const HidHandle handle = keyboardHandle();
    if (handle == kNoHandle) {
        return NoKeyboard();
    }
    DataReport report{};
    // A payload longer than one report is cut to kDataPayloadSize.
    std::copy_n(payload.begin(), std::min(payload.size(), kDataPayloadSize),
                report.begin() + kDataPayloadOffset);
    if (Status written = m_transport.WriteReport(handle, report); !written) {
        return LostKeyboard("the keyboard did not take data", written);
    }
    return Status::Ok();
}

void KeyboardLink::Pause(int milliseconds) const {
    if (m_pause) {
        m_pause(milliseconds);
    }
}

}  // namespace solvane
