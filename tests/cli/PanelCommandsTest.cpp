// light, game-mode, win-lock, response, report-rate, firmware and the --json documents.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "profiles/FolderSnapshot.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::Lines;

// Every test starts from a `read`, which gives the folder a keymap.bin and the simulated
// keyboard's kb.state; a failing read is reported, but the test still runs.
class PanelCommandsTest : public ::testing::Test {
protected:
    PanelCommandsTest() {
        const auto read = Run({"read"});
        EXPECT_EQ(read.status, 0) << read.err;
    }
    testing::CliOutcome Run(std::vector<std::string> arguments) {
        return testing::RunCliInFolder(folder.path(), std::move(arguments));
    }
    // Whole-file bytes, so a comparison catches a change anywhere in the file.
    std::vector<std::uint8_t> FileBytes(const char* name) { return testing::FileBytes(folder / name); }
    std::vector<std::uint8_t> Keymap() { return FileBytes("keymap.bin"); }
    std::vector<std::uint8_t> Flash() { return FileBytes("kb.state"); }

    testing::TempFolder folder;
};

TEST_F(PanelCommandsTest, EachValueChangesItsByteInKeymapOnly) {
    struct Case {
        std::vector<std::string> arguments;
        std::size_t offset;
        std::uint8_t value;
    };
    // Values can be given as an English name, a Chinese name, or a hexadecimal or decimal code.
    // Key response is stored in 2 ms steps, so 20 becomes 10 and 8ms becomes 4. Report rate is
    // stored as a step: 250 Hz is 1, 1000Hz is 3, and a bare 2 is taken as step 2.
    const Case cases[] = {
        {{"light", "--effect", "breathing"}, image::kLedEffect, 0x02},
        {{"light", "--effect", "Record Pattern"}, image::kLedEffect, 0x32},
        {{"light", "--effect", "随按渐灭"}, image::kLedEffect, 0x04},
        {{"light", "--effect", "0x37"}, image::kLedEffect, 0x37},
        {{"light", "--effect", "5"}, image::kLedEffect, 0x05},
        {{"light", "--speed", "9"}, image::kLedSpeed, 9},
        {{"light", "--brightness", "0"}, image::kLedBrightness, 0},
        {{"light", "--direction", "bottom"}, image::kLedDirection, 4},
        {{"light", "--direction", "2"}, image::kLedDirection, 2},
        {{"game-mode", "off"}, image::kGameMode, 0},
        {{"win-lock", "on"}, image::kWinLockOn, 1},
        {{"response", "20"}, image::kKeyResponse, 10},
        {{"response", "8ms"}, image::kKeyResponse, 4},
        {{"report-rate", "1000Hz"}, image::kReportRateStep, 3},
        {{"report-rate", "250"}, image::kReportRateStep, 1},
        {{"report-rate", "2"}, image::kReportRateStep, 2},
    };
    // Kept so the end of the test can show that none of these commands, run without --write,
    // reached the keyboard.
    const auto flash = Flash();
    for (const auto& c : cases) {
        auto before = Keymap();
        const auto outcome = Run(c.arguments);
        ASSERT_EQ(outcome.status, 0) << c.arguments[1] << ": " << outcome.err;
        auto after = Keymap();
        EXPECT_EQ(after.at(c.offset), c.value) << c.arguments[1];
        // Nothing else of the file changes.
        before.at(c.offset) = c.value;
        EXPECT_EQ(after, before) << c.arguments[1];
    }
    EXPECT_EQ(Flash(), flash) << "no command without --write touches the keyboard";
}

TEST_F(PanelCommandsTest, LightShowsNamesAndWhatTheEffectLeavesUnused) {
    ASSERT_EQ(Run({"light", "--effect", "static", "--speed", "3", "--brightness", "20", "--direction", "top"}).status, 0);
    // With no options, light prints the current values; the static effect leaves speed and
    // direction unused, and they are marked so but still shown.
    EXPECT_EQ(Run({"light"}).out,
              "effect: static (全亮, 0x01)\n"
              "speed: 3 (not used by this effect)\n"
              "brightness: 20\n"
              "direction: top (3) (not used by this effect)\n");
    // Key response 2 ms is stored as step 1, and 125 Hz is report rate step 0.
    EXPECT_EQ(Run({"response"}).out, "key response: 2 ms (1)\n");
    EXPECT_EQ(Run({"report-rate"}).out, "report rate: 125 Hz (step 0)\n");
}

TEST_F(PanelCommandsTest, WriteSendsAtOnceAndTheKeyboardHoldsIt) {
    const auto lit = Run({"light", "--effect", "marquee", "--write"});
    ASSERT_EQ(lit.status, 0) << lit.err;
    // With --write the change is sent at once, and the last output line names the file that was
    // sent.
    EXPECT_EQ(Lines(lit.out).back(), "wrote " + (folder / "keymap.bin").string() + " to the keyboard");
    ASSERT_EQ(Run({"response", "12", "--write"}).status, 0);
    // status exits 0 when the keyboard matches keymap.bin and 5 when they differ, so 0 shows the
    // keyboard took the change.
    EXPECT_EQ(Run({"status"}).status, 0);
    const auto info = Run({"info"});
    EXPECT_NE(info.out.find("lighting: effect marquee (跑马, 0x05)"), std::string::npos) << info.out;
    // info shows the keyboard's values; 12 ms is stored as 6.
    EXPECT_NE(info.out.find("key response: 12 ms (6)"), std::string::npos) << info.out;

    // A key's change and a loaded profile with --write reach the keyboard too.
    ASSERT_EQ(Run({"assign", "Esc", "key", "A", "--write"}).status, 0);
    EXPECT_EQ(Run({"status"}).status, 0);
    ASSERT_EQ(Run({"profile", "new"}).status, 0);
    // The profile is saved and exported to a file so it can be loaded back after `reset`.
    const auto saved = Run({"profile", "save", "Profile001", "--export", (folder / "mine.profile").string()});
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_EQ(Run({"reset"}).status, 0);
    // Loading from the exported file with --write must leave the keyboard matching keymap.bin,
    // with Esc assigned key A again.
    const auto loaded =
        Run({"profile", "load", "Profile001", "--file", (folder / "mine.profile").string(), "--write"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(Run({"status"}).status, 0);
    EXPECT_NE(Run({"keys"}).out.find("Esc       key A"), std::string::npos);
}

TEST_F(PanelCommandsTest, NamesListWhatTheCommandsTake) {
    const auto keys = Lines(Run({"names", "keys"}).out);
    EXPECT_EQ(keys.front(), "Esc");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "LCtrl"), keys.end());
    // Names come in pairs, the English name first and then the Chinese one, as breathing then 呼吸;
    // functions start the same way, with search then 搜索.
    const auto effects = Lines(Run({"names", "effects"}).out);
    EXPECT_EQ(effects.size(), 24u);
    EXPECT_EQ(effects[2], "breathing");
    EXPECT_EQ(effects[3], "呼吸");
    const auto functions = Lines(Run({"names", "functions"}).out);
    ASSERT_EQ(functions.size(), 46u);
    EXPECT_EQ(functions[0], "search");
    EXPECT_EQ(functions[1], "搜索");
    // An unknown list is a usage error, status 2.
    EXPECT_EQ(Run({"names", "colours"}).status, 2);
}

TEST_F(PanelCommandsTest, WrongArgumentsEndWithOneLineAndChangeNothing) {
    // Each case is a usage error: an out-of-range or unknown value, an option without its value,
    // an unknown option, an extra value, --write with nothing to change, or --json together with a
    // change.
    const std::vector<std::vector<std::string>> cases = {
        {"light", "--speed", "10"},
        {"light", "--speed", "-1"},
        {"light", "--brightness", "51"},
        {"light", "--effect", "disco"},
        {"light", "--effect", "0x07"},
        {"light", "--direction", "up"},
        {"light", "--direction", "5"},
        {"light", "--speed"},
        {"light", "--colour", "red"},
        {"light", "--write"},
        {"--json", "light", "--effect", "wave"},
        {"game-mode", "yes"},
        {"win-lock", "1"},
        {"response", "3"},
        {"response", "22"},
        {"response", "0"},
        {"report-rate", "300"},
        {"report-rate", "4"},
        {"report-rate", "3Hz"},
        {"report-rate", "1000", "2000"},
        {"firmware", "--now"},
    };
    const auto keymap = Keymap();
    const auto flash = Flash();
    // Every refusal must exit 2, print exactly one error line and write nothing to standard
    // output.
    for (const auto& arguments : cases) {
        const auto outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments[1];
        EXPECT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // Neither keymap.bin nor the keyboard changed across all the refusals.
    EXPECT_EQ(Keymap(), keymap);
    EXPECT_EQ(Flash(), flash);
}

TEST_F(PanelCommandsTest, WriteWithoutAKeyboardLeavesKeymapAlone) {
    const auto keymap = Keymap();
    // Without --simulate the test's keyboard is unplugged.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"light", "--effect", "wave", "--write"}, {"game-mode", "on", "--write"}, {"assign", "Esc", "key", "A", "--write"},
             {"macro", "add", "M", "+A", "-A", "--write"}}) {
        auto withFolder = arguments;
        // RunCliForTest is not bound to the folder, so --data-dir is put first to point it there.
        withFolder.insert(withFolder.begin(), {"--data-dir", folder.path().string()});
        const auto outcome = testing::RunCliForTest(withFolder);
        // Exit status 3, with a single fixed line, means no keyboard was found; the check after
        // the loop shows the valid change was not kept in keymap.bin either.
        EXPECT_EQ(outcome.status, 3) << arguments[0];
        EXPECT_EQ(outcome.err, "solvane-cli: no keyboard found\n");
    }
    EXPECT_EQ(Keymap(), keymap);
}

// A virtual keyboard with firmware 1.1 against VER.bin's expected version.
class FirmwareTest : public ::testing::Test {
protected:
    // Writes a VER.bin with the given expected version into the program folder. Starting a program
    // is replaced by a recorder. Then `firmware` runs against the simulated keyboard.
    testing::CliOutcome Check(const char* expected, std::vector<std::string> arguments) {
        // Bytes 5 and 7 hold the digits.
        const std::string ver = std::string("VER00") + expected[0] + "." + expected[2] + "0000";
        EXPECT_TRUE(WriteFileAtomically(program / "VER.bin",
                                        std::span(reinterpret_cast<const std::uint8_t*>(ver.data()), ver.size())));
        CliEnvironment environment = testing::TestCliEnvironment();
        environment.programFolder = program.path();
        // Nothing is launched: the path is only recorded, and it must be started in the program
        // folder.
        environment.startProgram = [this](const std::filesystem::path& started, const std::filesystem::path& in) {
            this->started.push_back(started);
            EXPECT_EQ(in, program.path());
            return Status::Ok();
        };
        arguments.insert(arguments.begin(), {"--simulate", "firmware"});
        return testing::RunCliWith(environment, arguments);
    }

    testing::TempFolder program;
    std::vector<std::filesystem::path> started;
};

TEST_F(FirmwareTest, AnOlderKeyboardIsOfferedTheUpdateByTextAndExitStatus) {
    struct Case {
        const char* expected;
        int status;
        const char* update;
    };
    // The simulated keyboard has 1.1. An expected 1.2 or 2.0 offers the update, with exit status
    // 5. An expected 1.1 or the older 0.9 exits 0.
    for (const Case& c : {Case{"1.2", 5, "offered (the keyboard's firmware is older)"}, Case{"1.1", 0, "not needed"},
                          Case{"0.9", 0, "not needed"}, Case{"2.0", 5, "offered (the keyboard's firmware is older)"}}) {
        const auto outcome = Check(c.expected, {});
        EXPECT_EQ(outcome.status, c.status) << c.expected;
        EXPECT_EQ(outcome.out, "keyboard firmware: 1.1\nexpected firmware: " + std::string(c.expected) +
                                   "\nupdate: " + c.update + "\n");
    }
    // The JSON form reports the offer and the expected version's parts.
    const auto json = nlohmann::json::parse(Check("1.2", {"--json"}).out);
    EXPECT_EQ(json["updateOffered"], true);
    EXPECT_EQ(json["expected"]["minor"], 2);
    // Without --update no program is started, even when an update is offered.
    EXPECT_TRUE(started.empty());
}

TEST_F(FirmwareTest, UpdateStartsTheUpdaterOnlyWhenOneIsOffered) {
    // When nothing is offered, --update starts nothing and exits 0.
    EXPECT_EQ(Check("1.1", {"--update"}).status, 0);
    EXPECT_TRUE(started.empty());
    const auto offered = Check("1.3", {"--update"});
    EXPECT_EQ(offered.status, 0) << offered.err;
    ASSERT_EQ(started.size(), 1u);
    // When an update is offered, Solvane_Update in the program folder is started exactly once.
    EXPECT_EQ(started[0], program / "Solvane_Update");
    EXPECT_EQ(Lines(offered.out).back(), "started the firmware updater " + (program / "Solvane_Update").string());
}

TEST_F(PanelCommandsTest, JsonDocumentsAreVersionedAndCarryTheValues) {
    ASSERT_EQ(Run({"macro", "add", "Copy", "+LCtrl", "+C", "-C", "-LCtrl"}).status, 0);
    ASSERT_EQ(Run({"assign", "F2", "macro", "0"}).status, 0);
    ASSERT_EQ(Run({"profile", "new"}).status, 0);
    ASSERT_EQ(Run({"write"}).status, 0);
    // Prepends --json and parses without throwing (a parse error yields a discarded value), then
    // checks that the document's version is 1.
    const auto document = [this](std::vector<std::string> arguments, int status = 0) {
        arguments.insert(arguments.begin(), "--json");
        const auto outcome = Run(arguments);
        EXPECT_EQ(outcome.status, status) << arguments[1] << ": " << outcome.err;
        const auto parsed = nlohmann::json::parse(outcome.out, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << outcome.out;
        EXPECT_EQ(parsed.value("version", 0), 1) << arguments[1];
        return parsed;
    };
    const auto info = document({"info"});
    // These values are what `read` took from the simulated keyboard: wave, moving left, 125 Hz and
    // 2 ms.
    EXPECT_EQ(info["lighting"]["effect"]["name"], "wave");
    EXPECT_EQ(info["lighting"]["effect"]["chineseName"], "波浪");
    EXPECT_EQ(info["reportRate"]["hz"], 125);
    EXPECT_EQ(info["keyResponse"]["ms"], 2);
    EXPECT_EQ(info["keyboard"]["firmware"]["minor"], 1);
    EXPECT_EQ(document({"light"})["lighting"]["direction"]["name"], "left");
    const auto keys = document({"keys"});
    EXPECT_EQ(keys["keys"].size(), 87u);
    // keys[2] is F2, which the setup assigned macro 0, so it is marked as changed.
    EXPECT_EQ(keys["keys"][2]["assign"], (nlohmann::json{{"type", "macro"}, {"macro", 0}}));
    EXPECT_EQ(keys["keys"][2]["changed"], true);
    EXPECT_EQ(document({"macro", "list"})["macros"][0]["name"], "Copy");
    const auto shown = document({"macro", "show", "0"});
    EXPECT_EQ(shown["macro"]["events"].size(), 4u);
    // A macro added without --delays still gives each event a delayMs, here 1.
    EXPECT_EQ(shown["macro"]["events"][1], (nlohmann::json{{"action", "press"}, {"key", "C"}, {"delayMs", 1}}));
    EXPECT_EQ(document({"profile", "list"})["profiles"], nlohmann::json::array({"Profile001"}));
    EXPECT_EQ(document({"status"})["same"], true);
    // write leaves a snapshot in history, labelled as taken before `write`.
    EXPECT_EQ(document({"history"})["snapshots"][0]["before"], "write");
    ASSERT_EQ(Run({"light", "--brightness", "7"}).status, 0);
    // A change not yet written makes status exit 5 and list lighting as the first section that
    // differs.
    const auto differs = document({"status"}, 5);
    EXPECT_EQ(differs["differences"][0]["section"], "lighting");
}

}  // namespace
}  // namespace solvane
