// USER's LoadBitmap: a bitmap resource as a device bitmap. A two-colour picture becomes a
// monochrome bitmap (bright colours give 1 bits, as white does), any other one a bitmap in the
// screen's format. The bitmap is made with CreateBitmap, so it fails when that does.
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/kernel/dib.h"
#include "platform/kernel/modules.h"
#include "platform/win16_gdi.h"
#include "platform/win16_kernel.h"
#include "platform/win16_user.h"

namespace vok::kernel {
namespace {

// The nearer of black and white by luminance, as GDI puts colours on monochrome surfaces.
bool IsBright(std::uint32_t rgb) {
    const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r * 30 + g * 59 + b * 11 >= 12800;
}

void FillMonochrome(const DibView& dib, gdi::Surface& s) {
    for (int y = 0; y < dib.height; ++y) {
        std::uint8_t* row = s.bits.data() + static_cast<std::size_t>(y) * s.stride;
        for (int x = 0; x < dib.width; ++x) {
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            if (IsBright(dib.Colour(x, y))) {
                row[x / 8] |= bit;
            } else {
                row[x / 8] &= static_cast<std::uint8_t>(~bit);
            }
        }
    }
}

void FillColour(const DibView& dib, gdi::Surface& s) {
    for (int y = 0; y < dib.height; ++y) {
        std::uint32_t* row = s.Row32(y);
        for (int x = 0; x < dib.width; ++x) row[x] = dib.Colour(x, y);
    }
}

}  // namespace
}  // namespace vok::kernel

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    if (vok::faults::ShouldFail("LoadBitmap")) return HBITMAP{};
    const vok::kernel::ResourceEntry* entry = vok::kernel::FindEntry(instance, name, RT_BITMAP);
    vok::kernel::DibView dib;
    if (entry == nullptr ||
        !vok::kernel::ParseDib(entry->data.data(), entry->data.size(), false, &dib))
        return HBITMAP{};
    const bool mono = dib.colours == 2;
    const HBITMAP bitmap = CreateBitmap(dib.width, dib.height, 1, mono ? 1 : 32, nullptr);
    vok::gdi::Surface* s = vok::gdi::BitmapSurface(bitmap);
    if (s == nullptr || s->width != dib.width || s->height != dib.height ||
        s->bitsPerPixel != (mono ? 1 : 32)) {
        if (bitmap) DeleteObject(bitmap);
        return HBITMAP{};
    }
    if (mono) {
        vok::kernel::FillMonochrome(dib, *s);
    } else {
        vok::kernel::FillColour(dib, *s);
    }
    return bitmap;
}
