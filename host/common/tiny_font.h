// A tiny bitmap font of our own for the built-in desktop's words: letters, digits and a little
// punctuation, 9 rows a glyph (capitals and ascenders in rows 0-6, descenders in rows 7 and 8),
// of varying width. A text is a TinyText, made at compile time: a character the font has no
// glyph for stops the build, so every word the desktop shows can be drawn.
#pragma once

#include <cstdint>
#include <string_view>

namespace vok::common {

struct TinyGlyph {
    int width = 0;              // 0: no glyph
    std::uint8_t rows[9] = {};  // bit (7 - x) is column x
};

namespace tiny_font_detail {

// Each glyph as rows of '#' (ink) and '.', split by '|', from the top; rows left out are blank.
struct Art {
    char c;
    const char* rows;
};
inline constexpr Art kArt[] = {
    {' ', "...|...|...|...|...|...|..."},
    {'.', ".|.|.|.|.|.|#"},
    {',', ".|.|.|.|.|.|#|#"},
    {':', ".|.|.|#|.|.|#"},
    {'-', "...|...|...|...|###|...|..."},
    {'\'', "#|#|.|.|.|.|."},
    {'!', "#|#|#|#|#|.|#"},
    {'?', ".##.|#..#|...#|..#.|.#..|....|.#.."},
    {'(', ".#|#.|#.|#.|#.|#.|.#"},
    {')', "#.|.#|.#|.#|.#|.#|#."},
    {'/', "...#|...#|..#.|.##.|.#..|#...|#..."},
    {'0', ".##.|#..#|#.##|##.#|#..#|#..#|.##."},
    {'1', ".#.|##.|.#.|.#.|.#.|.#.|###"},
    {'2', ".##.|#..#|...#|..#.|.#..|#...|####"},
    {'3', "###.|...#|...#|.##.|...#|...#|###."},
    {'4', "#..#|#..#|#..#|####|...#|...#|...#"},
    {'5', "####|#...|###.|...#|...#|#..#|.##."},
    {'6', ".##.|#...|#...|###.|#..#|#..#|.##."},
    {'7', "####|...#|..#.|..#.|.#..|.#..|.#.."},
    {'8', ".##.|#..#|#..#|.##.|#..#|#..#|.##."},
    {'9', ".##.|#..#|#..#|.###|...#|...#|.##."},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "####.|#...#|#...#|#...#|#...#|#...#|####."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', "###|.#.|.#.|.#.|.#.|.#.|###"},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|##..#|#.#.#|#..##|#...#|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".###.|#...#|#....|.###.|....#|#...#|.###."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|##.##|#...#"},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'a', "....|....|.##.|...#|.###|#..#|.###"},
    {'b', "#...|#...|###.|#..#|#..#|#..#|###."},
    {'c', "....|....|.###|#...|#...|#...|.###"},
    {'d', "...#|...#|.###|#..#|#..#|#..#|.###"},
    {'e', "....|....|.##.|#..#|####|#...|.###"},
    {'f', "..##|.#..|###.|.#..|.#..|.#..|.#.."},
    {'g', "....|....|.###|#..#|#..#|#..#|.###|...#|.##."},
    {'h', "#...|#...|###.|#..#|#..#|#..#|#..#"},
    {'i', "#|.|#|#|#|#|#"},
    {'j', "..#|...|.##|..#|..#|..#|..#|..#|##."},
    {'k', "#...|#...|#..#|#.#.|##..|#.#.|#..#"},
    {'l', "#|#|#|#|#|#|#"},
    {'m', ".....|.....|####.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {'n', "....|....|###.|#..#|#..#|#..#|#..#"},
    {'o', "....|....|.##.|#..#|#..#|#..#|.##."},
    {'p', "....|....|###.|#..#|#..#|#..#|###.|#...|#..."},
    {'q', "....|....|.###|#..#|#..#|#..#|.###|...#|...#"},
    {'r', "...|...|#.#|##.|#..|#..|#.."},
    {'s', "....|....|.###|#...|.##.|...#|###."},
    {'t', ".#..|.#..|###.|.#..|.#..|.#..|..##"},
    {'u', "....|....|#..#|#..#|#..#|#..#|.###"},
    {'v', ".....|.....|#...#|#...#|.#.#.|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', "....|....|#..#|#..#|#..#|#..#|.###|...#|.##."},
    {'z', "....|....|####|...#|.##.|#...|####"},
};

struct Table {
    TinyGlyph glyphs[128];
};

// Not a constant expression when the art is malformed, so a mistake in it stops the build.
consteval Table Build() {
    Table t{};
    for (const Art& a : kArt) {
        TinyGlyph g{};
        int row = 0;
        int x = 0;
        for (const char* p = a.rows;; ++p) {
            if (*p == '|' || *p == '\0') {
                if (g.width == 0) g.width = x;
                if (x != g.width || row >= 9)
                    throw "a glyph's rows differ in width or are too many";
                ++row;
                x = 0;
                if (*p == '\0') break;
                continue;
            }
            if (*p != '#' && *p != '.') throw "glyph art holds only '#', '.' and '|'";
            if (*p == '#') g.rows[row] |= static_cast<std::uint8_t>(1u << (7 - x));
            ++x;
        }
        t.glyphs[static_cast<unsigned char>(a.c)] = g;
    }
    return t;
}

inline constexpr Table kTable = Build();

}  // namespace tiny_font_detail

// Rows a glyph spans, and the blank columns between glyphs.
constexpr int kTinyRows = 9;
constexpr int kTinySpacing = 1;

constexpr const TinyGlyph& TinyGlyphOf(char c) {
    return tiny_font_detail::kTable.glyphs[static_cast<unsigned char>(c) & 0x7F];
}
constexpr bool TinyHasGlyph(char c) {
    return static_cast<unsigned char>(c) < 128 && TinyGlyphOf(c).width > 0;
}
// Whether column x of row y of the glyph is ink.
constexpr bool TinyInk(const TinyGlyph& g, int x, int y) {
    return (g.rows[y] >> (7 - x)) & 1;
}

// A text the font can draw, checked when it is made: only at compile time.
class TinyText {
  public:
    consteval TinyText(const char* text) : text_(text) {  // NOLINT: made from literals
        for (const char* p = text; *p; ++p) {
            if (!TinyHasGlyph(*p)) throw "the tiny font has no glyph for a character of this text";
        }
    }
    constexpr std::string_view View() const { return text_; }

  private:
    std::string_view text_;
};

// Width in pixels of text drawn in the font (without spacing after its last glyph).
constexpr int TinyWidth(std::string_view text) {
    int w = 0;
    for (char c : text) w += TinyGlyphOf(c).width + kTinySpacing;
    return w > 0 ? w - kTinySpacing : 0;
}

}  // namespace vok::common
