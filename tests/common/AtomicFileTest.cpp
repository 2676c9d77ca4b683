/*
 * Exercises the atomic writer, the bounded reader and the replaceability checks, each test in a
 * fresh temporary folder. Most tests write a file, read it back through ReadFileBounded, and count
 * the folder's entries to show that no temporary file was left beside the target. Faults are
 * brought in from outside: a failing flush function passed as a third argument, a scoped file size
 * limit, a directory or a FIFO sitting where the file should be. GotStuckOnFifo wraps each call
 * that meets a FIFO, so that a blocking open shows up as a test result rather than a hang.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/AtomicFile.h"
#include "support/FileSystemFaults.h"
#include "support/HangGuard.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// Builds count copies of value, so Bytes(4, 2) is {2, 2, 2, 2}; comparing whole vectors checks the
// length as well as the contents.
std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t value) {
    return std::vector<std::uint8_t>(count, value);
}

// The second write is shorter than the first (4 bytes after 10), so an exact match shows the old
// tail was not kept, and a single folder entry shows the temporary was renamed away.
TEST(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporary) {
    testing::TempFolder folder;
    const auto path = folder / "keymap.bin";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(10, 1)));
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(4, 2)));
    EXPECT_EQ(ReadFileBounded(path, 100).value(), Bytes(4, 2));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()), 1);
}

// Counts the entries in /proc/self/fd, so it works on Linux only; the test counts before and after
// a failed save to show that the temporary's descriptor was closed.
std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
}

// A disk that takes the data but cannot flush it (an I/O error, a full quota on a network file
// system): the save fails, the old file stays, and nothing is left open or behind.
TEST(AtomicFileTest, AFailedFlushLeavesTheOldFileAndNoDescriptorOpen) {
    testing::TempFolder folder;
    const auto path = folder / "keymap.bin";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(300, 7)));
    const std::size_t open = OpenDescriptors();
    // The function gets the descriptor and fails the way a flush does, with -1 and errno set to
    // EIO; the message check that follows shows the error text is taken from errno after this
    // call.
    const Status status = WriteFileAtomically(path, Bytes(1000, 9), [](int) {
        errno = EIO;
        return -1;
    });
    EXPECT_EQ(status.code(), ErrorCode::FileError);
    EXPECT_NE(status.message().find(std::strerror(EIO)), std::string::npos) << status.message();
    EXPECT_EQ(OpenDescriptors(), open);
    EXPECT_EQ(ReadFileBounded(path, 2000).value(), Bytes(300, 7));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(AtomicFileTest, AWriteThatFailsHalfWayLeavesTheOldFileAndSaysWhy) {
    testing::TempFolder folder;
    const auto path = folder / "keymap.bin";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(300, 7)));
    // Declared outside the block so the result outlives the size limit, which is lifted before the
    // file is read back.
    Status status;
    {
        // A 100-byte limit makes the 1000-byte write fail partway through, after some data has
        // already reached the temporary.
        testing::FileSizeLimit limit(100);
        status = WriteFileAtomically(path, Bytes(1000, 9));
    }
    EXPECT_EQ(status.code(), ErrorCode::FileError);
    EXPECT_NE(status.message().find("keymap.bin"), std::string::npos);
    EXPECT_EQ(ReadFileBounded(path, 2000).value(), Bytes(300, 7));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(AtomicFileTest, AReplaceThatCannotHappenLeavesWhatWasThere) {
    testing::TempFolder folder;
    const auto path = folder / "keymap.bin";
    // Makes the target a non-empty directory, so the final rename cannot take its place; the
    // directory and its contents must survive, and no temporary may be left next to them.
    std::filesystem::create_directories(path / "occupied");
    EXPECT_EQ(WriteFileAtomically(path, Bytes(5, 1)).code(), ErrorCode::FileError);
    EXPECT_TRUE(std::filesystem::is_directory(path / "occupied"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(AtomicFileTest, AWriteIntoAMissingFolderFailsAndCreatesNothing) {
    testing::TempFolder folder;
    // The parent folder is not created on demand, so a missing folder is an error and not a prompt
    // to build it.
    const Status status = WriteFileAtomically(folder / "gone" / "keymap.bin", Bytes(3, 1));
    EXPECT_EQ(status.code(), ErrorCode::FileError);
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

TEST(AtomicFileTest, ReadsAreBoundedAndMissingFilesFail) {
    testing::TempFolder folder;
    const auto path = folder / "big.bin";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(1000, 5)));
    // A limit smaller than the file truncates the read to its first 16 bytes instead of failing.
    EXPECT_EQ(ReadFileBounded(path, 16).value(), Bytes(16, 5));
    EXPECT_EQ(ReadFileBounded(folder / "absent.bin", 16).status().code(), ErrorCode::FileError);
}

// Special files are refused without waiting on them or opening a device.
TEST(AtomicFileTest, OnlyRegularFilesAreReadOrReplaced) {
    testing::TempFolder folder;
    const auto fifo = folder / "keymap.bin";
    ASSERT_TRUE(testing::MakeFifo(fifo));
    // Starts from an empty Status so that the check on the message is about what the read
    // returned, not about a value the lambda never set.
    Result<std::vector<std::uint8_t>> read = Status{};
    EXPECT_FALSE(testing::GotStuckOnFifo({fifo}, [&] { read = ReadFileBounded(fifo, 16); }));
    EXPECT_EQ(read.status().message(), "cannot read " + fifo.string() + ": it is a FIFO, not a regular file");
    // /dev/null is refused by its type alone and is never read.
    EXPECT_EQ(ReadFileBounded("/dev/null", 16).status().message(),
              "cannot read /dev/null: it is a character device, not a regular file");
    EXPECT_EQ(WriteFileAtomically(fifo, Bytes(3, 1)).message(),
              "cannot replace " + fifo.string() + ": it is a FIFO, not a regular file");
    // The refused replace leaves the FIFO itself in place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // A link to a FIFO is no way round it.
    const auto toFifo = folder / "to-fifo.bin";
    // The type is judged on the file the link leads to, so going through a link to a FIFO is
    // refused by both the check and the read.
    std::filesystem::create_symlink(fifo, toFifo);
    EXPECT_FALSE(CheckReplaceable(toFifo));
    EXPECT_FALSE(ReadFileBounded(toFifo, 16));
}

// Dotfiles kept elsewhere: a save through a link (or a chain of them, relative or absolute)
// replaces the file it leads to, beside it, and the links stay links.
TEST(AtomicFileTest, ASaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "dotfiles" / "solvane");
    const auto target = folder / "dotfiles" / "solvane" / "keymap.bin";
    ASSERT_TRUE(WriteFileAtomically(target, Bytes(3, 1)));
    const auto link = folder / "keymap.bin";
    const auto chain = folder / "chain.bin";
    // The relative target is resolved from the link's own folder; chain is an absolute link to
    // that link, which makes a chain of two.
    std::filesystem::create_symlink("dotfiles/solvane/keymap.bin", link);
    std::filesystem::create_symlink(link, chain);
    for (const auto& path : {link, chain}) {
        // The link writes 9s and the chain writes 8s, so each read of the target shows which path
        // reached it.
        ASSERT_TRUE(WriteFileAtomically(path, Bytes(2, path == link ? 9 : 8)));
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        EXPECT_EQ(ReadFileBounded(target, 16).value(), Bytes(2, path == link ? 9 : 8));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // A single entry in the target's folder shows that the temporary was made and renamed there,
    // beside the target, and not beside the link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()),
                            std::filesystem::directory_iterator()), 1);
    // A link to nothing yet gets its file.
    const auto dangling = folder / "new.bin";
    // The target file does not exist yet; the save creates it at the end of the link and leaves
    // the link in place.
    std::filesystem::create_symlink("dotfiles/solvane/new.bin", dangling);
    ASSERT_TRUE(WriteFileAtomically(dangling, Bytes(1, 5)));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadFileBounded(folder / "dotfiles" / "solvane" / "new.bin", 16).value(), Bytes(1, 5));
}

// A file that holds launch paths stays private once made so; new files can follow another's mode.
TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneCanFollowAnother) {
    testing::TempFolder folder;
    const auto path = folder / "keymap.bin";
    // Runs once with 0600 and once with 0640, so a mode that merely happened to be the default
    // cannot pass both rounds.
    for (const auto mode : {std::filesystem::perms(0600), std::filesystem::perms(0640)}) {
        ASSERT_TRUE(WriteFileAtomically(path, Bytes(3, 1)));
        std::filesystem::permissions(path, mode);
        ASSERT_TRUE(WriteFileAtomically(path, Bytes(3, 2)));
        EXPECT_EQ(std::filesystem::status(path).permissions(), mode);
        const auto follower = folder / "follower.bin";
        // Removes the follower so the next write creates it, and a new file takes the mode of
        // path.
        std::filesystem::remove(follower);
        ASSERT_TRUE(WriteFileAtomicallyLike(follower, Bytes(3, 3), path));
        EXPECT_EQ(std::filesystem::status(follower).permissions(), mode);
        // An existing file keeps its own mode, whatever it would follow.
        std::filesystem::permissions(follower, std::filesystem::perms(0604));
        ASSERT_TRUE(WriteFileAtomicallyLike(follower, Bytes(3, 4), path));
        EXPECT_EQ(std::filesystem::status(follower).permissions(), std::filesystem::perms(0604));
    }
}

TEST(AtomicFileTest, AnOwnFileIsReplacedAndAnyOtherLeftAlone) {
    testing::TempFolder folder;
    // The recogniser gets the file's size and its first bytes; this one accepts a file only when
    // its first byte is 'S'.
    constexpr FileRecogniser startsWithS = [](std::uintmax_t, std::span<const std::uint8_t> head) {
        return !head.empty() && head[0] == 'S';
    };
    ASSERT_TRUE(WriteFileAtomically(folder / "ours", Bytes(100, 'S')));
    ASSERT_TRUE(WriteFileAtomically(folder / "theirs", Bytes(100, 'T')));
    EXPECT_TRUE(CheckReplaceableOwnFile(folder / "ours", startsWithS, "ours"));
    // A missing file is accepted, since there is nothing of anyone else's to overwrite.
    EXPECT_TRUE(CheckReplaceableOwnFile(folder / "missing", startsWithS, "ours"));
    const Status refused = CheckReplaceableOwnFile(folder / "theirs", startsWithS, "a file of ours");
    // The description passed as the third argument is put into the refusal message word for word.
    EXPECT_EQ(refused.message(), (folder / "theirs").string() + " is not a file of ours; it is left as it is");
    // A folder is refused, whatever the recogniser would say.
    EXPECT_FALSE(CheckReplaceableOwnFile(folder.path(), startsWithS, "ours"));
}

TEST(AtomicFileTest, AWritableFolderIsFoundOutAndLeftAsItWas) {
    testing::TempFolder folder;
    EXPECT_TRUE(CheckFolderWritable(folder.path()));
    // The writability probe leaves nothing behind in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_FALSE(CheckFolderWritable(folder / "missing"));
    testing::ReadOnlyFolder readOnly(folder.path());
    // The check runs only when the read-only restriction actually took effect.
    if (readOnly.active()) {
        EXPECT_FALSE(CheckFolderWritable(folder.path()));
    }
}

}  // namespace
}  // namespace solvane
