/*
 * Uses FreeType to turn one font file into one-bit glyphs cropped to their ink, indexed by
 * character code from kFirstChar, with a fallback glyph at the end. Each code is mapped to
 * Unicode, looked up in the face and rendered into a cell of ascent plus descent rows. The font's
 * widths are then worked out from the finished glyphs, and the drawn '*' goes in last because its
 * size depends on them.
 */
#include "tools/fontgen/rasterise.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "host/common/windows1252.h"
#include "tools/fontgen/mask_mark.h"

namespace fontgen {
namespace {

// The weighted lowercase-and-space average that TrueType's OS/2 table used to define its
// average width with; it gives the figure a dialog manager expects for text, not for caps.
struct LetterWeight {
    char letter;
    int weight;
};
// The weights add up to 1000.
constexpr std::array<LetterWeight, 27> kAverageWeights = {{
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20},  {'g', 14},
    {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20},  {'n', 56},
    {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71},  {'u', 31},
    {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166},
}};

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

void Check(FT_Error error, const std::string& what) {
    if (error) throw std::runtime_error(what + " (FreeType error " + std::to_string(error) + ")");
}

// The leftmost pixel is a byte's highest bit: x = 10 is in byte 1, shifted down by 5. Rows are
// pitch bytes apart, which can be more than the width needs.
bool Bit(const FT_Bitmap& bitmap, int x, int y) {
    const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

// Renders one glyph of the face at its hinted size and crops it to its ink inside the cell.
RasterGlyph RenderGlyph(FT_Face face, FT_UInt index, const FontSpec& spec, bool& clipped) {
    // Hinting for mono and rendering in mono belong together; the render gives the one bit per
    // pixel that Bit reads.
    Check(FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO), "cannot load a glyph");
    Check(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO), "cannot render a glyph");
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    RasterGlyph glyph;
    // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 7.5 pixels is 480,
    // which gives 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int cellHeight = spec.ascent + spec.descent;
    // bitmap_top counts up from the baseline, cell rows count down from the top: ascent 12 and
    // bitmap_top 9 put the first bitmap row in cell row 3. It's negative for ink above the cell.
    const int rowOfTop = spec.ascent - slot->bitmap_top;
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            if (!Bit(bitmap, x, y)) continue;
            const int cellY = rowOfTop + y;
            // Only rows are cut to the cell; ink may reach past the advance sideways. The flag is
            // set here but not cleared, so the caller resets it for each glyph.
            if (cellY < 0 || cellY >= cellHeight) {
                clipped = true;
                continue;
            }
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, cellY), maxY = std::max(maxY, cellY);
        }
    }
    if (maxX < 0) return glyph;  // no ink: a space
    glyph.left = slot->bitmap_left + minX;
    glyph.top = minY;
    glyph.width = maxX - minX + 1;
    glyph.height = maxY - minY + 1;
    // Rows are padded to whole bytes: a width of 9 takes 2.
    const int stride = (glyph.width + 7) / 8;
    glyph.rows.assign(static_cast<std::size_t>(stride * glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            // minY is a cell row, so rowOfTop is taken off again to get back to the bitmap's row.
            if (Bit(bitmap, minX + x, minY + y - rowOfTop)) {
                glyph.rows[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return glyph;
}

int AverageWidth(const RasterFont& font) {
    int sum = 0, total = 0;
    for (const LetterWeight& w : kAverageWeights) {
        sum += font.glyphs[w.letter - kFirstChar].advance * w.weight;
        total += w.weight;
    }
    // Half the total is added to round to the nearest: a sum of 7600 gives 8.
    return (sum + total / 2) / total;
}

int WeightOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2) return os2->usWeightClass;
    return (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
}

}  // namespace

// Gives 0 for control codes and anything outside a byte, which Rasterise takes as having no
// character.
char32_t Cp1252ToUnicode(int byte) {
    if (byte == 0x7F || byte < 0x20 || byte > 0xFF) return 0;
    return vok::charset::FromWindows1252(static_cast<unsigned char>(byte));
}

RasterFont Rasterise(const FontSpec& spec) {
    FT_Library rawLibrary = nullptr;
    Check(FT_Init_FreeType(&rawLibrary), "cannot start FreeType");
    Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    Check(FT_New_Face(library.get(), spec.file.c_str(), 0, &rawFace),
          spec.file.string() + ": cannot be read as a font");
    // Declared after library so that it is destroyed first: FT_Done_FreeType also frees the
    // library's faces, and releasing this one afterwards would free it twice.
    Face face(rawFace);
    Check(FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(spec.pixelsPerEm)),
          spec.file.string() + ": cannot be sized");

    RasterFont font;
    font.name = spec.name;
    font.sourceFile = spec.file.filename().string();
    font.pixelsPerEm = spec.pixelsPerEm;
    font.ascent = spec.ascent;
    font.descent = spec.descent;
    font.height = spec.ascent + spec.descent;
    // The rows the cell has beyond the em size: 12 + 3 rows at 13 pixels per em leave 2.
    font.internalLeading = std::max(0, font.height - spec.pixelsPerEm);
    font.weight = WeightOf(face.get());
    bool clipped = false;
    // Glyph 0 is the font's own missing-character shape. It stands in for codes the font lacks,
    // and the loop discards its clipping result.
    const RasterGlyph fallback = RenderGlyph(face.get(), 0, spec, clipped);
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        const char32_t code = Cp1252ToUnicode(c);
        const FT_UInt index = code ? FT_Get_Char_Index(face.get(), code) : 0;
        clipped = false;
        font.glyphs.push_back(index ? RenderGlyph(face.get(), index, spec, clipped) : fallback);
        if (clipped) font.clipped.push_back(c);
    }
    font.glyphs.push_back(fallback);
    for (const RasterGlyph& g : font.glyphs)
        font.maxCharWidth = std::max(font.maxCharWidth, g.advance);
    font.aveCharWidth = AverageWidth(font);
    // MaskMark reads the 'H' glyph, the height and the average width, so these must be set by now.
    // '*' has no weight in the average, so replacing it leaves that figure true.
    font.glyphs['*' - kFirstChar] = MaskMark(font);
    return font;
}

}  // namespace fontgen
