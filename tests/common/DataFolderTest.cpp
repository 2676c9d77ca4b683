/*
 * Checks how the data folder is chosen from four sources in order, where an empty string counts as
 * unset, and that preparing the folder creates it on disk.
 */
#include <gtest/gtest.h>

#include "common/DataFolder.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

TEST(DataFolderTest, TheFirstNonEmptySourceWins) {
    struct Case {
        DataFolderSources sources;
        const char* expected;  // nullptr: no folder can be chosen
    };
    // The first two sources are used as they are; the third gets solvane appended, and the fourth
    // gets .local/share/solvane appended.
    const Case cases[] = {
        {{"/opt", "/env", "/xdg", "/home/u"}, "/opt"},
        {{"", "/env", "/xdg", "/home/u"}, "/env"},
        {{std::nullopt, "", "/xdg", "/home/u"}, "/xdg/solvane"},
        {{std::nullopt, std::nullopt, "", "/home/u"}, "/home/u/.local/share/solvane"},
        // The XDG rules: a relative $XDG_DATA_HOME is ignored.
        {{std::nullopt, std::nullopt, "share", "/home/u"}, "/home/u/.local/share/solvane"},
        {{std::nullopt, std::nullopt, "./x", std::nullopt}, nullptr},
        {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, nullptr},
    };
    for (const auto& c : cases) {
        const auto folder = ChooseDataFolder(c.sources);
        if (c.expected == nullptr) {
            EXPECT_FALSE(folder);
        } else {
            ASSERT_TRUE(folder);
            EXPECT_EQ(folder.value(), std::filesystem::path(c.expected));
        }
    }
}

TEST(DataFolderTest, PreparingCreatesTheFolder) {
    testing::TempFolder root;
    DataFolderSources sources;
    // The share folder does not exist yet, so preparing must create every missing folder down to
    // share/solvane.
    sources.xdgDataHome = (root / "share").string();
    const auto folder = PrepareDataFolder(sources);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(std::filesystem::is_directory(root / "share" / "solvane"));
}

}  // namespace
}  // namespace solvane
