// WriteAll, ReadAll and the verified save against the virtual keyboard with real sleeps. The
// figure that matters is wall time over the sum of the protocol's pauses (the physical floor):
// overhead/pauses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "keys/KeyMapEntry.h"
#include "link/Sequences.h"
#include "link/Verification.h"
#include "profiles/KeyboardSave.h"
#include "sim/VirtualKeyboard.h"

namespace solvane {
namespace {

// Runs `sequence` once per iteration on a single link, with every pause the link asks for both
// summed and really slept. pause_ms is the summed pause per iteration, and wall_over_pauses is
// total wall time over total pauses. For example, 3 iterations taking 0.99 s against 900 ms of
// pauses give 990 / 900 = 1.1, so 10% overhead.
template <class Sequence>
void RunAgainstVirtualKeyboard(benchmark::State& state, Sequence sequence) {
    VirtualKeyboard keyboard;
    long long pausedMs = 0;
    // The callback does more than sleep: the sum it keeps is the floor the wall time is compared
    // against.
    KeyboardLink link(keyboard, [&](int ms) {
        pausedMs += ms;
        SleepPause(ms);
    });
    if (!link.Connect()) {
        state.SkipWithError("virtual keyboard not found");
        return;
    }
    // The same image goes by reference to every iteration, so each sequence starts from whatever
    // the previous one left in it.
    DeviceImage image;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A failing sequence ends the benchmark with an error, and no counters are set.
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

// What a save costs for each kind of change since the last one, as a ratio to the full verified
// save (WriteAll and the read that checks it, the same keyboard, the same run): a save reads what
// the keyboard holds and sends only what differs. blocks_written counts the flash blocks written
// per save (key map, enable bitmap, macro blocks): the keyboard's wear.
struct SaveRow {
    // Becomes the suffix of the registered name, as in BM_Save/one_key.
    const char* name;
    // Edits a fresh baseline, with `round` (1, 2, 3, …) giving each save a value the previous one
    // did not have.
    void (*change)(DeviceImage& image, int round);
};

// Factory key map, all keys enabled (every bitmap byte 0xFF) and fixed lighting. Every measured
// round starts from this, so only `change` makes one save differ from the next.
DeviceImage SendableBaseline() {
    DeviceImage image;
    std::ranges::copy(FactoryKeyMap, image.keyMapBlock().begin());
    std::ranges::fill(image.keyEnableBitmap(), 0xFF);
    image.setLighting({0x03, 4, 30, 0x00, 2});
    return image;
}

struct SaveFigures {
    double wallMs = 0;
    double pauseMs = 0;
    double blocks = 0;
};

// `rounds` saves of the baseline changed by `change` (each round a new value), with real sleeps.
SaveFigures MeasureSaves(void (*change)(DeviceImage&, int), SaveMode mode, int rounds) {
    // A random number in the folder name gives each call its own history folder, which is removed
    // at the end.
    std::random_device seed;
    const auto data = std::filesystem::temp_directory_path() / ("solvane-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(data);
    VirtualKeyboard keyboard;
    long long pausedMs = 0;
    KeyboardLink link(keyboard, [&](int ms) {
        pausedMs += ms;
        SleepPause(ms);
    });
    SaveFigures figures;
    KeyboardHistory history(data);
    auto records = std::make_unique<RecordTable>();
    // The first save writes the baseline and is not measured; pausedMs is then reset so only the
    // rounds count. If Connect or this save fails, every figure stays zero.
    if (link.Connect() && SaveToKeyboard(link, history, SendableBaseline(), *records, SnapshotReason::Write).ok()) {
        pausedMs = 0;
        for (int round = 1; round <= rounds; ++round) {
            DeviceImage image = SendableBaseline();
            change(image, round);
            const auto start = std::chrono::steady_clock::now();
            const SaveOutcome saved = SaveToKeyboard(link, history, image, *records, SnapshotReason::Write, mode);
            figures.wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Each written section of the three block kinds adds 1, since the comparison is true
            // or false.
            for (const ImageDifference& section : saved.written) {
                figures.blocks += section.section == ImageSection::KeyMap || section.section == ImageSection::KeyEnable ||
                                  section.section == ImageSection::MacroBlock;
            }
        }
        // Per-save averages: 3 rounds writing 6 blocks in total give 2 blocks_written.
        figures.wallMs /= rounds;
        figures.pauseMs = static_cast<double>(pausedMs) / rounds;
        figures.blocks /= rounds;
    }
    // The error code makes a failed removal pass silently instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return figures;
}

void Unchanged(DeviceImage&, int) {}

// The static is set on the first call only: two unchanged saves in Full mode. Every BM_Save row
// and BM_FullVerifiedSave then share it.
const SaveFigures& FullVerifiedSave() {
    static const SaveFigures full = MeasureSaves(Unchanged, SaveMode::Full, 2);
    return full;
}

// The ratios use the shared full figures. For example, 300 ms of pauses against a full save's 1500
// ms gives pause_ratio_to_full 0.2.
void BM_Save(benchmark::State& state, SaveRow row) {
    SaveFigures figures;
    for (auto _ : state) {
        figures = MeasureSaves(row.change, SaveMode::Differences, 3);
    }
    const SaveFigures& full = FullVerifiedSave();
    state.counters["pause_ms"] = figures.pauseMs;
    state.counters["wall_ms"] = figures.wallMs;
    state.counters["pause_ratio_to_full"] = figures.pauseMs / full.pauseMs;
    state.counters["wall_ratio_to_full"] = figures.wallMs / full.wallMs;
    state.counters["blocks_written"] = figures.blocks;
}

void BM_FullVerifiedSave(benchmark::State& state) {
    for (auto _ : state) {
        // Only the first call in the process measures anything, whichever benchmark makes it.
        // Later calls return the stored figures.
        benchmark::DoNotOptimize(FullVerifiedSave());
    }
    state.counters["pause_ms"] = FullVerifiedSave().pauseMs;
    state.counters["wall_ms"] = FullVerifiedSave().wallMs;
    state.counters["blocks_written"] = FullVerifiedSave().blocks;
}
BENCHMARK(BM_FullVerifiedSave)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

const SaveRow kSaveRows[] = {
    {"nothing", Unchanged},
    {"one_value", [](DeviceImage& image, int round) { image.setKeyResponse(static_cast<std::uint8_t>(2 * round)); }},
    {"one_key",
     [](DeviceImage& image, int round) {
         // Entry 3 gets a single key of 0x41 + round, so each round changes it again.
         WriteKeyMapEntry(image.keyMapBlock(), 3, SingleKeyEntry(static_cast<std::uint8_t>(0x41 + round)));
     }},
    {"one_macro", [](DeviceImage& image, int round) { image.macroBlock(5)[0] = static_cast<std::uint8_t>(round); }},
    {"everything",
     [](DeviceImage& image, int round) {
         const auto r = static_cast<std::uint8_t>(round);
         image.setLighting({0x05, r, static_cast<std::uint8_t>(10 + r), 0x00, 1});
         image.setGameMode(r % 2);
         image.setReportRateStep(r % 4);
         image.setKeyResponse(static_cast<std::uint8_t>(2 * r));
         WriteKeyMapEntry(image.keyMapBlock(), 3, SingleKeyEntry(static_cast<std::uint8_t>(0x41 + r)));
         // Changes the first byte of every macro block, in addition to the settings and key above.
         for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) image.macroBlock(n)[0] = r;
     }},
};

// The lambda runs during static initialisation and registers one BM_Save row per kSaveRows entry
// before main starts.
[[maybe_unused]] const bool kSaveRowsRegistered = [] {
    for (const SaveRow& row : kSaveRows) {
        benchmark::RegisterBenchmark((std::string("BM_Save/") + row.name).c_str(), BM_Save, row)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
}  // namespace solvane

// Runs the BENCHMARK-registered benchmarks together with the BM_Save rows registered above.
BENCHMARK_MAIN();
