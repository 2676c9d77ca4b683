// The dialog of automatic switching without its window: what each part does to the rules file,
// what a new rule can name, and when the window must say how to enable the GNOME extension.
#include <gtest/gtest.h>

#include "common/AtomicFile.h"
#include "profiles/AutoSwitchDialogText.h"
#include "profiles/AutoSwitchModel.h"
#include "profiles/FolderSnapshot.h"
#include "profiles/ProfileFiles.h"
#include "support/FakePrompts.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

namespace text = autoswitch_dialog_text;
using autoswitch_layout::Part;
using testing::FileBytes;

// Copies the text's bytes unchanged, for writing files and comparing their contents.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Each test gets a data folder holding profiles Work and Game plus two entries that are not
// profiles, and a model on that folder whose messages go to FakePrompts.
class AutoSwitchModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteEmptyProfiles(data.path(), {"Work", "Game"});
        // Not profiles: another ending, a folder.
        ASSERT_TRUE(WriteFileAtomically(ProfileFolderIn(data.path()) / "notes.txt", Bytes("notes")));
        std::filesystem::create_directories(ProfileFolderIn(data.path()) / "Old.bin");
    }

    // Reads the rules file afresh; if it cannot be loaded the test fails but empty rules are
    // returned so the comparison can still run.
    AutoSwitchRules OnFile() {
        auto rules = LoadAutoSwitchRules(data.path());
        EXPECT_TRUE(rules);
        return rules ? rules.value() : AutoSwitchRules{};
    }

    // Just the text of each message shown, in order, for comparison with the dialog texts.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& message : prompts.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    testing::TempFolder data;
    testing::FakePrompts prompts;
    // Declared after data and prompts, so both exist when the model is built from them.
    AutoSwitchModel model{data.path(), prompts};
};

TEST_F(AutoSwitchModelTest, OpensWithTheFilesRulesAndTheProfileNamesSorted) {
    AutoSwitchRules rules;
    ASSERT_TRUE(AddRule(rules, "barsgame", "Game"));
    rules.defaultProfile = "Work";
    rules.notify = false;
    ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules));
    model.Open();
    EXPECT_EQ(model.rules(), rules);
    EXPECT_FALSE(model.damage());
    // Only files with the profile ending count, so notes.txt and the folder Old.bin are left out,
    // and the names come sorted.
    EXPECT_EQ(model.profiles(), (std::vector<std::string>{"Game", "Work"}));
    EXPECT_TRUE(model.ProfileExists("Game"));
    EXPECT_FALSE(model.ProfileExists("Old"));
}

TEST_F(AutoSwitchModelTest, EveryChangeKeepsWhatAnotherProgramChangedMeanwhile) {
    model.Open();
    // solvane-cli adds a rule and turns switching off while the dialog is open.
    AutoSwitchRules elsewhere;
    ASSERT_TRUE(AddRule(elsewhere, "editor", "Work"));
    elsewhere.enabled = false;
    ASSERT_TRUE(SaveAutoSwitchRules(data.path(), elsewhere));

    // Add rereads the file before changing it, so the rule and enabled false written elsewhere
    // survive, and the model's own copy then matches the file.
    ASSERT_TRUE(model.Add("barsgame", "Game"));
    AutoSwitchRules expected = elsewhere;
    ASSERT_TRUE(AddRule(expected, "barsgame", "Game"));
    EXPECT_EQ(OnFile(), expected);
    EXPECT_EQ(model.rules(), expected);

    ASSERT_TRUE(model.SetDefault("Work"));
    ASSERT_TRUE(model.SetNotify(false));
    // Pressing Enabled turns the file's enabled, set to false elsewhere, back to true.
    EXPECT_EQ(model.Press(Part::Enabled, std::nullopt), AutoSwitchAction::ShowRules);
    expected.defaultProfile = "Work";
    expected.notify = false;
    expected.enabled = true;
    EXPECT_EQ(OnFile(), expected);
    ASSERT_TRUE(model.SetDefault(std::nullopt));
    EXPECT_EQ(OnFile().defaultProfile, std::nullopt);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AutoSwitchModelTest, ARuleIsChangedAndRemovedByItsApplicationWhereverTheFileHasItNow) {
    AutoSwitchRules rules;
    ASSERT_TRUE(AddRule(rules, "a", "Work"));
    ASSERT_TRUE(AddRule(rules, "b", "Work"));
    ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules));
    model.Open();
    // Meanwhile "a" went, so "b" is first on file but second in the dialog.
    ASSERT_TRUE(RemoveRule(rules, "a"));
    ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules));

    // Row 1 is the dialog's "b"; the rule is found by its application in the file as it is now,
    // where "b" is first.
    ASSERT_TRUE(model.SetProfile(1, "Game"));
    EXPECT_EQ(OnFile().rules, (std::vector<AutoSwitchRule>{{"b", "Game"}}));
    // After that change the model holds the file's rules, so row 0 is now "b"; removing row 0 then
    // leaves both file and model empty.
    ASSERT_TRUE(model.SetProfile(0, "Game"));
    EXPECT_EQ(model.Press(Part::RemoveRule, 0), AutoSwitchAction::ShowRules);
    EXPECT_TRUE(OnFile().rules.empty());
    EXPECT_TRUE(model.rules().rules.empty());
}

TEST_F(AutoSwitchModelTest, PartsThatNeedARuleOrAProfileSaySoInsteadOfOpeningAChoice) {
    AutoSwitchRules rules;
    ASSERT_TRUE(AddRule(rules, "barsgame", "Game"));
    ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules));
    model.Open();
    // "editor" has no rule yet, so adding from the running applications has something to offer.
    model.setApplications({"x11", {}, {"editor"}, {}, false}, {});
    struct Case {
        Part part;
        std::optional<std::size_t> selection;
        AutoSwitchAction action;
        std::string message;
    };
    // With one rule row 1 does not exist, so RemoveRule asks for a selection just as ChangeProfile
    // with none does.
    const Case cases[] = {
        {Part::ChangeProfile, std::nullopt, AutoSwitchAction::None, std::string(text::kSelectRule)},
        {Part::RemoveRule, 1, AutoSwitchAction::None, std::string(text::kSelectRule)},
        {Part::ChangeProfile, 0, AutoSwitchAction::ChooseRuleProfile, ""},
        {Part::AddRunning, std::nullopt, AutoSwitchAction::ChooseApplication, ""},
        {Part::AddByName, std::nullopt, AutoSwitchAction::AddTypedName, ""},
        {Part::ChangeDefault, std::nullopt, AutoSwitchAction::ChooseDefault, ""},
        {Part::Close, std::nullopt, AutoSwitchAction::Close, ""},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        EXPECT_EQ(model.Press(c.part, c.selection), c.action) << static_cast<int>(c.part);
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << static_cast<int>(c.part);
    }
    // None of the presses changed the file: opening a choice saves nothing by itself.
    EXPECT_EQ(OnFile(), rules);

    // Nothing left to add from the running ones.
    model.setApplications({"x11", {}, {"BARSGAME"}, {}, false}, {});
    prompts.messages.clear();
    EXPECT_EQ(model.Press(Part::AddRunning, std::nullopt), AutoSwitchAction::None);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string(text::kNoCandidates)});

    // Without a profile a rule could name none.
    std::filesystem::remove_all(ProfileFolderIn(data.path()));
    // Reopened with the profile folder gone, so the model lists no profiles.
    model.Open();
    for (const Part part : {Part::AddRunning, Part::AddByName, Part::ChangeProfile}) {
        prompts.messages.clear();
        // Every part that would make or change a rule refuses first with kNoProfiles, even
        // ChangeProfile with the valid row 0.
        EXPECT_EQ(model.Press(part, 0), AutoSwitchAction::None);
        EXPECT_EQ(Messages(), std::vector<std::string>{std::string(text::kNoProfiles)});
    }
}

TEST_F(AutoSwitchModelTest, ProfilesMadeOrRenamedElsewhereAfterOpeningAreSeenAtTheNextPress) {
    std::filesystem::remove_all(ProfileFolderIn(data.path()));
    model.Open();
    ASSERT_TRUE(model.profiles().empty());
    testing::WriteEmptyProfiles(data.path(), {"Game"});
    // Each press rereads the profile folder, so Game, written after Open, is seen without
    // reopening.
    EXPECT_EQ(model.Press(Part::AddByName, std::nullopt), AutoSwitchAction::AddTypedName);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(model.ProfileExists("Game"));

    std::filesystem::rename(ProfileFolderIn(data.path()) / "Game.bin", ProfileFolderIn(data.path()) / "Race.bin");
    EXPECT_EQ(model.Press(Part::ChangeDefault, std::nullopt), AutoSwitchAction::ChooseDefault);
    // The renamed file replaces the old name in the list.
    EXPECT_EQ(model.profiles(), std::vector<std::string>{"Race"});
}

TEST_F(AutoSwitchModelTest, ADamagedFileIsShownWithItsMessageAndNeverWrittenOver) {
    const auto file = AutoSwitchFileIn(data.path());
    ASSERT_TRUE(WriteFileAtomically(file, Bytes("{\"v")));
    const auto before = FileBytes(file);
    model.Open();
    ASSERT_TRUE(model.damage());
    // The damage message names the rules file.
    EXPECT_NE(model.damage()->message().find(kAutoSwitchFileName), std::string::npos) << model.damage()->message();

    for (const Part part : {Part::Enabled, Part::Notify, Part::AddByName, Part::ChangeDefault}) {
        prompts.messages.clear();
        EXPECT_EQ(model.Press(part, std::nullopt), AutoSwitchAction::None);
        ASSERT_EQ(prompts.messages.size(), 1u);
        // Each of these presses opens nothing and shows kDamaged followed by the load message.
        EXPECT_EQ(prompts.messages[0].text, std::string(text::kDamaged) + model.damage()->message());
    }
    EXPECT_FALSE(model.Add("barsgame", "Game"));
    EXPECT_FALSE(model.SetDefault(std::nullopt));
    // Close still works, so the dialog can always be left.
    EXPECT_EQ(model.Press(Part::Close, std::nullopt), AutoSwitchAction::Close);
    EXPECT_EQ(FileBytes(file), before);
}

TEST_F(AutoSwitchModelTest, AFileDamagedWhileTheDialogIsOpenStopsTheChangeAndIsKept) {
    model.Open();
    const auto file = AutoSwitchFileIn(data.path());
    ASSERT_TRUE(WriteFileAtomically(file, Bytes("[]")));
    // Add rereads the file, finds a JSON list instead of an object, records the damage and writes
    // nothing.
    EXPECT_FALSE(model.Add("barsgame", "Game"));
    EXPECT_TRUE(model.damage());
    EXPECT_EQ(FileBytes(file), Bytes("[]"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.rfind(std::string(text::kDamaged), 0), 0u);
}

TEST_F(AutoSwitchModelTest, WhileAnotherProgramHoldsTheFolderTheChangeWaitsThenSaysItWasNotSaved) {
    model.Open();
    int toldBusy = 0;
    // The callback counts how often the model reports the folder busy; the wait given is zero
    // milliseconds.
    model.setFolderLock({[&] { ++toldBusy; }, std::chrono::milliseconds(0)});
    {
        auto other = DataFolderLock::Acquire(data.path());
        ASSERT_TRUE(other);
        EXPECT_FALSE(model.Add("barsgame", "Game"));
        EXPECT_EQ(toldBusy, 1);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text.rfind(std::string(text::kCannotSave), 0), 0u);
        // The refused change leaves no rules file behind.
        EXPECT_FALSE(std::filesystem::exists(AutoSwitchFileIn(data.path())));
    }
    // Once the other lock is released at the end of its scope, the same Add succeeds.
    EXPECT_TRUE(model.Add("barsgame", "Game"));
    EXPECT_EQ(OnFile().rules, (std::vector<AutoSwitchRule>{{"barsgame", "Game"}}));
}

TEST_F(AutoSwitchModelTest, AnApplicationNameTheRulesCannotHoldIsRefused) {
    model.Open();
    // Empty, holding a tab, and 300 characters long: each is refused with kInvalidApplication
    // before anything is written.
    for (const std::string& name : {std::string(), std::string("tab\there"), std::string(300, 'x')}) {
        prompts.messages.clear();
        EXPECT_FALSE(model.Add(name, "Game"));
        EXPECT_EQ(Messages(), std::vector<std::string>{std::string(text::kInvalidApplication)});
    }
    EXPECT_FALSE(std::filesystem::exists(AutoSwitchFileIn(data.path())));
}

TEST_F(AutoSwitchModelTest, CandidatesAreTheSeenThenTheRunningOnceEachWithoutRulesOrThisProgram) {
    ASSERT_TRUE(model.Add("Steam", "Game"));
    model.setApplications({"x11", {"barsgame"}, {"barsgame", "Editor", "solvane"}, {"Solvane"}, false},
                          {"bash", "editor", "STEAM", "Xvfb", "solvane", "bash"});
    // Names from the first argument come before those of the second, each once regardless of case:
    // barsgame is listed once, editor repeats Editor, STEAM already has a rule as Steam, solvane
    // in any case is left out, and bash appears once.
    EXPECT_EQ(model.AddCandidates(), (std::vector<std::string>{"barsgame", "Editor", "bash", "Xvfb"}));
}

TEST(RunningApplicationsTest, NamesTheProgramsOfProcessesThatHaveOne) {
    testing::TempFolder proc;
    const auto process = [&](const std::string& pid, const std::string& program) {
        std::filesystem::create_directories(proc.path() / pid);
        if (!program.empty()) {
            std::filesystem::create_symlink(program, proc.path() / pid / "exe");
        }
    };
    process("1", "/usr/lib/systemd/systemd");
    process("20", "");  // a kernel thread
    process("300", "/usr/bin/foot");
    process("301", "/usr/bin/foot");
    // The " (deleted)" ending is dropped, leaving barsgame.
    process("302", "/opt/game/barsgame (deleted)");
    process("303", "/usr/bin/Xvfb");
    process("304", "/memfd:sealed-91173221a7ea (deleted)");
    process("self", "/usr/bin/bash");  // not a process's own folder
    // Each program's base name once, sorted regardless of case so Xvfb comes after systemd; a
    // folder without an exe link names nothing.
    EXPECT_EQ(RunningApplications(proc.path()), (std::vector<std::string>{"barsgame", "foot", "systemd", "Xvfb"}));
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(RunningApplications(proc.path() / "missing").empty());
}

TEST(NeedsGnomeExtensionTest, OnlyGnomeOnWaylandWithoutWordFromItsExtension) {
    struct Case {
        std::string source;
        bool busReported;
        std::string desktop;
        std::string session;
        bool needed;
    };
    // The desktop is matched as one entry of a colon-separated list, so ubuntu:GNOME counts as
    // GNOME.
    const Case cases[] = {
        {"bus", false, "GNOME", "wayland", true},
        {"bus", false, "ubuntu:GNOME", "wayland", true},
        {"bus", true, "GNOME", "wayland", false},   // the extension calls
        {"bus", false, "GNOME", "x11", false},      // X11 needs no extension
        {"x11", false, "GNOME", "wayland", false},  // another source serves
        {"bus", false, "KDE", "wayland", false},
        {"bus", false, "", "", false},
    };
    for (const Case& c : cases) {
        InFrontNow now;
        now.source = c.source;
        now.busReported = c.busReported;
        EXPECT_EQ(NeedsGnomeExtension(now, c.desktop, c.session), c.needed) << c.desktop << " " << c.session;
    }
}

TEST(AutoSwitchLayoutTest, ClicksFindTheirPartEdgesIncluded) {
    using autoswitch_layout::PlaceOf;
    // Both corners of every part's area hit that part, so areas include their edges, and PlaceOf
    // returns the very entry of kParts.
    for (const auto& place : autoswitch_layout::kParts) {
        EXPECT_EQ(HitTestAutoSwitch(place.area.left, place.area.top), place.part);
        EXPECT_EQ(HitTestAutoSwitch(place.area.right, place.area.bottom), place.part);
        EXPECT_EQ(&PlaceOf(place.part), &place);
    }
    const Rect close = PlaceOf(Part::Close).area;
    // One row above Close's top hits no part.
    EXPECT_EQ(HitTestAutoSwitch(close.left, close.top - 1), std::nullopt);
    EXPECT_EQ(HitTestAutoSwitch(5, 300), std::nullopt);  // the list's own
}

}  // namespace
}  // namespace solvane
