#pragma once

#include <functional>
#include <string_view>

#include "common/Result.h"

namespace solvane {

// One transfer with the keyboard: its work off the window thread, then its completion on it.
struct TransferJob {
    // Runs off the window thread and touches only what it was handed.
    std::function<Status()> work;
    // Runs on the window thread once the work ended, with its status: where the outcome is taken
    // over and told, also when the program waits for it on the way out.
    std::function<void(const Status&)> done;
    // What the work pauses in all: the progress bar's scale; 0 shows no bar.
    int expectedPauseMs = 0;
    // What the line under the keyboard says while it runs (one of the window's texts); empty: nothing.
    std::string_view doing;
};

}  // namespace solvane
