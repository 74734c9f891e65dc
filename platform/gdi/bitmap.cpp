// Bitmap creation: compatible bitmaps, bitmaps from bits, and device bitmaps converted from
// device-independent ones.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/faults.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {
namespace {

// The depth of bitmaps compatible with a DC: a memory DC gives the depth of the bitmap it
// holds (so a fresh one gives monochrome, as on the platform), the screen and device DCs 32.
// 0 for a handle that is not a live DC.
int CompatibleDepth(HDC h) {
    if (!h) return 32;
    Dc* dc = FindDc(h);
    if (!dc) return 0;
    if (dc->device) return 32;
    const Surface* s = DcSurface(*dc);
    return s ? s->bitsPerPixel : 1;
}

HBITMAP AddBitmap(Surface surface) {
    Object o;
    o.kind = ObjectKind::Bitmap;
    o.surface = std::move(surface);
    return HBITMAP(AddObject(std::move(o)));
}

// The platform's answer to a zero size: a 1x1 monochrome bitmap.
HBITMAP MakeBitmap(int width, int height, int depth) {
    if (width < 0 || height < 0) return HBITMAP{};
    if (width == 0 || height == 0) {
        width = height = 1;
        depth = 1;
    }
    Surface s;
    if (!MakeSurface(&s, width, height, depth)) return HBITMAP{};
    return AddBitmap(std::move(s));
}

struct DibLayout {
    int width = 0;
    int height = 0;  // rows
    bool topDown = false;
    int depth = 0;
    long long rowBytes = 0;
    int colours = 0;  // entries of the colour table that indices may use
};

constexpr DWORD kMaxInfoHeaderSize = 124;  // the largest header revision

bool ReadLayout(const BITMAPINFOHEADER& h, DibLayout* out) {
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > kMaxInfoHeaderSize) return false;
    if (h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24)
        return false;
    const long long height = h.biHeight;
    const long long rows = height < 0 ? -height : height;
    if (h.biWidth < 1 || h.biWidth > kMaxBitmapSide || rows < 1 || rows > kMaxBitmapSide)
        return false;
    out->width = h.biWidth;
    out->height = static_cast<int>(rows);
    out->topDown = height < 0;
    out->depth = h.biBitCount;
    out->rowBytes = (static_cast<long long>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    if (h.biSizeImage != 0 && h.biSizeImage < out->rowBytes * rows) return false;
    if (out->depth <= 8) {
        const long long full = 1LL << out->depth;
        out->colours =
            static_cast<int>(h.biClrUsed != 0 && h.biClrUsed < full ? h.biClrUsed : full);
    }
    return true;
}

std::uint32_t QuadPixel(const RGBQUAD& q) {
    return (static_cast<std::uint32_t>(q.rgbRed) << 16) |
           (static_cast<std::uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

// Index i of a row of `depth`-bit pixels (1, 4 or 8).
unsigned IndexAt(const std::uint8_t* row, int i, int depth) {
    switch (depth) {
        case 1:
            return (row[i >> 3] >> (7 - (i & 7))) & 1;
        case 4:
            return (i & 1) ? (row[i >> 1] & 0x0F) : (row[i >> 1] >> 4);
        default:
            return row[i];
    }
}

// Converts the DIB's rows into the surface; indices beyond the colour table give black.
void ConvertDib(const DibLayout& dib, const std::uint8_t* bits, const RGBQUAD* table,
                Surface* out) {
    std::uint32_t palette[256] = {};
    for (int i = 0; i < dib.colours; ++i) palette[i] = QuadPixel(table[i]);
    for (int y = 0; y < dib.height; ++y) {
        const int sourceRow = dib.topDown ? y : dib.height - 1 - y;
        const std::uint8_t* row = bits + sourceRow * dib.rowBytes;
        for (int x = 0; x < dib.width; ++x) {
            std::uint32_t pixel;
            if (dib.depth == 24) {
                const std::uint8_t* p = row + 3 * x;
                pixel = (static_cast<std::uint32_t>(p[2]) << 16) |
                        (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            } else {
                const unsigned index = IndexAt(row, x, dib.depth);
                pixel = static_cast<int>(index) < dib.colours ? palette[index] : 0;
            }
            if (out->bitsPerPixel == 32) {
                out->Row32(y)[x] = pixel;
            } else {
                SetBit(Row8(*out, y), x, ColourIsWhite(PixelToColour(pixel)));
            }
        }
    }
}

}  // namespace

Surface* BitmapSurface(HBITMAP bitmap) {
    Object* o = FindObject(bitmap, ObjectKind::Bitmap);
    return o ? &o->surface : nullptr;
}

}  // namespace vok::gdi

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (vok::faults::ShouldFail("CreateCompatibleBitmap")) return HBITMAP{};
    const int depth = vok::gdi::CompatibleDepth(dc);
    if (depth == 0) return HBITMAP{};
    return vok::gdi::MakeBitmap(width, height, depth);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (vok::faults::ShouldFail("CreateBitmap")) return HBITMAP{};
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return HBITMAP{};
    const HBITMAP bitmap = vok::gdi::MakeBitmap(width, height, bitsPerPixel);
    vok::gdi::Surface* s = vok::gdi::BitmapSurface(bitmap);
    if (!s || !bits || width == 0 || height == 0) return bitmap;
    // Rows of the caller's bits are padded as ours are: 16 bits for monochrome.
    std::memcpy(s->bits.data(), bits, s->bits.size());
    if (s->bitsPerPixel == 32) {
        for (int y = 0; y < s->height; ++y) {
            for (int x = 0; x < s->width; ++x) s->Row32(y)[x] &= vok::gdi::kWhitePixel;
        }
    }
    return bitmap;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT colourUse) {
    if (vok::faults::ShouldFail("CreateDIBitmap")) return HBITMAP{};
    vok::gdi::DibLayout dib;
    if (!header || !vok::gdi::ReadLayout(*header, &dib)) return HBITMAP{};
    const int depth = vok::gdi::CompatibleDepth(dc);
    if (depth == 0) return HBITMAP{};
    const bool fill = (init & CBM_INIT) != 0;
    const RGBQUAD* table = nullptr;
    if (fill) {
        if (!bits || !info || colourUse != DIB_RGB_COLORS) return HBITMAP{};
        vok::gdi::DibLayout described;  // the header that carries the colour table
        if (!vok::gdi::ReadLayout(info->bmiHeader, &described)) return HBITMAP{};
        if (described.depth != dib.depth) return HBITMAP{};
        dib.colours = std::min(dib.colours, described.colours);
        table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) +
                                                 info->bmiHeader.biSize);
    }
    vok::gdi::Surface s;
    if (!vok::gdi::MakeSurface(&s, dib.width, dib.height, depth)) return HBITMAP{};
    if (fill) vok::gdi::ConvertDib(dib, static_cast<const std::uint8_t*>(bits), table, &s);
    return vok::gdi::AddBitmap(std::move(s));
}
