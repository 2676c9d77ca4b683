// Two writers changing one data folder at once. The second writer is started at the worst
// moment, when the first has read the files and not yet saved its change, and the first goes on
// only once the second has finished or waits for it; so the verdict does not depend on timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "app/AppSession.h"
#include "app/AppStartUp.h"
#include "common/DataFolderLock.h"
#include "keys/Configuration.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"
#include "macros/MacroNames.h"
#include "sim/KeyboardFlash.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"
#include "support/TracedKeyboard.h"

namespace solvane {
namespace {

// The line `keys` prints for the key named `name`.
std::string KeyLineOf(const std::string& keysOutput, const std::string& name) {
    // Reads the output line by line and takes its first two words, skipping the first and
    // comparing the second with `name`. The first line whose second word matches is returned
    // whole, so a caller can search it for "key B" and the like.
    std::istringstream lines(keysOutput);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string slot;
        std::string key;
        if (words >> slot >> key && key == name) {
            return line;
        }
    }
    // The fallback text holds no "key ..." phrase, so a caller's find fails and the failure
    // message shows which name was missing.
    return "(no line for " + name + ")";
}

// Lets a writer be started from inside another one and tells when it has finished or waits.
class SecondWriter {
public:
    // The hook a waiting writer calls.
    std::function<void()> WaitingHook() {
        // Runs on the waiting writer's thread. It sets m_waiting under the mutex and wakes
        // StartAndAwait, which lets the caller go on while this writer stays blocked.
        return [this] {
            std::scoped_lock lock(m_mutex);
            m_waiting = true;
            m_changed.notify_all();
        };
    }
    // Starts `run` on its own thread and returns once it has finished or waits.
    void StartAndAwait(std::function<void()> run) {
        // `run` is moved into the thread. m_done is set only after `run` returns, so either flag
        // releases the caller.
        m_thread = std::thread([this, run = std::move(run)] {
            run();
            std::scoped_lock lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        });
        // The predicate form of wait handles both spurious wake-ups and a notify that came before
        // this wait began.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting || m_done; });
    }
    // Joins only a joinable thread, so an explicit Join followed by the destructor's Join does no
    // harm.
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    // Joining here matters when an ASSERT leaves a test early: destroying a std::thread that is
    // still joinable calls std::terminate.
    ~SecondWriter() { Join(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Neither flag is ever reset, so each SecondWriter serves a single start.
    bool m_waiting = false;
    bool m_done = false;
    std::thread m_thread;
};

struct WriterPair {
    std::vector<std::string> first;
    std::vector<std::string> second;
};

// The four pairs cover key against key, macro against macro, and the two mixed orders.
TEST(ConcurrentWritersTest, TwoCommandsAtOnceLoseNoChange) {
    const WriterPair pairs[] = {
        {{"assign", "F1", "key", "B"}, {"assign", "Esc", "key", "A"}},
        {{"macro", "add", "One", "+A", "-A"}, {"macro", "add", "Two", "+B", "-B"}},
        {{"assign", "F1", "key", "B"}, {"macro", "add", "Two", "+B", "-B"}},
        {{"macro", "add", "One", "+A", "-A"}, {"assign", "Esc", "key", "A"}},
    };
    for (const auto& pair : pairs) {
        // The trace names each command by its second word, so the first pair reads "F1 against
        // Esc" and the second "add against add".
        SCOPED_TRACE(pair.first[1] + " against " + pair.second[1]);
        testing::TempFolder folder;
        // A read first gives the folder its files, so both writers start from the same saved
        // state.
        ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);

        SecondWriter second;
        testing::CliOutcome secondOutcome;
        CliEnvironment firstEnvironment = testing::TestCliEnvironment();
        // Runs inside the first writer after it has read the files and before it saves. It starts
        // the second writer and blocks until that writer has either finished or reported the
        // folder busy through folderBusy. If the second one waits, the first goes on, saves and
        // releases the folder, and the second then proceeds.
        firstEnvironment.beforeSave = [&] {
            CliEnvironment environment = testing::TestCliEnvironment();
            environment.folderBusy = second.WaitingHook();
            // The environment is captured by copy because this lambda's local goes out of scope
            // while the thread may still be running. secondOutcome, folder and pair are captured
            // by reference and live until Join below.
            second.StartAndAwait([&, environment] {
                secondOutcome = testing::RunCliWith(environment, testing::InFolder(folder.path(), pair.second));
            });
        };
        const auto firstOutcome = testing::RunCliWith(firstEnvironment, testing::InFolder(folder.path(), pair.first));
        // Join comes before secondOutcome is read, since the second writer may still be running
        // after the first returns.
        second.Join();
        EXPECT_EQ(firstOutcome.status, 0) << firstOutcome.err;
        EXPECT_EQ(secondOutcome.status, 0) << secondOutcome.err;

        // Both changes are there, and the keyboard's macro blocks are those of both macros.
        const auto keys = testing::RunCliInFolder(folder.path(), {"keys"}).out;
        const auto macros = testing::RunCliInFolder(folder.path(), {"macro", "list"}).out;
        for (const auto* command : {&pair.first, &pair.second}) {
            // An assign is checked by its key's line in keys, for example "key B" on F1. A macro
            // is checked by its name followed by a newline in macro list, for example "One\n".
            if ((*command)[0] == "assign") {
                EXPECT_NE(KeyLineOf(keys, (*command)[1]).find("key " + (*command)[3]), std::string::npos)
                    << keys;
            } else {
                EXPECT_NE(macros.find((*command)[2] + "\n"), std::string::npos) << macros;
            }
        }
        auto configuration = std::make_unique<Configuration>();
        ASSERT_TRUE(LoadKeymapFile(folder / "keymap.bin", KeymapLoadMode::Full, configuration->image,
                                   configuration->records));
        // Counts the macro commands in the pair: 0, 2, 1 and 1 for the four pairs. Each of that
        // many leading macro blocks must hold a nonzero byte, so no macro's block was lost.
        const std::size_t macroCount = static_cast<std::size_t>(
            (pair.first[0] == "macro") + (pair.second[0] == "macro"));
        for (std::size_t n = 0; n < macroCount; ++n) {
            const auto block = configuration->image.macroBlock(n);
            EXPECT_TRUE(std::any_of(block.begin(), block.end(), [](std::uint8_t b) { return b != 0; }))
                << "macro block " << n << " is empty";
        }
    }
}

// Eight threads assign F1 to F8 to key Z with --write, with no hooks, so their order is left to
// the folder and keyboard locking; every one must still succeed.
TEST(ConcurrentWritersTest, EightWritesAtOnceAllEndOnTheKeyboard) {
    testing::TempFolder folder;
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);
    std::vector<testing::CliOutcome> outcomes(8);
    std::vector<std::thread> writers;
    for (std::size_t n = 0; n < outcomes.size(); ++n) {
        writers.emplace_back([&, n] {
            outcomes[n] = testing::RunCliInFolder(
                folder.path(), {"assign", "F" + std::to_string(n + 1), "key", "Z", "--write"});
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.status, 0) << outcome.err;
    }
    // keymap.bin holds every change, and the keyboard holds keymap.bin.
    const auto keys = testing::RunCliInFolder(folder.path(), {"keys"}).out;
    // Each key from F1 to F8 must show key Z, so no write overwrote another one's change.
    for (std::size_t n = 1; n <= outcomes.size(); ++n) {
        EXPECT_NE(KeyLineOf(keys, "F" + std::to_string(n)).find("key Z"), std::string::npos) << keys;
    }
    const auto status = testing::RunCliInFolder(folder.path(), {"status"});
    EXPECT_EQ(status.status, 0) << status.out << status.err;
}

// This test process holds the keyboard itself through a KeyboardLink on a VirtualKeyboard whose
// state file is in the folder. The program the error names is therefore this process, by its pid.
TEST(ConcurrentWritersTest, ACommandThatCannotHaveTheKeyboardNamesTheProgramThatHasIt) {
    testing::TempFolder folder;
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);
    VirtualKeyboardOptions options = testing::TracedKeyboard::QuickOptions();
    options.stateFile = folder / "kb.state";
    VirtualKeyboard keyboard(options);
    KeyboardLink holder(keyboard, nullptr);
    ASSERT_TRUE(holder.Connect());
    const auto held = holder.LockForSequence();
    ASSERT_TRUE(held);
    const auto before = LoadFlashFile(folder / "kb.state");
    ASSERT_TRUE(before);

    CliEnvironment environment = testing::TestCliEnvironment();
    // With zero patience, each command gives up at once instead of waiting for the holder.
    environment.keyboardPatience = std::chrono::milliseconds(0);
    int busy = 0;
    // Must be called exactly once per command; busy is set back to 0 before each one.
    environment.keyboardBusy = [&] { ++busy; };
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"info"}, {"read"}, {"write"}, {"assign", "F2", "key", "Z", "--write"}, {"reset"}}) {
        SCOPED_TRACE(command[0]);
        busy = 0;
        const auto outcome = testing::RunCliWith(environment, testing::InFolder(folder.path(), command));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(busy, 1);
        const auto lines = testing::Lines(outcome.err);
        ASSERT_FALSE(lines.empty());
        const std::string pid = "(pid " + std::to_string(::getpid()) + ")";
        // The last line of stderr starts with the busy message and contains "(pid N)" for this
        // process.
        EXPECT_EQ(lines.back().find("solvane-cli: another program is using the keyboard: "), 0u) << outcome.err;
        EXPECT_NE(lines.back().find(pid), std::string::npos) << outcome.err;
        const auto after = LoadFlashFile(folder / "kb.state");
        ASSERT_TRUE(after);
        // The keyboard's state file is byte-for-byte the one taken before, so none of the refused
        // commands wrote to the keyboard.
        EXPECT_TRUE(after.value() == before.value());
    }
}

// MacroDefine.bin is removed first; commands that only list must not create it again.
TEST(ConcurrentWritersTest, CommandsThatOnlyLookCreateNoFile) {
    testing::TempFolder folder;
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);
    std::filesystem::remove(folder / "MacroDefine.bin");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"macro", "list"}, {"keys"}, {"profile", "list"}}) {
        SCOPED_TRACE(command[0]);
        EXPECT_EQ(testing::RunCliInFolder(folder.path(), command).status, 0);
        EXPECT_FALSE(std::filesystem::exists(folder / "MacroDefine.bin"));
    }
}

TEST(ConcurrentWritersTest, RestoreTouchesNeitherTheKeyboardNorTheHistoryBeforeItHasTheFolder) {
    testing::TempFolder folder;
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"assign", "F1", "key", "B", "--write"}).status, 0);
    const auto history = testing::RunCliInFolder(folder.path(), {"history"}).out;
    const auto flash = LoadFlashFile(folder / "kb.state");
    ASSERT_TRUE(flash);

    // The test takes the data-folder lock itself, so restore has to wait for it.
    auto acquired = DataFolderLock::Acquire(folder.path());
    ASSERT_TRUE(acquired);
    // Held in an optional so that lock.reset() releases the folder at a chosen moment.
    std::optional<DataFolderLock> lock(std::move(acquired.value()));
    SecondWriter restore;
    testing::CliOutcome outcome;
    CliEnvironment environment = testing::TestCliEnvironment();
    environment.folderBusy = restore.WaitingHook();
    // Returns once restore reports the folder busy, or if it finishes first.
    restore.StartAndAwait([&, environment] {
        outcome = testing::RunCliWith(environment, testing::InFolder(folder.path(), {"restore", "1"}));
    });
    // While restore waits, both the keyboard state and the history must match what they were
    // before.
    const auto waitingFlash = LoadFlashFile(folder / "kb.state");
    ASSERT_TRUE(waitingFlash);
    EXPECT_TRUE(waitingFlash.value() == flash.value());
    EXPECT_EQ(testing::RunCliInFolder(folder.path(), {"history"}).out, history);
    // Releasing the lock lets restore proceed; only after that does the history change.
    lock.reset();
    restore.Join();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(testing::RunCliInFolder(folder.path(), {"history"}).out, history);
}

// The window's own steps (AppSession) on a data folder that solvane-cli changes too.
class WindowAndCliTest : public ::testing::Test {
protected:
    // The CLI's read fills the data folder before the AppSession opens over the program and data
    // folders. StartUp is expected to report nothing.
    WindowAndCliTest() : keyboard(testing::TracedKeyboard::QuickOptions()) {
        EXPECT_EQ(testing::RunCliInFolder(data.path(), {"read"}).status, 0);
        session = std::make_unique<AppSession>(keyboard, nullptr, AppFolders{program.path(), data.path()});
        EXPECT_TRUE(StartUp(*session).empty());
    }
    testing::CliOutcome Cli(std::vector<std::string> arguments) {
        return testing::RunCliInFolder(data.path(), std::move(arguments));
    }
    // What the key assignment dialog hands over for "the key sends `key`".
    void DraftSingleKey(std::uint8_t key) {
        // Fills the draft the way the dialog does: a single key, the capture buffer cleared, `key`
        // in the first place and a count of 1.
        AssignmentDraft& draft = session->edits().draft();
        draft.kind = KIND_SINGLE_KEY;
        draft.CapturedKeys.fill(0);
        draft.CapturedKeys[0] = key;
        draft.CapturedCount = 1;
    }
    std::unique_ptr<Configuration> SavedKeymap() {
        auto saved = std::make_unique<Configuration>();
        EXPECT_TRUE(LoadKeymapFile(data / "keymap.bin", KeymapLoadMode::Full, saved->image, saved->records));
        return saved;
    }
    // Looks up the slot's entry offset in KeySlotTable and reads that entry from the image's key
    // map block.
    static KeyMapEntry EntryOf(const DeviceImage& image, std::size_t slot) {
        return ReadKeyMapEntry(image.keyMapBlock(), KeySlotTable[slot].entry());
    }

    testing::TempFolder program;
    testing::TempFolder data;
    VirtualKeyboard keyboard;
    std::unique_ptr<AppSession> session;
};

// Slot indices, used for both KeySlotTable and the records array.
constexpr std::uint8_t kEsc = 0;
constexpr std::uint8_t kF1 = 1;

// The window saves after solvane-cli changed a key and added a macro: both stay, the window
// shows them, and the window's own panel value that it had not saved yet is kept too.
TEST_F(WindowAndCliTest, TheWindowTakesOverWhatTheCliChangedInsteadOfUndoingIt) {
    // Changed in the window's configuration only; nothing has been saved at this point.
    auto lighting = session->configuration().image.lighting();
    lighting.brightness = 7;  // moved on the panel, not saved yet
    session->configuration().image.setLighting(lighting);
    ASSERT_EQ(Cli({"assign", "F1", "key", "B"}).status, 0);
    ASSERT_EQ(Cli({"macro", "add", "Two", "+B", "-B"}).status, 0);
    // The CLI's saved F1 entry and first macro block are copied before the window saves, so they
    // can be compared afterwards.
    const auto cliSaved = SavedKeymap();
    const KeyMapEntry cliEntry = EntryOf(cliSaved->image, kF1);
    const auto cliBlock = cliSaved->image.macroBlock(0);
    const std::vector<std::uint8_t> cliMacroBlock(cliBlock.begin(), cliBlock.end());

    // CompleteKeyAssignment is what makes the window save.
    ASSERT_TRUE(session->edits().PrepareKeyAssignment(kEsc));
    DraftSingleKey(0x41);
    ASSERT_TRUE(session->edits().CompleteKeyAssignment());

    const auto saved = SavedKeymap();
    EXPECT_EQ(EntryOf(saved->image, kF1), cliEntry);
    EXPECT_EQ(saved->records[kF1].keys[0], 0x42);
    EXPECT_EQ(saved->records[kEsc].keys[0], 0x41);
    const auto block = saved->image.macroBlock(0);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), cliMacroBlock);
    EXPECT_EQ(saved->image.lighting().brightness, 7);
    // The window holds what it saved: the CLI's key and macro among its own.
    EXPECT_EQ(EntryOf(session->configuration().image, kF1), cliEntry);
    EXPECT_EQ(session->configuration().marks[kF1], 1);
    EXPECT_EQ(MacroNames(session->macros()), std::vector<std::u16string>{u"Two"});
}

// solvane-cli is between reading and saving when the window saves: the window waits for it,
// then takes its change over.
TEST_F(WindowAndCliTest, TheWindowWaitsForACliChangeInProgress) {
    // The draft is ready before the CLI starts, so only the completion (and with it the save)
    // happens inside beforeSave.
    ASSERT_TRUE(session->edits().PrepareKeyAssignment(kEsc));
    DraftSingleKey(0x41);
    SecondWriter window;
    // The window reports its wait through the hook, which releases beforeSave so the CLI can save;
    // the window may wait up to 60 seconds before it goes on.
    session->edits().setWaiting({window.WaitingHook(), std::chrono::seconds(60)});
    Status windowSaved;
    CliEnvironment environment = testing::TestCliEnvironment();
    environment.beforeSave = [&] {
        window.StartAndAwait([&] { windowSaved = session->edits().CompleteKeyAssignment(); });
    };
    // The window's save runs on another thread from inside this CLI run, between its read and its
    // save.
    const auto cli = testing::RunCliWith(environment, testing::InFolder(data.path(), {"assign", "F1", "key", "B"}));
    window.Join();
    EXPECT_EQ(cli.status, 0) << cli.err;
    EXPECT_TRUE(windowSaved) << windowSaved.message();
    const auto saved = SavedKeymap();
    EXPECT_EQ(saved->records[kF1].keys[0], 0x42);
    EXPECT_EQ(saved->records[kEsc].keys[0], 0x41);
    EXPECT_EQ(EntryOf(saved->image, kEsc).bytes[2], 0x04);
    EXPECT_EQ(EntryOf(saved->image, kF1).bytes[2], 0x05);
}

// Macros another program saved while the macro manager was open are replaced only when the
// user says so; otherwise the manager's edits give way to them.
TEST_F(WindowAndCliTest, MacrosChangedWhileTheManagerWasOpenAreReplacedOnlyOnRequest) {
    // Stands for the manager's edit: it renames the first macro and sets its first two device
    // event bytes.
    auto managerOk = [&](std::u16string name) {
        MacroStore& store = session->macros();
        ASSERT_TRUE(SetMacroName(store[0], name));
        store[0].deviceEvents[0] = 0x01;
        store[0].deviceEvents[1] = 0x04;
    };
    auto fileMacros = [&] {
        auto store = std::make_unique<MacroStore>();
        EXPECT_TRUE(LoadMacroFile(data / "MacroDefine.bin", *store));
        return MacroNames(*store);
    };
    // Marks the moment the manager opens; later saves compare against what was on disk then.
    ASSERT_TRUE(session->edits().TakeOverChanges());  // as the manager opens
    managerOk(u"Mine");
    ASSERT_EQ(Cli({"macro", "add", "Two", "+B", "-B"}).status, 0);
    // Without the request, a save over a file that changed returns ChangedMeanwhile and leaves the
    // CLI's Two in the file. DiscardMacroEdits then takes Two into the window.
    auto outcome = session->edits().CompleteMacroEditing(false);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome.value(), MacroSaveOutcome::ChangedMeanwhile);
    EXPECT_EQ(fileMacros(), std::vector<std::u16string>{u"Two"});
    ASSERT_TRUE(session->edits().DiscardMacroEdits());
    EXPECT_EQ(MacroNames(session->macros()), std::vector<std::u16string>{u"Two"});

    // The second round edits the store again, which now holds Two; the CLI's Three makes the file
    // change once more.
    managerOk(u"Mine");
    ASSERT_EQ(Cli({"macro", "add", "Three", "+C", "-C"}).status, 0);
    EXPECT_EQ(session->edits().CompleteMacroEditing(false).value(), MacroSaveOutcome::ChangedMeanwhile);
    // With the request set, the save replaces the file: only Mine remains, and the CLI's Three is
    // gone.
    outcome = session->edits().CompleteMacroEditing(true);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome.value(), MacroSaveOutcome::Saved);
    EXPECT_EQ(fileMacros(), std::vector<std::u16string>{u"Mine"});
}

}  // namespace
}  // namespace solvane
