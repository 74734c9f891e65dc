// Inside the platform: the bitmap fonts and the text drawing that the window system and the
// dialog manager build on. Not for the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win16_types.h"

namespace vok::text {

// ---------------------------------------------------------------------------------------------
// The glyph tables, generated at build time from the bundled fonts (platform/fonts/fonts.txt).

constexpr int kFirstChar = 0x20;
constexpr int kLastChar = 0xFF;
constexpr int kDefaultGlyph = kLastChar - kFirstChar + 1;  // drawn for bytes the font lacks
constexpr int kGlyphCount = kDefaultGlyph + 1;

// One character: its advance and the box of its ink relative to the pen position and the top of
// the cell; the ink rows sit at `offset` in the font's bits, (width + 7) / 8 bytes a row, most
// significant bit first.
struct Glyph {
    std::int16_t advance;
    std::int16_t left;
    std::int16_t top;
    std::int16_t width;
    std::int16_t height;
    std::int32_t offset;
};

struct FontTable {
    const char* name;
    int height;
    int ascent;
    int descent;
    int internalLeading;
    int externalLeading;
    int aveCharWidth;
    int maxCharWidth;
    int weight;
    const Glyph* glyphs;  // kGlyphCount of them
    const std::uint8_t* bits;
};

extern const FontTable kFontTables[];
extern const int kFontCount;

// Font numbers beyond the two that GDI's stock objects carry (gdi::kSystemFont, kDialogFont).
constexpr int kDialogBoldFont = 2;

// The table of a font number; the system font's for a number that names no font.
const FontTable& Font(int fontId);
const Glyph& GlyphOf(const FontTable& font, unsigned char c);

// The closest of the platform's fonts to a face and size: 8-point "MS Sans Serif" and the
// other small sans-serif faces give the dialog font, "System" and unknown faces the system font.
// Face names ignore letter case; a null or empty face is the system font.
int FindFont(const char* face, int points, bool bold);

// ---------------------------------------------------------------------------------------------
// Measuring and laying out text, without drawing. Here and in the drawing calls below, a
// negative count means the text runs to its terminating zero.

// Width of the text's advances, and the font's cell height.
SIZE MeasureText(int fontId, const char* text, int count);

// Texts with mnemonics: "&x" shows x underlined, "&&" shows one "&"; a lone "&" at the end shows
// nothing.
struct MnemonicText {
    std::string shown;            // the text without its markers
    std::vector<int> underlined;  // indices into `shown`
};
MnemonicText ParseMnemonics(const char* text, int count);
// The character after the first single "&", 0 when there is none (for Alt+letter; as typed, so
// compare it ignoring case).
char MnemonicChar(const char* text);
SIZE MeasureMnemonicText(int fontId, const char* text, int count);

// Word wrap like DrawText with DT_WORDBREAK: lines break at blanks that fit within `width` and
// at line feeds ("\r\n" counts as one); blanks at a break are dropped; a word wider than the
// line stays whole on its own line. Each line is a range of the given text, blanks at its end
// not counted in `width`.
struct TextLine {
    int start = 0;
    int count = 0;
    int width = 0;
};
std::vector<TextLine> WrapText(int fontId, const char* text, int count, int width);

// ---------------------------------------------------------------------------------------------
// Drawing in a DC, with its selected font, text and background colours and background mode.

// One line at (x, y), the top left of its cell, "&" mnemonics underlined.
bool DrawMnemonicText(HDC dc, int x, int y, const char* text, int count);

enum class Align { Left, Center };
// Word-wrapped text in `rect`, lines from its top, clipped to it (DT_WORDBREAK with DT_LEFT or
// DT_CENTER); `mnemonics` as DrawMnemonicText. Returns the height of the lines laid out, also
// those clipped away, so a caller can size a control.
int DrawWrappedText(HDC dc, const RECT& rect, const char* text, int count, Align align,
                    bool mnemonics);

// Disabled text as the platform shows it: the same line in grey, background untouched.
constexpr COLORREF kGrayTextColour = 0x00808080;
bool DrawGrayedText(HDC dc, int x, int y, const char* text, int count, bool mnemonics);

// ---------------------------------------------------------------------------------------------
// The one line renderer that every text call of the area ends in.

struct LineRequest {
    int x = 0;  // top left of the first character's cell
    int y = 0;
    const char* text = nullptr;
    int count = 0;
    const int* dx = nullptr;                       // advances in place of the font's
    const std::vector<int>* underlined = nullptr;  // characters to underline
    const RECT* opaque = nullptr;                  // filled with the background colour first
    const RECT* clip = nullptr;                    // nothing is drawn outside it
    bool cellBackground = false;                   // fill the characters' cells (OPAQUE mode)
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0;
};
// False when dc is no DC; the font is the one selected into it.
bool DrawLine(HDC dc, const LineRequest& line);

}  // namespace vok::text
