/*
 * Checks the switching rules on their own: ProfileFor picks the profile for the names of the
 * application in front, AddRule and RemoveRule edit the rule list with application names compared
 * regardless of case, and profile renames and deletions are carried into the rules and the
 * default. The rules are built in memory by GameRules, then saved and loaded through a temporary
 * data folder. A damaged file is refused with a fixed message and must stay byte for byte as it
 * was, even when a profile rename goes through the file.
 */
#include <gtest/gtest.h>

#include "common/AtomicFile.h"
#include "profiles/AutoSwitchRules.h"
#include "profiles/FolderSnapshot.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::FileBytes;

// Two rules, Barsgame first, and Desk as the default for every other application.
AutoSwitchRules GameRules() {
    AutoSwitchRules rules;
    EXPECT_TRUE(AddRule(rules, "Barsgame", "Game"));
    EXPECT_TRUE(AddRule(rules, "org.example.Editor", "Work"));
    rules.defaultProfile = "Desk";
    return rules;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(AutoSwitchRulesTest, TheApplicationInFrontGetsItsRuleElseTheDefault) {
    struct Case {
        std::vector<std::string> names;
        std::optional<std::string> profile;
    };
    const Case cases[] = {
        {{"barsgame", "Barsgame"}, "Game"},          // X11 WM_CLASS instance and class
        {{"", "", "BARSGAME"}, "Game"},              // any name, any case
        {{"ORG.EXAMPLE.EDITOR"}, "Work"},            // a Wayland app id
        {{"org.example.Editor", "barsgame"}, "Game"},  // the rule added first wins
        {{"barsgames"}, "Desk"},                     // a longer name is another application
        {{}, "Desk"},
    };
    const AutoSwitchRules rules = GameRules();
    for (const auto& c : cases) {
        // Every name is tried against the rules in rule order, so the first rule any name matches
        // wins.
        EXPECT_EQ(ProfileFor(rules, {c.names}), c.profile) << (c.names.empty() ? "" : c.names.back());
    }
    AutoSwitchRules noDefault = rules;
    noDefault.defaultProfile.reset();
    // No matching rule and no default give no profile.
    EXPECT_EQ(ProfileFor(noDefault, {{"xterm"}}), std::nullopt);
    AutoSwitchRules off = rules;
    off.enabled = false;
    // Switched off, neither the rules nor the default apply.
    EXPECT_EQ(ProfileFor(off, {{"barsgame"}}), std::nullopt);
    EXPECT_EQ(ProfileFor(off, {{"xterm"}}), std::nullopt);
}

TEST(AutoSwitchRulesTest, AddingAnApplicationAgainChangesItsRuleAndBadNamesAreRefused) {
    AutoSwitchRules rules = GameRules();
    // Adding an application that matches regardless of case changes that rule's profile in place,
    // keeping its position and its first spelling.
    ASSERT_TRUE(AddRule(rules, "BARSGAME", "Other"));
    EXPECT_EQ(rules.rules, (std::vector<AutoSwitchRule>{{"Barsgame", "Other"}, {"org.example.Editor", "Work"}}));
    // Empty, holding a line break, not valid UTF-8, and one character past the limit: each is
    // InvalidArgument.
    for (const std::string& bad : {std::string(), std::string("a\nb"), std::string("\xff"),
                                  std::string(kApplicationNameLimit + 1, 'a')}) {
        EXPECT_EQ(AddRule(rules, bad, "Game").code(), ErrorCode::InvalidArgument) << bad;
    }
    // An empty profile name is refused too, and none of the refused calls changed the two rules.
    EXPECT_EQ(AddRule(rules, "x", "").code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(rules.rules.size(), 2u);
    // Removal also ignores case; a second removal finds nothing and gives NotFound.
    EXPECT_TRUE(RemoveRule(rules, "barsGAME"));
    EXPECT_EQ(RemoveRule(rules, "barsgame").code(), ErrorCode::NotFound);
    EXPECT_EQ(rules.rules, (std::vector<AutoSwitchRule>{{"org.example.Editor", "Work"}}));
}

TEST(AutoSwitchRulesTest, RenamedAndDeletedProfilesTakeRulesAndDefaultAlong) {
    AutoSwitchRules rules = GameRules();
    ASSERT_TRUE(AddRule(rules, "steam", "Game"));
    // The count is rules plus default changed: Game names two rules, Desk only the default, Nope
    // nothing.
    EXPECT_EQ(RenameProfileInRules(rules, "Game", "Play"), 2u);
    EXPECT_EQ(RenameProfileInRules(rules, "Desk", "Home"), 1u);
    EXPECT_EQ(RenameProfileInRules(rules, "Nope", "X"), 0u);
    EXPECT_EQ(rules.defaultProfile, "Home");
    // Forgetting removes the rules that name the profile, and forgetting the default's profile
    // clears the default.
    EXPECT_EQ(ForgetProfileInRules(rules, "Play"), 2u);
    EXPECT_EQ(rules.rules, (std::vector<AutoSwitchRule>{{"org.example.Editor", "Work"}}));
    EXPECT_EQ(ForgetProfileInRules(rules, "Home"), 1u);
    EXPECT_EQ(rules.defaultProfile, std::nullopt);
}

TEST(AutoSwitchRulesTest, TheFileKeepsEverythingAndAMissingFileIsEmptyRules) {
    testing::TempFolder data;
    // A data folder without a rules file loads as default rules, not as an error.
    auto missing = LoadAutoSwitchRules(data.path());
    ASSERT_TRUE(missing) << missing.status().message();
    EXPECT_EQ(missing.value(), AutoSwitchRules{});

    AutoSwitchRules rules = GameRules();
    rules.enabled = false;
    rules.notify = false;
    // Non-ASCII names and a space survive saving and loading.
    ASSERT_TRUE(AddRule(rules, "游戏", "配置 1"));
    ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules));
    auto loaded = LoadAutoSwitchRules(data.path());
    ASSERT_TRUE(loaded) << loaded.status().message();
    EXPECT_EQ(loaded.value(), rules);
}

// A damaged file is refused with its name and why, and stays exactly as it was.
TEST(AutoSwitchRulesTest, ADamagedFileIsRefusedAndLeftAsItIs) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::string head = R"({"version":1,"enabled":true,"default":null,)";
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"version\":1,", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"version":2,"enabled":true,"default":null,"rules":[]})", "version 2, this program reads version 1"},
        {R"({"version":1,"enabled":"yes","default":null,"rules":[]})", "\"enabled\" is not true or false"},
        {R"({"version":1,"enabled":true,"default":3,"rules":[]})", "\"default\" is not a profile name or null"},
        {R"({"version":1,"enabled":true,"notify":1,"default":null,"rules":[]})", "\"notify\" is not true or false"},
        {head + R"("rules":{}})", "\"rules\" is not a list"},
        {head + R"("rules":[{"application":"a"}]})", "a rule without an application or a profile"},
        {head + R"("rules":[{"application":"a","profile":"x"},{"application":"A","profile":"y"}]})",
         "two rules for A"},
        {head + "\"rules\":[{\"application\":\"\xff\",\"profile\":\"x\"}]}", "not valid JSON"},
    };
    testing::TempFolder data;
    const auto path = AutoSwitchFileIn(data.path());
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(path, Bytes(c.text)));
        const auto loaded = LoadAutoSwitchRules(data.path());
        ASSERT_FALSE(loaded) << c.text;
        // The message names the full path and the reason and says the file was kept.
        EXPECT_EQ(loaded.status().message(), "the switching rules in " + path.string() + " are damaged (" +
                                                 c.reason + "); the file was left as it is: mend or remove it");
        // What follows a profile's rename leaves the damaged file alone too.
        EXPECT_FALSE(RenameProfileInRulesFile(data.path(), "x", "z")) << c.text;
        // The bytes are compared exactly, so any rewrite of the file, even with the same meaning,
        // would fail.
        EXPECT_EQ(FileBytes(path), Bytes(c.text));
    }
}

}  // namespace
}  // namespace solvane
