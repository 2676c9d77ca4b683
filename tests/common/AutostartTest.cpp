/*
 * Covers the login autostart entry: which path the entry gets from the config and home values
 * under the XDG rules, the desktop-entry text with its quoted Exec line, and turning autostart on
 * and off in a temporary folder, including through links and past a FIFO. ReadAll reads a whole
 * file into a string, so that what was written can be compared with AutostartEntryText.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "common/Autostart.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AutostartTest, TheEntryLivesInTheConfigFolderTheXdgRulesName) {
    // The config and home values are optional, so that an unset environment variable can be told
    // apart from one set to an empty string.
    struct Case {
        std::optional<std::string> config, home;
        const char* expected;  // nullptr: no folder
    };
    // An absolute config folder gets autostart/solvane.desktop appended; a relative or empty one
    // falls back to home/.config; with neither value set there is no path.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/autostart/solvane.desktop"},
        {"relative/cfg", "/home/u", "/home/u/.config/autostart/solvane.desktop"},  // relative: ignored
        {"", "/home/u", "/home/u/.config/autostart/solvane.desktop"},
        {std::nullopt, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const auto path = AutostartEntryPath({c.config, c.home});
        if (c.expected == nullptr) {
            EXPECT_FALSE(path);
            EXPECT_EQ(path.status().code(), ErrorCode::InvalidArgument);
        } else {
            ASSERT_TRUE(path) << c.expected;
            EXPECT_EQ(path.value(), c.expected);
        }
    }
}

TEST(AutostartTest, TheEntryStartsTheProgramMinimizedWithItsPathQuotedWhereNeeded) {
    const std::string plain = AutostartEntryText("/usr/bin/solvane");
    // rfind with a start position of 0 only matches at the very beginning, so this checks that the
    // text starts with the header.
    EXPECT_EQ(plain.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(plain.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(plain.find("\nExec=/usr/bin/solvane --minimized\n"), std::string::npos) << plain;
    // Blanks and shell characters quoted, $ and " escaped, % doubled; then the value's own
    // backslashes escaped once more.
    const std::string odd = AutostartEntryText("/opt/my apps/$x\"100%/solvane");
    // Traced: the blank forces quotes around the path; $ becomes \$ and " becomes \"; those
    // backslashes are doubled into \\$ and \\"; and % becomes %%.
    EXPECT_NE(odd.find("\nExec=\"/opt/my apps/\\\\$x\\\\\"100%%/solvane\" --minimized\n"), std::string::npos) << odd;
}

TEST(AutostartTest, OnWritesTheEntryAndOffRemovesOnlyIt) {
    testing::TempFolder folder;
    const auto entry = folder / "config" / "autostart" / "solvane.desktop";
    EXPECT_FALSE(AutostartEnabled(entry));
    // The config/autostart folders do not exist yet, so turning autostart on creates them.
    ASSERT_TRUE(EnableAutostart(entry, "/usr/bin/solvane"));
    EXPECT_TRUE(AutostartEnabled(entry));
    EXPECT_EQ(ReadAll(entry), AutostartEntryText("/usr/bin/solvane"));
    ASSERT_TRUE(DisableAutostart(entry));
    EXPECT_FALSE(std::filesystem::exists(entry));
    // Turning off an entry that does not exist counts as success.
    EXPECT_TRUE(DisableAutostart(entry)) << "no entry is already off";

    // An entry kept with the dotfiles and linked in: it is on, a write goes through to it and
    // keeps the link, and off removes the link only.
    const auto target = folder / "dotfiles" / "solvane.desktop";
    std::filesystem::create_directories(target.parent_path());
    // A target that holds only the header still counts as on, so being on depends on the entry's
    // presence and not on its text matching.
    std::ofstream(target) << "[Desktop Entry]\n";
    std::filesystem::create_symlink(target, entry);
    EXPECT_TRUE(AutostartEnabled(entry));
    ASSERT_TRUE(EnableAutostart(entry, "/usr/bin/solvane"));
    EXPECT_TRUE(std::filesystem::is_symlink(entry));
    EXPECT_EQ(ReadAll(target), AutostartEntryText("/usr/bin/solvane"));
    EXPECT_TRUE(AutostartEnabled(entry));
    // Turning off removes only the link; the target in the dotfiles folder survives.
    ASSERT_TRUE(DisableAutostart(entry));
    EXPECT_FALSE(std::filesystem::is_symlink(entry));
    EXPECT_FALSE(AutostartEnabled(entry));
    EXPECT_TRUE(std::filesystem::exists(target));
    // A link to nothing is off.
    std::filesystem::create_symlink(folder / "gone.desktop", entry);
    EXPECT_FALSE(AutostartEnabled(entry));
    std::filesystem::remove(entry);

    // A FIFO is neither written nor removed.
    ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    const Status written = EnableAutostart(entry, "/usr/bin/solvane");
    EXPECT_FALSE(written);
    EXPECT_NE(written.message().find("FIFO"), std::string::npos) << written.message();
    EXPECT_FALSE(DisableAutostart(entry));
    EXPECT_TRUE(std::filesystem::is_fifo(entry));
}

}  // namespace
}  // namespace solvane
