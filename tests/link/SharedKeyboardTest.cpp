// One keyboard used by several programs at once: each program has its own open handle (hidraw
// gives every handle a copy of every input report), and programs sharing a virtual keyboard's
// state file meet at the lock beside it, as programs sharing a real keyboard meet at its lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "link/CommandSet.h"
#include "link/Commands.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

// A second program's link to the same virtual keyboard: its own handle, its own trace.
struct SecondProgram {
    explicit SecondProgram(VirtualKeyboard& keyboard) : link(keyboard, nullptr) {}
    KeyboardLink link;
};

DeviceImage ImageWithMacroBlock(std::size_t block, std::uint8_t fill) {
    DeviceImage image;
    std::fill(image.macroBlock(block).begin(), image.macroBlock(block).end(), fill);
    return image;
}

TEST(SharedKeyboardTest, ABlockReadTakesItsOwnReportsNotThoseQueuedBeforeIt) {
    testing::TracedKeyboard window;
    ASSERT_TRUE(window.Connect());
    KeyboardFlash flash = window.keyboard.flash();
    std::fill(flash.macroBlocks[4].begin(), flash.macroBlocks[4].end(), 0xA4);
    window.keyboard.setFlash(flash);

    // Another program reads a macro block: its three reports are queued for the window too.
    SecondProgram cli(window.keyboard);
    ASSERT_TRUE(cli.link.Connect());
    DeviceImage cliImage;
    ASSERT_TRUE(GetMacroBlock(cli.link, cliImage, 4));

    window.log.clear();
    DeviceImage image;
    ASSERT_TRUE(GetKeyMap(window.link, image));
    EXPECT_TRUE(std::ranges::equal(image.keyMapBlock(), flash.keyMap));
    ASSERT_FALSE(window.log.empty());
    EXPECT_EQ(window.log.front(), "discard 3");
}

TEST(SharedKeyboardTest, AReadThatStoppedShortLeavesNothingForTheNextOne) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    KeyboardFlash flash = kb.keyboard.flash();
    std::fill(flash.macroBlocks[0].begin(), flash.macroBlocks[0].end(), 0x5A);
    kb.keyboard.setFlash(flash);
    // The key map's reports are announced and only the first arrives before the program gives up.
    kb.keyboard.setInputReportLimit(1);
    DeviceImage image;
    EXPECT_EQ(GetKeyMap(kb.link, image).code(), ErrorCode::Timeout);
    kb.keyboard.setInputReportLimit(std::nullopt);

    ASSERT_TRUE(GetMacroBlock(kb.link, image, 0));
    EXPECT_TRUE(std::ranges::equal(image.macroBlock(0), flash.macroBlocks[0]));
}

TEST(SharedKeyboardTest, AHandleKeepsAtMostTheKernelsQueueOfUnreadReports) {
    testing::TracedKeyboard kb;
    ASSERT_TRUE(kb.Connect());
    SecondProgram other(kb.keyboard);
    ASSERT_TRUE(other.link.Connect());
    DeviceImage image;
    ASSERT_TRUE(ReadStoredFields(other.link, image));  // 8 + 1 + 32 * 3 reports
    auto discarded = kb.keyboard.DiscardInput(kb.link.keyboardHandle());
    ASSERT_TRUE(discarded);
    EXPECT_EQ(discarded.value(), kVirtualInputQueueSize);
}

// Two programs, each with its own virtual keyboard on one state file, as two solvane-cli
// --simulate=FILE processes are.
struct SharedState {
    SharedState() {
        options = testing::TracedKeyboard::QuickOptions();
        options.stateFile = folder / "kb.state";
    }
    testing::TempFolder folder;
    VirtualKeyboardOptions options;
};

TEST(SharedKeyboardTest, TwoProgramsChangingOneStateFileAtOnceBothEndVerified) {
    constexpr std::size_t kRounds = 3;
    SharedState shared;
    VirtualKeyboard first(shared.options);
    VirtualKeyboard second(shared.options);
    // Each program reads what the keyboard holds, changes one macro block and writes the whole
    // image back: without one owner of the keyboard at a time one change is lost.
    auto change = [](VirtualKeyboard& keyboard, std::size_t block, std::uint8_t fill, Verified& outcome) {
        KeyboardLink link(keyboard, nullptr);
        ASSERT_TRUE(link.Connect());
        for (std::size_t round = 0; round < kRounds; ++round) {
            auto lock = link.LockForSequence();
            ASSERT_TRUE(lock);
            DeviceImage image;
            ASSERT_TRUE(ReadStoredFields(link, image));
            image.macroBlock(block)[round] = fill;
            outcome = WriteAllVerified(link, image);
            if (!outcome.ok()) {
                return;
            }
        }
    };
    Verified firstOutcome;
    Verified secondOutcome;
    std::thread a([&] { change(first, 1, 0x11, firstOutcome); });
    std::thread b([&] { change(second, 2, 0x22, secondOutcome); });
    a.join();
    b.join();
    EXPECT_TRUE(firstOutcome.ok()) << firstOutcome.status.message();
    EXPECT_TRUE(secondOutcome.ok()) << secondOutcome.status.message();
    const auto held = LoadFlashFile(*shared.options.stateFile);
    ASSERT_TRUE(held);
    for (std::size_t round = 0; round < kRounds; ++round) {
        EXPECT_EQ(held.value().macroBlocks[1][round], 0x11) << round;
        EXPECT_EQ(held.value().macroBlocks[2][round], 0x22) << round;
    }
}

TEST(SharedKeyboardTest, AProgramThatWaitsTooLongNamesTheHolderAndTouchesNothing) {
    SharedState shared;
    VirtualKeyboard holderKeyboard(shared.options);
    KeyboardLink holder(holderKeyboard, nullptr);
    ASSERT_TRUE(holder.Connect());
    auto held = holder.LockForSequence();
    ASSERT_TRUE(held);

    testing::TracedKeyboard waiter(shared.options);
    ASSERT_TRUE(waiter.Connect());
    int busyCalls = 0;
    LockHolder named;
    waiter.link.setLockWaiting({[&](const LockHolder& h) {
                                    ++busyCalls;
                                    named = h;
                                },
                                nullptr, std::chrono::milliseconds(0)});
    waiter.log.clear();
    DeviceImage image = ImageWithMacroBlock(0, 0x77);
    const Status status = WriteAll(waiter.link, image);
    EXPECT_EQ(status.code(), ErrorCode::Busy);
    const std::string pid = "(pid " + std::to_string(::getpid()) + ")";
    EXPECT_NE(status.message().find("another program is using the keyboard: "), std::string::npos) << status.message();
    EXPECT_NE(status.message().find(pid), std::string::npos) << status.message();
    EXPECT_EQ(busyCalls, 1);
    EXPECT_EQ(named.pid, ::getpid());
    EXPECT_TRUE(waiter.log.empty());
}

TEST(SharedKeyboardTest, AWaitingProgramGoesOnWhenTheKeyboardIsFreeAndSeesTheOtherChange) {
    SharedState shared;
    VirtualKeyboard holderKeyboard(shared.options);
    KeyboardLink holder(holderKeyboard, nullptr);
    ASSERT_TRUE(holder.Connect());
    VirtualKeyboard waiterKeyboard(shared.options);
    KeyboardLink waiter(waiterKeyboard, nullptr);
    ASSERT_TRUE(waiter.Connect());

    std::mutex mutex;
    std::condition_variable changed;
    bool busy = false;
    bool free = false;
    waiter.setLockWaiting({[&](const LockHolder&) {
                               std::scoped_lock lock(mutex);
                               busy = true;
                               changed.notify_all();
                           },
                           [&] {
                               std::scoped_lock lock(mutex);
                               free = true;
                           },
                           std::nullopt});
    std::optional<SequenceLock> held(holder.LockForSequence());
    ASSERT_TRUE(*held);
    Result<FirmwareVersion> read = Status{ErrorCode::Failed, "not read"};
    DeviceImage seen;
    std::thread reader([&] {
        read = ReadVersion(waiter);
        ASSERT_TRUE(ReadStoredFields(waiter, seen));
    });
    {
        // Bounded only so that a program that never waits fails instead of hanging.
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return busy; }));
    }
    // Changed while the other program waits: it must read this, not its own old flash.
    ASSERT_TRUE(SetKeyResponse(holder, 9));
    held.reset();
    reader.join();
    EXPECT_TRUE(read);
    EXPECT_TRUE(free);
    EXPECT_EQ(seen.keyResponse(), 9);
}

}  // namespace
}  // namespace solvane
