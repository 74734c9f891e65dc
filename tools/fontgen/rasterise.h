// Rasterising one TrueType font into a bitmap font: monochrome, hinted, one glyph for each
// Windows-1252 character from 0x20 to 0xFF and a default glyph for the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontgen/font_list.h"

namespace fontgen {

constexpr int kFirstChar = 0x20;
constexpr int kLastChar = 0xFF;
constexpr int kCharCount = kLastChar - kFirstChar + 1;

struct RasterGlyph {
    int advance = 0;
    int left = 0;  // ink box, from the pen position
    int top = 0;   // ink box, rows from the top of the cell
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;  // most significant bit first, (width + 7) / 8 bytes a row
};

struct RasterFont {
    std::string name;
    std::string sourceFile;  // file name only, so the output does not depend on the checkout
    int pixelsPerEm = 0;
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    std::vector<RasterGlyph> glyphs;  // kCharCount characters, then the default glyph
    std::vector<int> clipped;         // characters whose ink beyond the cell was dropped
};

// Throws std::runtime_error when the font file cannot be read or rendered.
RasterFont Rasterise(const FontSpec& spec);

// The Unicode character of a Windows-1252 byte; 0 where the code page leaves it undefined.
char32_t Cp1252ToUnicode(int byte);

}  // namespace fontgen
