// A change of the data folder holds its lock from the first read to the last save, saves only
// while it holds it, and gives it back when it ends.
#include <gtest/gtest.h>

#include <vector>

#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"
#include "profiles/DataFolderChange.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using namespace std::chrono_literals;

TEST(DataFolderChangeTest, HoldsTheFolderFromReadToSaveAndSavesNothingOnceEnded) {
    testing::TempFolder folder;
    std::vector<std::string> steps;
    DataFolderChangeHooks hooks;
    hooks.beforeSave = [&] {
        // The moment between reading and saving: no other program can change the folder.
        const auto other = DataFolderLock::Acquire(folder.path(), {nullptr, 0ms});
        steps.push_back(other.status().code() == ErrorCode::Busy ? "held" : "free");
    };
    auto change = DataFolderChange::Begin(folder.path(), hooks);
    ASSERT_TRUE(change) << change.status().message();

    const auto macroPath = folder / macro_file::kFileName;
    auto macros = std::make_unique<MacroStore>();
    ASSERT_TRUE(change->LoadMacros(macroPath, *macros));
    EXPECT_TRUE(std::filesystem::exists(macroPath));  // a change may create the file
    ASSERT_TRUE(SetMacroName((*macros)[0], u"Copy"));
    ASSERT_TRUE(change->SaveMacros(macroPath, *macros));
    EXPECT_EQ(steps, std::vector<std::string>{"held"});

    change->End();
    EXPECT_FALSE(change->holding());
    EXPECT_TRUE(DataFolderLock::Acquire(folder.path(), {nullptr, 0ms}));
    auto configuration = std::make_unique<Configuration>();
    const Status late = change->SaveKeymap(folder / keymap_file::kFileName, *configuration);
    EXPECT_EQ(late.code(), ErrorCode::Failed);
    EXPECT_FALSE(std::filesystem::exists(folder / keymap_file::kFileName));
    EXPECT_EQ(steps.size(), 1u);  // nothing ran for the refused save

    auto reread = std::make_unique<MacroStore>();
    ASSERT_TRUE(ReadMacroFile(macroPath, *reread));
    EXPECT_EQ(MacroCount(*reread), 1u);
}

TEST(DataFolderChangeTest, ASecondChangeWaitsForTheFirstOrGivesUpAsBusy) {
    testing::TempFolder folder;
    auto first = DataFolderChange::Begin(folder.path(), {});
    ASSERT_TRUE(first);
    int busy = 0;
    DataFolderChangeHooks impatient;
    impatient.waiting = {[&] { ++busy; }, 0ms};
    EXPECT_EQ(DataFolderChange::Begin(folder.path(), impatient).status().code(), ErrorCode::Busy);
    EXPECT_EQ(busy, 1);
    first->End();
    EXPECT_TRUE(DataFolderChange::Begin(folder.path(), impatient));
}

}  // namespace
}  // namespace solvane
