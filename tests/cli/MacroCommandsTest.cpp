/*
 * Drives the command-line program's macro subcommands in a temporary data folder, then reads back
 * MacroDefine.bin, the macro blocks of keymap.bin and the simulated keyboard's flash file
 * kb.state. Each call to Run is a separate run of the program, so commands share state only
 * through the files in the folder. Most tests start with `read`, which makes keymap.bin; the last
 * test checks what happens without it. Store and KeymapBlock reload their file on every call, so
 * each sees what the latest command wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/Utf16.h"
#include "keys/Configuration.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"
#include "sim/KeyboardFlash.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A data folder and a virtual keyboard that keeps its flash across runs.
class MacroCommandsTest : public ::testing::Test {
protected:
    // Runs the program once with the fixture's folder as its data folder; the outcome holds the
    // exit status, standard output and error text.
    testing::CliOutcome Run(std::vector<std::string> arguments) {
        return testing::RunCliInFolder(folder.path(), std::move(arguments));
    }
    // Run gets a copy of the arguments, so arguments[0] is still there for the failure message.
    void Succeed(std::vector<std::string> arguments) {
        const auto outcome = Run(arguments);
        ASSERT_EQ(outcome.status, 0) << arguments[0] << ": " << outcome.err;
    }
    // Loads MacroDefine.bin fresh into a heap-allocated store; a failed load is recorded as a test
    // failure, and the store is returned anyway.
    std::unique_ptr<MacroStore> Store() {
        auto store = std::make_unique<MacroStore>();
        EXPECT_TRUE(LoadMacroFile(folder / "MacroDefine.bin", *store));
        return store;
    }
    Bytes KeymapBlock(std::size_t n) {
        auto configuration = std::make_unique<Configuration>();
        EXPECT_TRUE(LoadKeymapFile(folder / "keymap.bin", KeymapLoadMode::Full, configuration->image,
                                   configuration->records));
        // The block views the configuration's image, which is freed on return, so its bytes are
        // copied out first.
        const auto block = configuration->image.macroBlock(n);
        return Bytes(block.begin(), block.end());
    }

    testing::TempFolder folder;
};

TEST_F(MacroCommandsTest, AddedMacroIsEncodedAndWritten) {
    Succeed({"read"});
    const auto added = Run({"macro", "add", "Loop", "--loop", "300", "+A"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "created macro 0 (Loop)\n");

    // A loop of 300 is 0x012C, so block 0 starts 0x01, 0x2C; the press of A follows as 0x01, 0x04,
    // and the rest of the 192 bytes are zero.
    Bytes expected{0x01, 0x2C, 0x01, 0x04};
    expected.resize(192, 0);
    EXPECT_EQ(KeymapBlock(0), expected);
    // The same loop count is kept in MacroDefine.bin, so add writes both files.
    EXPECT_EQ(LoopCountOf((*Store())[0]), 300);
    // Nothing reaches the keyboard before `write`.
    EXPECT_EQ(LoadFlashFile(folder / "kb.state")->macroBlocks[0][3], 0);

    Succeed({"write"});
    const auto flash = LoadFlashFile(folder / "kb.state");
    ASSERT_TRUE(flash);
    EXPECT_EQ(Bytes(flash->macroBlocks[0].begin(), flash->macroBlocks[0].end()), expected);
}

TEST_F(MacroCommandsTest, ListShowRenameLoopAndDelete) {
    Succeed({"read"});
    EXPECT_EQ(Run({"macro", "list"}).out, "no macros\n");
    // Key names are taken in any case ("+c", "-lctrl"); with --delays a time such as 120ms goes
    // between two events, giving four events.
    Succeed({"macro", "add", "复制", "--delays", "+LCtrl", "120ms", "+c", "-C", "40ms", "-lctrl"});
    Succeed({"macro", "add", "Beta", "+0x41", "-A", "+F5"});

    // Numbers follow the names' order, not the order of adding: Beta, added second, is macro 0.
    const auto list = Run({"macro", "list"});
    EXPECT_EQ(list.out,
              "#    loop  delays  events  name\n"
              "0    1     off     3       Beta\n"
              "1    1     on      4       复制\n");
    const auto show = Run({"macro", "show", "1"});
    EXPECT_EQ(show.out, "LCtrl  dn\n120 ms\nC  dn\nC  up\n40 ms\nLCtrl  up\n");

    // Renaming moves the macro with its events; every change is encoded into keymap.bin.
    const auto renamed = Run({"macro", "rename", "1", "Alpha"});
    ASSERT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_EQ(renamed.out, "renamed macro 1 (复制) to macro 0 (Alpha)\n");
    // Because numbers follow names, a rename can renumber macros, and a warning about this goes to
    // the error text.
    EXPECT_NE(renamed.err.find("changed their numbers"), std::string::npos);
    EXPECT_EQ(Run({"macro", "show", "0"}).out, show.out);
    EXPECT_EQ(KeymapBlock(0)[2], 0x01);
    EXPECT_EQ(KeymapBlock(0)[3], 0xE0);  // LCtrl's device code

    // Macro 1 is now Beta; its loop count goes to MacroDefine.bin and to byte 1 of block 1.
    Succeed({"macro", "loop", "1", "25"});
    EXPECT_EQ(LoopCountOf((*Store())[1]), 25);
    EXPECT_EQ(KeymapBlock(1)[1], 25);

    // Deleting macro 0 moves Beta down to number 0 with its loop of 25 and leaves store slot 1
    // without a name.
    const auto deleted = Run({"macro", "delete", "0"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "deleted macro 0 (Alpha)\n");
    EXPECT_EQ(Run({"macro", "list"}).out,
              "#    loop  delays  events  name\n"
              "0    25    off     3       Beta\n");
    EXPECT_EQ(MacroName((*Store())[0]), u"Beta");
    EXPECT_FALSE(HasMacroName((*Store())[1]));
}

TEST_F(MacroCommandsTest, RefusedCommandsChangeNothing) {
    Succeed({"read"});
    Succeed({"macro", "add", "Kept", "+A"});
    const auto before = *Store();
    struct Case {
        std::vector<std::string> command;
        int status;
        std::string says;
    };
    // 48 press-and-release pairs give 96 events, more than one macro holds.
    std::vector<std::string> tooMany{"macro", "add", "Full"};
    for (int i = 0; i < 48; ++i) {
        tooMany.insert(tooMany.end(), {"+A", "-A"});
    }
    // Status 2 marks arguments that cannot be parsed; status 1 marks well-formed commands the
    // macro rules refuse.
    const Case cases[] = {
        {{"macro", "add", "x", "+NoSuchKey"}, 2, "not an item: +NoSuchKey"},
        {{"macro", "add", "x", "+A", "50ms", "-A"}, 2, "only with --delays"},
        {{"macro", "add", "x", "--delays", "+A", "50ms"}, 2, "needs an event after it"},
        {{"macro", "add", "x", "--loop", "1000", "+A"}, 2, "0 to 999"},
        {{"macro", "add", "x", "+A", "+A"}, 1, "+A repeats the event before it"},
        {{"macro", "add", "x", "+0x0A"}, 1, "cannot play 0x0A"},
        {{"macro", "add", "", "+A"}, 1, "a macro needs a name"},
        {tooMany, 1, "the macro is full at -A"},
        {{"macro", "show", "1"}, 1, "there is no macro 1"},
        {{"macro", "delete", "one"}, 2, "not a macro number: one"},
        {{"macro", "rename", "0", ""}, 1, "a macro needs a name"},
        {{"macro", "loop", "0", "12x"}, 2, "0 to 999"},
        {{"macro", "frobnicate"}, 2, "unknown macro subcommand"},
    };
    for (const auto& c : cases) {
        const auto outcome = Run(c.command);
        EXPECT_EQ(outcome.status, c.status) << c.command[2];
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(std::memcmp(Store()->data(), before.data(), sizeof(MacroStore)), 0);
}

TEST_F(MacroCommandsTest, ChangesWantAKeymapReadFromTheKeyboard) {
    // Without `read` there is no keymap.bin to encode into, so add is refused and no macro 0 gets
    // a name.
    const auto added = Run({"macro", "add", "x", "+A"});
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.err.find("there is no keymap.bin"), std::string::npos) << added.err;
    EXPECT_FALSE(HasMacroName((*Store())[0]));
}

}  // namespace
}  // namespace solvane
