#include "platform/gdi/rop.h"

#include <algorithm>
#include <cstring>

namespace vok::gdi {
namespace {

constexpr std::uint32_t kPixelMask = 0x00FFFFFF;

// For a fixed pattern value the operation splits into two functions of (s, d): one for the
// bits where p is 1 and one where p is 0, each picked from 16 by a nibble of the index.
inline std::uint32_t Op2(unsigned nibble, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    if (nibble & 1) r |= ~s & ~d;
    if (nibble & 2) r |= ~s & d;
    if (nibble & 4) r |= s & ~d;
    if (nibble & 8) r |= s & d;
    return r;
}

void Generic(unsigned index, std::uint32_t p, const std::uint32_t* s, std::uint32_t* d, int n) {
    const unsigned hi = index >> 4;
    const unsigned lo = index & 0x0F;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t sv = s ? s[i] : 0;
        d[i] = ((p & Op2(hi, sv, d[i])) | (~p & Op2(lo, sv, d[i]))) & kPixelMask;
    }
}

}  // namespace

void RopSpan(unsigned index, std::uint32_t p, const std::uint32_t* s, std::uint32_t* d, int n) {
    switch (index) {
        case 0x00:  // BLACKNESS
            std::fill(d, d + n, 0u);
            return;
        case 0xFF:  // WHITENESS
            std::fill(d, d + n, kPixelMask);
            return;
        case 0xF0:  // PATCOPY
            std::fill(d, d + n, p & kPixelMask);
            return;
        case 0xCC:  // SRCCOPY
            std::memmove(d, s, sizeof *d * static_cast<std::size_t>(n));
            return;
        case 0x88:  // SRCAND
            for (int i = 0; i < n; ++i) d[i] &= s[i];
            return;
        case 0xEE:  // SRCPAINT
            for (int i = 0; i < n; ++i) d[i] |= s[i];
            return;
        case 0x66:  // SRCINVERT
            for (int i = 0; i < n; ++i) d[i] ^= s[i];
            return;
        default:
            Generic(index, p, s, d, n);
            return;
    }
}

}  // namespace vok::gdi
