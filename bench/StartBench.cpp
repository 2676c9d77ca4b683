// Start-up of the real program: from starting the process to the first painted main window
// (no splash screen), and the peak memory of the process; then its resident memory with the
// window shown and hidden in the tray against an empty Qt window. On the offscreen platform and
// the virtual keyboard with a fresh data folder each time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace solvane {
namespace {

using Clock = std::chrono::steady_clock;

struct StartRun {
    double firstPaintMs = 0;    // process start to the first-paint line, seen from outside
    double reportedMs = 0;      // what the program measured from its own start-up
    double peakResidentMiB = 0;
};

// The environment of this process with `overrides` ("NAME=value") in place of what it had.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto isOverridden = [&](const std::string& override) {
            return text.compare(0, override.find('=') + 1, override, 0, override.find('=') + 1) == 0;
        };
        if (std::none_of(overrides.begin(), overrides.end(), isOverridden)) {
            result.push_back(text);
        }
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Reads the child's output until its first line or until `deadline`.
std::optional<std::string> ReadLine(int fd, Clock::time_point deadline) {
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return std::nullopt;
        }
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            return std::nullopt;  // ended without a line
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text.substr(0, text.find('\n'));
}

// What a program printed as its first line, and how it ended.
struct LineRun {
    std::string line;
    Clock::time_point started;
    Clock::time_point printed;
    rusage usage{};
};

// Starts `arguments` (the program first) on the offscreen platform with a private runtime
// folder (a private single-instance lock, so a running copy does not matter) and waits for its
// first line and its clean end.
std::optional<LineRun> RunForLine(std::vector<std::string> arguments, std::string& error) {
    testing::TempFolder runtime;
    ::chmod(runtime.path().c_str(), 0700);
    std::vector<std::string> environment =
        EnvironmentWith({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.path().string()});

    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        error = "no pipe";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto argv = Pointers(arguments);
    auto envp = Pointers(environment);

    pid_t child = 0;
    LineRun run;
    run.started = Clock::now();
    const int spawned = ::posix_spawn(&child, arguments[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        error = "cannot start " + arguments[0] + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    const auto line = ReadLine(output[0], run.started + std::chrono::seconds(60));
    run.printed = Clock::now();
    ::close(output[0]);
    if (!line) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::wait4(child, &status, 0, &run.usage);
    if (!line) {
        error = arguments[0] + " printed nothing";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = arguments[0] + " did not end cleanly after its report";
        return std::nullopt;
    }
    run.line = *line;
    return run;
}

std::optional<StartRun> StartOnce(std::string& error) {
    testing::TempFolder data;
    const auto run = RunForLine({SOLVANE_EXECUTABLE, "--simulate", "--no-splash", "--data-dir", data.path().string(),
                                 "--report-first-paint"},
                                error);
    if (!run) {
        return std::nullopt;
    }
    StartRun start;
    start.firstPaintMs = std::chrono::duration<double, std::milli>(run->printed - run->started).count();
    start.reportedMs = std::strtod(run->line.c_str(), nullptr);
    start.peakResidentMiB = static_cast<double>(run->usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return start;
}

void BM_StartToFirstPaint(benchmark::State& state) {
    double firstPaintMs = 0;
    double reportedMs = 0;
    double peakMiB = 0;
    for (auto _ : state) {
        std::string error;
        const auto run = StartOnce(error);
        if (!run) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(run->firstPaintMs / 1000.0);
        firstPaintMs += run->firstPaintMs;
        reportedMs += run->reportedMs;
        peakMiB = std::max(peakMiB, run->peakResidentMiB);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["first_paint_ms"] = firstPaintMs / runs;
    state.counters["main_to_paint_ms"] = reportedMs / runs;
    state.counters["peak_rss_MiB"] = peakMiB;
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// Resident memory of the main window shown (once painted) and hidden in the tray, against an
// empty Qt window of the same size measured in the same run, each in a fresh process.
void BM_ResidentMemory(benchmark::State& state) {
    double emptyMiB = 0;
    double shownMiB = 0;
    double hiddenMiB = 0;
    for (auto _ : state) {
        std::string error;
        const auto empty = RunForLine({SOLVANE_EMPTY_WINDOW}, error);
        testing::TempFolder data;
        const auto window = empty ? RunForLine({SOLVANE_EXECUTABLE, "--simulate", "--no-splash", "--data-dir",
                                                data.path().string(), "--report-memory"},
                                               error)
                                  : std::nullopt;
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        emptyMiB += std::strtod(empty->line.c_str(), nullptr) / 1024.0;
        char* hidden = nullptr;
        shownMiB += std::strtod(window->line.c_str(), &hidden) / 1024.0;
        hiddenMiB += std::strtod(hidden, nullptr) / 1024.0;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["empty_window_MiB"] = emptyMiB / runs;
    state.counters["shown_MiB"] = shownMiB / runs;
    state.counters["hidden_MiB"] = hiddenMiB / runs;
    state.counters["shown_over_empty"] = shownMiB / emptyMiB;
    state.counters["hidden_over_empty"] = hiddenMiB / emptyMiB;
}
BENCHMARK(BM_ResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace solvane

BENCHMARK_MAIN();
