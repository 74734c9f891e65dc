// The program's icon as PNG pictures for icon themes: its image read from the .ico file as the
// platform reads icon images, scaled to the sizes a theme holds. A build tool, so it reports
// faults by exceptions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vok::packaging {

// Rows top to bottom, four bytes a pixel: red, green, blue, alpha (not premultiplied).
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The largest image an .ico file holds. Where its mask is set the pixel is transparent (the
// platform would XOR the screen there; a theme's picture can only leave it out). Throws
// std::runtime_error saying what is wrong with the bytes.
RgbaPicture ReadIcon(const std::vector<std::uint8_t>& file);

// Scaled by area: each new pixel is the mean of the part of the picture it covers, its colours
// weighted by their alpha so that no colour bleeds in from transparent pixels (a wholly
// transparent one comes out black). 1:1 is otherwise a copy.
RgbaPicture Scaled(const RgbaPicture& picture, int width, int height);

// Writes an 8-bit RGBA PNG (no time stamps, so the same picture gives the same bytes); throws
// std::runtime_error naming the file when it cannot.
void WritePng(const std::string& path, const RgbaPicture& picture);

}  // namespace vok::packaging
