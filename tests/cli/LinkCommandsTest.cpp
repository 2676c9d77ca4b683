/*
 * Covers the CLI commands that talk to the keyboard (info, read, write, reset) and its top-level
 * options, mostly against the virtual keyboard selected by --simulate. With --simulate=STATE_FILE
 * the virtual flash is loaded from and saved to that file, which is how one run's write reaches
 * the next run's read or info. read merges the keyboard's settings into keymap.bin; it keeps bytes
 * the keyboard does not store and sets any key record the keyboard does not carry back to its
 * default. write sends only the parts that differ unless --full is given. Exit statuses separate
 * usage errors (2), no keyboard (3) and a keyboard that cannot be opened (4).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "sim/KeyboardFlash.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::RunCliForTest;

using testing::Lines;

// With no state file, the expected lines are the values a fresh virtual keyboard reports.
TEST(CliTest, InfoShowsTheVirtualKeyboard) {
    testing::TempFolder folder;
    const auto outcome = RunCliForTest({"--data-dir", folder.path().string(), "--simulate", "info"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "keyboard: found\n"
              "path: " + VirtualKeyboard::KeyboardInterfacePath() + "\n"
              "firmware: 1.1\n"
              "lighting: effect wave (波浪, 0x03), speed 5, brightness 50, direction left (1), aux 0x00\n"
              "game mode: off\n"
              "report rate: 125 Hz (step 0)\n"
              "key response: 2 ms (1)\n");
}

// --trace prints each exchange with the keyboard as it happens, so the first four lines must be a
// set, a pause of 10, a get and another pause of 10.
TEST(CliTest, TraceShowsEachOperationInOrder) {
    const auto outcome = RunCliForTest({"--simulate", "--trace", "info"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = Lines(outcome.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "set 00800000000000007f");
    EXPECT_EQ(lines[1], "pause 10");
    EXPECT_EQ(lines[2], "get 008001010000000000");
    EXPECT_EQ(lines[3], "pause 10");
}

TEST(CliTest, FailuresExitNonZeroWithOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // Without --simulate no keyboard is found, giving status 3. Every other case is a usage error
    // with status 2 and the same help hint, including --json where a command has no JSON output or
    // is combined with --trace.
    const Case cases[] = {
        {{"info"}, 3, "solvane-cli: no keyboard found\n"},
        {{}, 2, "solvane-cli: no command given (see solvane-cli --help)\n"},
        {{"frobnicate"}, 2, "solvane-cli: unknown command frobnicate (see solvane-cli --help)\n"},
        {{"--simulate", "info", "extra"}, 2, "solvane-cli: unexpected argument extra (see solvane-cli --help)\n"},
        {{"--bogus", "info"}, 2, "solvane-cli: unknown option --bogus (see solvane-cli --help)\n"},
        {{"info", "--data-dir"}, 2, "solvane-cli: --data-dir needs a folder (see solvane-cli --help)\n"},
        {{"--json", "read"}, 2, "solvane-cli: --json is not available for read (see solvane-cli --help)\n"},
        {{"--json", "--trace", "info"},
         2,
         "solvane-cli: --json and --trace both write to standard output; give one of them (see solvane-cli "
         "--help)\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = RunCliForTest(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.err;
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST(CliTest, AKeyboardThatCannotBeOpenedIsNoMissingKeyboard) {
    // Builds the environment by hand so the hardware hook can return a keyboard with one matching
    // interface that cannot be opened; pause is left null.
    CliEnvironment environment;
    environment.pause = nullptr;
    environment.hardware = [] {
        auto keyboard = std::make_unique<VirtualKeyboard>();
        keyboard->setInterfaces({{{"denied", KEYBOARD_VENDOR_ID, KEYBOARD_PRODUCT_ID, KEYBOARD_INTERFACE_NUMBER}, false, true}});
        return keyboard;
    };
    std::ostringstream out;
    std::ostringstream err;
    // Status 4, not the 3 of a missing keyboard, because the device is found but cannot be opened.
    // The message names the rules file.
    EXPECT_EQ(RunCli(std::vector<std::string>{"info"}, out, err, environment), 4);
    EXPECT_NE(err.str().find("cannot be opened"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("70-solvane.rules"), std::string::npos) << err.str();
}

TEST(CliTest, HelpForTheToolAndForEachCommand) {
    const auto all = RunCliForTest({"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("--simulate[=STATE_FILE]"), std::string::npos);
    for (const char* command : {"info", "read", "write", "reset"}) {
        const auto one = RunCliForTest({command, "--help"});
        EXPECT_EQ(one.status, 0);
        EXPECT_TRUE(one.out.starts_with(std::string("Usage: solvane-cli [OPTIONS] ") + command)) << one.out;
    }
}

TEST(CliTest, ReadCreatesKeymapAndKeepsTheBytesOnlyTheFileHolds) {
    testing::TempFolder folder;
    const auto keymap = folder / "keymap.bin";
    // First read: no file yet.
    auto outcome = RunCliForTest({"--data-dir", folder.path().string(), "--simulate", "read"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ASSERT_EQ(std::filesystem::file_size(keymap), 204340u);

    // A file whose every byte is patterned: read-back replaces only what the keyboard stores.
    std::vector<std::uint8_t> original(keymap_file::kSize);
    // Byte i holds (i * 13 + 5) modulo 256, so bytes the read rewrites stand out from the pattern.
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 13 + 5);
    ASSERT_TRUE(WriteFileAtomically(keymap, original));
    outcome = RunCliForTest({"--data-dir", folder.path().string(), "--simulate", "read"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto after = ReadFileBounded(keymap, keymap_file::kSize + 1);
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), original.size());
    // These offsets are not stored by the keyboard, so they must come back exactly as patterned.
    for (std::size_t offset : {0u, 10u, 12u, 500u, 791u, 7448u, 7478u, 7479u}) {
        EXPECT_EQ(after.value()[offset], original[offset]) << offset;
    }
    // The records survive, except that each key slot's default code is repaired and a record
    // whose key the keyboard does not carry as it says goes back to the key's default.
    auto expected = original;
    std::size_t dropped = 0;
    // Record s starts at kRecordsOffset + s * record::kSize, and for a key slot the read repairs
    // its first byte to the slot's default code. A key slot's record that still differs must be a
    // single key with no keys and an all-zero path. Records past the key slots must come back byte
    // for byte.
    for (std::size_t slot = 0; slot < record::kCount; ++slot) {
        const std::size_t at = keymap_file::kRecordsOffset + slot * record::kSize;
        if (slot < kKeySlotCount) {
            expected[at] = KeySlotTable[slot].defaultCode;
        }
        const bool same = std::equal(expected.begin() + at, expected.begin() + at + record::kSize, after->begin() + at);
        if (!same && slot < kKeySlotCount) {
            ++dropped;
            EXPECT_EQ(after.value()[at + record::kKind], KIND_SINGLE_KEY) << slot;
            EXPECT_EQ(after.value()[at + record::kKeyCount], 0) << slot;
            EXPECT_TRUE(std::all_of(after->begin() + at + record::kPath, after->begin() + at + record::kSize,
                                    [](std::uint8_t b) { return b == 0; }))
                << slot;
        } else {
            EXPECT_TRUE(same) << "record " << slot;
        }
    }
    // At least one patterned key record is expected to be dropped, and the read's output must list
    // the dropped keys.
    EXPECT_GT(dropped, 0u);
    EXPECT_NE(outcome.out.find("assignments the keyboard does not hold, now back to their defaults: "),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(after.value()[image::kLedBrightness], 50);  // the keyboard's value
    EXPECT_EQ(after.value()[image::kGameMode], 1);        // the read-back switches game mode on
}

// An assignment made but never written is not on the keyboard: after a read no command shows it.
TEST(CliTest, AfterAReadNoKeyIsShownAsAssignedThatTheKeyboardDoesNotCarry) {
    testing::TempFolder folder;
    // All runs share one state file, so F2's --write reaches the virtual flash while F1's
    // assignment stays only in keymap.bin.
    const std::vector<std::string> base{"--data-dir", folder.path().string(), "--simulate=" + (folder / "kb.state").string()};
    const auto run = [&](std::vector<std::string> words) {
        words.insert(words.begin(), base.begin(), base.end());
        return RunCliForTest(words);
    };
    ASSERT_EQ(run({"read"}).status, 0);
    ASSERT_EQ(run({"assign", "F2", "key", "B", "--write"}).status, 0);
    ASSERT_EQ(run({"assign", "F1", "key", "A"}).status, 0);
    const auto read = run({"read"});
    ASSERT_EQ(read.status, 0) << read.err;
    // The second read returns F1, never written, to its default and names it; F2 keeps key B.
    EXPECT_NE(read.out.find("now back to their defaults: F1\n"), std::string::npos) << read.out;
    const auto keys = run({"keys"});
    EXPECT_NE(keys.out.find("F2"), std::string::npos);
    for (const auto& line : Lines(keys.out)) {
        if (line.find(" F1 ") != std::string::npos) {
            EXPECT_NE(line.find("default"), std::string::npos) << line;
        }
        if (line.find(" F2 ") != std::string::npos) {
            EXPECT_NE(line.find("key B"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(run({"status"}).status, 0);
}

TEST(CliTest, StateFileKeepsWhatWriteSentForTheNextProcess) {
    testing::TempFolder folder;
    const std::string data = folder.path().string();
    const std::string simulate = "--simulate=" + (folder / "kb.state").string();
    ASSERT_EQ(RunCliForTest({"--data-dir", data, simulate, "read"}).status, 0);

    // Change the brightness and a macro block in keymap.bin, write, then read in a new "process".
    DeviceImage image;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(folder / "keymap.bin", KeymapLoadMode::Full, image, records));
    auto lighting = image.lighting();
    lighting.brightness = 12;
    image.setLighting(lighting);
    image.macroBlock(30)[5] = 0x42;
    ASSERT_TRUE(SaveKeymapFile(folder / "keymap.bin", image, records));
    ASSERT_EQ(RunCliForTest({"--data-dir", data, simulate, "write"}).status, 0);

    // The state file holds what write sent, and a later info run that loads it reports brightness
    // 12.
    const auto flash = LoadFlashFile(folder / "kb.state");
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->ledBrightness, 12);
    EXPECT_EQ(flash->macroBlocks[30][5], 0x42);
    const auto info = RunCliForTest({"--data-dir", data, simulate, "info"});
    EXPECT_NE(info.out.find("brightness 12"), std::string::npos) << info.out;
}

// A write sends only what differs from what the keyboard holds; --dry-run says what that is and
// sends nothing; --full sends everything.
TEST(CliTest, WriteSendsWhatDiffersAndDryRunSaysWhatThatIs) {
    testing::TempFolder folder;
    const std::string data = folder.path().string();
    const std::string simulate = "--simulate=" + (folder / "kb.state").string();
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--data-dir", data, simulate});
        return RunCliForTest(arguments);
    };
    ASSERT_EQ(run({"read"}).status, 0);
    const std::string keymap = (folder / "keymap.bin").string();
    // Straight after a read, keymap.bin matches the keyboard, so write sends nothing and says so.
    auto unchanged = run({"write"});
    EXPECT_EQ(unchanged.status, 0);
    EXPECT_EQ(unchanged.out, "the keyboard already holds " + keymap + "; nothing was written\n");

    ASSERT_EQ(run({"assign", "Esc", "key", "A"}).status, 0);
    ASSERT_EQ(run({"light", "--brightness", "9"}).status, 0);
    // The text and JSON dry runs list the differing sections and the changed key Esc. The flash
    // brightness still being 50 afterwards shows neither sent anything.
    const auto planned = run({"write", "--dry-run"});
    EXPECT_EQ(planned.status, 0) << planned.err;
    EXPECT_EQ(planned.out, "a save would send lighting, key map, enable bits (keys Esc)\n");
    const auto json = run({"--json", "write", "--dry-run"});
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"({"version": 1, "full": false, "nothing": false,
                                        "sections": ["lighting", "key map", "enable bits"],
                                        "keys": ["Esc"], "macroBlocks": []})"));
    EXPECT_EQ(LoadFlashFile(folder / "kb.state")->ledBrightness, 50);  // nothing was sent

    // The real write sends no "set 0011" line and exactly one "set 000d", ends with the wrote
    // line, and leaves the flash brightness at 9.
    const auto traced = run({"--trace", "write"});
    EXPECT_EQ(traced.status, 0) << traced.err;
    const auto lines = Lines(traced.out);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("set 0011"); }), 0);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("set 000d"); }), 1);
    EXPECT_EQ(lines.back(), "wrote " + keymap + " to the keyboard");
    EXPECT_EQ(LoadFlashFile(folder / "kb.state")->ledBrightness, 9);

    // --full sends everything although nothing differs now, giving 32 "set 0011" lines. --json
    // with a write that is not a dry run is a usage error.
    const auto full = run({"--trace", "write", "--full"});
    EXPECT_EQ(full.status, 0) << full.err;
    const auto fullLines = Lines(full.out);
    EXPECT_EQ(std::count_if(fullLines.begin(), fullLines.end(), [](const std::string& l) { return l.starts_with("set 0011"); }), 32);
    EXPECT_EQ(run({"--json", "write"}).status, 2);
}

TEST(CliTest, ADamagedStateFileStartsFromTheFactoryWithAWarning) {
    testing::TempFolder folder;
    const auto state = folder / "kb.state";
    // A state file cut short: its own, so it may be replaced once the flash changes.
    std::vector<std::uint8_t> junk(100, 0x7A);
    std::copy(flash_file::kMagic.begin(), flash_file::kMagic.end(), junk.begin());
    ASSERT_TRUE(WriteFileAtomically(state, junk));
    // info still succeeds with a warning and reports the factory brightness of 50.
    const auto outcome = RunCliForTest({"--simulate=" + state.string(), "info"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.err.find("warning"), std::string::npos);
    EXPECT_NE(outcome.out.find("brightness 50"), std::string::npos);
    // Nothing changed the flash, so the file was left for the user to inspect.
    EXPECT_EQ(std::filesystem::file_size(state), 100u);
}

TEST(CliTest, ResetRestoresTheFactoryLighting) {
    testing::TempFolder folder;
    const auto state = folder / "kb.state";
    // Only the brightness differs from FactoryFlash's value; reset must bring both the flash and
    // keymap.bin back to 50.
    auto flash = FactoryFlash({});
    flash.ledBrightness = 7;
    ASSERT_TRUE(SaveFlashFile(state, flash));
    const auto outcome = RunCliForTest({"--data-dir", folder.path().string(), "--simulate=" + state.string(), "reset"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(LoadFlashFile(state)->ledBrightness, 50);
    DeviceImage image;
    RecordTable records{};
    ASSERT_TRUE(LoadKeymapFile(folder / "keymap.bin", KeymapLoadMode::Full, image, records));
    EXPECT_EQ(image.lighting().brightness, 50);
}

}  // namespace
}  // namespace solvane
