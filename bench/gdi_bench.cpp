// GDI costs that frame composition pays every tick: region building, clipped whole-area copies,
// the masked sprite passes and the general raster-operation kernel.
#include <benchmark/benchmark.h>

#include "platform/gdi_internal.h"
#include "platform/win16_gdi.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Surfaces {
    HDC compose = CreateCompatibleDC(HDC{});
    HDC source = CreateCompatibleDC(HDC{});
    HBITMAP composeBitmap = CreateCompatibleBitmap(HDC{}, kWidth, kHeight);
    HBITMAP sourceBitmap = CreateCompatibleBitmap(HDC{}, kWidth, kHeight);
    HGDIOBJ ownCompose = SelectObject(compose, composeBitmap);
    HGDIOBJ ownSource = SelectObject(source, sourceBitmap);
    ~Surfaces() {
        SelectObject(compose, ownCompose);
        SelectObject(source, ownSource);
        DeleteObject(composeBitmap);
        DeleteObject(sourceBitmap);
        DeleteDC(compose);
        DeleteDC(source);
    }
};

// A frame region like the scene's: n sprite rectangles of 40x40 scattered over the screen.
HRGN FrameRegion(int n) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const int x = (i * 97) % (kWidth - 40);
        const int y = (i * 61) % (kHeight - 40);
        HRGN r = CreateRectRgn(x, y, x + 40, y + 40);
        CombineRgn(region, region, r, RGN_OR);
        DeleteObject(r);
    }
    return region;
}

void BM_BuildFrameRegion(benchmark::State& state) {
    for (auto _ : state) {
        HRGN r = FrameRegion(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_BuildFrameRegion)->Arg(8)->Arg(64)->Arg(128);

// The same region, then read (as selecting it for the clip does): the rectangles added since it
// was last read are settled into it.
void BM_BuildAndReadFrameRegion(benchmark::State& state) {
    for (auto _ : state) {
        HRGN r = FrameRegion(static_cast<int>(state.range(0)));
        RECT box;
        benchmark::DoNotOptimize(GetRgnBox(r, &box));
        DeleteObject(r);
    }
}
BENCHMARK(BM_BuildAndReadFrameRegion)->Arg(8)->Arg(64)->Arg(128);

// The whole-area copy limited by the frame region: cost follows the region's area.
void BM_ClippedWholeAreaCopy(benchmark::State& state) {
    Surfaces s;
    HRGN region = FrameRegion(static_cast<int>(state.range(0)));
    SelectClipRgn(s.compose, region);
    for (auto _ : state) BitBlt(s.compose, 0, 0, kWidth, kHeight, s.source, 0, 0, SRCCOPY);
    DeleteObject(region);
}
BENCHMARK(BM_ClippedWholeAreaCopy)->Arg(0)->Arg(8)->Arg(64);

void BM_UnclippedCopy(benchmark::State& state) {
    Surfaces s;
    const DWORD rop = static_cast<DWORD>(state.range(0)) << 16;
    for (auto _ : state) BitBlt(s.compose, 0, 0, kWidth, kHeight, s.source, 0, 0, rop);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
// SRCCOPY, SRCAND, SRCPAINT (fast paths) and 0xB8 (the general kernel).
BENCHMARK(BM_UnclippedCopy)->Arg(0xCC)->Arg(0x88)->Arg(0xEE)->Arg(0xB8);

// A sprite's two passes: a monochrome mask with SRCAND, then the colour image with SRCPAINT.
void BM_MaskedSprite(benchmark::State& state) {
    Surfaces s;
    HDC sprite = CreateCompatibleDC(HDC{});
    HBITMAP mask = CreateBitmap(80, 80, 1, 1, nullptr);
    HBITMAP image = CreateCompatibleBitmap(HDC{}, 80, 80);
    HGDIOBJ own = SelectObject(sprite, mask);
    for (auto _ : state) {
        SelectObject(sprite, mask);
        BitBlt(s.compose, 100, 100, 80, 80, sprite, 0, 0, SRCAND);
        SelectObject(sprite, image);
        BitBlt(s.compose, 100, 100, 80, 80, sprite, 0, 0, SRCPAINT);
    }
    SelectObject(sprite, own);
    DeleteObject(mask);
    DeleteObject(image);
    DeleteDC(sprite);
}
BENCHMARK(BM_MaskedSprite);

}  // namespace

BENCHMARK_MAIN();
