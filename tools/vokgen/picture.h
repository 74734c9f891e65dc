// Pictures as grids of colour-table indices, and the files they are written as.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vokgen {

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard 16-colour VGA set; index 7 is grey 128, 8 light grey 192, 15 white.
extern const std::array<Rgb, 16> kVgaColours;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kDarkRed = 1;
constexpr std::uint8_t kDarkBlue = 4;
constexpr std::uint8_t kGrey = 7;
constexpr std::uint8_t kLightGrey = 8;
constexpr std::uint8_t kRed = 9;
constexpr std::uint8_t kYellow = 11;
constexpr std::uint8_t kBlue = 12;
constexpr std::uint8_t kWhite = 15;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index;  // rows top to bottom

    Picture(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), index(static_cast<std::size_t>(w) * h, fill) {}
    std::uint8_t& At(int x, int y) { return index[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t At(int x, int y) const { return index[static_cast<std::size_t>(y) * width + x]; }
};

using Bytes = std::vector<std::uint8_t>;

// A .bmp file. 4 bits: the VGA colour table; 1 bit: black and white, where index 0 is black
// and any other index white.
Bytes BmpFile4(const Picture& picture);
Bytes BmpFile1(const Picture& picture);
// An .ico file with one 32 x 32 image of 4 bits; transparent pixels are marked 1 in the mask.
Bytes IcoFile(const Picture& picture, const std::vector<bool>& transparent);

}  // namespace vokgen
