// The cost of a composed frame at 1920 x 1080 with the blade, 20 falling pieces and dust in
// flight, beside a full-frame redraw of the same scene and a bare memcpy of the frame region.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "platform/gdi/objects.h"
#include "platform/gdi_internal.h"
#include "platform/module.h"
#include "resources/resource_image.h"

namespace {

using namespace engine;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPieces = 20;
constexpr int kDust = 12;

HDC screen;

// What the scene's falling pieces do: an 80 x 80 square of the snapshot in a black frame.
void PieceDirtyRects(Sprite& s, HRGN region) {
    AddRectToRegion(region, s.prevX, s.prevY, s.prevX + 80, s.prevY + 80);
    AddRectToRegion(region, s.x, s.y, s.x + 80, s.y + 80);
}
void DrawPiece(Sprite& s, HDC dc, HDC spriteDC) {
    if (!SnapshotBitmap) return;
    const RECT square{s.x, s.y, s.x + 80, s.y + 80};
    FillRect(dc, &square, HBRUSH{GetStockObject(BLACK_BRUSH)});
    SelectObject(spriteDC, SnapshotBitmap);
    BitBlt(dc, s.x + 1, s.y + 1, 78, 78, spriteDC, s.user1 + 1, s.user2 + 1, SRCCOPY);
}
void DustDirtyRects(Sprite& s, HRGN region) {
    AddRectToRegion(region, s.prevX - 3, s.prevY, s.prevX + 3, s.prevY + 10);
    AddRectToRegion(region, s.x - 3, s.y, s.x + 3, s.y + 10);
}
void DrawDust(Sprite& s, HDC dc, HDC) {
    for (int i = 0; i < 5; ++i) {
        const int px = s.x - 3 + RandomBelow(6);
        const int py = s.y + RandomBelow(10);
        SetPixel(dc, px, py, RandomBelow(2) ? 0xFFFFFF : 0x000000);
    }
}

// Falls with growing speed and starts again at the top, so the scene stays busy.
void FallAndReturn(Sprite& s) {
    if (s.y > kHeight) {
        s.y = static_cast<std::int16_t>(-RandomBelow(200));
        s.x = static_cast<std::int16_t>(RandomBelow(kWidth / 80) * 80);
        s.dy = 4;
    }
    ++s.dy;
}
void CutDown(Sprite& s) {
    if (s.y > kHeight) s.y = 0;
}

void Launch(std::int16_t set, DirtyProc dirty, DrawProc draw) {
    Sprite& s = SpritePool[DrawOrder[CreateSprite(set, 1)]];
    s.x = s.prevX = static_cast<std::int16_t>(RandomBelow(kWidth / 80) * 80);
    s.y = s.prevY = static_cast<std::int16_t>(RandomBelow(kHeight));
    s.dy = static_cast<std::int16_t>(4 + RandomBelow(20));
    s.user1 = static_cast<std::int16_t>(RandomBelow(kWidth / 80) * 80);
    s.user2 = static_cast<std::int16_t>(RandomBelow(kHeight / 80) * 80);
    s.dirtyProc = dirty;
    s.drawProc = draw;
    s.afterStep = FallAndReturn;
}

// The platform, the frames and the surfaces once; a fresh scene for every benchmark.
void StartScene() {
    static bool ready = false;
    if (!ready) {
        vok::gdi::InitScreen(kWidth, kHeight);
        screen = vok::gdi::CreateDeviceDC(&vok::gdi::Screen(), POINT{0, 0},
                                          vok::gdi::Region(RECT{0, 0, kWidth, kHeight}));
        const auto image = vok::resources::Image();
        SetProgramModule(vok::kernel::RegisterModule(image.data(), image.size()));
        SetClientSize(kWidth, kHeight);
        for (std::int16_t set = 0; set < kSpriteSets; ++set) LoadSpriteSet(screen, set);
        CreateSurfaces(screen, 1, 1, 0);
        vok::gdi::Surface& s = vok::gdi::Screen();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                s.Row32(y)[x] = (x * 7 + y * 13) * 0x010203u & 0xFFFFFF;
        }
        CopyScreenToBackground(screen);
        CopyScreenToSnapshot(screen);
        ready = true;
    }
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
}

// The rectangles of the region the next ComposeFrame will rebuild.
std::vector<RECT> NextFrameRegion() {
    SortDrawOrder();
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    AddClearedSquaresToRegion(region);
    for (int i = 0; i < count; ++i) {
        Sprite& s = SpritePool[DrawOrder[i]];
        if (s.dirtyProc) s.dirtyProc(s, region);
    }
    std::vector<RECT> rects = vok::gdi::FindObject(region)->region.Rects();
    DeleteObject(region);
    return rects;
}

// Pixels of the region on the screen.
long long Pixels(const std::vector<RECT>& rects) {
    long long n = 0;
    for (const RECT& r : rects) {
        const int w = std::min(r.right, kWidth) - std::max(r.left, 0);
        const int h = std::min(r.bottom, kHeight) - std::max(r.top, 0);
        if (w > 0 && h > 0) n += static_cast<long long>(w) * h;
    }
    return n;
}

void BM_ComposeFrame(benchmark::State& state) {
    StartScene();
    long long pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pixels += Pixels(NextFrameRegion());
        state.ResumeTiming();
        ComposeFrame(screen);
    }
    state.counters["region_px"] =
        benchmark::Counter(static_cast<double>(pixels) / state.iterations());
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

// The same scene drawn whole every frame: no region, no clip.
void BM_FullRedraw(benchmark::State& state) {
    StartScene();
    for (auto _ : state) {
        const HGDIOBJ saved = SelectObject(SpriteDC, FrameTable[0].image);
        SortDrawOrder();
        BitBlt(ComposeDC, 0, 0, kWidth, kHeight, BackgroundDC, 0, 0, SRCCOPY);
        PaintClearedSquares(ComposeDC);
        for (int i = 0; i < count; ++i) {
            Sprite& s = SpritePool[DrawOrder[i]];
            if (s.drawProc && s.state == kStateShown) s.drawProc(s, ComposeDC, SpriteDC);
        }
        BitBlt(screen, 0, 0, kWidth, kHeight, ComposeDC, 0, 0, SRCCOPY);
        SelectObject(SpriteDC, saved);
        RemoveDeadSprites();
        for (int i = 0, n = count; i < n; ++i) {
            Sprite& s = SpritePool[DrawOrder[i]];
            if (s.stepProc) s.stepProc(s);
        }
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

// The floor: copying the frame region's bytes from the background to the screen once.
void BM_RegionMemcpy(benchmark::State& state) {
    StartScene();
    std::vector<std::vector<RECT>> frames;
    for (int i = 0; i < 64; ++i) {
        frames.push_back(NextFrameRegion());
        ComposeFrame(screen);
    }
    const vok::gdi::Surface& background = *vok::gdi::BitmapSurface(BackgroundBitmap);
    vok::gdi::Surface& shown = vok::gdi::Screen();
    std::size_t frame = 0;
    long long pixels = 0;
    for (auto _ : state) {
        const std::vector<RECT>& rects = frames[frame++ % frames.size()];
        for (const RECT& r : rects) {
            const int left = std::max(r.left, 0), right = std::min(r.right, kWidth);
            if (right <= left) continue;
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, kHeight); ++y) {
                std::memcpy(shown.Row32(y) + left, background.Row32(y) + left,
                            static_cast<std::size_t>(right - left) * 4);
            }
        }
        pixels += Pixels(rects);
        benchmark::ClobberMemory();
    }
    state.counters["region_px"] =
        benchmark::Counter(static_cast<double>(pixels) / state.iterations());
}
BENCHMARK(BM_RegionMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
