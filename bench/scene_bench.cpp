// One whole cutting cycle of the running saver at 1920 x 1080 and 3840 x 2160 on the headless
// screen's virtual clock, from the tick that starts a cycle to the tick after which the next one
// starts: the wall time of the cycle, saver ticks per second of wall time, CPU time per tick and
// heap allocations per tick (a counting operator new). Everything a tick costs is in it: the
// message loop, the program's tick, the frame shown to the host.
//
// The saver window is the program's own (CreateSaverWindow); this loop pumps its messages as the
// entry's loop does, so that one program run serves every iteration.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "bench/heap_counter.h"
#include "engine/engine.h"
#include "host/headless/headless_host.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/win16.h"
#include "resources/resource_image.h"
#include "scene/grid.h"
#include "scene/scene_window.h"
#include "shell/entry.h"
#include "shell/program.h"

namespace {

constexpr double kTickSeconds = 0.1;

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The pool is empty and no cell is open only when the next tick starts a cutting cycle.
bool CycleStartsNext() {
    return TickRoutine == SceneTick && engine::count == 0 && OpenCount == 0;
}

// Dispatches messages until a saver tick after which a cycle starts; gives the saver ticks
// handled, or -1 when the saver ended.
long PumpToCycleStart() {
    long ticks = 0;
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (msg.message != WM_TIMER || msg.hwnd != SaverWindow) continue;
        ++ticks;
        if (CycleStartsNext()) return ticks;
    }
    return -1;
}

void BM_CuttingCycle(benchmark::State& state) {
    // The program's state belongs to one run of the saver, as in the real process.
    static bool ran = false;
    if (ran) {
        state.SkipWithError(
            "one size a process: choose it with --benchmark_filter=w:1920 or w:3840");
        return;
    }
    ran = true;
    vok::headless::HeadlessConfig config;
    config.width = static_cast<int>(state.range(0));
    config.height = static_cast<int>(state.range(1));
    vok::headless::HeadlessHost host(config);
    const auto image = vok::resources::Image();
    const HINSTANCE instance = vok::kernel::RegisterModule(image.data(), image.size());
    if (!vok::platform::Start(&host) || !instance) {
        state.SkipWithError("the platform does not start");
        return;
    }
    ProgramInstance = instance;
    if (CreateSaverWindow(instance, HINSTANCE{}) == 0 || PumpToCycleStart() < 0) {
        state.SkipWithError("the saver does not run");
        vok::platform::Stop();
        return;
    }

    long ticks = 0;
    double wall = 0;
    double cpu = 0;
    long long heap = 0;
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        const long long heapStart = bench::HeapAllocations();
        const long cycle = PumpToCycleStart();
        heap += bench::HeapAllocations() - heapStart;
        const double cycleCpu = CpuSeconds() - cpuStart;
        const std::chrono::duration<double> cycleWall =
            std::chrono::steady_clock::now() - wallStart;
        if (cycle < 0) {
            state.SkipWithError("the saver ended");
            break;
        }
        state.SetIterationTime(cycleWall.count());
        ticks += cycle;
        wall += cycleWall.count();
        cpu += cycleCpu;
    }

    PostMessage(SaverWindow, WM_CLOSE, 0, 0);
    PumpToCycleStart();
    vok::platform::Stop();
    vok::kernel::UnregisterModule(instance);

    if (ticks == 0) return;
    using benchmark::Counter;
    state.counters["ticks_per_cycle"] =
        Counter(static_cast<double>(ticks), Counter::kAvgIterations);
    state.counters["virtual_s_per_cycle"] =
        Counter(static_cast<double>(ticks) * kTickSeconds, Counter::kAvgIterations);
    state.counters["ticks_per_s"] = static_cast<double>(ticks) / wall;
    state.counters["cpu_us_per_tick"] = cpu * 1e6 / static_cast<double>(ticks);
    state.counters["allocs_per_tick"] = static_cast<double>(heap) / static_cast<double>(ticks);
}

BENCHMARK(BM_CuttingCycle)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->ArgNames({"w", "h"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
