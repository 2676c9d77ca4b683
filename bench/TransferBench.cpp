// WriteAll, ReadAll and the verified save against the virtual keyboard with real sleeps. The
// figure that matters is wall time over the sum of the protocol's pauses (the physical floor):
// overhead/pauses.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "app/AppSession.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "sim/VirtualKeyboard.h"

namespace solvane {
namespace {

template <class Sequence>
void RunAgainstVirtualKeyboard(benchmark::State& state, Sequence sequence) {
    VirtualKeyboard keyboard;
    long long pausedMs = 0;
    KeyboardLink link(keyboard, [&](int ms) {
        pausedMs += ms;
        SleepPause(ms);
    });
    if (!link.Connect()) {
        state.SkipWithError("virtual keyboard not found");
        return;
    }
    DeviceImage image;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!sequence(link, image)) {
            state.SkipWithError("sequence failed");
            return;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pause_ms"] = static_cast<double>(pausedMs) / static_cast<double>(state.iterations());
    state.counters["wall_over_pauses"] = wallSeconds * 1000.0 / static_cast<double>(pausedMs);
}

void BM_WriteAll(benchmark::State& state) {
    RunAgainstVirtualKeyboard(state, [](KeyboardLink& link, DeviceImage& image) { return WriteAll(link, image); });
}
BENCHMARK(BM_WriteAll)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadAll(benchmark::State& state) {
    RunAgainstVirtualKeyboard(state, [](KeyboardLink& link, DeviceImage& image) { return ReadAll(link, image); });
}
BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_WriteAllVerified(benchmark::State& state) {
    RunAgainstVirtualKeyboard(state, [](KeyboardLink& link, DeviceImage& image) {
        return WriteAllVerified(link, image).ok();
    });
}
BENCHMARK(BM_WriteAllVerified)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The window's save as a whole: the snapshot of what the keyboard held, WriteAll, the read that
// verifies it, and what the keyboard now holds remembered, in a data folder of its own.
void BM_VerifiedSave(benchmark::State& state) {
    std::random_device seed;
    const auto data = std::filesystem::temp_directory_path() / ("solvane-bench-" + std::to_string(seed()));
    VirtualKeyboard keyboard;
    long long pausedMs = 0;
    {
        AppSession session(keyboard, [&](int ms) {
            pausedMs += ms;
            SleepPause(ms);
        }, AppFolders{data, data});
        static_cast<void>(session.StartUp());  // ignored: a fresh folder has nothing to report
        ReadBackJob job{session.configuration().image, {}, {}};
        session.RunReadBack(job);
        session.TakeOverReadBack(job);
        if (!job.status || !session.ReadBackDone(true).saved) {
            state.SkipWithError("the read-back failed");
            return;
        }
        pausedMs = 0;
        double wallSeconds = 0;
        for (auto _ : state) {
            session.configuration().image.setKeyResponse(static_cast<std::uint8_t>(1 + state.iterations() % 9));
            const auto start = std::chrono::steady_clock::now();
            DeviceImage toSend = session.PrepareSave().image;
            const Verified outcome = session.RunSave(toSend);
            const Status remembered = session.FinishSave(outcome);
            wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!outcome.ok() || !remembered) {
                state.SkipWithError("the save failed");
                break;
            }
        }
        state.counters["pause_ms"] = static_cast<double>(pausedMs) / static_cast<double>(state.iterations());
        state.counters["wall_over_pauses"] = wallSeconds * 1000.0 / static_cast<double>(pausedMs);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_VerifiedSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace solvane

BENCHMARK_MAIN();
