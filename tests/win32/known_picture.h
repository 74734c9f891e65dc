// The picture the Windows end-to-end tests paint over the screen: squares of saturated colours,
// none of them black or grey, so that what the saver draws over it (black cuts, the grey blade,
// dust) stands out. Shared by the Win32 program that paints it and the tests that look for it.
#pragma once

#include <cstdint>

namespace vok::wine_test {

inline std::uint32_t KnownPixel(int x, int y) {
    constexpr std::uint32_t kColours[] = {0xE04020, 0x20A0E0, 0x40C040, 0xE0C020, 0xA040C0};
    return kColours[(x / 40 + y / 30) % 5];
}

// The client area of the test program's own window: a colour the saver never draws.
constexpr std::uint32_t kWindowColour = 0xFF00FF;

}  // namespace vok::wine_test
