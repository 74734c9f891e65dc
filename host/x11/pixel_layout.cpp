/*
 * Converts pixels between the display format, 0x00RRGGBB in a 32-bit word, and an X server's
 * layout, in both directions. Both conversions first turn the three masks into shift and width
 * pairs, which also decides whether the layout can be handled at all. Colours then pass through
 * 8-bit values, narrowed to the channel on the way out and widened on the way back. No state is
 * kept between calls.
 */
#include "host/x11/pixel_layout.h"

#include <bit>
#include <cstring>

namespace vok::x11 {
namespace {

// One channel: where its bits are and how to widen them to 8.
struct Channel {
    int shift = 0;
    int bits = 0;

    // An 8-bit value narrowed (or widened) to the channel's bits, in place.
    std::uint32_t Write(std::uint32_t value) const {
        // Narrowing drops the low bits: 255 in a 5-bit channel is 255 >> 3 = 31, which a shift of
        // 11 turns into 0xF800.
        const std::uint32_t v = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
        return v << shift;
    }

    std::uint32_t Read(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel >> shift) & ((1u << bits) - 1);
        if (bits >= 8) return value >> (bits - 8);
        const std::uint32_t max = (1u << bits) - 1;  // widened so that full stays 255
        // Scales with rounding instead of shifting: 5-bit 16 gives (16 * 255 + 15) / 31 = 132, and
        // 31 gives 255.
        return (value * 255 + max / 2) / max;
    }
};

bool MakeChannel(std::uint32_t mask, Channel* c) {
    // countr_zero of 0 is 32, and shifting by that is undefined, so an empty mask has to leave
    // first.
    if (mask == 0) return false;
    c->shift = std::countr_zero(mask);
    c->bits = std::popcount(mask);
    // 0xF800 has shift 11 and 5 bits, and 0xF800 >> 11 = 31 passes; 0xF0F0 leaves 0xF0F against
    // 0xFF and fails. The limit of 16 is tested first, which keeps 1u << bits in range.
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

void WritePixel(unsigned char* p, int bytes, bool msbFirst, std::uint32_t v) {
    for (int i = 0; i < bytes; ++i) {
        p[i] = static_cast<unsigned char>(msbFirst ? v >> (8 * (bytes - 1 - i)) : v >> (8 * i));
    }
}

bool Channels(const PixelLayout& l, Channel* r, Channel* g, Channel* b) {
    if (l.bitsPerPixel != 16 && l.bitsPerPixel != 24 && l.bitsPerPixel != 32) return false;
    return MakeChannel(l.redMask, r) && MakeChannel(l.greenMask, g) && MakeChannel(l.blueMask, b);
}

}  // namespace

bool IsDisplayFormat(const PixelLayout& l) {
    return l.bitsPerPixel == 32 && l.redMask == 0xFF0000 && l.greenMask == 0x00FF00 &&
           l.blueMask == 0x0000FF && l.setBits == 0 &&
           l.mostSignificantFirst == (std::endian::native == std::endian::big);
}

bool FromPixels(const PixelLayout& l, const std::uint32_t* from, int stride, int width, int height,
                int scale, unsigned char* to) {
    Channel r, g, b;
    // Checked before either pointer is used, so a call with null pointers and no rows merely asks
    // whether the layout is supported; Presenter::Start does that.
    if (!Channels(l, &r, &g, &b) || scale < 1) return false;
    const int bytes = l.bitsPerPixel / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * scale * bytes;
    const bool same = IsDisplayFormat(l);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(y) * stride;
        unsigned char* row = to + static_cast<std::ptrdiff_t>(y) * scale * l.bytesPerLine;
        if (same && scale == 1) {
            std::memcpy(row, in, rowBytes);
        } else if (same) {
            auto* out = reinterpret_cast<std::uint32_t*>(row);
            for (int x = 0; x < width; ++x) {
                for (int k = 0; k < scale; ++k) *out++ = in[x];
            }
        } else {
            unsigned char* out = row;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = in[x];
                const std::uint32_t v = r.Write((p >> 16) & 0xFF) | g.Write((p >> 8) & 0xFF) |
                                        b.Write(p & 0xFF) | l.setBits;
                for (int k = 0; k < scale; ++k, out += bytes) {
                    WritePixel(out, bytes, l.mostSignificantFirst, v);
                }
            }
        }
        // The block's other rows are the first one again.
        for (int k = 1; k < scale; ++k) std::memcpy(row + k * l.bytesPerLine, row, rowBytes);
    }
    return true;
}

bool ToPicture(const PixelLayout& l, const unsigned char* data, host::Picture* out) {
    Channel r, g, b;
    if (!Channels(l, &r, &g, &b)) return false;
    const int bytes = l.bitsPerPixel / 8;
    if (l.width < 0 || l.height < 0 || l.bytesPerLine < l.width * bytes) return false;
    host::Picture picture{l.width, l.height, {}};
    picture.pixels.resize(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height));
    for (int y = 0; y < l.height; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(y) * l.bytesPerLine;
        std::uint32_t* to = &picture.pixels[static_cast<std::size_t>(y) * l.width];
        for (int x = 0; x < l.width; ++x) {
            const std::uint32_t v = ReadPixel(row + x * bytes, bytes, l.mostSignificantFirst);
            // The top byte stays 0, whatever extra bits the server's pixel carried.
            to[x] = (r.Read(v) << 16) | (g.Read(v) << 8) | b.Read(v);
        }
    }
    *out = std::move(picture);
    return true;
}

}  // namespace vok::x11
