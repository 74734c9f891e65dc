// Device-independent bitmaps as bitmap and icon resources hold them: ParseDib must refuse what
// the bytes do not hold, every pixel of what it accepts must be readable, and CreateDIBitmap
// must make the same picture from it.
#include <cstdlib>
#include <cstring>

#include "platform/gdi/surface.h"
#include "platform/kernel/dib.h"
#include "platform/win16.h"

namespace {

using vok::kernel::DibView;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Reading every pixel and transparency bit of a picture; the sanitizer checks the bounds.
std::uint32_t Walk(const DibView& v) {
    std::uint32_t sum = 0;
    for (int y = 0; y < v.height; ++y) {
        for (int x = 0; x < v.width; ++x) {
            sum += v.Colour(x, y);
            if (v.Transparent(x, y)) ++sum;
        }
    }
    return sum;
}

// A monochrome memory DC, made once: bitmaps made for it are 1-bit.
HDC MonoDc() {
    static const HDC dc = CreateCompatibleDC(HDC{});
    return dc;
}

void CheckDeviceBitmap(const std::uint8_t* data, const DibView& v, HDC dc) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    const HBITMAP bitmap =
        CreateDIBitmap(dc, &h, CBM_INIT, v.bits, reinterpret_cast<const BITMAPINFO*>(data), 0);
    // The device bitmap takes every depth but 32 and headers of the known revisions.
    const bool takes = v.bitCount != 32 && h.biSize <= 124 &&
                       (h.biSizeImage == 0 || h.biSizeImage >= v.stride * v.height);
    Check(takes == (bitmap != HBITMAP{}));
    if (!bitmap) return;
    const vok::gdi::Surface* s = vok::gdi::BitmapSurface(bitmap);
    Check(s != nullptr && s->width == v.width && s->height == v.height);
    for (int y = 0; y < v.height; ++y) {
        for (int x = 0; x < v.width; ++x) {
            const std::uint32_t want = v.Colour(x, y);
            if (s->bitsPerPixel == 32) {
                Check(s->Row32(y)[x] == want);
            } else {
                const bool white = vok::gdi::ColourIsWhite(vok::gdi::PixelToColour(want));
                Check(vok::gdi::GetBit(vok::gdi::Row8(*s, y), x) == white);
            }
        }
    }
    DeleteObject(bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool icon : {false, true}) {
        DibView v;
        if (!vok::kernel::ParseDib(data, size, icon, &v)) continue;
        Check(v.width >= 1 && v.height >= 1);
        Check(v.bits >= data && v.bits + v.stride * v.height <= data + size);
        Walk(v);
        if (icon) continue;
        CheckDeviceBitmap(data, v, HDC{});
        CheckDeviceBitmap(data, v, MonoDc());
    }
    return 0;
}
