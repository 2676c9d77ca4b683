#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/AppSession.h"
#include "app/AppStartUp.h"
#include "common/AtomicFile.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "keys/KeymapFile.h"
#include "link/Trace.h"
#include "sim/VirtualKeyboard.h"
#include "support/HangGuard.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

class AppSessionTest : public ::testing::Test {
protected:
    AppSessionTest() : keyboard(testing::TracedKeyboard::QuickOptions()) {}

    std::unique_ptr<AppSession> Start() {
        auto session = std::make_unique<AppSession>(keyboard, nullptr,
                                                    AppFolders{program.path(), data.path()});
        problems = StartUp(*session);
        return session;
    }

    // Start-up with the read-back taken over, as the window does it.
    std::unique_ptr<AppSession> StartAndReadBack() {
        auto session = Start();
        EXPECT_TRUE(session->readBack().TakeTurn());
        ReadBackJob job{session->configuration().image, {}, {}};
        session->readBack().Run(job);
        session->readBack().TakeOver(job);
        EXPECT_TRUE(session->readBack().Done(true).saved);
        return session;
    }

    SaveOutcome Save(AppSession& session, SaveMode mode = SaveMode::Differences) {
        DeviceImage toSend = session.saves().PrepareSave().image;
        SaveOutcome outcome = session.saves().RunSave(toSend, session.configuration().records, mode);
        EXPECT_TRUE(session.saves().FinishSave(outcome));
        return outcome;
    }

    void WriteVer(const std::string& text) {
        ASSERT_TRUE(WriteFileAtomically(program / "VER.bin", std::vector<std::uint8_t>(text.begin(), text.end())));
    }

    testing::TempFolder program;
    testing::TempFolder data;
    VirtualKeyboard keyboard;
    std::vector<Status> problems;
};

TEST_F(AppSessionTest, StartUpCreatesTheDataFilesAndFindsTheKeyboard) {
    auto session = Start();
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(std::filesystem::file_size(data / "keymap.bin"), 204340u);
    EXPECT_EQ(std::filesystem::file_size(data / "MacroDefine.bin"), 169860u);
    EXPECT_TRUE(std::filesystem::is_directory(data / "Configure"));
    EXPECT_TRUE(session->link().IsOpen());
    // The records carry their default codes although the new file holds none.
    EXPECT_EQ(session->configuration().records[0].defaultCode, KeySlotTable[0].defaultCode);
    EXPECT_TRUE(session->readBack().TakeTurn());
    EXPECT_FALSE(session->readBack().TakeTurn());  // one worker per run
}

// FIFOs in place of the data files: start-up ends at once, says which files it could not use,
// and leaves them as they are.
TEST_F(AppSessionTest, StartUpNeverWaitsOnASpecialFile) {
    const auto keymap = data / "keymap.bin";
    const auto macros = data / "MacroDefine.bin";
    ASSERT_TRUE(testing::MakeFifo(keymap));
    ASSERT_TRUE(testing::MakeFifo(macros));
    std::unique_ptr<AppSession> session;
    EXPECT_FALSE(testing::GotStuckOnFifo({keymap, macros}, [&] { session = Start(); }));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].message().find(macros.string()), std::string::npos) << problems[0].message();
    EXPECT_NE(problems[1].message().find(keymap.string()), std::string::npos) << problems[1].message();
    EXPECT_TRUE(std::filesystem::is_fifo(keymap));
    EXPECT_TRUE(std::filesystem::is_fifo(macros));
}

TEST_F(AppSessionTest, ReadBackIsTakenOverAndOffersTheUpdateForOlderFirmware) {
    WriteVer("Ver: 1.2    ");
    auto flash = keyboard.flash();
    flash.ledBrightness = 21;
    keyboard.setFlash(flash);
    // A keymap.bin whose unused bytes must survive the read-back.
    {
        DeviceImage image;
        image.bytes()[3] = 0x5A;
        RecordTable records{};
        ASSERT_TRUE(SaveKeymapFile(data / "keymap.bin", image, records));
    }
    auto session = Start();
    ASSERT_TRUE(session->readBack().TakeTurn());
    ReadBackJob job{session->configuration().image, {}, {}};
    session->readBack().Run(job);
    ASSERT_TRUE(job.status);
    session->readBack().TakeOver(job);
    const auto outcome = session->readBack().Done(true);
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.offerFirmwareUpdate);  // 1.2 expected, the keyboard has 1.1
    EXPECT_EQ(session->configuration().image.lighting().brightness, 21);
    EXPECT_EQ(session->configuration().image.bytes()[3], 0x5A);
    DeviceImage saved;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, saved, records));
    EXPECT_EQ(saved, session->configuration().image);
}

// The lighting is read once more after the read-back has settled it; the worker does that too,
// so the window thread never talks to the keyboard outside a transfer.
TEST_F(AppSessionTest, TheReadBackWorkerReadsTheLightingAgainAndTheWindowSendsNothing) {
    std::vector<std::string> trace;
    TracingTransport traced(keyboard, [&](std::string_view line) { trace.emplace_back(line); });
    AppSession session(traced, nullptr, AppFolders{program.path(), data.path()});
    EXPECT_TRUE(StartUp(session).empty());
    ASSERT_TRUE(session.readBack().TakeTurn());
    ReadBackJob job{session.configuration().image, {}, {}};
    session.readBack().Run(job);
    ASSERT_TRUE(job.status) << job.status.message();
    std::vector<std::string> commands;
    for (const auto& line : trace) {
        if (line.starts_with("set ")) commands.push_back(line.substr(4, 4));
    }
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], "0091");  // the last macro block
    EXPECT_EQ(commands.back(), "0088");  // then the lighting once more

    session.readBack().TakeOver(job);
    const std::size_t sent = trace.size();
    const long long paused = session.connection().pausedMs();
    EXPECT_TRUE(session.readBack().Done(true).saved);
    EXPECT_EQ(trace.size(), sent);
    EXPECT_EQ(session.connection().pausedMs(), paused);
}

TEST_F(AppSessionTest, AfterAProfileLoadNothingIsReadAndNoUpdateOffered) {
    WriteVer("Ver: 9.9    ");
    auto session = StartAndReadBack();
    const auto pausedBefore = session->connection().pausedMs();
    session->configuration().image.setKeyResponse(9);
    const auto outcome = session->readBack().Done(false);
    EXPECT_TRUE(outcome.saved);
    EXPECT_FALSE(outcome.offerFirmwareUpdate);
    EXPECT_EQ(session->configuration().image.keyResponse(), 9);
    EXPECT_EQ(session->connection().pausedMs(), pausedBefore);  // nothing was sent to the keyboard
    EXPECT_EQ(session->PendingDifferences(), (std::vector<ImageDifference>{{ImageSection::KeyResponse, 0}}));
}

TEST_F(AppSessionTest, FactoryResetTakesTheKeyboardsValuesAndEmptiesTheRecords) {
    auto session = Start();
    Configuration& c = session->configuration();
    c.records[5].kind = KIND_MACRO;
    c.marks[5] = 1;
    c.image.keyEnableBitmap()[3] = 0;
    auto flash = keyboard.flash();
    flash.ledBrightness = 3;
    keyboard.setFlash(flash);

    DeviceImage readBack = c.image;
    ASSERT_TRUE(session->saves().RunFactoryReset(readBack));
    ASSERT_TRUE(session->saves().FinishFactoryReset(readBack));
    EXPECT_EQ(c.image.lighting().brightness, 50);
    EXPECT_EQ(c.records[5].kind, KIND_SINGLE_KEY);
    EXPECT_EQ(c.records[5].defaultCode, KeySlotTable[5].defaultCode);
    EXPECT_EQ(c.marks[5], 0);
    for (const auto byte : c.image.keyEnableBitmap()) EXPECT_EQ(byte, 0xFF);
}

TEST_F(AppSessionTest, AFactoryResetTheKeyboardDidNotAnswerToTheEndChangesNothing) {
    auto session = Start();
    session->configuration().image.setKeyResponse(9);
    // The reset's three reports go through; the keyboard is gone during the read after it.
    keyboard.setUnplugAfterReports(3 + 20);
    DeviceImage readBack = session->configuration().image;
    EXPECT_EQ(session->saves().RunFactoryReset(readBack).code(), ErrorCode::Disconnected);
    EXPECT_EQ(readBack, session->configuration().image);
    EXPECT_EQ(session->record().Snapshots().value().size(), 0u);  // the keyboard was never read
}

TEST_F(AppSessionTest, ArrivalReconnectsOnlyWhenTheKeyboardWasAway) {
    auto session = Start();
    DeviceImage readBack = session->configuration().image;
    EXPECT_EQ(session->connection().ReconnectAfterArrival(readBack).outcome, ArrivalOutcome::AlreadyOpen);
    session->connection().Removed();
    EXPECT_FALSE(session->link().IsOpen());
    auto flash = keyboard.flash();
    flash.ledBrightness = 44;
    keyboard.setFlash(flash);
    const Reconnection reconnection = session->connection().ReconnectAfterArrival(readBack);
    EXPECT_EQ(reconnection.outcome, ArrivalOutcome::Reconnected);
    EXPECT_TRUE(session->link().IsOpen());
    EXPECT_NE(session->configuration().image.lighting().brightness, 44);  // not before the hand-over
    session->connection().TakeOverArrival(reconnection, readBack);
    EXPECT_EQ(session->configuration().image.lighting().brightness, 44);
}

TEST_F(AppSessionTest, AVerifiedSaveKeepsWhatTheKeyboardHeldAndLeavesNothingPending) {
    auto session = StartAndReadBack();
    EXPECT_FALSE(session->HasPendingChanges());
    EXPECT_TRUE(std::filesystem::exists(data / "history" / "keyboard.bin"));
    const std::uint8_t before = session->configuration().image.keyResponse();
    session->configuration().image.setKeyResponse(9);
    EXPECT_EQ(session->PendingDifferences(), (std::vector<ImageDifference>{{ImageSection::KeyResponse, 0}}));

    ASSERT_TRUE(Save(*session).ok());
    EXPECT_EQ(keyboard.flash().keyResponse, 9);
    EXPECT_FALSE(session->HasPendingChanges());
    const auto snapshots = session->record().Snapshots().value();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].reason, SnapshotReason::Write);
    EXPECT_EQ(session->record().LoadSnapshot(snapshots[0]).value()->image.keyResponse(), before);
}

// Other programs send keymap.bin: after a save it holds what the keyboard holds, the lighting and
// the panel's values included, or their next write would put the old values back.
TEST_F(AppSessionTest, ASaveGoesIntoKeymapSoOtherProgramsSendWhatTheKeyboardHolds) {
    auto session = StartAndReadBack();
    Configuration& c = session->configuration();
    c.image.setLighting({0x05, 3, 12, 0x00, 1});
    c.image.setReportRateStep(1);
    ASSERT_TRUE(Save(*session).ok());
    DeviceImage saved;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, saved, records));
    EXPECT_EQ(saved.lighting().brightness, 12);
    EXPECT_EQ(saved.reportRateStep(), 1);
    EXPECT_TRUE(CompareTransferableFields(saved, AsSent(c.image)).empty());
}

// `solvane-cli light --brightness 10 --write` while the window runs: once the window follows the
// record of what the keyboard last confirmed, the CLI's change is no change of the window's.
TEST_F(AppSessionTest, AnotherProgramsSaveCountsAsWhatTheKeyboardHolds) {
    auto session = StartAndReadBack();
    DeviceImage image;
    auto records = std::make_unique<RecordTable>();
    ASSERT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, image, *records));
    auto lighting = image.lighting();
    lighting.brightness = 10;
    image.setLighting(lighting);
    ASSERT_TRUE(SaveKeymapFile(data / "keymap.bin", image, *records));
    KeyboardLink cli(keyboard, [](int) {});
    ASSERT_TRUE(cli.Connect());
    KeyboardHistory history(data.path());
    ASSERT_TRUE(SaveToKeyboard(cli, history, image, *records, SnapshotReason::Write).ok());

    ASSERT_TRUE(session->edits().TakeOverChanges());
    EXPECT_EQ(session->configuration().image.lighting().brightness, 10);
    EXPECT_TRUE(session->HasPendingChanges());  // as long as only this window's memory counts
    EXPECT_TRUE(session->record().Follow());
    EXPECT_FALSE(session->HasPendingChanges());
    EXPECT_FALSE(session->record().Follow());  // nothing new
}

TEST_F(AppSessionTest, ASaveTheKeyboardDidNotTakeKeepsTheConfigurationAndShowsWhatIsNotOnIt) {
    auto session = StartAndReadBack();
    Configuration& c = session->configuration();
    c.image.macroBlock(3)[0] = 0x10;
    c.image.setKeyResponse(7);
    keyboard.setCorruptMacroBlock(3);
    const SaveOutcome outcome = Save(*session);
    EXPECT_EQ(outcome.status.code(), ErrorCode::VerificationMismatch);
    EXPECT_EQ(outcome.differences, (std::vector<ImageDifference>{{ImageSection::MacroBlock, 3}}));
    EXPECT_EQ(c.image.macroBlock(3)[0], 0x10);
    EXPECT_EQ(c.image.keyResponse(), 7);
    // The rest arrived; the block the keyboard mangled is still to be saved.
    EXPECT_EQ(session->PendingDifferences(), outcome.differences);
    keyboard.setCorruptMacroBlock(std::nullopt);
    EXPECT_TRUE(Save(*session).ok());
    EXPECT_FALSE(session->HasPendingChanges());
}

TEST_F(AppSessionTest, UndoPutsTheNewestSnapshotBackOnTheKeyboardAndIntoKeymap) {
    auto session = StartAndReadBack();
    Configuration& c = session->configuration();
    const auto flashBefore = keyboard.flash();
    const RecordTable recordsBefore = c.records;
    c.records[5].kind = KIND_FUNCTION;
    c.image.keyMapBlock()[4 * 5 + 2] = 0x3A;
    c.image.setLighting({1, 2, 3, 4, 2});
    ASSERT_TRUE(Save(*session).ok());
    ASSERT_NE(keyboard.flash(), flashBefore);

    auto snapshots = session->record().Snapshots().value();
    auto restore = session->record().LoadSnapshot(snapshots.front());
    ASSERT_TRUE(restore);
    const SaveOutcome outcome = session->saves().RunRestore(*restore.value());
    ASSERT_TRUE(outcome.ok()) << outcome.status.message();
    EXPECT_TRUE(session->saves().FinishRestore(*restore.value(), outcome));
    EXPECT_EQ(keyboard.flash(), flashBefore);
    EXPECT_EQ(c.records[5].kind, recordsBefore[5].kind);
    EXPECT_EQ(c.image.lighting().effect, flashBefore.ledEffect);
    EXPECT_FALSE(session->HasPendingChanges());
    DeviceImage saved;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, saved, records));
    EXPECT_EQ(saved, c.image);
    EXPECT_EQ(records[5].kind, recordsBefore[5].kind);
    // What the undo replaced is a snapshot of its own, so the undo can be undone.
    snapshots = session->record().Snapshots().value();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].reason, SnapshotReason::Restore);
    EXPECT_EQ(session->record().LoadSnapshot(snapshots[0]).value()->records[5].kind, KIND_FUNCTION);
}

TEST_F(AppSessionTest, SaveSendsTheImageWithTheLockApplied) {
    auto session = Start();
    session->configuration().image.setWinLockOn(1);
    session->configuration().image.keyEnableBitmap()[1] = 0xFF;
    const DeviceImage toSend = session->saves().PrepareSave().image;
    EXPECT_EQ(toSend.keyEnableBitmap()[1], 0x3E);
    EXPECT_EQ(session->configuration().image.keyEnableBitmap()[1], 0x3E);
}

// "保存" never sends an image that would leave the keyboard unusable: one nothing was read into,
// or a loaded profile that New made (all zero) or that disables every key.
TEST_F(AppSessionTest, SaveRefusesAnImageThatWouldLeaveTheKeyboardUnusable) {
    auto session = Start();
    EXPECT_EQ(session->saves().PrepareSave().problem, ImageProblem::NoKeyMap);
    ASSERT_TRUE(session->readBack().TakeTurn());
    ReadBackJob job{session->configuration().image, {}, {}};
    session->readBack().Run(job);
    session->readBack().TakeOver(job);
    ASSERT_TRUE(session->readBack().Done(true).saved);
    EXPECT_TRUE(session->saves().PrepareSave().ready());
    std::ranges::fill(session->configuration().image.keyEnableBitmap(), 0);
    session->configuration().image.setWinLockOn(0);
    EXPECT_EQ(session->saves().PrepareSave().problem, ImageProblem::EveryKeyDisabled);
}

// A save the keyboard took but could not keep (the virtual keyboard's state file on a full
// disk) is no plain success.
TEST_F(AppSessionTest, ASaveTheKeyboardCannotKeepIsSaid) {
    auto session = StartAndReadBack();
    bool kept = true;
    session->saves().setKeyboardStateCheck([&] {
        return kept ? Status::Ok() : Status{ErrorCode::FileError, "cannot write kb.state: No space left on device"};
    });
    const RecordTable& records = session->configuration().records;
    DeviceImage image = session->saves().PrepareSave().image;
    image.setKeyResponse(6);
    EXPECT_TRUE(session->saves().RunSave(image, records, SaveMode::Differences).ok());
    kept = false;
    image.setKeyResponse(8);
    const Status status = session->saves().RunSave(image, records, SaveMode::Differences).status;
    EXPECT_EQ(status.code(), ErrorCode::FileError);
    EXPECT_NE(status.message().find("No space left on device"), std::string::npos);
}

}  // namespace
}  // namespace solvane

namespace solvane {
namespace {

// Every keyboard transfer runs on its own thread into its own image while the window thread
// keeps reading the configuration, the pause counter and the link (a tray double-click asks
// whether the keyboard is open); the window's values change only at the hand-over, after the
// worker has ended. Run under ThreadSanitizer by `make test`.
enum class Transfer { ReadBack, Save, FactoryReset, Arrival };

class TransferHandOverTest : public ::testing::TestWithParam<Transfer> {};

TEST_P(TransferHandOverTest, TheWorkerNeverTouchesWhatTheWindowReads) {
    testing::TempFolder program;
    testing::TempFolder data;
    VirtualKeyboard keyboard(testing::TracedKeyboard::QuickOptions());
    auto flash = keyboard.flash();
    flash.ledBrightness = 12;
    keyboard.setFlash(flash);
    AppSession session(keyboard, nullptr, AppFolders{program.path(), data.path()});
    StartUp(session);
    const std::uint8_t before = session.configuration().image.lighting().brightness;
    ASSERT_NE(before, 12);

    if (GetParam() == Transfer::ReadBack) {
        ASSERT_TRUE(session.readBack().TakeTurn());
    }
    if (GetParam() == Transfer::Arrival) {
        session.connection().Removed();  // the keyboard was unplugged; now it is back
    }
    DeviceImage image = session.configuration().image;
    ReadBackJob job{image, {}, {}};
    Reconnection reconnection;
    Status status = Status::Ok();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        switch (GetParam()) {
        case Transfer::ReadBack: session.readBack().Run(job); status = job.status; break;
        case Transfer::Save:
            status = session.saves().RunSave(image, session.configuration().records, SaveMode::Differences).status;
            break;
        case Transfer::FactoryReset: status = session.saves().RunFactoryReset(image); break;
        case Transfer::Arrival: reconnection = session.connection().ReconnectAfterArrival(image); status = reconnection.status; break;
        }
        done = true;
    });
    // The window goes on painting from its own image meanwhile, and shows the progress.
    int changedUnderTheWindow = 0;
    long long progress = 0;
    while (!done) {
        changedUnderTheWindow += session.configuration().image.lighting().brightness != before;
        changedUnderTheWindow += session.configuration().marks[0] != 0;
        progress = std::max(progress, session.connection().pausedMs());
        // What a tray double-click asks meanwhile.
        static_cast<void>(session.link().IsOpen());
    }
    worker.join();
    EXPECT_EQ(changedUnderTheWindow, 0);
    EXPECT_TRUE(status) << status.message();
    EXPECT_GT(session.connection().pausedMs(), 0);
    EXPECT_LE(progress, session.connection().pausedMs());
    EXPECT_TRUE(session.link().IsOpen());

    switch (GetParam()) {
    case Transfer::ReadBack:
        session.readBack().TakeOver(job);
        EXPECT_EQ(session.configuration().image.lighting().brightness, 12);
        break;
    case Transfer::Save:
        EXPECT_EQ(keyboard.flash().ledBrightness, before) << "the window's brightness was sent";
        break;
    case Transfer::FactoryReset:
        EXPECT_TRUE(session.saves().FinishFactoryReset(image));
        EXPECT_EQ(session.configuration().image.lighting().brightness, keyboard.flash().ledBrightness);
        break;
    case Transfer::Arrival:
        EXPECT_EQ(reconnection.outcome, ArrivalOutcome::Reconnected);
        session.connection().TakeOverArrival(reconnection, image);
        EXPECT_EQ(session.configuration().image.lighting().brightness, 12);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferHandOverTest,
                         ::testing::Values(Transfer::ReadBack, Transfer::Save, Transfer::FactoryReset,
                                           Transfer::Arrival));

}  // namespace
}  // namespace solvane
