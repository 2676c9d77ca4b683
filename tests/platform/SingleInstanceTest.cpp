#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/SingleInstance.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// Whether a separate process can take the lock (flock is per open file, so a second process
// is the honest test).
bool AnotherProcessAcquires(const std::filesystem::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        SingleInstance other(folder);
        ::_exit(other.acquired() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingleInstanceTest, OnlyOneProcessHoldsTheLockUntilItEnds) {
    testing::TempFolder folder;
    {
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.acquired());
        EXPECT_EQ(first.lockPath().filename(), "solvane {57D1171D-1a34-0804-8A3A-65ABA2150002}.lock");
        EXPECT_FALSE(AnotherProcessAcquires(folder.path()));
    }
    EXPECT_TRUE(AnotherProcessAcquires(folder.path()));
}

// A link planted where the lock goes is never followed: no file appears where it points.
TEST(SingleInstanceTest, ALinkAtTheLockIsNeverFollowed) {
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    const auto target = elsewhere / "planted";
    std::filesystem::create_symlink(target, folder / "solvane {57D1171D-1a34-0804-8A3A-65ABA2150002}.lock");
    SingleInstance instance(folder.path());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    EXPECT_EQ(instance.state(), SingleInstance::State::Unavailable);
}

// Only a running copy counts as running: a lock that cannot be made says why instead.
TEST(SingleInstanceTest, AnUnusableLockIsNoOtherCopy) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "solvane {57D1171D-1a34-0804-8A3A-65ABA2150002}.lock");
    SingleInstance instance(folder.path());
    EXPECT_EQ(instance.state(), SingleInstance::State::Unavailable);
    EXPECT_NE(instance.problem().message().find(folder.path().string()), std::string::npos);
}

std::filesystem::perms PermissionsOf(const std::filesystem::path& path) {
    return std::filesystem::symlink_status(path).permissions();
}

TEST(SingleInstanceTest, TheRuntimeFolderIsThisUsersAlone) {
    testing::TempFolder temporary;
    testing::TempFolder privateRun;
    std::filesystem::permissions(privateRun.path(), std::filesystem::perms::owner_all);
    testing::TempFolder sharedRun;
    std::filesystem::permissions(sharedRun.path(), std::filesystem::perms::all);
    const auto fallback = temporary / ("solvane-" + std::to_string(::geteuid()));

    struct Case {
        std::optional<std::string> xdgRuntimeDir;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {privateRun.path().string(), privateRun.path()},
        {std::nullopt, fallback},
        {"", fallback},
        {"relative/run", fallback},            // the XDG rules: only absolute paths count
        {sharedRun.path().string(), fallback},  // others may enter it
    };
    for (const auto& c : cases) {
        const auto chosen = ChooseRuntimeFolder({c.xdgRuntimeDir, temporary.path()});
        ASSERT_TRUE(chosen) << chosen.status().message();
        EXPECT_EQ(chosen.value(), c.expected);
    }
    EXPECT_EQ(PermissionsOf(fallback), std::filesystem::perms::owner_all);

    // One of this user's own with a looser mode is made private again.
    std::filesystem::permissions(fallback, std::filesystem::perms::all);
    EXPECT_TRUE(ChooseRuntimeFolder({std::nullopt, temporary.path()}));
    EXPECT_EQ(PermissionsOf(fallback), std::filesystem::perms::owner_all);

    // A link planted at its name is refused and not followed.
    std::filesystem::remove(fallback);
    std::filesystem::create_symlink(sharedRun.path(), fallback);
    EXPECT_FALSE(ChooseRuntimeFolder({std::nullopt, temporary.path()}));
    EXPECT_EQ(PermissionsOf(sharedRun.path()), std::filesystem::perms::all);

    // Another user's folder of that name.
    std::filesystem::remove(fallback);
    std::filesystem::create_directory(fallback);
    std::filesystem::permissions(fallback, std::filesystem::perms::owner_all);
    if (::geteuid() == 0 && ::chown(fallback.c_str(), 65534, 65534) == 0) {
        const auto chosen = ChooseRuntimeFolder({std::nullopt, temporary.path()});
        EXPECT_FALSE(chosen);
        EXPECT_NE(chosen.status().message().find("belongs to another user"), std::string::npos);
    }
}

}  // namespace
}  // namespace solvane
