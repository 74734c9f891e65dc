/*
 * Turns raw rows of server pixels into 32-bit values with red in bits 16 to 23, green in 8 to 15
 * and blue in 0 to 7. The masks are checked and split into shift and width first, then each pixel
 * is assembled from its bytes and its channels are scaled to 8 bits. The caller's picture is
 * assigned only once all checks have passed.
 */
#include "host/x11/pixel_layout.h"

#include <bit>

namespace vok::x11 {
namespace {

// One channel: where its bits are and how to widen them to 8.
struct Channel {
    int shift = 0;
    int bits = 0;

    std::uint32_t Read(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel >> shift) & ((1u << bits) - 1);
        if (bits >= 8) return value >> (bits - 8);
        // Adding max / 2 rounds to nearest: with 5 bits, 31 gives 7920 / 31 = 255 and 16 gives
        // 4095 / 31 = 132.
        const std::uint32_t max = (1u << bits) - 1;  // widened so that full stays 255
        return (value * 255 + max / 2) / max;
    }
};

bool MakeChannel(std::uint32_t mask, Channel* c) {
    if (mask == 0) return false;
    c->shift = std::countr_zero(mask);
    c->bits = std::popcount(mask);
    // 0xF800 gives shift 11 and 5 bits, and 0xF800 >> 11 is 31. The width test comes first, so 1u
    // is never shifted by 32.
    return c->bits <= 16 && (mask >> c->shift) == (1u << c->bits) - 1;  // one run of bits
}

std::uint32_t ReadPixel(const unsigned char* p, int bytes, bool msbFirst) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        const std::uint32_t b = p[i];
        v |= msbFirst ? b << (8 * (bytes - 1 - i)) : b << (8 * i);
    }
    return v;
}

}  // namespace

bool ToPicture(const PixelLayout& l, const unsigned char* data, host::Picture* out) {
    Channel r, g, b;
    if (l.bitsPerPixel != 16 && l.bitsPerPixel != 24 && l.bitsPerPixel != 32) return false;
    if (!MakeChannel(l.redMask, &r) || !MakeChannel(l.greenMask, &g) ||
        !MakeChannel(l.blueMask, &b))
        return false;
    const int bytes = l.bitsPerPixel / 8;
    // Longer lines are fine: rows are stepped by bytesPerLine, which skips padding.
    if (l.width < 0 || l.height < 0 || l.bytesPerLine < l.width * bytes) return false;
    host::Picture picture{l.width, l.height, {}};
    picture.pixels.resize(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height));
    for (int y = 0; y < l.height; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(y) * l.bytesPerLine;
        std::uint32_t* to = &picture.pixels[static_cast<std::size_t>(y) * l.width];
        for (int x = 0; x < l.width; ++x) {
            const std::uint32_t v = ReadPixel(row + x * bytes, bytes, l.mostSignificantFirst);
            to[x] = (r.Read(v) << 16) | (g.Read(v) << 8) | b.Read(v);
        }
    }
    *out = std::move(picture);
    return true;
}

}  // namespace vok::x11
