// Pixel helpers shared by the GDI files: surface allocation, colour conversion between
// COLORREF (0x00BBGGRR) and display pixels (0x00RRGGBB), and 1-bit row access.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi_internal.h"

namespace vok::gdi {

constexpr int kMaxBitmapSide = 32767;
constexpr long long kMaxBitmapBytes = 256LL * 1024 * 1024;
constexpr std::uint32_t kWhitePixel = 0x00FFFFFF;
constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

// Sizes a surface and clears it to 0. False (surface untouched) for a size out of range.
bool MakeSurface(Surface* surface, int width, int height, int bitsPerPixel);
long long SurfaceBytes(int width, int height, int bitsPerPixel);  // -1 when out of range

constexpr std::uint32_t ColourToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColour(std::uint32_t p) {
    return ColourToPixel(p);
}

// The nearer of black and white, by luminance: how a colour lands on a monochrome surface.
constexpr bool ColourIsWhite(COLORREF c) {
    return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) >= 12800;
}

inline bool GetBit(const std::uint8_t* row, int x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}
inline void SetBit(std::uint8_t* row, int x, bool on) {
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = on ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask);
}
inline std::uint8_t* Row8(Surface& s, int y) {
    return s.bits.data() + y * s.stride;
}
inline const std::uint8_t* Row8(const Surface& s, int y) {
    return s.bits.data() + y * s.stride;
}

// The colour that `colour` becomes on `surface` (black or white on a monochrome one), as a
// pixel value for 32-bit surfaces or 0 / kWhitePixel for 1-bit ones.
inline std::uint32_t SurfacePixel(const Surface& s, COLORREF colour) {
    if (s.bitsPerPixel == 1) return ColourIsWhite(colour) ? kWhitePixel : 0;
    return ColourToPixel(colour);
}

// Fills columns [x0, x1) of row y with a pixel value from SurfacePixel.
void FillSpan(Surface& s, int y, int x0, int x1, std::uint32_t pixel);
// Fills a rectangle (within the surface) with a pixel value from SurfacePixel. Inline: a
// clipped fill calls it for every part of its clip, and the parts are small.
inline void FillPixels(Surface& s, const RECT& r, std::uint32_t pixel) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (s.bitsPerPixel != 32) {
        for (int y = r.top; y < r.bottom; ++y) FillSpan(s, y, r.left, r.right, pixel);
        return;
    }
    // Row addresses a stride apart; black (the squares of cut pieces) is a memset a row.
    const std::size_t n = static_cast<std::size_t>(r.right - r.left);
    std::uint8_t* row = reinterpret_cast<std::uint8_t*>(s.Row32(r.top) + r.left);
    const std::ptrdiff_t stride = s.stride;
    if (pixel == 0) {
        for (int y = r.top; y < r.bottom; ++y, row += stride) std::memset(row, 0, n * 4);
        return;
    }
    for (int y = r.top; y < r.bottom; ++y, row += stride) {
        auto* p = reinterpret_cast<std::uint32_t*>(row);
        std::fill(p, p + n, pixel);
    }
}

RECT SurfaceBounds(const Surface& s);
RECT IntersectRects(const RECT& a, const RECT& b);  // empty results are (0,0,0,0)
inline bool RectEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}
inline RECT OffsetRect(RECT r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Adds drawn pixels (screen coordinates) to the screen's damage record.
void AddScreenDamage(const Region& region);

}  // namespace vok::gdi
