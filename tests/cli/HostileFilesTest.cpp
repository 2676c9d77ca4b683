// Files in odd shapes where the command line expects its own: it never waits on them, never
// writes over what it does not recognise, and says which file is wrong.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <sys/stat.h>

#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "profiles/FolderSnapshot.h"
#include "sim/KeyboardFlash.h"
#include "support/CliRunner.h"
#include "support/FileSystemFaults.h"
#include "support/HangGuard.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

bool IsFifo(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

class HostileFilesTest : public ::testing::Test {
protected:
    HostileFilesTest() {
        const auto read = testing::RunCliInFolder(folder.path(), {"read"});
        EXPECT_EQ(read.status, 0) << read.err;
        const auto created = testing::RunCliInFolder(folder.path(), {"profile", "new"});
        EXPECT_EQ(created.status, 0) << created.err;
    }

    testing::TempFolder folder;
};

// A FIFO in place of each file a command reads: every command ends at once with a message that
// names the file, and the FIFO stays as it was.
TEST_F(HostileFilesTest, AFifoInPlaceOfAFileIsRefusedWithoutWaiting) {
    struct Case {
        const char* file;
        std::vector<std::string> command;
    };
    const std::string fifoFile = (folder / "in.bin").string();
    const Case cases[] = {
        {"keymap.bin", {"keys"}},
        {"keymap.bin", {"assign", "Esc", "key", "A"}},
        {"keymap.bin", {"read"}},
        {"keymap.bin", {"write"}},
        {"keymap.bin", {"reset"}},
        {"keymap.bin", {"macro", "add", "Copy", "+A", "-A"}},
        {"keymap.bin", {"profile", "save", "Profile001"}},
        {"MacroDefine.bin", {"macro", "list"}},
        {"MacroDefine.bin", {"keys"}},
        {"MacroDefine.bin", {"assign", "F1", "key", "B"}},
        {"kb.state", {"info"}},
        {"kb.state", {"write"}},
        {"in.bin", {"profile", "load", "Profile001", "--file", fifoFile}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.command[0]);
        const auto fifo = folder / c.file;
        const auto saved = folder / "saved";
        std::error_code ignored;
        std::filesystem::rename(fifo, saved, ignored);
        ASSERT_TRUE(testing::MakeFifo(fifo));
        testing::CliOutcome outcome;
        EXPECT_FALSE(testing::GotStuckOnFifo({fifo}, [&] { outcome = testing::RunCliInFolder(folder.path(), c.command); }));
        EXPECT_EQ(outcome.status, 1) << outcome.out;
        EXPECT_NE(outcome.err.find(fifo.string()), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("not a regular file"), std::string::npos) << outcome.err;
        EXPECT_TRUE(IsFifo(fifo));
        std::filesystem::remove(fifo);
        std::filesystem::rename(saved, fifo, ignored);
    }
}

// What a typo such as --simulate=MacroDefine.bin or an --export onto a device would have
// overwritten stays as it was.
TEST_F(HostileFilesTest, OnlyFilesOfOurOwnAreReplaced) {
    const auto notes = folder / "notes.txt";
    const std::string text = "not a keyboard\n";
    ASSERT_TRUE(WriteFileAtomically(notes, std::vector<std::uint8_t>(text.begin(), text.end())));
    for (const char* command : {"info", "read", "write", "reset"}) {
        const auto outcome = testing::RunCliForTest(
            {"--data-dir", folder.path().string(), "--simulate=" + notes.string(), command});
        EXPECT_EQ(outcome.status, 1) << command;
        EXPECT_EQ(outcome.err, "solvane-cli: " + notes.string() +
                                   " is not a virtual keyboard state file; it is left as it is\n")
            << command;
        EXPECT_EQ(testing::FileBytes(notes), std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    const auto fifo = folder / "fifo";
    ASSERT_TRUE(testing::MakeFifo(fifo));
    const auto keymap = testing::FileBytes(folder / "keymap.bin");
    for (const auto& target : {fifo, notes, folder / "Configure"}) {
        const auto outcome = testing::RunCliInFolder(
            folder.path(), {"profile", "save", "Profile001", "--export", target.string()});
        EXPECT_EQ(outcome.status, 1) << target;
        EXPECT_NE(outcome.err.find(target.string()), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_EQ(testing::FileBytes(notes), std::vector<std::uint8_t>(text.begin(), text.end()));
    // A profile exported before is ours, and a new export replaces it.
    const auto exported = folder / "exported.bin";
    ASSERT_TRUE(WriteFileAtomically(exported, std::vector<std::uint8_t>(image::kSize, 1)));
    const auto again = testing::RunCliInFolder(folder.path(), {"profile", "save", "Profile001", "--export", exported.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(testing::FileBytes(exported), keymap);
}

// keymap.bin cut short, emptied or zeroed by accident: nothing built on it is saved or sent, and
// the message says how to recover.
TEST_F(HostileFilesTest, ADamagedKeymapNeverReachesTheKeyboard) {
    const auto keymapPath = folder / "keymap.bin";
    const auto good = testing::FileBytes(keymapPath);
    auto allDisabled = good;
    std::fill_n(allDisabled.begin() + image::kKeyEnableBitmap, image::kKeyEnableBitmapSize, 0);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> content;
        bool complete;  // a whole file, which a change may still be made to
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"short", std::vector<std::uint8_t>(good.begin(), good.begin() + 100), false},
        {"image only", std::vector<std::uint8_t>(good.begin(), good.begin() + image::kSize), false},
        {"one byte short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), false},
        {"all zero", std::vector<std::uint8_t>(keymap_file::kSize, 0), true},
        {"every key disabled", allDisabled, true},
    };
    const auto flashBefore = testing::FileBytes(folder / "kb.state");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomically(keymapPath, c.content));
        const auto written = testing::RunCliInFolder(folder.path(), {"write"});
        EXPECT_EQ(written.status, 1);
        EXPECT_NE(written.err.find("solvane-cli read"), std::string::npos) << written.err;
        EXPECT_EQ(testing::FileBytes(folder / "kb.state"), flashBefore);
        if (!c.complete) {
            const auto assigned = testing::RunCliInFolder(folder.path(), {"assign", "Esc", "key", "A"});
            EXPECT_EQ(assigned.status, 1);
            EXPECT_NE(assigned.err.find("solvane-cli read"), std::string::npos) << assigned.err;
            EXPECT_EQ(testing::FileBytes(keymapPath), c.content);
            // With the change refused, write still finds the file damaged.
            EXPECT_EQ(testing::RunCliInFolder(folder.path(), {"write"}).status, 1);
            EXPECT_EQ(testing::FileBytes(folder / "kb.state"), flashBefore);
        }
    }
    // `read` mends it from the keyboard.
    ASSERT_TRUE(WriteFileAtomically(keymapPath, {}));
    EXPECT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);
    EXPECT_EQ(testing::RunCliInFolder(folder.path(), {"write"}).status, 0);
}

// A reset whose keymap.bin cannot be saved has still reset the keyboard, and says so.
TEST_F(HostileFilesTest, AResetThatCannotSaveSaysTheKeyboardWasReset) {
    testing::CliOutcome outcome;
    {
        // The disk fills once the keyboard was reset and read back.
        std::optional<testing::FileSizeLimit> fullDisk;
        CliEnvironment environment = testing::TestCliEnvironment();
        environment.beforeSave = [&] { fullDisk.emplace(1000); };
        outcome = testing::RunCliWith(environment, {"--data-dir", folder.path().string(), "--simulate", "reset"});
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("solvane-cli: the keyboard is back to its factory settings, but keymap.bin "
                                        "could not be saved"))
        << outcome.err;
    EXPECT_NE(outcome.err.find("solvane-cli read"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
}

// A disk that is full from the start takes no snapshot of the keyboard, so the reset does not begin.
TEST_F(HostileFilesTest, AResetWithoutRoomForItsSnapshotLeavesTheKeyboardAlone) {
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);
    const auto flashBefore = testing::FileBytes(folder / "kb.state");
    testing::CliOutcome outcome;
    {
        testing::FileSizeLimit fullDisk(1000);
        outcome = testing::RunCliInFolder(folder.path(), {"reset"});
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("solvane-cli: cannot keep a snapshot of the keyboard's settings: ")) << outcome.err;
    EXPECT_EQ(testing::FileBytes(folder / "kb.state"), flashBefore);
}

// A data folder that cannot be written is found out before the keyboard is touched.
TEST_F(HostileFilesTest, AResetIntoAReadOnlyFolderLeavesTheKeyboardAlone) {
    testing::TempFolder elsewhere;
    const auto state = elsewhere / "kb.state";
    auto flash = FactoryFlash(FactoryKeyMap);
    flash.ledBrightness = 7;
    ASSERT_TRUE(SaveFlashFile(state, flash));
    testing::ReadOnlyFolder readOnly(folder.path());
    if (!readOnly.active()) {
        GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
    }
    const auto outcome = testing::RunCliForTest(
        {"--data-dir", folder.path().string(), "--simulate=" + state.string(), "reset"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(folder.path().string()), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("the keyboard was not touched"), std::string::npos) << outcome.err;
    EXPECT_EQ(LoadFlashFile(state)->ledBrightness, 7);
}

// Output that cannot be written (a full disk, a closed output) fails the command, which says so.
TEST_F(HostileFilesTest, OutputThatCannotBeWrittenFails) {
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"keys"}, {"export", "-"}, {"profile", "list"}, {"--help"}, {"status", "--json"}}) {
        std::ostream refusing(nullptr);  // every write fails, as on /dev/full
        std::ostringstream err;
        const int status = RunCli(testing::InFolder(folder.path(), command), refusing, err, testing::TestCliEnvironment());
        EXPECT_EQ(status, 1) << command[0];
        EXPECT_NE(err.str().find("the output could not be written"), std::string::npos) << command[0] << err.str();
    }
}

// A history that cannot take what a command records is found out before the command begins:
// keymap.bin and the keyboard stay as they were.
TEST_F(HostileFilesTest, AHistoryThatCannotBeWrittenStopsTheCommandBeforeItBegins) {
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"light", "--brightness", "11"}).status, 0);
    for (const bool historyIsAFile : {true, false}) {
        SCOPED_TRACE(historyIsAFile ? "history/ a plain file" : "history/keyboard.bin a folder");
        std::filesystem::remove_all(folder / "history");
        if (historyIsAFile) {
            ASSERT_TRUE(WriteFileAtomically(folder / "history", std::vector<std::uint8_t>{'x'}));
        } else {
            std::filesystem::create_directories(folder / "history" / "keyboard.bin");
        }
        const auto keymap = testing::FileBytes(folder / "keymap.bin");
        const auto flash = testing::FileBytes(folder / "kb.state");
        for (const char* command : {"read", "write", "reset"}) {
            const auto outcome = testing::RunCliInFolder(folder.path(), {command});
            EXPECT_EQ(outcome.status, 1) << command;
            EXPECT_NE(outcome.err.find("history"), std::string::npos) << command << ": " << outcome.err;
            EXPECT_EQ(testing::FileBytes(folder / "keymap.bin"), keymap) << command;
            EXPECT_EQ(testing::FileBytes(folder / "kb.state"), flash) << command;
        }
    }
}

// Data files kept elsewhere and linked in stay links and are written where they are kept; a
// private keymap.bin stays private.
TEST_F(HostileFilesTest, LinkedDataFilesAreWrittenThroughAndKeepTheirMode) {
    const auto kept = folder / "dotfiles" / "keymap.bin";
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::rename(folder / "keymap.bin", kept);
    std::filesystem::create_symlink(kept, folder / "keymap.bin");
    std::filesystem::permissions(kept, std::filesystem::perms(0600));
    std::filesystem::remove_all(folder / "history");  // made while keymap.bin was not private
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"light", "--brightness", "12"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "keymap.bin"));
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(testing::FileBytes(kept)[image::kLedBrightness], 12);
    ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"write"}).status, 0);
    const auto snapshots = std::filesystem::directory_iterator(folder / "history");
    for (const auto& file : snapshots) {
        EXPECT_EQ(file.status().permissions(), std::filesystem::perms(0600)) << file.path();
    }
}

}  // namespace
}  // namespace solvane
