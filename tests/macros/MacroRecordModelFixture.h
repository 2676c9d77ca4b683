/*
 * Helpers shared by the macro tests. MakeRecord turns readable key events into a zero-filled
 * MacroRecord, encoding both event arrays with the same press, release and delay and mapping each
 * key through DeviceCodeOf for the device array. MakeStore zero-fills a MacroStore and puts
 * records in its first slots, and Head cuts the front off an event array for comparison.
 * MacroRecordModelTest wires a MacroRecordModel to fake prompts, a fake key hook and a clock the
 * test moves. Its helpers read names, items and buffers back as text or bytes, and TearDown checks
 * the caption of every prompt shown.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/Utf16.h"
#include "link/KeyNameTable.h"
#include "macros/MacroEvents.h"
#include "macros/MacroRecordModel.h"
#include "support/FakePrompts.h"

namespace solvane::testing {

using Bytes = std::vector<std::uint8_t>;

// The key hook: the test delivers the keys itself; it remembers whether it is installed.
class FakeMacroKeyHook : public MacroKeyHook {
public:
    bool InstallKeyHook() override {
        ++installs;
        // hookWorks lets a test make installation fail. Then the hook counts as not installed.
        hooked = hookWorks;
        return hookWorks;
    }
    void RemoveKeyHook() override {
        // Flags a removal with no installed hook as a test failure.
        EXPECT_TRUE(hooked) << "the hook was removed without being installed";
        hooked = false;
    }

    bool hookWorks = true;
    bool hooked = false;
    int installs = 0;
};

// A macro event by virtual key, as a test writes it.
struct KeyEvent {
    bool release;
    std::uint16_t delayMs;
    std::uint8_t key;
};

inline MacroRecord MakeRecord(std::u16string_view name, std::vector<KeyEvent> events = {},
                              std::uint16_t loopCount = 1, std::uint8_t flags = 0) {
    MacroRecord record;
    // Zeroing first makes every unused byte and any padding zero. The tests compare whole records
    // and stores with memcmp and compare full arrays.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    EXPECT_TRUE(SetMacroName(record, name));
    SetLoopCount(record, loopCount);
    record.flags = flags;
    std::vector<MacroEvent> device;
    std::vector<MacroEvent> keys;
    for (const auto& event : events) {
        // The device array stores DeviceCodeOf(key); the key array keeps the key itself, with the
        // same release flag and delay.
        device.push_back({event.release, event.delayMs, DeviceCodeOf(event.key)});
        keys.push_back({event.release, event.delayMs, event.key});
    }
    // An encoding failure is only an expectation failure. The record is still returned with
    // whatever was written.
    EXPECT_TRUE(EncodeMacroEvents(device, record.deviceEvents));
    EXPECT_TRUE(EncodeMacroEvents(keys, record.keyEvents));
    return record;
}

inline std::unique_ptr<MacroStore> MakeStore(std::vector<MacroRecord> records) {
    auto store = std::make_unique<MacroStore>();
    std::memset(static_cast<void*>(store->data()), 0, sizeof(MacroStore));
    // Records fill slots 0, 1, … in order. The remaining slots stay zero.
    for (std::size_t i = 0; i < records.size(); ++i) {
        (*store)[i] = records[i];
    }
    return store;
}

inline Bytes Head(const std::array<std::uint8_t, kMacroEventBytes>& events, std::size_t count) {
    // count must not exceed kMacroEventBytes, or the copy runs past the array.
    return Bytes(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(count));
}

// A manager over fake prompts, a fake key hook and a clock the test moves.
class MacroRecordModelTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Every message and question from the model must carry the macro manager caption.
        for (const auto& asked : prompts.messages) EXPECT_EQ(asked.caption, "宏管理");
        for (const auto& asked : prompts.questions) EXPECT_EQ(asked.caption, "宏管理");
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& message : prompts.messages) texts.push_back(message.text);
        return texts;
    }

    void Open(std::vector<MacroRecord> records) {
        store = MakeStore(std::move(records));
        manager.Open(*store);
    }
    void Advance(int ms) { now += std::chrono::milliseconds(ms); }
    HookKeyOutcome Press(std::uint8_t key) { return manager.OnHookKey(key, false); }
    HookKeyOutcome Release(std::uint8_t key) { return manager.OnHookKey(key, true); }

    std::vector<std::string> Items() const {
        std::vector<std::string> texts;
        for (const auto& item : manager.eventItems()) {
            texts.push_back(Utf16ToUtf8(item.text));
        }
        return texts;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& name : manager.macroNames()) {
            names.push_back(Utf16ToUtf8(name));
        }
        return names;
    }
    Bytes DeviceBytes(std::size_t count) const { return Head(manager.editBuffers().deviceEvents, count); }
    Bytes KeyBytes(std::size_t count) const { return Head(manager.editBuffers().keyEvents, count); }
    const MacroRecord& Working(std::size_t index) const { return manager.workingCopy()[index]; }
    std::string WorkingName(std::size_t index) const { return Utf16ToUtf8(MacroName(Working(index))); }

    // The selected macro's events start afresh from the record button.
    void StartRecording(bool withDelays) {
        // The delay box is toggled only when its state differs, so a test can ask for either state
        // without knowing the current one.
        if (manager.delayBoxTicked() != withDelays) {
            manager.ToggleRecordDelays();
        }
        manager.ToggleRecording();
        ASSERT_TRUE(manager.recording());
    }

    FakePrompts prompts;
    FakeMacroKeyHook keys;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    // Declared after prompts, keys and now, so those members exist when the model is built. The
    // lambda reads now on each call.
    MacroRecordModel manager{prompts, keys, [this] { return now; }};
    std::unique_ptr<MacroStore> store;
};

}  // namespace solvane::testing
