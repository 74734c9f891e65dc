// The display host's joining of a frame's changed rectangles: scattered pieces none of which
// join (8, as many as are weighed pair by pair, and 200 of dust), and a region's bands that all
// join into one, the most joins a frame can ask for.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/x11/damage_rects.h"

namespace {

using vok::host::Rect;

std::vector<Rect> Frame(int count) {
    std::vector<Rect> rects;
    for (int i = 0; i < count; ++i) {
        const int x = (i * 389) % 1800, y = (i * 211) % 1000;
        rects.push_back({x, y, x + 10 + i % 70, y + 4 + i % 30});
    }
    return rects;
}

void BM_MergeDamage(benchmark::State& state) {
    const std::vector<Rect> in = Frame(static_cast<int>(state.range(0)));
    std::vector<Rect> out;
    for (auto _ : state) {
        vok::x11::MergeDamage(in.data(), static_cast<int>(in.size()), &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["out"] = static_cast<double>(out.size());
}
BENCHMARK(BM_MergeDamage)->Arg(8)->Arg(32)->Arg(200);

void BM_MergeBands(benchmark::State& state) {
    std::vector<Rect> in;
    for (int i = 0; i < state.range(0); ++i)
        in.push_back({100 - i % 3, i * 5, 300 + i % 3, i * 5 + 5});
    std::vector<Rect> out;
    for (auto _ : state) {
        vok::x11::MergeDamage(in.data(), static_cast<int>(in.size()), &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["out"] = static_cast<double>(out.size());
}
BENCHMARK(BM_MergeBands)->Arg(32)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
