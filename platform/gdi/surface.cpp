/*
 * Sizes and allocates pixel surfaces, fills runs of a row and intersects rectangles. MakeSurface
 * takes both limits and row layout from SurfaceBytes, so the two cannot disagree. Nothing here
 * clips: FillSpan needs a row and columns already inside the surface.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>

namespace vok::gdi {

long long SurfaceBytes(int width, int height, int bitsPerPixel) {
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide) return -1;
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return -1;
    // Monochrome rows are padded to 16 bits, as the platform's bitmaps are.
    const long long stride = bitsPerPixel == 1 ? (width + 15LL) / 16 * 2 : width * 4LL;
    // 64-bit on purpose: 32767 x 32767 at 32 bits is over 4 billion bytes, too many for an int.
    const long long bytes = stride * height;
    return bytes > kMaxBitmapBytes ? -1 : bytes;
}

bool MakeSurface(Surface* surface, int width, int height, int bitsPerPixel) {
    const long long bytes = SurfaceBytes(width, height, bitsPerPixel);
    if (bytes < 0) return false;
    surface->width = width;
    surface->height = height;
    surface->bitsPerPixel = bitsPerPixel;
    // Divides exactly, since bytes is stride times height; 17 monochrome columns give 4 bytes a
    // row.
    surface->stride = static_cast<int>(bytes / height);
    // Fresh pages: a resize of the old storage would write the zeros.
    PixelBytes fresh;
    fresh.resize(static_cast<std::size_t>(bytes));
    surface->bits.swap(fresh);
    return true;
}

void FillSpan(Surface& s, int y, int x0, int x1, std::uint32_t pixel) {
    if (x0 >= x1) return;
    if (s.bitsPerPixel == 32) {
        std::fill(s.Row32(y) + x0, s.Row32(y) + x1, pixel);
        return;
    }
    std::uint8_t* row = Row8(s, y);
    const bool on = pixel != 0;
    int x = x0;
    // Single bits up to a byte boundary, then whole bytes, then the rest: columns 3 to 20 are bits
    // 3-7, byte 1, bits 16-20.
    for (; x < x1 && (x & 7); ++x) SetBit(row, x, on);
    const int whole = (x1 - x) / 8;
    std::memset(row + x / 8, on ? 0xFF : 0x00, static_cast<std::size_t>(whole));
    for (x += whole * 8; x < x1; ++x) SetBit(row, x, on);
}

RECT SurfaceBounds(const Surface& s) {
    return {0, 0, s.width, s.height};
}

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that only touch count as empty, as right and bottom are exclusive.
    return RectEmpty(r) ? RECT{} : r;
}

}  // namespace vok::gdi
