#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

namespace solvane::testing {

// Makes a FIFO at `path`; false when it cannot.
inline bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Runs `work` on a thread of its own and returns whether it got stuck on one of `fifos`. A call
// that opens a FIFO to read waits for a writer for ever; when `work` has not ended after a
// generous bound, this plays that writer (opens and closes each FIFO), which ends the wait with an
// empty read, until `work` ends. So a regression fails the test instead of hanging it.
template <class Work>
bool GotStuckOnFifo(const std::vector<std::filesystem::path>& fifos, Work work) {
    auto done = std::async(std::launch::async, std::move(work));
    bool stuck = false;
    while (done.wait_for(std::chrono::seconds(stuck ? 1 : 20)) != std::future_status::ready) {
        stuck = true;
        for (const auto& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    done.get();
    return stuck;
}

}  // namespace solvane::testing
