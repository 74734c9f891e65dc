#include "tools/fontgen/mask_mark.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace fontgen {
namespace {

constexpr int kGap = 1;  // the blank column before the mark, apart from its neighbour

// The stars by width, largest first; each row is as wide as the star.
struct Star {
    int width;
    std::array<std::string_view, 7> rows;  // up to the first empty row
};
constexpr std::array<Star, 3> kStars = {{
    {7, {"...#...", "#..#..#", ".#.#.#.", "..###..", ".#.#.#.", "#..#..#", "...#..."}},
    {5, {"..#..", "#.#.#", ".###.", "#.#.#", "..#.."}},
    {4, {"#..#", ".##.", ".##.", "#..#"}},
}};

const Star& StarFor(int width) {
    for (const Star& star : kStars) {
        if (star.width <= width) return star;
    }
    return kStars.back();
}

int HeightOf(const Star& star) {
    int rows = 0;
    while (rows < static_cast<int>(star.rows.size()) && !star.rows[rows].empty()) ++rows;
    return rows;
}

}  // namespace

RasterGlyph MaskMark(const RasterFont& font) {
    const RasterGlyph& capital = font.glyphs['H' - kFirstChar];
    // As big as two thirds of a capital, and no wider than the average character with its gap:
    // a field made for so many characters then holds as many marks.
    const int wanted = std::min(capital.height * 2 / 3 | 1, font.aveCharWidth - kGap);
    const Star& star = StarFor(wanted);
    RasterGlyph mark;
    mark.left = kGap;
    mark.width = star.width;
    mark.height = HeightOf(star);
    mark.advance = star.width + kGap;
    // Centred on the capitals, inside the cell.
    mark.top = std::max(0, capital.top + (capital.height - mark.height) / 2);
    mark.top = std::min(mark.top, std::max(0, font.height - mark.height));
    const int stride = (mark.width + 7) / 8;
    mark.rows.assign(static_cast<std::size_t>(stride * mark.height), 0);
    for (int y = 0; y < mark.height; ++y) {
        for (int x = 0; x < mark.width; ++x) {
            if (star.rows[y][x] == '#') {
                mark.rows[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return mark;
}

}  // namespace fontgen
