/*
 * Checks that RequestActivation reaches an ActivationListener on a local socket path: it fails
 * while none listens, each request raises activationRequested once, a leftover file at the path
 * does not stop a new listener, and destroying the listener removes the socket file.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <fstream>

#include "platform/InstanceActivation.h"
#include "support/QtTestApplication.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

TEST(InstanceActivationTest, ASecondStartReachesTheRunningCopyAndNothingElse) {
    testing::TestApplication();
    testing::TempFolder folder;
    const auto path = folder / "solvane.socket";
    EXPECT_FALSE(RequestActivation(path)) << "no one listens yet";

    // A socket file a crashed copy left behind is taken over.
    std::ofstream(path) << "stale";
    {
        ActivationListener listener(path);
        ASSERT_TRUE(listener.listening());
        QSignalSpy requested(&listener, &ActivationListener::activationRequested);
        EXPECT_TRUE(RequestActivation(path));
        // The signal arrives through the event loop, so the test waits up to five seconds for each
        // count.
        EXPECT_TRUE(QTest::qWaitFor([&] { return requested.count() == 1; }, 5000));
        EXPECT_TRUE(RequestActivation(path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return requested.count() == 2; }, 5000));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the listener cleans up after itself";
    EXPECT_FALSE(RequestActivation(path));
}

}  // namespace
}  // namespace solvane
