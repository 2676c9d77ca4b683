/*
 * Exercises status, write verification, history and restore on a simulated keyboard whose flash is
 * kept in kb.state inside a temporary folder. Each test starts from a read, so keymap.bin and the
 * keyboard agree. Run invokes the command line in that folder. Flash loads kb.state so that tests
 * compare what the keyboard holds directly. EditImage changes settings in keymap.bin without any
 * command, and History strips the timestamps so that the listing can be compared exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "sim/KeyboardFlash.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::RunCliInFolder;

class HistoryCommandsTest : public ::testing::Test {
protected:
    // A failing read stops the test before it begins, since every test relies on keymap.bin
    // matching the keyboard at the start.
    void SetUp() override { ASSERT_EQ(Run({"read"}).status, 0); }

    testing::CliOutcome Run(std::vector<std::string> arguments) { return RunCliInFolder(folder.path(), std::move(arguments)); }

    // kb.state is reloaded on each call, so a value taken before a command can be compared with
    // one taken after it.
    KeyboardFlash Flash() const { return LoadFlashFile(folder / "kb.state").value(); }

    // Changes keymap.bin's image as the window's panel would.
    void EditImage(const std::function<void(DeviceImage&)>& edit) {
        DeviceImage image;
        RecordTable records{};
        // The full load also returns the records, and they are saved back as loaded, so only the
        // image changes. A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(LoadKeymapFile(folder / "keymap.bin", KeymapLoadMode::Full, image, records));
        edit(image);
        ASSERT_TRUE(SaveKeymapFile(folder / "keymap.bin", image, records));
    }

    // The history's lines without their times.
    std::vector<std::string> History() {
        const auto outcome = Run({"history"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::vector<std::string> lines;
        std::istringstream in(outcome.out);
        // Stamps of the form yyyy-mm-dd hh:mm:ss become TIME, so each line is stable from run to
        // run.
        const std::regex time(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
        for (std::string line; std::getline(in, line);) {
            lines.push_back(std::regex_replace(line, time, "TIME"));
        }
        return lines;
    }

    testing::TempFolder folder;
};

TEST_F(HistoryCommandsTest, StatusListsWhatIsNotOnTheKeyboardSectionBySection) {
    auto same = Run({"status"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "the keyboard holds what keymap.bin holds\n");

    ASSERT_EQ(Run({"macro", "add", "Copy", "+LCtrl", "+C", "-C", "-LCtrl"}).status, 0);
    ASSERT_EQ(Run({"assign", "F2", "macro", "0"}).status, 0);
    ASSERT_EQ(Run({"assign", "Esc", "key", "A"}).status, 0);
    ASSERT_EQ(Run({"disable", "Caps"}).status, 0);
    // These settings differ from what the read stored. Game mode goes back to 0 because the read
    // had switched it on, so status must report it too.
    EditImage([](DeviceImage& image) {
        auto lighting = image.lighting();
        lighting.brightness = 20;
        image.setLighting(lighting);
        image.setGameMode(0);  // the read switched it on
        image.setReportRateStep(3);
        image.setKeyResponse(4);
        image.setWinLockOn(1);
    });
    const auto differs = Run({"status"});
    EXPECT_EQ(differs.status, 1);
    // Sections come in a fixed order. The key map lists only the assigned keys, Esc and F2, and a
    // differing status exits 1.
    EXPECT_EQ(differs.out,
              "keymap.bin differs from the keyboard:\n"
              "  lighting: brightness 20 (keyboard 50)\n"
              "  game mode: off (keyboard on)\n"
              "  report rate: step 3 (keyboard step 0)\n"
              "  key response: 4 (keyboard 1)\n"
              "  key map: Esc, F2\n"
              // The lock clears the Windows key's bit and the two of byte 1 that enable no key.
              "  enable bits: Caps, LWin, 2 bits of no key\n"
              "  macro blocks: 0\n");
    // After the write, status agrees again, and kb.state has changed from its state before the
    // write.
    const auto flash = Flash();
    ASSERT_EQ(Run({"write"}).status, 0);
    EXPECT_EQ(Run({"status"}).status, 0);
    EXPECT_NE(Flash(), flash);
}

TEST_F(HistoryCommandsTest, AWriteTheKeyboardDoesNotHoldFailsAndSaysWhatDiffers) {
    ASSERT_EQ(Run({"macro", "add", "Copy", "+LCtrl", "+C", "-C", "-LCtrl"}).status, 0);
    // The simulated keyboard corrupts macro block 0, so the check after the write names that
    // block, and nothing goes to standard output.
    const auto corrupt = Run({"--sim-fault=corrupt-macro-block:0", "write"});
    EXPECT_EQ(corrupt.status, 1);
    EXPECT_EQ(corrupt.out, "");
    EXPECT_EQ(corrupt.err, "solvane-cli: the keyboard does not hold what was sent: macro block 0\n");
    const auto status = Run({"status"});
    // The failed write leaves the difference visible to status.
    EXPECT_EQ(status.out, "keymap.bin differs from the keyboard:\n  macro blocks: 0\n");

    for (const char* fault : {"--sim-fault=silent", "--sim-fault=garbage", "--sim-fault=unplug-after:20"}) {
        const auto failed = Run({fault, "write"});
        EXPECT_EQ(failed.status, 1) << fault;
        EXPECT_NE(failed.err.find("keyboard"), std::string::npos) << failed.err;
    }
    // A bare "unplug" is no known fault; unlike unplug-after:N, it is a usage error with status 2.
    const auto usage = Run({"--sim-fault=unplug", "write"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.err.starts_with("solvane-cli: unknown fault unplug (the faults are silent")) << usage.err;
}

TEST_F(HistoryCommandsTest, RestoreTakesAWriteOrAFactoryResetBack) {
    // There are no snapshots before any write or reset, since the read in SetUp takes none.
    EXPECT_EQ(Run({"history"}).out, "no snapshots yet: one is kept before every write and factory reset\n");
    const KeyboardFlash factory = Flash();
    ASSERT_EQ(Run({"assign", "Esc", "key", "A"}).status, 0);
    ASSERT_EQ(Run({"write"}).status, 0);
    const KeyboardFlash escA = Flash();
    ASSERT_EQ(Run({"reset"}).status, 0);
    // Snapshots are numbered newest first: 1 was taken before the reset, and 2 before the write.
    EXPECT_EQ(History(), (std::vector<std::string>{" 1  TIME, before a factory reset", " 2  TIME, before a write"}));

    // Snapshot 1 holds the flash as it was after the write, so restoring it brings back the
    // Esc-to-A map.
    const auto back = Run({"restore", "1"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(back.out.starts_with("restored snapshot 1 (")) << back.out;
    EXPECT_EQ(Flash(), escA);
    EXPECT_NE(Run({"keys"}).out.find("Esc       key A"), std::string::npos);
    // A status of 0 shows that keymap.bin was brought in line with the restored keyboard as well.
    EXPECT_EQ(Run({"status"}).status, 0);
    // The restore keeps its own snapshot as the new number 1, which shifts the earlier ones to 2
    // and 3.
    EXPECT_EQ(History(), (std::vector<std::string>{" 1  TIME, before a restore", " 2  TIME, before a factory reset",
                                                   " 3  TIME, before a write"}));
    // Snapshot 3 is the one taken before the write, so the key map goes back to the factory map.
    ASSERT_EQ(Run({"restore", "3"}).status, 0);
    EXPECT_EQ(Flash().keyMap, factory.keyMap);
    EXPECT_NE(Run({"keys"}).out.find("Esc       default"), std::string::npos);
}

TEST_F(HistoryCommandsTest, RestoreRefusesWhatIsNoSnapshot) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // Bad arguments exit 2 with a pointer to --help. Numbers with no snapshot exit 1 and give the
    // count that history lists, which is 0 here because only a read has run.
    const Case cases[] = {
        {{"restore"}, 2, "solvane-cli: restore needs the number of a snapshot (see solvane-cli --help)\n"},
        {{"restore", "one"}, 2, "solvane-cli: not a snapshot number: one (see solvane-cli --help)\n"},
        {{"restore", "1", "2"}, 2, "solvane-cli: unexpected argument 2 (see solvane-cli --help)\n"},
        {{"restore", "1"}, 1, "solvane-cli: there is no snapshot 1 (solvane-cli history lists 0)\n"},
        {{"restore", "0"}, 1, "solvane-cli: there is no snapshot 0 (solvane-cli history lists 0)\n"},
    };
    const auto flash = Flash();
    for (const auto& c : cases) {
        const auto outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.err;
        EXPECT_EQ(outcome.err, c.err);
    }
    // No refused restore touches the keyboard.
    EXPECT_EQ(Flash(), flash);
}

TEST_F(HistoryCommandsTest, AKeyboardThatStopsAnsweringFailsTheFactoryResetAndKeepsKeymap) {
    ASSERT_EQ(Run({"assign", "Esc", "key", "A"}).status, 0);
    const auto keymap = ReadFileBounded(folder / "keymap.bin", keymap_file::kSize + 1).value();
    // The reset's three reports go through, the read after it does not.
    const auto reset = Run({"--sim-fault=unplug-after:10", "reset"});
    EXPECT_EQ(reset.status, 1);
    EXPECT_TRUE(reset.err.starts_with("solvane-cli: the keyboard is back to its factory settings, but they could "
                                      "not be read back")) << reset.err;
    // keymap.bin keeps the Esc assignment because nothing read back from the keyboard replaced it.
    EXPECT_EQ(ReadFileBounded(folder / "keymap.bin", keymap_file::kSize + 1).value(), keymap);
}

}  // namespace
}  // namespace solvane
