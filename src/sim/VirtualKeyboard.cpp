/*
 * Simulates the keyboard as a HidTransport whose whole state sits behind one mutex. Feature
 * reports go to Execute, which changes the flash and leaves a reply for GetFeature to return. A
 * block read becomes input reports queued on every open keyboard handle for ReadReport. A block
 * write is announced by a set command and then collected from later WriteReport calls by
 * TakeOutput. Each flash change is written to the optional state file. Fault switches make the
 * keyboard vanish, fall silent, answer with random bytes, lose input or store a macro block
 * damaged.
 */
#include "sim/VirtualKeyboard.h"

#include <algorithm>

#include "link/Commands.h"

namespace solvane {
namespace {

constexpr std::uint16_t kOtherVendorId = 0x046D;
constexpr std::uint16_t kOtherProductId = 0xC077;

// Gives "virtual:", then vendor and product as four lowercase hex digits each, then a two-digit
// decimal interface number.
std::string InterfacePath(std::uint16_t vendor, std::uint16_t product, int number) {
    char text[64];
    std::snprintf(text, sizeof text, "virtual:%04x:%04x:%02d", vendor, product, number);
    return text;
}

// Parameters are numbered from 1: Parameter(report, 1) is the byte at
// kFeatureFirstParameterOffset.
std::uint8_t Parameter(const FeatureReport& report, std::size_t n) {
    return report[kFeatureFirstParameterOffset + n - 1];
}

// Every "cannot be used now" case reports Disconnected, so callers treat it like a keyboard pulled
// out.
Status Gone(const char* what) { return {ErrorCode::Disconnected, what}; }

// Reply bytes are numbered as in the report: byte k is index k - 1.
std::uint8_t& ReplyAt(FeatureReply& reply, std::size_t reportByte) { return reply[reportByte - 1]; }

}  // namespace

VirtualKeyboard::VirtualKeyboard(VirtualKeyboardOptions options)
    : m_options(std::move(options)), m_flash(FactoryFlash(m_options.factoryKeyMap)) {
    // All four interfaces can be opened, but only the last one is marked as the keyboard. Commands
    // sent through the others are accepted and do nothing.
    m_interfaces = {
        {{InterfacePath(KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, 0), KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, 0}, true, false},
        {{InterfacePath(KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, 1), KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, 1}, true, false},
        {{InterfacePath(kOtherVendorId, kOtherProductId, 0), kOtherVendorId, kOtherProductId, 0}, true, false},
        {{KeyboardInterfacePath(), KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, KEYBOARD_INTERFACE_NUMBER}, true, true},
    };
    // The public setters each take m_mutex; the constructor holds no lock, so calling them here
    // cannot deadlock.
    for (const SimFault& fault : m_options.faults) {
        SwitchOn(fault);
    }
    if (!m_options.stateFile) {
        return;
    }
    // Someone else's file (a typo on the command line) is never written over.
    m_stateFileRefusal = CheckFlashFileReplaceable(*m_options.stateFile);
    if (!m_stateFileRefusal.ok()) {
        m_stateFileStatus = m_stateFileRefusal;
        return;
    }
    std::error_code error;
    // If the existence check itself fails, the check reports false and the factory flash is kept.
    if (std::filesystem::exists(*m_options.stateFile, error)) {
        auto loaded = LoadFlashFile(*m_options.stateFile);
        if (loaded) {
            m_flash = loaded.value();
        } else {
            // Start from the factory state rather than from a damaged file; the file is left as
            // it is until the flash changes.
            m_stateFileStatus = loaded.status();
        }
    }
}

std::string VirtualKeyboard::KeyboardInterfacePath() {
    return InterfacePath(KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, KEYBOARD_INTERFACE_NUMBER);
}

std::vector<HidInterfaceInfo> VirtualKeyboard::Enumerate() {
    std::scoped_lock lock(m_mutex);
    std::vector<HidInterfaceInfo> result;
    // An unplugged keyboard lists no interfaces at all.
    if (m_unplugged) {
        return result;
    }
    for (const auto& entry : m_interfaces) {
        result.push_back(entry.info);
    }
    return result;
}

// Handles count up from 1 and are never reused. Each new handle starts with an empty input queue,
// so input queued before the open never reaches it.
Result<HidHandle> VirtualKeyboard::Open(const std::string& path) {
    std::scoped_lock lock(m_mutex);
    const auto it = std::find_if(m_interfaces.begin(), m_interfaces.end(),
                                 [&](const VirtualInterface& e) { return e.info.path == path; });
    // An unplugged keyboard answers NotFound, just as an unknown path does.
    if (m_unplugged || it == m_interfaces.end()) {
        return Status{ErrorCode::NotFound, "no virtual interface " + path};
    }
    if (!it->openable) {
        return Status{ErrorCode::PermissionDenied, "the virtual interface " + path + " may not be opened"};
    }
    const HidHandle handle = m_nextHandle++;
    m_openHandles.emplace(handle, OpenHandle{path, {}});
    return handle;
}

void VirtualKeyboard::Close(HidHandle handle) {
    std::scoped_lock lock(m_mutex);
    // Closing an unknown handle does nothing.
    m_openHandles.erase(handle);
}

// Called with m_mutex already held. The path is matched against the current interface list on
// every call, so setInterfaces can change which open handles reach the flash.
bool VirtualKeyboard::IsKeyboardHandle(HidHandle handle) const {
    const auto open = m_openHandles.find(handle);
    if (open == m_openHandles.end()) {
        return false;
    }
    return std::any_of(m_interfaces.begin(), m_interfaces.end(), [&](const VirtualInterface& e) {
        return e.isKeyboard && e.info.path == open->second.path;
    });
}

Status VirtualKeyboard::Unusable(HidHandle handle) const {
    // The unplug is checked first, so after an unplug even a stale handle gets the "unplugged"
    // message.
    if (m_unplugged) {
        return Gone("the virtual keyboard is unplugged");
    }
    if (!m_openHandles.contains(handle)) {
        return Gone("the virtual interface is not open");
    }
    return Status::Ok();
}

Status VirtualKeyboard::SetFeature(HidHandle handle, const FeatureReport& report) {
    std::scoped_lock lock(m_mutex);
    if (auto unusable = Unusable(handle); !unusable) {
        return unusable;
    }
    // Reports to other interfaces, or to a silent keyboard, still succeed and still count towards
    // an asked-for unplug. The report that completes that count is executed before the keyboard
    // goes.
    if (IsKeyboardHandle(handle) && !m_silent) {
        Execute(report);
    }
    CountReport();
    return Status::Ok();
}

Status VirtualKeyboard::GetFeature(HidHandle handle, FeatureReport& report) {
    std::scoped_lock lock(m_mutex);
    if (auto unusable = Unusable(handle); !unusable) {
        return unusable;
    }
    // Unlike the set calls, a silent keyboard fails the read, as a keyboard that never replies
    // would.
    if (m_silent) {
        return Gone("the virtual keyboard does not answer");
    }
    report[kFeatureReportIdOffset] = 0;
    // Another interface answers with zeros and does not count as a passed report.
    if (!IsKeyboardHandle(handle)) {
        std::fill(report.begin() + 1, report.end(), 0);
        return Status::Ok();
    }
    if (m_garbage) {
        // This overwrites the stored reply itself, so every read while the fault is on gets fresh
        // random bytes.
        FillGarbage(m_reply);
    }
    std::copy(m_reply.begin(), m_reply.end(), report.begin() + 1);
    CountReport();
    return Status::Ok();
}

Status VirtualKeyboard::WriteReport(HidHandle handle, const DataReport& report) {
    std::scoped_lock lock(m_mutex);
    if (auto unusable = Unusable(handle); !unusable) {
        return unusable;
    }
    if (IsKeyboardHandle(handle) && !m_silent) {
        TakeOutput(report);
    }
    CountReport();
    return Status::Ok();
}

Status VirtualKeyboard::ReadReport(HidHandle handle, DataReport& report, int timeoutMs) {
    {
        std::scoped_lock lock(m_mutex);
        if (auto unusable = Unusable(handle); !unusable) {
            return unusable;
        }
        // The limit counts deliveries over all handles since setInputReportLimit. Once it is
        // reached, reports stay queued but are never handed out.
        const bool lost = m_inputLimit && m_inputDelivered >= *m_inputLimit;
        auto& input = m_openHandles.at(handle).input;
        if (!input.empty() && !m_silent && !lost) {
            report = input.front();
            input.pop_front();
            ++m_inputDelivered;
            CountReport();
            return Status::Ok();
        }
    }
    // The wait runs outside the lock, so other threads can use the keyboard meanwhile. Nothing is
    // checked again after it, and the call always ends in Timeout.
    if (m_options.waitForTimeout) {
        m_options.waitForTimeout(timeoutMs);
    }
    return {ErrorCode::Timeout, "no report from the virtual keyboard"};
}

void VirtualKeyboard::Execute(const FeatureReport& report) {
    // A report with a wrong checksum is dropped, as the keyboard does.
    if (report[kFeatureChecksumOffset] != FeatureChecksum(report)) {
        return;
    }
    // A new command ends whatever write the previous one announced. Input reports already sent
    // stay queued for their readers, as they do in the kernel.
    m_pending = PendingWrite::None;
    m_reply.fill(0);
    const std::uint8_t command = report[kFeatureCommandOffset];
    // Reply byte 1 echoes the command for every valid report, even an unknown command, which gets
    // nothing else.
    ReplyAt(m_reply, 1) = command;
    switch (command) {
        case CMD_GET_VERSION:
            ReplyAt(m_reply, 2) = m_flash.firmware.major;
            ReplyAt(m_reply, 3) = m_flash.firmware.minor;
            break;
        case CMD_GET_REPORT_RATE:
            ReplyAt(m_reply, 2) = m_flash.reportRateStep;
            break;
        case CMD_GET_KEY_RESPONSE:
            ReplyAt(m_reply, 2) = m_flash.keyResponse;
            break;
        case CMD_GET_LIGHTING:
            // Reply byte 2 stays 0 for the lighting.
            ReplyAt(m_reply, 3) = m_flash.ledEffect;
            ReplyAt(m_reply, 4) = m_flash.ledSpeedByte;
            ReplyAt(m_reply, 5) = m_flash.ledBrightness;
            ReplyAt(m_reply, 6) = m_flash.lightingAux;
            ReplyAt(m_reply, 7) = m_flash.ledDirection;
            break;
        case CMD_GET_GAME_MODE:
            ReplyAt(m_reply, 2) = m_flash.gameMode;
            break;
        case CMD_GET_KEY_MAP:
            QueueInput(m_flash.keyMap);
            break;
        case CMD_GET_KEY_ENABLE:
            QueueInput(m_flash.keyEnable);
            break;
        case CMD_GET_MACRO_BLOCK:
            // An out-of-range block number queues nothing, so the reader just times out.
            if (Parameter(report, 2) < image::kMacroBlockCount) {
                QueueInput(m_flash.macroBlocks[Parameter(report, 2)]);
            }
            break;
        case CMD_SET_REPORT_RATE:
            m_flash.reportRateStep = Parameter(report, 1);
            CommitFlash();
            break;
        case CMD_SET_KEY_RESPONSE:
            m_flash.keyResponse = Parameter(report, 1);
            CommitFlash();
            break;
        case CMD_SET_LIGHTING:
            m_flash.ledEffect = Parameter(report, 2);
            m_flash.ledSpeedByte = Parameter(report, 3);
            m_flash.ledBrightness = Parameter(report, 4);
            m_flash.lightingAux = Parameter(report, 5);
            m_flash.ledDirection = Parameter(report, 6);
            CommitFlash();
            break;
        case CMD_SET_GAME_MODE:
            m_flash.gameMode = Parameter(report, 1);
            CommitFlash();
            break;
        case CMD_SET_KEY_MAP:
            m_pending = PendingWrite::KeyMap;
            m_pendingExpected = image::kKeyMapBlockSize;
            break;
        case CMD_SET_KEY_ENABLE:
            m_pending = PendingWrite::KeyEnable;
            m_pendingExpected = image::kKeyEnableBitmapSize;
            break;
        case CMD_SET_MACRO_BLOCK:
            // An out-of-range block announces no write, so the output reports that follow are
            // ignored.
            if (Parameter(report, 2) < image::kMacroBlockCount) {
                m_pending = PendingWrite::MacroBlock;
                m_pendingBlock = Parameter(report, 2);
                m_pendingExpected = image::kMacroBlockSize;
            }
            break;
        case CMD_FACTORY_RESET:
            // Only the expected parameter resets anything. The firmware version survives the reset
            // because the factory flash does not carry the keyboard's own version.
            if (Parameter(report, 1) == kFactoryResetParameter) {
                const FirmwareVersion firmware = m_flash.firmware;
                m_flash = FactoryFlash(m_options.factoryKeyMap);
                m_flash.firmware = firmware;
                CommitFlash();
            }
            break;
        default:
            break;
    }
    // Every valid command starts the byte buffer over, so an announced write always collects from
    // empty.
    m_pendingBytes.clear();
}

void VirtualKeyboard::QueueInput(std::span<const std::uint8_t> block) {
    // The block is cut into payload-sized pieces and the last piece is zero-padded. A block two
    // and a half payloads long gives three reports, the third half zeros.
    for (std::size_t offset = 0; offset < block.size(); offset += kDataPayloadSize) {
        DataReport report{};
        const std::size_t count = std::min(kDataPayloadSize, block.size() - offset);
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(offset), count,
                    report.begin() + kDataPayloadOffset);
        if (m_garbage) {
            // With the garbage fault on, the whole payload is randomised, padding included.
            FillGarbage(std::span(report).subspan(kDataPayloadOffset));
        }
        for (auto& [handle, open] : m_openHandles) {
            // Only keyboard handles get a copy, and a handle already holding
            // kVirtualInputQueueSize unread reports loses this one.
            if (open.input.size() < kVirtualInputQueueSize && IsKeyboardHandle(handle)) {
                open.input.push_back(report);
            }
        }
    }
}

Result<std::size_t> VirtualKeyboard::DiscardInput(HidHandle handle) {
    std::scoped_lock lock(m_mutex);
    if (auto unusable = Unusable(handle); !unusable) {
        return unusable;
    }
    auto& input = m_openHandles.at(handle).input;
    // The count is what is returned; an empty queue gives 0.
    const std::size_t discarded = input.size();
    input.clear();
    return discarded;
}

std::optional<std::filesystem::path> VirtualKeyboard::TransferLockFile(const std::string& path) const {
    (void)path;
    if (!m_options.stateFile) {
        return std::nullopt;
    }
    auto lockFile = *m_options.stateFile;
    lockFile += ".lock";
    return lockFile;
}

void VirtualKeyboard::TransferLockTaken() {
    std::scoped_lock lock(m_mutex);
    // Another program sharing the state file may have changed the flash since it was loaded.
    if (!m_options.stateFile || !m_stateFileRefusal.ok()) {
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(*m_options.stateFile, error)) {
        return;
    }
    // A file that fails to load keeps the current flash, and nothing is recorded about it.
    if (auto loaded = LoadFlashFile(*m_options.stateFile); loaded) {
        m_flash = loaded.value();
    }
}

void VirtualKeyboard::TakeOutput(const DataReport& report) {
    // Output reports with no announced write are dropped.
    if (m_pending == PendingWrite::None) {
        return;
    }
    // Only the bytes still missing are taken. If the expected size were one and a half payloads,
    // the second report would add just the first half of its payload.
    const std::size_t count = std::min(kDataPayloadSize, m_pendingExpected - m_pendingBytes.size());
    m_pendingBytes.insert(m_pendingBytes.end(), report.begin() + kDataPayloadOffset,
                          report.begin() + static_cast<std::ptrdiff_t>(kDataPayloadOffset + count));
    if (m_pendingBytes.size() < m_pendingExpected) {
        return;
    }
    switch (m_pending) {
        case PendingWrite::KeyMap:
            std::copy(m_pendingBytes.begin(), m_pendingBytes.end(), m_flash.keyMap.begin());
            break;
        case PendingWrite::KeyEnable:
            std::copy(m_pendingBytes.begin(), m_pendingBytes.end(), m_flash.keyEnable.begin());
            break;
        case PendingWrite::MacroBlock:
            std::copy(m_pendingBytes.begin(), m_pendingBytes.end(),
                      m_flash.macroBlocks[m_pendingBlock].begin());
            // The damage is done before CommitFlash, so both later reads and the state file hold
            // the inverted byte.
            if (m_corruptMacroBlock == m_pendingBlock) {
                m_flash.macroBlocks[m_pendingBlock][0] ^= 0xFF;
            }
            break;
        case PendingWrite::None:
            break;
    }
    // The write is finished, so further output reports are ignored until a new set command
    // announces one.
    m_pending = PendingWrite::None;
    m_pendingBytes.clear();
    CommitFlash();
}

// Called with m_mutex held. Without a state file, m_lastSaveStatus is left as it is. With a
// refused file, every change reports the refusal again.
void VirtualKeyboard::CommitFlash() {
    if (m_options.stateFile) {
        m_lastSaveStatus = m_stateFileRefusal.ok() ? SaveFlashFile(*m_options.stateFile, m_flash) : m_stateFileRefusal;
    }
}

// m_random has a fixed seed, so the same order of calls gives the same garbage on every run.
void VirtualKeyboard::FillGarbage(std::span<std::uint8_t> bytes) {
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(m_random());
    }
}

Status VirtualKeyboard::lastSaveStatus() const {
    std::scoped_lock lock(m_mutex);
    return m_lastSaveStatus;
}

KeyboardFlash VirtualKeyboard::flash() const {
    std::scoped_lock lock(m_mutex);
    return m_flash;
}

void VirtualKeyboard::setFlash(const KeyboardFlash& flash) {
    std::scoped_lock lock(m_mutex);
    m_flash = flash;
    // A change made from outside reaches the state file like one made by a command.
    CommitFlash();
}

void VirtualKeyboard::setInterfaces(std::vector<VirtualInterface> interfaces) {
    std::scoped_lock lock(m_mutex);
    // Open handles keep their path; one whose path is no longer a keyboard entry stops reaching
    // the flash.
    m_interfaces = std::move(interfaces);
}

void VirtualKeyboard::setUnplugged(bool on) {
    std::scoped_lock lock(m_mutex);
    if (on) {
        Unplug();
    } else {
        // Plugging back in restores no handles; they must be opened again.
        m_unplugged = false;
    }
}

void VirtualKeyboard::Unplug() {
    m_unplugged = true;
    m_openHandles.clear();
    // The countdown is dropped so that the next plug-in does not unplug again.
    m_reportsBeforeUnplug.reset();
}

void VirtualKeyboard::CountReport() {
    // The decrement comes after the test. After setUnplugAfterReports(3), reports one and two take
    // the counter to 2 and 1, and the third finds 1 and unplugs.
    if (m_reportsBeforeUnplug && (*m_reportsBeforeUnplug)-- == 1) {
        Unplug();
    }
}

void VirtualKeyboard::setSilent(bool on) {
    std::scoped_lock lock(m_mutex);
    m_silent = on;
}

void VirtualKeyboard::setGarbage(bool on) {
    std::scoped_lock lock(m_mutex);
    m_garbage = on;
}

void VirtualKeyboard::setInputReportLimit(std::optional<std::size_t> count) {
    std::scoped_lock lock(m_mutex);
    m_inputLimit = count;
    // The count restarts, so the limit applies to deliveries from now on.
    m_inputDelivered = 0;
}

void VirtualKeyboard::setUnplugAfterReports(std::optional<std::size_t> count) {
    std::scoped_lock lock(m_mutex);
    m_reportsBeforeUnplug = count;
    // A zero count unplugs at once, because CountReport only acts on the report that finds 1. A
    // nullopt is unequal to 0.
    if (count == 0u) {
        Unplug();
    }
}

void VirtualKeyboard::setCorruptMacroBlock(std::optional<std::size_t> block) {
    std::scoped_lock lock(m_mutex);
    m_corruptMacroBlock = block;
}

void VirtualKeyboard::SwitchOn(const SimFault& fault) {
    switch (fault.kind) {
        case SimFault::Kind::Silent: setSilent(true); break;
        case SimFault::Kind::Garbage: setGarbage(true); break;
        case SimFault::Kind::UnplugAfter: setUnplugAfterReports(fault.count); break;
        case SimFault::Kind::CorruptMacroBlock: setCorruptMacroBlock(fault.count); break;
    }
}

}  // namespace solvane
