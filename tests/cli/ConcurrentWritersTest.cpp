// Two writers changing one data folder at once. The second writer is started at the worst
// moment, when the first has read the files and not yet saved its change, and the first goes on
// only once the second has finished or waits for it; so the verdict does not depend on timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "keys/Configuration.h"
#include "keys/KeymapFile.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// The line `keys` prints for the key named `name`.
std::string KeyLineOf(const std::string& keysOutput, const std::string& name) {
    std::istringstream lines(keysOutput);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string slot;
        std::string key;
        if (words >> slot >> key && key == name) {
            return line;
        }
    }
    return "(no line for " + name + ")";
}

// Lets a writer be started from inside another one and tells when it has finished or waits.
class SecondWriter {
public:
    // The hook a waiting writer calls.
    std::function<void()> WaitingHook() {
        return [this] {
            std::scoped_lock lock(m_mutex);
            m_waiting = true;
            m_changed.notify_all();
        };
    }
    // Starts `run` on its own thread and returns once it has finished or waits.
    void StartAndAwait(std::function<void()> run) {
        m_thread = std::thread([this, run = std::move(run)] {
            run();
            std::scoped_lock lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting || m_done; });
    }
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    ~SecondWriter() { Join(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false;
    bool m_done = false;
    std::thread m_thread;
};

struct WriterPair {
    std::vector<std::string> first;
    std::vector<std::string> second;
};

TEST(ConcurrentWritersTest, TwoCommandsAtOnceLoseNoChange) {
    const WriterPair pairs[] = {
        {{"assign", "F1", "key", "B"}, {"assign", "Esc", "key", "A"}},
        {{"macro", "add", "One", "+A", "-A"}, {"macro", "add", "Two", "+B", "-B"}},
        {{"assign", "F1", "key", "B"}, {"macro", "add", "Two", "+B", "-B"}},
        {{"macro", "add", "One", "+A", "-A"}, {"assign", "Esc", "key", "A"}},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.first[1] + " against " + pair.second[1]);
        testing::TempFolder folder;
        ASSERT_EQ(testing::RunCliInFolder(folder.path(), {"read"}).status, 0);

        SecondWriter second;
        testing::CliOutcome secondOutcome;
        CliEnvironment firstEnvironment = testing::TestCliEnvironment();
        firstEnvironment.beforeSave = [&] {
            CliEnvironment environment = testing::TestCliEnvironment();
            environment.folderBusy = second.WaitingHook();
            second.StartAndAwait([&, environment] {
                secondOutcome = testing::RunCliWith(environment, testing::InFolder(folder.path(), pair.second));
            });
        };
        const auto firstOutcome = testing::RunCliWith(firstEnvironment, testing::InFolder(folder.path(), pair.first));
        second.Join();
        EXPECT_EQ(firstOutcome.status, 0) << firstOutcome.err;
        EXPECT_EQ(secondOutcome.status, 0) << secondOutcome.err;

        // Both changes are there, and the keyboard's macro blocks are those of both macros.
        const auto keys = testing::RunCliInFolder(folder.path(), {"keys"}).out;
        const auto macros = testing::RunCliInFolder(folder.path(), {"macro", "list"}).out;
        for (const auto* command : {&pair.first, &pair.second}) {
            if ((*command)[0] == "assign") {
                EXPECT_NE(KeyLineOf(keys, (*command)[1]).find("key " + (*command)[3]), std::string::npos)
                    << keys;
            } else {
                EXPECT_NE(macros.find((*command)[2] + "\n"), std::string::npos) << macros;
            }
        }
        auto configuration = std::make_unique<Configuration>();
        ASSERT_TRUE(LoadKeymapFile(folder / "keymap.bin", KeymapLoadMode::Full, configuration->image,
                                   configuration->records));
        const std::size_t macroCount = static_cast<std::size_t>(
            (pair.first[0] == "macro") + (pair.second[0] == "macro"));
        for (std::size_t n = 0; n < macroCount; ++n) {
            const auto block = configuration->image.macroBlock(n);
            EXPECT_TRUE(std::any_of(block.begin(), block.end(), [](std::uint8_t b) { return b != 0; }))
                << "macro block " << n << " is empty";
        }
    }
}

}  // namespace
}  // namespace solvane
