/*
 * Paints a desktop scene into a new picture, back to front: teal ground, icons, then three
 * windows, each laid over what came before. Every shape ends in Canvas::Fill, the one place that
 * writes pixels and clips to the picture, so the drawing helpers may run past the edges freely.
 * DrawWindow paints a window's frame and hands back its client area, which a content painter then
 * fills. Text is imitated with letter shapes picked by a seeded generator; with no clock or other
 * outside state involved, equal sizes give equal pictures.
 */
#include "host/common/builtin_desktop.h"

#include <algorithm>
#include <cstdint>

namespace vok::common {
namespace {

// Colours are 0xRRGGBB and go into the picture's pixels as they stand.
constexpr std::uint32_t kTeal = 0x008080;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr std::uint32_t kDarkGrey = 0x808080;
constexpr std::uint32_t kNavy = 0x000080;
constexpr std::uint32_t kBackCaption = 0x6060A0;  // windows behind the active one
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kDarkYellow = 0x808000;

// Sizes in pixels. The frame's 4 include the black outline, and caption and menu bar are each
// followed by one black or separating row that DrawWindow adds itself.
constexpr int kCaption = 18;
constexpr int kFrame = 4;
constexpr int kMenu = 18;

// Text far away: letter shapes of three by five pixels (x-height) or by seven (with ascender),
// one bit a pixel, rows top to bottom.
struct Glyph {
    // Rows in use, 5 or 7; for a 5-row shape the last two entries of bits are zero and are not
    // read.
    int rows;
    std::uint8_t bits[7];
};
constexpr Glyph kGlyphs[] = {
    {5, {0b111, 0b001, 0b111, 0b101, 0b111}},                // a
    {5, {0b111, 0b101, 0b111, 0b100, 0b111}},                // e
    {5, {0b110, 0b101, 0b101, 0b101, 0b101}},                // n
    {5, {0b111, 0b101, 0b101, 0b101, 0b111}},                // o
    {5, {0b111, 0b100, 0b111, 0b001, 0b111}},                // s
    {5, {0b101, 0b101, 0b101, 0b101, 0b111}},                // u
    {7, {0b100, 0b100, 0b100, 0b100, 0b100, 0b100, 0b110}},  // l
    {7, {0b010, 0b010, 0b111, 0b010, 0b010, 0b010, 0b011}},  // t
    {7, {0b001, 0b001, 0b111, 0b101, 0b101, 0b101, 0b111}},  // d
    {7, {0b100, 0b100, 0b110, 0b101, 0b101, 0b101, 0b101}},  // h
};
constexpr int kGlyphCount = sizeof kGlyphs / sizeof kGlyphs[0];

class Canvas {
  public:
    explicit Canvas(host::Picture& p) : p_(p) {}

    // Right and bottom are exclusive, so a width is r - l. Clipping comes before the index is
    // worked out, because a negative l or t would otherwise address memory before the row or the
    // picture. A box that is empty, reversed or wholly outside draws nothing.
    void Fill(int l, int t, int r, int b, std::uint32_t c) {
        l = std::max(l, 0), t = std::max(t, 0);
        r = std::min(r, p_.width), b = std::min(b, p_.height);
        if (l >= r || t >= b) return;
        for (int y = t; y < b; ++y) {
            std::fill_n(&p_.pixels[static_cast<std::size_t>(y) * p_.width + l], r - l, c);
        }
    }
    void Dot(int x, int y, std::uint32_t c) { Fill(x, y, x + 1, y + 1, c); }
    void Outline(int l, int t, int r, int b, std::uint32_t c) {
        Fill(l, t, r, t + 1, c), Fill(l, b - 1, r, b, c);
        Fill(l, t, l + 1, b, c), Fill(r - 1, t, r, b, c);
    }
    // The platform's 3-D look: light above and left, shadow below and right.
    void Raised(int l, int t, int r, int b) {
        Fill(l, t, r, b, kGrey);
        Fill(l, t, r, t + 1, kWhite), Fill(l, t, l + 1, b, kWhite);
        // Drawn after the light edges, so the shadow wins the top right and bottom left corners
        // that both share.
        Fill(l, b - 1, r, b, kDarkGrey), Fill(r - 1, t, r, b, kDarkGrey);
    }
    void Disc(int cx, int cy, int radius, std::uint32_t c) {
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                if (x * x + y * y <= radius * radius) Dot(cx + x, cy + y, c);
            }
        }
    }
    // Pseudo-text: words of letter shapes, from a seed so every picture is the same.
    int Words(int x, int y, int right, unsigned seed, std::uint32_t c) {
        while (x < right) {
            // The multiplication wraps in unsigned arithmetic, which is well defined. The upper
            // bits are used because the low bits of such a generator repeat after short cycles.
            seed = seed * 1103515245u + 12345u;
            const int letters = 2 + static_cast<int>((seed >> 16) % 6);
            // A word of 2 to 7 letters takes 4 pixels a letter. One that does not fit whole ends
            // the line, so text is not cut off in the middle of a word.
            if (x + letters * 4 > right) break;
            for (int i = 0; i < letters; ++i) {
                seed = seed * 1103515245u + 12345u;
                const Glyph& g = kGlyphs[(seed >> 16) % kGlyphCount];
                // Lines the shapes up at the bottom: a 5-row letter starts at y + 2 and a 7-row
                // one at y, and both end on row y + 6.
                const int top = y + 7 - g.rows;
                for (int row = 0; row < g.rows; ++row) {
                    for (int bit = 0; bit < 3; ++bit) {
                        // The highest of the three bits is the leftmost pixel: 4 >> 0 tests it, 4
                        // >> 2 the rightmost.
                        if (g.bits[row] & (4 >> bit)) Dot(x + bit, top + row, c);
                    }
                }
                x += 4;
            }
            x += 4;
        }
        return x;
    }

  private:
    host::Picture& p_;
};

struct Box {
    int l, t, r, b;
};

// Frame, caption with its system-menu box and size buttons, menu bar; gives the client area.
Box DrawWindow(Canvas& c, Box w, bool active, unsigned seed) {
    c.Outline(w.l, w.t, w.r, w.b, kBlack);
    c.Fill(w.l + 1, w.t + 1, w.r - 1, w.b - 1, kGrey);
    // Everything below is laid out from these inner edges. For a window from (281, 105) to (601,
    // 355), t is 109, the caption ends at 127, the menu bar runs from 128 to 146, and the client
    // area is (285, 147) to (597, 351).
    const int l = w.l + kFrame, r = w.r - kFrame, t = w.t + kFrame;
    c.Fill(l, t, r, t + kCaption, active ? kNavy : kBackCaption);
    c.Raised(l, t, l + kCaption, t + kCaption);
    c.Fill(l + 4, t + 8, l + kCaption - 4, t + 11, kWhite);
    c.Outline(l + 4, t + 8, l + kCaption - 4, t + 11, kBlack);
    for (int i = 0; i < 2; ++i) {
        const int bl = r - kCaption * (2 - i);
        c.Raised(bl, t, bl + kCaption, t + kCaption);
        for (int row = 0; row < 4; ++row) {  // a small arrow, down then up
            const int y = i == 0 ? t + 7 + row : t + 10 - row;
            // Each row loses a pixel on both sides, giving widths of 8, 6, 4 and 2. Walking y
            // downwards makes the arrow point down, walking it upwards makes it point up.
            c.Fill(bl + 5 + row, y, bl + kCaption - 5 - row, y + 1, kBlack);
        }
    }
    // Capped at a third of the caption so that the title stays clear of the boxes when the window
    // is small.
    const int titleWidth = std::min(80, (r - l) / 3);
    c.Words((l + r - titleWidth) / 2, t + 5, (l + r + titleWidth) / 2, seed, kWhite);
    const int menuTop = t + kCaption + 1;
    c.Fill(l, menuTop - 1, r, menuTop, kBlack);
    c.Fill(l, menuTop, r, menuTop + kMenu, kWhite);
    c.Words(l + 6, menuTop + 5, std::min(r - 6, l + 200), seed + 7, kBlack);
    c.Fill(l, menuTop + kMenu, r, menuTop + kMenu + 1, kBlack);
    const Box client{l, menuTop + kMenu + 1, r, w.b - kFrame};
    c.Fill(client.l, client.t, client.r, client.b, kWhite);
    return client;
}

void Folder(Canvas& c, int x, int y) {
    c.Fill(x + 2, y + 6, x + 14, y + 10, kYellow);
    c.Outline(x + 2, y + 6, x + 14, y + 10, kDarkYellow);
    // The body starts on the tab's bottom row, so the two outlines join without a gap.
    c.Fill(x + 2, y + 9, x + 30, y + 28, kYellow);
    c.Outline(x + 2, y + 9, x + 30, y + 28, kDarkYellow);
}

void Page(Canvas& c, int x, int y) {
    c.Fill(x + 6, y + 2, x + 26, y + 30, kWhite);
    c.Outline(x + 6, y + 2, x + 26, y + 30, kBlack);
    c.Fill(x + 20, y + 2, x + 26, y + 8, kGrey);
    for (int line = 0; line < 5; ++line)
        c.Fill(x + 9, y + 11 + line * 4, x + 23, y + 12 + line * 4, kDarkGrey);
}

void Computer(Canvas& c, int x, int y) {
    c.Raised(x + 3, y + 2, x + 29, y + 22);
    c.Fill(x + 6, y + 5, x + 26, y + 19, kNavy);
    c.Fill(x + 8, y + 7, x + 16, y + 9, 0x00FFFF);
    c.Raised(x + 1, y + 24, x + 31, y + 30);
}

void Palette(Canvas& c, int x, int y) {
    c.Disc(x + 16, y + 16, 13, kGrey);
    const std::uint32_t paints[] = {0xFF0000, 0x00C000, 0x0000FF, 0xFFFF00};
    // The four paints form a two by two grid: i % 2 picks the column, i / 2 the row.
    for (int i = 0; i < 4; ++i) c.Disc(x + 9 + (i % 2) * 13, y + 10 + (i / 2) * 11, 3, paints[i]);
}

using IconDraw = void (*)(Canvas&, int, int);
constexpr IconDraw kIcons[] = {Computer, Folder, Page, Palette};

void Icon(Canvas& c, int index, int x, int y, bool selected, unsigned seed) {
    kIcons[index % 4](c, x, y);
    // An unselected label gets the desktop's own colour, so its box does not show against the bare
    // background.
    const std::uint32_t back = selected ? kNavy : kTeal;
    c.Fill(x - 8, y + 34, x + 40, y + 44, back);
    c.Words(x - 5, y + 35, x + 38, seed, kWhite);
}

// A file list: small folders and names.
void FileList(Canvas& c, Box client) {
    // The condition stops before a row that would reach the bottom of the client area. It matters
    // because Canvas clips to the picture, not to the window.
    for (int row = 0, y = client.t + 6; y + 12 < client.b; ++row, y += 16) {
        // The first entry stands at the margin and the rest are indented under it, like a folder
        // and its contents.
        const int x = client.l + 8 + (row > 0 ? 14 : 0);
        c.Fill(x, y + 2, x + 12, y + 11, kYellow);
        c.Outline(x, y + 2, x + 12, y + 11, kDarkYellow);
        c.Words(x + 18, y + 3, std::min(client.r - 4, x + 120), 100u + row, kBlack);
    }
}

// A letter: lines of text of ragged length.
void Letter(Canvas& c, Box client) {
    for (int line = 0, y = client.t + 6; y + 10 < client.b; ++line, y += 11) {
        const int length = (client.r - client.l - 16) * (60 + (line * 37) % 40) / 100;
        // Every sixth line is left blank and so separates paragraphs.
        if (line % 6 != 5) c.Words(client.l + 8, y, client.l + 8 + length, 300u + line, kBlack);
    }
}

// A drawing: a few plain shapes.
void Drawing(Canvas& c, Box client) {
    const int w = client.r - client.l, h = client.b - client.t;
    c.Disc(client.l + w / 4, client.t + h / 2, std::max(std::min(w, h) / 5, 2), 0xFF0000);
    c.Fill(client.l + w / 2, client.t + h / 5, client.l + w * 7 / 8, client.t + h * 3 / 5,
           0x00A000);
    c.Outline(client.l + w / 2, client.t + h / 5, client.l + w * 7 / 8, client.t + h * 3 / 5,
              kBlack);
    // A triangle that widens by two pixels a row from the bottom edge of the rectangle. It starts
    // at three fifths of the height and is a quarter high, so it ends above the client area's
    // bottom.
    for (int row = 0; row < h / 4; ++row) {
        const int mid = client.l + w * 5 / 8;
        c.Fill(mid - row, client.t + h * 3 / 5 + row, mid + row + 1, client.t + h * 3 / 5 + row + 1,
               kNavy);
    }
}

}  // namespace

host::Picture BuiltinDesktop(int width, int height) {
    host::Picture picture{width, height,
                          std::vector<std::uint32_t>(std::size_t(width) * height, kTeal)};
    // The canvas keeps a reference to picture, so all drawing has to be done before picture is
    // returned.
    Canvas c(picture);
    for (int i = 0; i < 3; ++i) Icon(c, i, 24, 16 + i * 64, i == 0, 20u + i);
    for (int i = 0; i < 4; ++i) Icon(c, (i + 1) % 4, 24 + i * 72, height - 56, false, 40u + i);

    auto at = [&](int fx, int fy, int fr, int fb) {  // fractions of the screen, in hundredths
        return Box{width * fx / 100, height * fy / 100, width * fr / 100, height * fb / 100};
    };
    // The order of these calls is the stacking order: later windows cover earlier ones, so the
    // active one comes last.
    FileList(c, DrawWindow(c, at(18, 6, 64, 60), false, 1));
    Drawing(c, DrawWindow(c, at(26, 46, 58, 88), false, 2));
    Letter(c, DrawWindow(c, at(44, 22, 94, 74), true, 3));
    return picture;
}

}  // namespace vok::common
