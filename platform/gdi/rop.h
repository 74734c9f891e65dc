// Ternary raster operations on spans of 32-bit pixels. A monochrome span is worked on as
// pixels of 0 and 0x00FFFFFF, so one kernel serves both depths.
#pragma once

#include <cstdint>

#include "platform/win16_types.h"

namespace vok::gdi {

// The operation index: bit (P * 4 + S * 2 + D) is the result for those input bits.
constexpr unsigned RopIndex(DWORD rop) {
    return (rop >> 16) & 0xFF;
}
constexpr bool RopUsesSource(unsigned index) {
    return ((index >> 2) & 0x33) != (index & 0x33);
}
constexpr bool RopUsesPattern(unsigned index) {
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}

// d[i] = op(p, s[i], d[i]) for n pixels, with fast paths for the common operations; s may be
// null when the operation does not use the source. Results keep the top byte clear.
void RopSpan(unsigned index, std::uint32_t p, const std::uint32_t* s, std::uint32_t* d, int n);

}  // namespace vok::gdi
