// The headless host's recording: what one recorded frame costs, for a small change (the saver's
// usual frame) and for a change of the whole screen, and building the palette from a desktop
// picture of many colours.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "host/headless/gif_palette.h"
#include "host/headless/headless_host.h"

namespace {

using vok::headless::HeadlessConfig;
using vok::headless::HeadlessHost;

vok::host::Picture Photo(int w, int h) {
    vok::host::Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.pixels[std::size_t(y) * w + x] =
                ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | ((x ^ y) & 0xFF);
        }
    }
    return p;
}

void RecordFrames(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    HeadlessConfig config;
    const std::string path = "/tmp/vok-host-bench-" + std::to_string(getpid()) + ".gif";
    HeadlessHost host(config);
    std::string error;
    if (!host.RecordTo(path, 1, &error)) state.SkipWithError(error.c_str());
    vok::host::Picture screen = Photo(640, 480);
    std::uint32_t time = 0;
    std::uint32_t colour = 0;
    for (auto _ : state) {
        const vok::host::Rect changed{0, 0, side, side * 480 / 640};
        for (int y = changed.top; y < changed.bottom; ++y) {
            for (int x = changed.left; x < changed.right; ++x) screen.pixels[y * 640 + x] = colour;
        }
        colour += 0x010203;
        host.Present(screen.pixels.data(), 640, &changed, 1);
        vok::host::Event e;
        host.WaitEvent(time += 100, &e);
    }
    host.FinishOutputs(&error);
    unlink(path.c_str());
}
BENCHMARK(RecordFrames)->Arg(40)->Arg(640);

void PaletteFromPhoto(benchmark::State& state) {
    const vok::host::Picture photo = Photo(640, 480);
    for (auto _ : state) {
        vok::headless::GifPalette palette(photo);
        benchmark::DoNotOptimize(palette.Colours());
    }
}
BENCHMARK(PaletteFromPhoto);

}  // namespace
