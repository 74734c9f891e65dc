// Inside the platform: reading device-independent bitmaps as bitmap and icon resources hold
// them, with every size checked against the bytes there are.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vok::kernel {

struct DibView {
    int width = 0;
    int height = 0;                       // rows of the picture (an icon's colour part only)
    int bitCount = 0;                     // 1, 4, 8, 24 or 32
    int colours = 0;                      // entries in the colour table
    const std::uint8_t* table = nullptr;  // RGBQUAD entries
    const std::uint8_t* bits = nullptr;   // first stored row
    std::size_t stride = 0;
    bool bottomUp = true;
    // An icon's transparency rows (1 bit a pixel, 1 = transparent), stored like the picture.
    const std::uint8_t* maskBits = nullptr;
    std::size_t maskStride = 0;

    // Colour-table index of a pixel (x, y from the top); 0 for direct-colour pictures.
    int Index(int x, int y) const;
    // 0x00RRGGBB of a pixel; an index past the colour table reads as black.
    std::uint32_t Colour(int x, int y) const;
    bool Transparent(int x, int y) const;  // icons only
};

// The colour count the bitmap loaders use: biClrUsed when it is not 0, else by depth
// (1: 2, 4: 16, 8: 256, 24 and 32: none); -1 for a depth outside these.
int DibColourCount(std::uint32_t clrUsed, int bitCount);

// false when the bytes do not hold a whole uncompressed picture of a supported depth. An icon's
// header gives twice the picture's height, and its transparency rows follow the picture.
bool ParseDib(const std::uint8_t* data, std::size_t size, bool icon, DibView* out);

}  // namespace vok::kernel
