/*
 * Drives the autostart subcommand through a test CLI environment whose autostart folders and
 * window program all sit inside a temporary folder. It checks the refusal when the window program
 * is absent, the desktop entry that "on" writes, its removal by "off", the state reported after
 * each, and a bad argument.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::RunCliWith;

TEST(DesktopCommandsTest, AutostartOnWritesTheEntryOffRemovesItAndNoArgumentSays) {
    testing::TempFolder folder;
    CliEnvironment environment = testing::TestCliEnvironment();
    environment.autostart = {(folder / "config").string(), (folder / "home").string()};
    environment.windowProgram = folder / "bin" / "solvane";
    const auto entry = folder / "config" / "autostart" / "solvane.desktop";

    // Without the window beside the tool there is nothing to start.
    auto outcome = RunCliWith(environment, {"autostart", "on"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("not installed"), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(entry));

    // Only the existence of the window program matters to this test; its content is just a shell
    // line.
    std::filesystem::create_directories(environment.windowProgram.parent_path());
    std::ofstream(environment.windowProgram) << "#!/bin/sh\n";
    outcome = RunCliWith(environment, {"autostart", "on"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The newline on each side makes this match a whole Exec line that starts the window program
    // minimized.
    EXPECT_NE(text.find("\nExec=" + environment.windowProgram.string() + " --minimized\n"), std::string::npos) << text;
    EXPECT_EQ(RunCliWith(environment, {"autostart"}).out, "autostart: on (" + entry.string() + ")\n");

    outcome = RunCliWith(environment, {"autostart", "off"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(RunCliWith(environment, {"autostart"}).out, "autostart: off (" + entry.string() + ")\n");

    // Anything but on or off is a usage error with status 2, which differs from the status 1 of
    // the refused enable.
    EXPECT_EQ(RunCliWith(environment, {"autostart", "maybe"}).status, 2);
}

}  // namespace
}  // namespace solvane
