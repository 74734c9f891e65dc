// The cost of a composed frame with the blade, 20 dropped squares and dust in flight, at
// 640 x 480, 1920 x 1080 and 3840 x 2160, each beside
//  - its floor: a memcpy of exactly the bytes the frame's passes must write (the frame region
//    from the background into the compose surface, the sprites' drawn areas within the region,
//    the region from the compose surface to the screen), over the same three surfaces, and
//  - a full-frame redraw of the same scene (no region, no clip).
// The pieces and dust are the scene's own (their dirty rectangles and drawing); they fall and
// start again at the top so that the scene stays busy. BM_ComposeFrame reports the heap
// allocations (a counting operator new) and the GDI objects made per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/heap_counter.h"
#include "engine/engine.h"
#include "platform/accounting.h"
#include "platform/gdi/region_calls.h"
#include "platform/gdi_internal.h"
#include "platform/module.h"
#include "resources/resource_image.h"
#include "scene/grid.h"
#include "scene/pieces.h"

namespace {

using namespace engine;

constexpr int kPieces = 20;
constexpr int kDust = 12;

HDC screen;
int sceneWidth = 0;
int sceneHeight = 0;

// Falls with growing speed and starts again at the top.
void FallAndReturn(Sprite& s) {
    if (s.y > ClientHeight) {
        s.y = static_cast<std::int16_t>(-RandomBelow(200));
        s.x = static_cast<std::int16_t>(RandomBelow(ClientWidth / CellSize) * CellSize);
        s.dy = 4;
    }
    ++s.dy;
}
void CutDown(Sprite& s) {
    if (s.y > ClientHeight) s.y = 0;
}

void Launch(std::int16_t set, DirtyProc dirty, DrawProc draw) {
    Sprite& s = SpritePool[DrawOrder[CreateSprite(set, 1)]];
    s.x = s.prevX = static_cast<std::int16_t>(RandomBelow(ClientWidth / CellSize) * CellSize);
    s.y = s.prevY = static_cast<std::int16_t>(RandomBelow(ClientHeight));
    s.dy = static_cast<std::int16_t>(4 + RandomBelow(20));
    s.user1 = static_cast<std::int16_t>(RandomBelow(ClientWidth / CellSize) * CellSize);
    s.user2 = static_cast<std::int16_t>(RandomBelow(ClientHeight / CellSize) * CellSize);
    s.dirtyProc = dirty;
    s.drawProc = draw;
    s.afterStep = FallAndReturn;
}

void LoadScene(int width, int height) {
    static HINSTANCE module = [] {
        const auto image = vok::resources::Image();
        return vok::kernel::RegisterModule(image.data(), image.size());
    }();
    if (screen) {
        DestroySurfaces();
        for (std::int16_t set = 0; set < kSpriteSets; ++set) FreeSpriteSet(set);
        vok::gdi::DeleteDeviceDC(screen);
    }
    vok::gdi::InitScreen(width, height);
    screen = vok::gdi::CreateDeviceDC(&vok::gdi::Screen(), POINT{0, 0},
                                      vok::gdi::Region(RECT{0, 0, width, height}));
    SetProgramModule(module);
    SetClientSize(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    NextFreeRow = 0;
    for (std::int16_t set = 0; set < kSpriteSets; ++set) LoadSpriteSet(screen, set);
    CreateSurfaces(screen, 1, 1, 0);
    vok::gdi::Surface& s = vok::gdi::Screen();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) s.Row32(y)[x] = (x * 7 + y * 13) * 0x010203u & 0xFFFFFF;
    }
    CopyScreenToBackground(screen);
    CopyScreenToSnapshot(screen);
    sceneWidth = width;
    sceneHeight = height;
}

// The surfaces at the benchmark's size, once per size; a fresh scene for every benchmark.
void StartScene(const benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (width != sceneWidth || height != sceneHeight) LoadScene(width, height);
    SeedRandom(1);
    ResetSprites();
    EmptyClearedSquares();
    CopySnapshotToBackground();
    CopyBackgroundToScreen(screen);

    Sprite& blade = SpritePool[DrawOrder[CreateSprite(0, 1)]];
    blade.lastFrame = 4;
    blade.frame = 4;
    blade.pingPong = 1;
    blade.dy = 1;
    blade.x = blade.prevX = 400;
    blade.afterStep = CutDown;
    for (int i = 0; i < kPieces; ++i) Launch(1, PieceDirtyRects, DrawPiece);
    for (int i = 0; i < kDust; ++i) Launch(2, DustDirtyRects, DrawDust);
    for (int i = 0; i < 10; ++i) ComposeFrame(screen);  // into the steady state
    vok::gdi::TakeScreenDamage();
}

// The region the next ComposeFrame will rebuild.
vok::gdi::Region NextFrameRegion() {
    SortDrawOrder();
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    AddClearedSquaresToRegion(region);
    for (int i = 0; i < count; ++i) {
        Sprite& s = SpritePool[DrawOrder[i]];
        if (s.dirtyProc) s.dirtyProc(s, region);
    }
    vok::gdi::Region out = *vok::gdi::FindRegion(region);
    DeleteObject(region);
    return out.IntersectRect(RECT{0, 0, ClientWidth, ClientHeight});
}

// What the next frame's passes write: the region (twice) and, inside it, every drawing of the
// sprites (a piece's square and its picture, the blade's mask and image, the specks' pixels).
struct FrameWrites {
    std::vector<RECT> region;
    std::vector<RECT> sprites;
};

void AddClipped(const vok::gdi::Region& region, const RECT& r, std::vector<RECT>* out) {
    const vok::gdi::Region part = region.IntersectRect(r);
    out->insert(out->end(), part.Rects().begin(), part.Rects().end());
}

FrameWrites NextFrameWrites() {
    const vok::gdi::Region region = NextFrameRegion();
    FrameWrites w;
    w.region = region.Rects();
    for (int i = 0; i < count; ++i) {
        const Sprite& s = SpritePool[DrawOrder[i]];
        if (!s.drawProc || s.state != kStateShown) continue;
        if (s.drawProc == DrawPiece) {
            AddClipped(region, RECT{s.x, s.y, s.x + CellSize, s.y + CellSize}, &w.sprites);
            AddClipped(region, RECT{s.x + 1, s.y + 1, s.x + CellSize - 1, s.y + CellSize - 1},
                       &w.sprites);
        } else if (s.drawProc == DrawDust) {
            for (int p = 0; p < 5; ++p)
                AddClipped(region, RECT{s.x, s.y + p, s.x + 1, s.y + p + 1}, &w.sprites);
        } else {
            const RECT r{s.x, s.y, s.x + FrameWidth(s, s.frame), s.y + FrameHeight(s, s.frame)};
            AddClipped(region, r, &w.sprites);  // the mask
            AddClipped(region, r, &w.sprites);  // the image
        }
    }
    return w;
}

long long Pixels(const std::vector<RECT>& rects) {
    long long n = 0;
    for (const RECT& r : rects) n += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return n;
}

long long ObjectsMade() {
    long long n = 0;
    for (int k = 0; k < static_cast<int>(vok::accounting::Kind::Count_); ++k)
        n += vok::accounting::Made(static_cast<vok::accounting::Kind>(k));
    return n;
}

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->ArgNames({"w", "h"});
    b->Unit(benchmark::kMicrosecond);
}

void BM_ComposeFrame(benchmark::State& state) {
    StartScene(state);
    long long written = 0;
    long long heap = 0;
    long long objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const FrameWrites w = NextFrameWrites();
        written += 2 * Pixels(w.region) + Pixels(w.sprites);
        const long long heapBefore = bench::HeapAllocations();
        const long long objectsBefore = ObjectsMade();
        state.ResumeTiming();
        ComposeFrame(screen);
        state.PauseTiming();
        heap += bench::HeapAllocations() - heapBefore;
        objects += ObjectsMade() - objectsBefore;
        vok::gdi::TakeScreenDamage();  // as the host does after every frame
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["written_px"] = benchmark::Counter(static_cast<double>(written) / frames);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(heap) / frames);
    state.counters["objects_per_frame"] = benchmark::Counter(static_cast<double>(objects) / frames);
}
BENCHMARK(BM_ComposeFrame)->Apply(SizeArgs);

// The floor: the bytes the passes write, copied with memcpy row by row.
void BM_ComposeFloor(benchmark::State& state) {
    StartScene(state);
    std::vector<FrameWrites> frames;
    for (int i = 0; i < 64; ++i) {
        frames.push_back(NextFrameWrites());
        ComposeFrame(screen);
        vok::gdi::TakeScreenDamage();
    }
    const vok::gdi::Surface& background = *vok::gdi::BitmapSurface(BackgroundBitmap);
    const vok::gdi::Surface& snapshot = *vok::gdi::BitmapSurface(SnapshotBitmap);
    vok::gdi::Surface& compose = *vok::gdi::BitmapSurface(ComposeBitmap);
    vok::gdi::Surface& shown = vok::gdi::Screen();
    auto copy = [](const vok::gdi::Surface& from, vok::gdi::Surface& to,
                   const std::vector<RECT>& rects) {
        for (const RECT& r : rects) {
            const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * 4;
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(to.Row32(y) + r.left, from.Row32(y) + r.left, bytes);
        }
    };
    std::size_t frame = 0;
    long long written = 0;
    for (auto _ : state) {
        const FrameWrites& w = frames[frame++ % frames.size()];
        copy(background, compose, w.region);
        copy(snapshot, compose, w.sprites);
        copy(compose, shown, w.region);
        written += 2 * Pixels(w.region) + Pixels(w.sprites);
        benchmark::ClobberMemory();
    }
    state.counters["written_px"] =
        benchmark::Counter(static_cast<double>(written) / state.iterations());
}
BENCHMARK(BM_ComposeFloor)->Apply(SizeArgs);

// The same scene drawn whole every frame.
void BM_FullRedraw(benchmark::State& state) {
    StartScene(state);
    for (auto _ : state) {
        const HGDIOBJ saved = SelectObject(SpriteDC, FrameTable[0].image);
        SortDrawOrder();
        BitBlt(ComposeDC, 0, 0, ClientWidth, ClientHeight, BackgroundDC, 0, 0, SRCCOPY);
        PaintClearedSquares(ComposeDC);
        for (int i = 0; i < count; ++i) {
            Sprite& s = SpritePool[DrawOrder[i]];
            if (s.drawProc && s.state == kStateShown) s.drawProc(s, ComposeDC, SpriteDC);
        }
        BitBlt(screen, 0, 0, ClientWidth, ClientHeight, ComposeDC, 0, 0, SRCCOPY);
        SelectObject(SpriteDC, saved);
        RemoveDeadSprites();
        for (int i = 0, n = count; i < n; ++i) {
            Sprite& s = SpritePool[DrawOrder[i]];
            if (s.stepProc) s.stepProc(s);
        }
        vok::gdi::TakeScreenDamage();
    }
}
BENCHMARK(BM_FullRedraw)->Apply(SizeArgs);

}  // namespace
