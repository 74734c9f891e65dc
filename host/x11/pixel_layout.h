// Pictures read back from the X server come in the server's pixel layout: 16, 24 or 32 bits a
// pixel, either byte order, colour channels where the visual's masks say. They are turned into
// the display format here.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace vok::x11 {

struct PixelLayout {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int bitsPerPixel = 0;  // 16, 24 or 32
    bool mostSignificantFirst = false;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t setBits = 0;  // written as ones (a depth-32 window's alpha)
};

// False (and out untouched) for a layout that cannot be read: another pixel size, a mask that
// is empty or not one run of bits, or lines too short for their pixels.
bool ToPicture(const PixelLayout& layout, const unsigned char* data, host::Picture* out);

// The other way: width x height display pixels from `from` (stride pixels a row) written in the
// layout at `to` (bytesPerLine a row), each pixel as a scale x scale block. False (nothing
// written) for a layout ToPicture refuses.
bool FromPixels(const PixelLayout& layout, const std::uint32_t* from, int stride, int width,
                int height, int scale, unsigned char* to);
// The display format itself: 32 bits a pixel in this machine's byte order, 0x00RRGGBB.
bool IsDisplayFormat(const PixelLayout& layout);

}  // namespace vok::x11
