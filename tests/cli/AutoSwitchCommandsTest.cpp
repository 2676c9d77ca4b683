// auto and profile activate.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/AtomicFile.h"
#include "profiles/AutoSwitchRules.h"
#include "profiles/FolderSnapshot.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::Lines;

// Each test gets a fresh temporary data folder and a fresh test CLI environment, so no rules file
// or profile is carried from one test to the next. A test that sets environment.callWindow before
// Run changes how that run reaches the running window.
class AutoSwitchCommandsTest : public ::testing::Test {
protected:
    // Every run is pointed at the fixture's folder and uses the fixture's environment as it stands
    // at the call.
    testing::CliOutcome Run(std::vector<std::string> arguments) {
        return testing::RunCliWith(environment, testing::InFolder(folder.path(), std::move(arguments)));
    }
    // Writes Game.bin and Desk.bin under Configure, each image::kSize zero bytes. These two files
    // are what the steps below accept as profile names; any other name is refused.
    void MakeProfiles() {
        for (const char* name : {"Game", "Desk"}) {
            std::filesystem::create_directories(folder / "Configure");
            ASSERT_TRUE(WriteFileAtomically(folder / "Configure" / (std::string(name) + ".bin"),
                                            std::vector<std::uint8_t>(image::kSize)));
        }
    }

    testing::TempFolder folder;
    CliEnvironment environment = testing::TestCliEnvironment();
    // Filled by the fake callWindow hooks below, one entry per call, in order, so a test can check
    // which member was called and with what arguments.
    std::vector<WindowCall> calls;  // what the fake running window was asked
};

TEST_F(AutoSwitchCommandsTest, EachSubcommandChangesTheRulesFileAndSaysSo) {
    MakeProfiles();
    struct Step {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    // Printed on stderr after add, default and remove succeed while no window answers. In the
    // steps below, off and notify succeed with an empty stderr instead.
    const std::string notRunning =
        "solvane-cli: note: the window is not running: nothing switches until it runs (in the tray is enough)\n";
    // The steps run in order on one folder, and each depends on what the earlier ones left.
    // Barsgame and org.example.Editor are added, then the editor rule is removed as
    // ORG.EXAMPLE.EDITOR, so removal matches regardless of case and the last listing shows only
    // Barsgame -> Game. Status 1 marks a refused value (unknown profile, bad name, missing rule)
    // and status 2 a malformed command line.
    const Step steps[] = {
        {{"auto"}, 0,
         "switching: on\nnotifications: on\ndefault: none (other applications leave the keyboard as it is)\n"
         "source: none (the window is not running)\nrules: none\n",
         ""},
        {{"auto", "add", "Barsgame", "Game"}, 0, "rule: Barsgame -> Game\n", notRunning},
        {{"auto", "add", "steam_app_570", "Nope"}, 1, "", "solvane-cli: no profile named Nope\n"},
        {{"auto", "add", "a\tb", "Game"}, 1, "",
         "solvane-cli: an application name cannot hold control characters or invalid UTF-8\n"},
        {{"auto", "add", "org.example.Editor", "Desk"}, 0, "rule: org.example.Editor -> Desk\n", notRunning},
        {{"auto", "default", "Desk"}, 0, "default: Desk\n", notRunning},
        {{"auto", "default", "../Game"}, 1, "", "solvane-cli: no profile named ../Game\n"},
        {{"auto", "remove", "ORG.EXAMPLE.EDITOR"}, 0, "removed the rule for ORG.EXAMPLE.EDITOR\n", notRunning},
        {{"auto", "remove", "xterm"}, 1, "", "solvane-cli: no rule for xterm\n"},
        {{"auto", "off"}, 0, "switching: off\n", ""},
        {{"auto", "notify", "off"}, 0, "notifications: off\n", ""},
        {{"auto", "notify", "maybe"}, 2, "", "solvane-cli: auto notify needs on or off (see solvane-cli --help)\n"},
        {{"auto", "add"}, 2, "", "solvane-cli: auto add needs an application and a profile (see solvane-cli --help)\n"},
        {{"auto", "on", "now"}, 2, "", "solvane-cli: auto on takes no argument (see solvane-cli --help)\n"},
        {{"auto", "maybe"}, 2, "", "solvane-cli: unknown auto subcommand maybe (see solvane-cli --help)\n"},
        {{"auto"}, 0, "switching: off\nnotifications: off\ndefault: Desk\nsource: none (the window is not running)\nrules:\n  Barsgame -> Game\n",
         ""},
    };
    for (const auto& step : steps) {
        const auto outcome = Run(step.arguments);
        // Labels each failure by its subcommand; for example {"auto", "add", "Barsgame", "Game"}
        // is labelled "add", and the bare {"auto"} is labelled "auto".
        const std::string what = step.arguments.size() > 1 ? step.arguments[1] : "auto";
        EXPECT_EQ(outcome.status, step.status) << what << ": " << outcome.err;
        EXPECT_EQ(outcome.out, step.out) << what;
        EXPECT_EQ(outcome.err, step.err) << what;
    }
    // Reads the file back, so the state the last listing printed is also what was written to disk.
    auto rules = LoadAutoSwitchRules(folder.path());
    ASSERT_TRUE(rules);
    EXPECT_FALSE(rules->enabled);
    EXPECT_FALSE(rules->notify);
    EXPECT_EQ(rules->defaultProfile, "Desk");
    EXPECT_EQ(rules->rules, (std::vector<AutoSwitchRule>{{"Barsgame", "Game"}}));
}

TEST_F(AutoSwitchCommandsTest, JsonShowsTheRulesAndTheSourceTheWindowUses) {
    MakeProfiles();
    ASSERT_EQ(Run({"auto", "add", "Barsgame", "Game"}).status, 0);
    // The fake window answers every call with "x11", which the JSON output must report as the
    // source.
    environment.callWindow = [this](const WindowCall& call) -> std::optional<Result<std::string>> {
        calls.push_back(call);
        return Result<std::string>(std::string("x11"));
    };
    const auto outcome = Run({"--json", "auto"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // "default" is null because no default was set in this test, and "source" comes from the
    // window's answer rather than from the file.
    EXPECT_EQ(nlohmann::json::parse(outcome.out),
              nlohmann::json::parse(R"({"version":1,"enabled":true,"notify":true,"default":null,
                  "rules":[{"application":"Barsgame","profile":"Game"}],"source":"x11"})"));
    // Listing asks the window exactly once, through its Source member.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].member, "Source");
    // --json is accepted only for the listing; combined with a changing subcommand like on, it is
    // a usage error (status 2).
    EXPECT_EQ(Run({"--json", "auto", "on"}).status, 2);
}

// A damaged rules file stops every subcommand and is never overwritten.
TEST_F(AutoSwitchCommandsTest, ADamagedRulesFileIsRefusedAndKept) {
    MakeProfiles();
    // "{}" parses as JSON but carries no version, which is what the error message below names.
    const std::vector<std::uint8_t> damaged{'{', '}'};
    ASSERT_TRUE(WriteFileAtomically(AutoSwitchFileIn(folder.path()), damaged));
    // Both the listing and the changing subcommands are refused with status 1, so no subcommand
    // gets past the check.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"auto"}, {"auto", "add", "x", "Game"}, {"auto", "off"}, {"auto", "default", "none"}}) {
        const auto outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "solvane-cli: the switching rules in " + AutoSwitchFileIn(folder.path()).string() +
                                   " are damaged (no version); the file was left as it is: mend or remove it\n");
    }
    // The file's bytes are unchanged, so no subcommand rewrote it on the way out.
    EXPECT_EQ(testing::FileBytes(AutoSwitchFileIn(folder.path())), damaged);
}

TEST_F(AutoSwitchCommandsTest, ActivateGoesThroughTheRunningWindowWhenThereIsOne) {
    MakeProfiles();
    // The fake window refuses Nope with NotFound and accepts any other name with an empty answer.
    // The CLI passes the window's message on as its own error, with status 1.
    environment.callWindow = [this](const WindowCall& call) -> std::optional<Result<std::string>> {
        calls.push_back(call);
        if (call.arguments.at(0) == "Nope") {
            return Result<std::string>(Status(ErrorCode::NotFound, "no profile named Nope"));
        }
        return Result<std::string>(std::string());
    };
    // Taken before the two activations; an identical tree afterwards shows that the CLI wrote
    // nothing itself.
    const auto before = testing::SnapshotTree(folder.path());
    auto outcome = Run({"profile", "activate", "Game"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "activated Game (through the running window)\n");
    outcome = Run({"profile", "activate", "Nope"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "solvane-cli: no profile named Nope\n");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].member, "ActivateProfile");
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"Game"});
    EXPECT_EQ(testing::SnapshotTree(folder.path()), before) << "the window does the work, not the CLI";
}

TEST_F(AutoSwitchCommandsTest, WithoutAWindowActivateLoadsAndWritesTheProfile) {
    // Builds Profile001 through the CLI itself (Esc assigned to key A), then runs reset before
    // activating it.
    ASSERT_EQ(Run({"read"}).status, 0);
    ASSERT_EQ(Run({"profile", "new"}).status, 0);
    ASSERT_EQ(Run({"assign", "Esc", "key", "A"}).status, 0);
    ASSERT_EQ(Run({"profile", "save", "Profile001"}).status, 0);
    ASSERT_EQ(Run({"reset"}).status, 0);
    // A window that is not there answers nothing.
    environment.callWindow = [](const WindowCall&) -> std::optional<Result<std::string>> { return std::nullopt; };
    const auto activated = Run({"profile", "activate", "Profile001"});
    ASSERT_EQ(activated.status, 0) << activated.err;
    // Without an answering window, the CLI does the work itself: it sends the key map, writes
    // keymap.bin to the keyboard and then reports the activation.
    EXPECT_EQ(Lines(activated.out),
              (std::vector<std::string>{"sent key map, enable bits",
                                        "wrote " + (folder / "keymap.bin").string() + " to the keyboard",
                                        "activated Profile001"}));
    EXPECT_EQ(Run({"status"}).status, 0) << "the keyboard holds keymap.bin";
    // The Esc line of keys shows key A again, so the saved profile's assignment is what keymap.bin
    // now holds.
    EXPECT_NE(Run({"keys"}).out.find("Esc       key A"), std::string::npos);

    const auto before = testing::SnapshotTree(folder.path());
    // A name that looks like a path ("../keymap") is refused just like an unknown one, with the
    // same message.
    for (const char* name : {"Nope", "../keymap"}) {
        const auto missing = Run({"profile", "activate", name});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err, std::string("solvane-cli: no profile named ") + name + "\n");
    }
    // The refused activations leave the folder exactly as it was.
    EXPECT_EQ(testing::SnapshotTree(folder.path()), before);
}

}  // namespace
}  // namespace solvane
