/*
 * Runs the profile subcommands of the command-line tool in process through RunCliForTest, against
 * a temporary data folder whose profiles live in its Configure folder. Run puts the data folder
 * option and "profile" before each argument list, so every call works on that folder alone. The
 * tests check exact standard output, standard error and exit status: 0 on success, 1 for a refused
 * or failed operation and 2 for a malformed command. They also check that failures leave the files
 * as they were.
 */
#include <gtest/gtest.h>

#include "keys/KeymapFile.h"
#include "profiles/FolderSnapshot.h"
#include "profiles/ProfileMessages.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::FileBytes;
using testing::Pattern;
using testing::RunCliForTest;

class ProfileCommandsTest : public ::testing::Test {
protected:
    testing::CliOutcome Run(std::vector<std::string> arguments) {
        // Inserting before begin keeps the order --data-dir, path, profile, then the test's
        // arguments.
        arguments.insert(arguments.begin(), {"--data-dir", data.path().string(), "profile"});
        return RunCliForTest(arguments);
    }

    testing::TempFolder data;
    std::filesystem::path folder = data / "Configure";
};

// What was done goes to standard output; every failure is one line on standard error with a
// non-zero exit, and nothing is asked when --yes has answered.
TEST_F(ProfileCommandsTest, EachCommandSaysWhatItDidOrWhyNotInOneLine) {
    struct Step {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    // The command line speaks English, whatever the window says.
    const std::string invalid = "invalid profile name: a name cannot be empty, \".\" or \"..\", nor contain \"/\", "
                                "\"\\\" or control characters";
    // The steps share one folder and run in order, so each depends on those before it: new numbers
    // names from Profile001, rename drops a trailing .bin, and delete without --yes fails with
    // status 1 instead of asking.
    const Step steps[] = {
        {{"list"}, 0, "", ""},
        {{"new"}, 0, "created Profile001\n", ""},
        {{"new"}, 0, "created Profile002\n", ""},
        {{"copy", "Profile001"}, 0, "created 复制 Profile001\n", ""},
        {{"rename", "Profile002", "Work.bin"}, 0, "renamed Profile002 to Work\n", ""},
        {{"list"}, 0, "Profile001\nWork\n复制 Profile001\n", ""},
        {{"delete", "Work"}, 1, "", "solvane-cli: Work not deleted: give --yes to delete it\n"},
        {{"delete", "Work", "--yes"}, 0, "deleted Work\n", ""},
        {{"copy", "Nope"}, 1, "", "solvane-cli: no profile named Nope\n"},
        {{"rename", "Profile001", "../x"}, 1, "", "solvane-cli: " + invalid + "\n"},
        {{"rename", "Nope", "x"}, 1, "", "solvane-cli: no profile named Nope\n"},
        {{"list"}, 0, "Profile001\n复制 Profile001\n", ""},
    };
    for (const auto& step : steps) {
        const auto outcome = Run(step.arguments);
        // The step's first argument and standard error go with a mismatch, to show which step
        // failed.
        EXPECT_EQ(outcome.status, step.status) << step.arguments[0] << ": " << outcome.err;
        EXPECT_EQ(outcome.out, step.out) << step.arguments[0];
        EXPECT_EQ(outcome.err, step.err) << step.arguments[0];
    }
    // The name "../x" is refused by the name rules, and this checks that no x.bin was made next to
    // the data folder.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "x.bin"));
}

// A rename or a save that fails says which file and why, in one line.
TEST_F(ProfileCommandsTest, AFailedFileOperationSaysWhichFileAndWhy) {
    ASSERT_EQ(Run({"new"}).status, 0);
    ASSERT_EQ(Run({"new"}).status, 0);
    // A folder where the renamed file would go.
    std::filesystem::create_directories(folder / "Busy.bin" / "inside");
    auto outcome = Run({"rename", "Profile001", "Busy"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("solvane-cli: cannot rename " + (folder / "Profile001.bin").string() +
                                        " to " + (folder / "Busy.bin").string() + ": "))
        << outcome.err;
    // The only newline is the last character, so the failure is one line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "Profile001.bin"));
}

TEST_F(ProfileCommandsTest, SaveAndLoadGoThroughKeymapBin) {
    const auto keymap = data / "keymap.bin";
    // A seed-6 pattern gives every byte of keymap.bin a value that moves with its offset, so any
    // misplaced byte shows.
    const auto written = Pattern(keymap_file::kSize, 6);
    ASSERT_TRUE(WriteFileAtomically(keymap, written));
    // Loading repairs each key slot's default code; everything else goes through unchanged.
    auto state = written;
    // The default code is the first byte of each record, so slot 0's is at kRecordsOffset and slot
    // 1's at kRecordsOffset + record::kSize.
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        state[keymap_file::kRecordsOffset + slot * record::kSize] = KeySlotTable[slot].defaultCode;
    }
    ASSERT_EQ(Run({"new"}).status, 0);

    const auto exported = data / "out.bin";
    auto outcome = Run({"save", "Profile001", "--export", exported.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(FileBytes(folder / "Profile001.bin"), state);
    EXPECT_EQ(FileBytes(exported), state);

    // An image-only file replaces the image and keeps the records, in keymap.bin and the profile.
    const auto image = Pattern(image::kSize, 40);
    ASSERT_TRUE(WriteFileAtomically(data / "image.bin", image));
    outcome = Run({"load", "Profile001", "--file", (data / "image.bin").string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto expected = state;
    // The image-only file replaces the first image::kSize bytes, and the records after them stay
    // as saved.
    std::copy(image.begin(), image.end(), expected.begin());
    EXPECT_EQ(FileBytes(keymap), expected);
    EXPECT_EQ(FileBytes(folder / "Profile001.bin"), expected);

    // A file that is no profile changes nothing.
    ASSERT_TRUE(WriteFileAtomically(data / "short.bin", Pattern(10, 1)));
    // The whole data folder tree, contents included, is taken before the refused load and compared
    // after it.
    const auto before = testing::SnapshotTree(data.path());
    outcome = Run({"load", "Profile001", "--file", (data / "short.bin").string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "solvane-cli: the file is not a profile (a profile is 7480 or 204340 bytes long)\n");
    EXPECT_EQ(testing::SnapshotTree(data.path()), before);
}

TEST_F(ProfileCommandsTest, AFullFolderListsSixAndRefusesNew) {
    std::filesystem::create_directories(folder);
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
        // Seven profiles, one more than the six that are kept.
        ASSERT_TRUE(WriteFileAtomically(folder / (std::string(name) + ".bin"), Pattern(image::kSize, 0)));
    }
    auto outcome = Run({"list"});
    EXPECT_EQ(outcome.status, 0);
    // list prints the first six in name order and still exits 0, with the warning on standard
    // error.
    EXPECT_EQ(outcome.out, "a\nb\nc\nd\ne\nf\n");
    EXPECT_NE(outcome.err.find("more than 6"), std::string::npos) << outcome.err;
    outcome = Run({"new"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "solvane-cli: there is no room for another profile: six profiles are kept at most\n");
    outcome = Run({"copy", "a"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("six profiles"), std::string::npos) << outcome.err;
}

TEST_F(ProfileCommandsTest, MalformedCommandsAreUsageErrors) {
    // Each case has no command, an unknown one, a missing or extra argument, an option without its
    // value, or an option the command does not take.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"bogus"},
        {"copy"},
        {"list", "extra"},
        {"rename", "a"},
        {"load", "a"},
        {"load", "a", "--file"},
        {"save", "a", "--export"},
        {"delete", "a", "--file", "x"},
        {"copy", "a", "--yes"},
    };
    for (const auto& arguments : cases) {
        const auto outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_TRUE(outcome.err.ends_with("(see solvane-cli --help)\n")) << outcome.err;
    }
    // No malformed command creates keymap.bin.
    EXPECT_FALSE(std::filesystem::exists(data / "keymap.bin"));
    // Help is asked without a data folder and must still succeed.
    const auto help = RunCliForTest({"profile", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: solvane-cli [OPTIONS] profile")) << help.out;
}

}  // namespace
}  // namespace solvane
