#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "common/ProgramLock.h"
#include "common/Result.h"
#include "link/HidTransport.h"
#include "link/Pause.h"
#include "link/Reports.h"

namespace solvane {

inline constexpr std::uint16_t KEYBOARD_VENDOR_ID = 0x04D9;
inline constexpr std::uint16_t KEYBOARD_PRODUCT_ID = 0xA122;
// The keyboard's own interface among the USB device's HID interfaces ("mi_03" on Windows).
inline constexpr int KEYBOARD_INTERFACE_NUMBER = 3;

struct FirmwareVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    friend bool operator==(const FirmwareVersion&, const FirmwareVersion&) = default;
};

// What a transfer does while another program is using the keyboard.
struct KeyboardLockWaiting {
    // Called once, before waiting, with the program that holds the keyboard.
    std::function<void(const LockHolder&)> onBusy;
    // Called when the keyboard became free after a wait, before the transfer goes on.
    std::function<void()> onFree;
    // How long to wait at most; none: until the keyboard is free.
    std::optional<std::chrono::milliseconds> patience;
};

class KeyboardLink;

// Held for the length of a transfer sequence (see KeyboardLink::LockForSequence). Check it
// before talking to the keyboard: it fails when another program kept the keyboard too long.
class [[nodiscard]] SequenceLock {
public:
    SequenceLock(SequenceLock&& other) noexcept;
    SequenceLock& operator=(SequenceLock&&) = delete;
    SequenceLock(const SequenceLock&) = delete;
    SequenceLock& operator=(const SequenceLock&) = delete;
    ~SequenceLock();

    const Status& status() const { return m_status; }
    explicit operator bool() const { return m_status.ok(); }

private:
    friend class KeyboardLink;
    explicit SequenceLock(KeyboardLink& link);

    KeyboardLink* m_link;
    std::unique_lock<std::recursive_mutex> m_lock;
    Status m_status;
};

// The connection to the keyboard: the transport, the interface found by discovery, the open
// handle and the firmware version last read. One instance, owned by the application.
//
// Transfers run on worker threads (and take the sequence lock for their length); the window
// thread meanwhile asks whether the keyboard is open. The link's own state is therefore kept
// under a lock of its own, and every accessor returns a copy.
class KeyboardLink {
public:
    KeyboardLink(HidTransport& transport, PauseFunction pause);
    ~KeyboardLink();
    KeyboardLink(const KeyboardLink&) = delete;
    KeyboardLink& operator=(const KeyboardLink&) = delete;

    // Looks for the keyboard's interface. Sets KeyboardPath only when found; a failed discovery
    // keeps the previous path. Leaves no handle open. NotFound when no interface of the
    // keyboard is present; PermissionDenied (on Linux: no access to its hidraw node), Busy or
    // Failed, with the platform's reason, when one is present but none could be opened.
    Status FindKeyboardPath();
    // KeyboardHandle = Open(KeyboardPath); closes a handle that was open before. NotFound when
    // no keyboard was ever found, else the transport's reason when the open fails.
    Status OpenKeyboard();
    // FindKeyboardPath, then OpenKeyboard.
    Status Connect();
    void CloseKeyboard();
    bool IsOpen() const { return keyboardHandle() != kNoHandle; }

    std::string keyboardPath() const { return Locked(m_keyboardPath); }
    HidHandle keyboardHandle() const { return Locked(m_keyboardHandle); }
    FirmwareVersion firmwareVersion() const { return Locked(m_firmwareVersion); }
    void setFirmwareVersion(FirmwareVersion version);

    // Builds the checksummed command report and sends it with Set feature.
    Status SendCommand(std::uint8_t command, CommandParameters parameters = {});
    // Get feature; bytes 1..8 of the keyboard's reply to the last command.
    Result<FeatureReply> ReadReply();
    // Reads consecutive data reports into `block` (64 bytes each). `block` is changed only when
    // every report arrived.
    Status ReadDataReports(std::span<std::uint8_t> block);
    // One data report carrying `payload` (at most 64 bytes; the rest of the report is 0).
    Status WriteDataReport(std::span<const std::uint8_t> payload);
    void Pause(int milliseconds) const;

    // Held for the length of a transfer sequence, so a transfer started by the user waits for
    // one that is still running on another thread, and for one another program runs on the same
    // keyboard (as `waiting` says). A sequence made of sequences (a write and the read that
    // verifies it) holds it across both.
    SequenceLock LockForSequence() { return SequenceLock(*this); }
    void setLockWaiting(KeyboardLockWaiting waiting);

    // Throws away the input reports queued for the open handle (another program's replies, the
    // rest of a read that timed out), so that the next block read gets its own.
    Status DiscardQueuedInput();

private:
    friend class SequenceLock;
    // The lock across programs, taken by the outermost sequence lock.
    Status TakeProgramLock();
    void SequenceEnded();

    static Status LostKeyboard(const char* what, const Status& reason);
    // A copy of one of the fields the state lock guards.
    template <class T>
    T Locked(const T& field) const {
        std::scoped_lock lock(m_stateMutex);
        return field;
    }

    HidTransport& m_transport;
    PauseFunction m_pause;
    mutable std::mutex m_stateMutex;  // guards the three fields below
    std::string m_keyboardPath;
    HidHandle m_keyboardHandle = kNoHandle;
    FirmwareVersion m_firmwareVersion;
    std::recursive_mutex m_sequenceMutex;
    // Guarded by m_sequenceMutex: how many sequence locks this thread holds, and the lock across
    // programs the outermost one took.
    int m_sequenceDepth = 0;
    std::optional<ProgramLock> m_programLock;
    KeyboardLockWaiting m_lockWaiting;  // set before any transfer starts
};

}  // namespace solvane
