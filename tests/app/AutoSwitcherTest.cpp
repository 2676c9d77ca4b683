// The switcher between the rules, the schedule and a window, with a fake window: what it asks
// the window to write, when, and what it tells.
#include <gtest/gtest.h>

#include "app/AutoSwitchText.h"
#include "app/AutoSwitcher.h"
#include "common/AtomicFile.h"
#include "qt/Translation.h"
#include "support/EventLoopWait.h"
#include "support/QtTestApplication.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::RunEventsUntil;

class AutoSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::TestApplication();
        AutoSwitchRules rules;
        ASSERT_TRUE(AddRule(rules, "barsgame", "Game"));
        rules.defaultProfile = "Desk";
        ASSERT_TRUE(SaveAutoSwitchRules(data.path(), rules));
    }

    testing::TempFolder data;
    std::vector<std::string> activated;
    BusRequests::Done pending;
    bool unsaved = false;
    AutoSwitcher switcher{data.path(),
                          {[this](const std::string& name, BusRequests::Done done) {
                               activated.push_back(name);
                               pending = std::move(done);
                           },
                           [](BusRequests::Done done) { done(Status::Ok()); }, [] { return Status::Ok(); },
                           [this] { return unsaved; }, [this] { return bool(pending); }},
                          {std::chrono::milliseconds(30), 120}};
};

TEST_F(AutoSwitcherTest, TheProfileOfTheApplicationInFrontIsWrittenOnceItSettled) {
    int changes = 0;
    QObject::connect(&switcher, &AutoSwitcher::activeProfileChanged, [&] { ++changes; });
    switcher.ApplicationInFront({{"Barsgame"}});
    ASSERT_TRUE(RunEventsUntil([&] { return !activated.empty(); }));
    std::exchange(pending, nullptr)(Status::Ok());
    EXPECT_EQ(switcher.ActiveProfile(), "Game");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(switcher.StatusText(), QStringLiteral("当前配置：Game"));

    // Another application gets the default; coming back writes the game's profile again.
    switcher.ApplicationInFront({{"xterm"}});
    ASSERT_TRUE(RunEventsUntil([&] { return activated.size() == 2; }));
    std::exchange(pending, nullptr)(Status::Ok());
    EXPECT_EQ(activated, (std::vector<std::string>{"Game", "Desk"}));
    EXPECT_EQ(switcher.ActiveProfile(), "Desk");

    // A profile put there by a bus call stays while the same application is in front, and is
    // not written again when its application comes.
    ASSERT_TRUE(switcher.SetActiveApplication("org.example.Other"));  // the default: already there
    switcher.ActivateProfile("Game", [](const Status&) {});
    ASSERT_TRUE(RunEventsUntil([&] { return activated.size() == 3; }));
    std::exchange(pending, nullptr)(Status::Ok());
    switcher.ApplicationInFront({{"BARSGAME"}});
    EXPECT_EQ(switcher.SetActiveApplication("").code(), ErrorCode::InvalidArgument);
    // Once settled, nothing waits and nothing more was asked for.
    ASSERT_TRUE(RunEventsUntil([&] { return !switcher.HasPendingSwitch(); }));
    EXPECT_EQ(activated, (std::vector<std::string>{"Game", "Desk", "Game"}));
}

TEST_F(AutoSwitcherTest, WithTheProgramsOwnWindowInFrontTheKeyboardKeepsItsProfile) {
    switcher.setOwnNames({"solvane"});
    switcher.ApplicationInFront({{"barsgame"}});
    ASSERT_TRUE(RunEventsUntil([&] { return !activated.empty(); }));
    std::exchange(pending, nullptr)(Status::Ok());
    switcher.ApplicationInFront({{"solvane", "Solvane"}});  // no rule: the default would follow
    EXPECT_FALSE(switcher.HasPendingSwitch());
    EXPECT_EQ(activated, std::vector<std::string>{"Game"});
    EXPECT_EQ(switcher.ActiveProfile(), "Game");
}

TEST_F(AutoSwitcherTest, TheDialogLearnsTheLastApplicationInFrontOtherThanThisProgram) {
    switcher.setOwnNames({"solvane"});
    switcher.setSource("x11");
    EXPECT_TRUE(switcher.Observed().application.empty());
    switcher.ApplicationInFront({{"barsgame", "Barsgame", "python3"}});
    switcher.ApplicationInFront({{"", "xterm"}});  // an unnamed instance
    switcher.ApplicationInFront({{"BARSGAME"}});
    switcher.ApplicationInFront({{"solvane", "Solvane"}});
    InFrontNow now = switcher.Observed();
    EXPECT_EQ(now.source, "x11");
    EXPECT_EQ(now.application, std::vector<std::string>{"BARSGAME"});
    EXPECT_EQ(now.seen, (std::vector<std::string>{"BARSGAME", "xterm"}));
    EXPECT_EQ(now.ownNames, std::vector<std::string>{"solvane"});
    EXPECT_FALSE(now.busReported);
    // Only a desktop script's call tells that one is there.
    ASSERT_TRUE(switcher.SetActiveApplication("org.example.Editor"));
    now = switcher.Observed();
    EXPECT_TRUE(now.busReported);
    EXPECT_EQ(now.application, std::vector<std::string>{"org.example.Editor"});
}

// Saved by hand, the keyboard holds the user's settings, no profile: nothing is named active, and
// nothing is written over them until another application comes to the front.
TEST_F(AutoSwitcherTest, ASaveByHandLeavesNoProfileActive) {
    switcher.ApplicationInFront({{"barsgame"}});
    ASSERT_TRUE(RunEventsUntil([&] { return !activated.empty(); }));
    std::exchange(pending, nullptr)(Status::Ok());
    ASSERT_EQ(switcher.ActiveProfile(), "Game");
    int changes = 0;
    int statusChanges = 0;
    QObject::connect(&switcher, &AutoSwitcher::activeProfileChanged, [&] { ++changes; });
    QObject::connect(&switcher, &AutoSwitcher::statusChanged, [&] { ++statusChanges; });

    switcher.KeyboardChangedByHand();
    EXPECT_EQ(switcher.ActiveProfile(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(statusChanges, 1);
    EXPECT_EQ(switcher.StatusText(), QString());
    EXPECT_FALSE(switcher.HasPendingSwitch());
    EXPECT_EQ(activated, std::vector<std::string>{"Game"});

    // The game coming to the front again puts its profile back.
    switcher.ApplicationInFront({{"xterm"}});
    switcher.ApplicationInFront({{"barsgame"}});
    ASSERT_TRUE(RunEventsUntil([&] { return activated.size() == 2; }));
    std::exchange(pending, nullptr)(Status::Ok());
    EXPECT_EQ(activated, (std::vector<std::string>{"Game", "Game"}));
    EXPECT_EQ(switcher.ActiveProfile(), "Game");
    EXPECT_EQ(changes, 2);
}

TEST_F(AutoSwitcherTest, UnsavedChangesHoldTheSwitchAndTheTraySaysWhy) {
    unsaved = true;
    switcher.ApplicationInFront({{"barsgame"}});
    const QString waiting = Translated(autoswitch_text::kTextContext, autoswitch_text::kWaitingUnsaved);
    ASSERT_TRUE(RunEventsUntil([&] { return switcher.StatusText() == waiting; }));
    EXPECT_TRUE(activated.empty());
    unsaved = false;
    switcher.Reconsider();  // the window saved
    EXPECT_EQ(activated, std::vector<std::string>{"Game"});
    EXPECT_EQ(switcher.StatusText(), QString());
}

TEST_F(AutoSwitcherTest, DamagedRulesSwitchNothingAndAreTold) {
    ASSERT_TRUE(WriteFileAtomically(AutoSwitchFileIn(data.path()), std::vector<std::uint8_t>{'x'}));
    switcher.ApplicationInFront({{"barsgame"}});
    EXPECT_EQ(switcher.StatusText(), Translated(autoswitch_text::kTextContext, autoswitch_text::kRulesDamaged));
    EXPECT_FALSE(switcher.Reload());
    EXPECT_TRUE(activated.empty());
}

}  // namespace
}  // namespace solvane
