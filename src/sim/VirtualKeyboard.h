#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "keys/KeyMapEntry.h"
#include "link/HidTransport.h"
#include "link/Pause.h"
#include "sim/KeyboardFlash.h"
#include "sim/SimFault.h"

namespace solvane {

// One interface the virtual keyboard enumerates.
struct VirtualInterface {
    HidInterfaceInfo info;
    bool openable = true;
    bool isKeyboard = false;  // commands to this interface reach the keyboard's flash
};

// Like hidraw, every open handle of the keyboard's interface gets its own copy of each input
// report, and keeps at most this many unread ones (later ones are dropped).
inline constexpr std::size_t kVirtualInputQueueSize = 64;

struct VirtualKeyboardOptions {
    // When set, the flash is loaded from this file (factory state when it is missing) and
    // rewritten after every command that changes it; a file that is no state file is left alone.
    // Programs sharing the file share the keyboard: a transfer locks the file beside it
    // ("FILE.lock") and the flash is loaded again when the lock is taken.
    std::optional<std::filesystem::path> stateFile;
    // What the keyboard's key map holds after a factory reset.
    KeyMapBlock factoryKeyMap = FactoryKeyMap;
    // Waits out a read time-out; the default sleeps, tests record instead.
    PauseFunction waitForTimeout = SleepPause;
    // Switched on from the start.
    std::vector<SimFault> faults;
};

// A keyboard in software that answers the protocol like the real one: it keeps a flash,
// answers every read command, queues the input reports of a block read and takes the output
// reports of a block write. It enumerates as interfaces 0, 1 and 3 of the keyboard's USB device
// beside an unrelated device.
class VirtualKeyboard final : public HidTransport {
public:
    explicit VirtualKeyboard(VirtualKeyboardOptions options = {});

    std::vector<HidInterfaceInfo> Enumerate() override;
    Result<HidHandle> Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    Status SetFeature(HidHandle handle, const FeatureReport& report) override;
    Status GetFeature(HidHandle handle, FeatureReport& report) override;
    Status WriteReport(HidHandle handle, const DataReport& report) override;
    Status ReadReport(HidHandle handle, DataReport& report, int timeoutMs) override;
    Result<std::size_t> DiscardInput(HidHandle handle) override;
    std::optional<std::filesystem::path> TransferLockFile(const std::string& path) const override;
    void TransferLockTaken() override;

    // Why the state file could not be used when it was loaded (Ok when it was fine or absent).
    const Status& stateFileStatus() const { return m_stateFileStatus; }
    // Why the state file is never written: it is not one (Ok when it may be written).
    const Status& stateFileRefusal() const { return m_stateFileRefusal; }
    // Why the last rewrite of the state file failed (Ok when it succeeded).
    Status lastSaveStatus() const;

    KeyboardFlash flash() const;
    void setFlash(const KeyboardFlash& flash);

    // The enumerated interfaces; tests may replace them to stage discovery.
    void setInterfaces(std::vector<VirtualInterface> interfaces);
    static std::string KeyboardInterfacePath();

    // Fault switches.
    void setUnplugged(bool on);  // every call fails, open handles go stale
    void setSilent(bool on);     // commands are accepted and ignored; replies never come
    void setGarbage(bool on);    // replies and input reports carry random bytes
    // Input reports after the first `count` delivered are lost (nullopt: none is lost).
    void setInputReportLimit(std::optional<std::size_t> count);
    // Unplugged once `count` more reports (feature or data, either way) have passed; nullopt: never.
    void setUnplugAfterReports(std::optional<std::size_t> count);
    // Macro block `block` is stored with its first byte inverted; nullopt: every block is whole.
    void setCorruptMacroBlock(std::optional<std::size_t> block);
    void SwitchOn(const SimFault& fault);

private:
    enum class PendingWrite { None, KeyMap, KeyEnable, MacroBlock };

    bool IsKeyboardHandle(HidHandle handle) const;
    // Why a call on `handle` cannot be made now (unplugged, a stale handle); Ok when it can.
    Status Unusable(HidHandle handle) const;
    void Execute(const FeatureReport& report);
    void QueueInput(std::span<const std::uint8_t> block);
    void TakeOutput(const DataReport& report);
    void CommitFlash();
    void FillGarbage(std::span<std::uint8_t> bytes);
    void Unplug();
    // One more report has passed: counts towards an unplug that was asked for.
    void CountReport();

    mutable std::mutex m_mutex;
    VirtualKeyboardOptions m_options;
    std::vector<VirtualInterface> m_interfaces;
    struct OpenHandle {
        std::string path;
        std::deque<DataReport> input;  // unread input reports, oldest first
    };
    std::map<HidHandle, OpenHandle> m_openHandles;
    HidHandle m_nextHandle = 1;
    KeyboardFlash m_flash;
    Status m_stateFileStatus;
    Status m_stateFileRefusal;
    Status m_lastSaveStatus;

    FeatureReply m_reply{};
    PendingWrite m_pending = PendingWrite::None;
    std::size_t m_pendingBlock = 0;
    std::vector<std::uint8_t> m_pendingBytes;
    std::size_t m_pendingExpected = 0;

    bool m_unplugged = false;
    bool m_silent = false;
    bool m_garbage = false;
    std::optional<std::size_t> m_inputLimit;
    std::size_t m_inputDelivered = 0;
    std::optional<std::size_t> m_reportsBeforeUnplug;
    std::optional<std::size_t> m_corruptMacroBlock;
    std::mt19937 m_random{0x5017A4Eu};
};

}  // namespace solvane
