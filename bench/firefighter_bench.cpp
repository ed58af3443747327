// The firefighter's targets: one game tick with all twelve windows burning
// and the water on, composed and presented, headless on the generated data
// tree (<= 1 ms); and the whole program's processor share on the SDL backend
// while the game runs (<= 10 % of a core), with and without the water.
// Without a display the second runs on SDL's dummy video and audio. And
// reading a best-times file of 512 MiB, and a long text event into the
// best-times name edit.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench_percentiles.h"
#include "platform/backend/headless/harness.h"
#include "platform/core/strings.h"
#include "program_cpu.h"
#include "shell/UMisc.h"
#include "simulations/BestTimes.h"
#include "simulations/USimulaceHasic.h"
#include "simulations/UTabulka.h"

namespace {

using namespace benchprogram;

// Window 1 pressed: the stream and the looped water from the next ticks on.
void SprayWindowOne() {
    TwndSimulaceHasic& f = *wndSimulaceHasic;
    f.OknoMouseDown(f.Okna[1], mbLeft, 0, 0, 0);
}

// The firefighter opened on the generated data tree, its timers stopped: the
// game moves only as the benchmark moves it.
TwndSimulaceHasic& OpenStoppedFirefighter() {
    Application->SetExeName(kAppDir + "Velamo");
    InitPaths();
    InitSoundsAndCursors();
    OpenScreen(wndSimulaceHasic);
    TwndSimulaceHasic& f = *wndSimulaceHasic;
    for (TTimer* t : {f.Timer, f.PridejTimer, f.Casomira}) t->SetEnabled(false);
    return f;
}

void BM_FirefighterTickAllBurningWithWater(benchmark::State& state) {
    setenv("XDG_DATA_HOME", FreshFolder().c_str(), 1);
    headless::Harness h;
    TwndSimulaceHasic& f = OpenStoppedFirefighter();
    h.RunFor(10);
    SprayWindowOne();
    std::vector<double> ms;
    int tick = 0;
    for (auto _ : state) {
        // Every window burning, at levels that stay below the burnt-out one.
        for (int w = 2; w <= 12; ++w) {
            f.FireLevel[w] = 5 + (tick + 7 * w) % 90;
            f.Burning.set(w);
        }
        ++tick;
        const int framesBefore = h.Backend().FrameCount();
        const auto start = std::chrono::steady_clock::now();
        f.TimerTimer(nullptr);
        h.RunUntil([&] { return h.Backend().FrameCount() != framesBefore; }, 5);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!f.Spraying) state.SkipWithError("the house was not burning under the spray");
    ReportPercentiles(state, ms);
}
BENCHMARK(BM_FirefighterTickAllBurningWithWater)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Range 0: the seconds measured; range 1: the water on.
void BM_FirefighterCpuOnSdl(benchmark::State& state) {
    const bool water = state.range(1) != 0;
    TCpuRun run;
    for (auto _ : state) {
        run = MeasureProgramCpu(
            int(state.range(0)) * 1000,
            [water] {
                OpenScreen(wndSimulaceHasic);
                if (water) SprayWindowOne();
            },
            [water] { return wndSimulaceHasic && wndSimulaceHasic->Timer->Enabled() && wndSimulaceHasic->Spraying == water; });
    }
    if (!run.RanThroughout) state.SkipWithError("the game did not run the measured time as set");
    state.counters["cpu_percent"] = run.Share * 100.0;
    state.SetLabel(DisplayLabel() + (water ? ", water on" : ""));
}
BENCHMARK(BM_FirefighterCpuOnSdl)->Args({10, 0})->Args({10, 1})->Iterations(1)->Unit(benchmark::kSecond);

// Reading a best-times file of 512 MiB (a hole after what range 0 puts
// first: 1 its ten rows, 0 nothing): the reader takes only what it uses
// (target: under a second, under 64 MB). Reported: the growth of the
// process's peak memory over the whole run, in MB.
void BM_ReadBestTimesOfHalfAGigabyte(benchmark::State& state) {
    const std::string path = FreshFolder() + "/hasic.dat";
    {
        std::ofstream file(path, std::ios::binary);
        for (int i = 0; state.range(0) != 0 && i < 10; ++i) file << "Hrac " << i << "|" << 100 - i << "\r\n";
    }
    std::filesystem::resize_file(path, std::uintmax_t(512) << 20);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::size_t rows = 0;
    for (auto _ : state) rows = ReadBestTimes(path).size();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    if (rows != (state.range(0) != 0 ? 10u : 0u)) state.SkipWithError("the rows read are not the file's");
    state.counters["peak_growth_MB"] = double(after.ru_maxrss - before.ru_maxrss) / 1024.0;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadBestTimesOfHalfAGigabyte)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One text event of range(0) characters into the best-times name edit of a
// new record (target: 20,000 characters within 100 ms), delivered and
// handled by the loop with the frame it leaves. Reported: the characters
// the edit kept.
void BM_NameEditLongTextEvent(benchmark::State& state) {
    setenv("XDG_DATA_HOME", FreshFolder().c_str(), 1);
    headless::Harness h;
    TwndSimulaceHasic& f = OpenStoppedFirefighter();
    f.GameSeconds = 60;
    for (int w = 1; w <= FireWindowCount; ++w) f.FireLevel[w] = FireEndLevel;
    f.CheckFireGameEnd();
    h.RunFor(100);
    TEdit* name = wndTabulka ? wndTabulka->Jmeno : nullptr;
    if (!name || !name->Focused()) {
        state.SkipWithError("the name edit of a record is not there");
        return;
    }
    // A name the way a hostile tester pastes it: Czech letters, spaces and
    // line breaks, repeated.
    String text;
    const String piece = "Žluťoučký kůň úpěl ďábelské ódy\r\n";
    while (text.size() < std::size_t(state.range(0)) * 2) text += piece;
    std::size_t pos = 0;
    for (std::int64_t n = 0; n < state.range(0); ++n) NextCodePoint(text, pos);
    text.resize(pos);
    std::vector<double> ms;
    for (auto _ : state) {
        name->SetText("");
        const String before = name->Text();
        const auto start = std::chrono::steady_clock::now();
        h.Type(h.Now(), text);
        h.RunUntil([&] { return name->Text() != before; }, 5);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportPercentiles(state, ms);
    std::size_t kept = 0;
    for (std::size_t at = 0; at < name->Text().size(); ++kept) NextCodePoint(name->Text(), at);
    state.counters["characters_kept"] = double(kept);
}
BENCHMARK(BM_NameEditLongTextEvent)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
