// The desktop picture the screen tests give the X server, and what a shot of the screen shows
// of it.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace xtest {

constexpr std::uint32_t kBlack = 0;

// Squares of saturated colours, none of them black, grey or white, so that what the saver draws
// over the picture (black cuts, the grey blade, dust) stands out.
inline vok::host::Picture Desktop(int width, int height) {
    static const std::uint32_t colours[] = {0xE04020, 0x20A0E0, 0x40C040, 0xE0C020, 0xA040C0};
    vok::host::Picture p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) p.pixels.push_back(colours[(x / 40 + y / 30) % 5]);
    }
    return p;
}

struct Comparison {
    int same = 0;   // pixels as in the picture
    int black = 0;  // cut lines and holes
    int other = 0;  // the blade and the dust
};

// Compares a shot of the screen (or of a window at ox, oy) with the desktop picture, the pixels
// of both taken through mask (fewer bits, for a screen of fewer colours).
inline Comparison Compare(const vok::host::Picture& shot, const vok::host::Picture& desktop,
                          int ox = 0, int oy = 0, std::uint32_t mask = 0xFFFFFF) {
    Comparison c;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.pixels[y * shot.width + x] & mask;
            if (p == (desktop.pixels[(y + oy) * desktop.width + x + ox] & mask)) {
                ++c.same;
            } else if (p == kBlack) {
                ++c.black;
            } else {
                ++c.other;
            }
        }
    }
    return c;
}

// The picture mostly as it was, cut in places, with the blade on it.
inline bool ShowsTheCutting(const Comparison& c, int pixels) {
    return c.same > pixels * 8 / 10 && c.black > 20 && c.other > 20;
}

// White and black pixels in the bottom left corner, where the frame rate is written.
struct Corner {
    int white = 0;
    int black = 0;
};
inline Corner BottomLeft(const vok::host::Picture& p) {
    Corner c;
    for (int y = p.height - 16; y < p.height; ++y) {
        for (int x = 0; x < 60; ++x) {
            const std::uint32_t v = p.pixels[y * p.width + x];
            if (v == 0xFFFFFF) ++c.white;
            if (v == kBlack) ++c.black;
        }
    }
    return c;
}

}  // namespace xtest
