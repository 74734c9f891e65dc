/*
 * Paints a desktop picture into a pixel buffer back to front: teal ground, icons, then three
 * overlapping windows, later drawing covering earlier. Canvas borrows the picture and sends each
 * shape, glyph and disc through Fill, which does the clipping, so the drawing code may use
 * coordinates off the picture. DrawWindow paints a window's frame and returns its client Box,
 * which a content painter then fills. The result depends on nothing but the requested size.
 */
#include "host/common/builtin_desktop.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "host/common/tiny_font.h"

namespace vok::common {
namespace {

// Colours are 0xRRGGBB with the top byte zero, stored in the picture as they stand.
constexpr std::uint32_t kTeal = 0x008080;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr std::uint32_t kDarkGrey = 0x808080;
constexpr std::uint32_t kNavy = 0x000080;
constexpr std::uint32_t kBackCaption = 0x6060A0;  // windows behind the active one
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kDarkYellow = 0x808000;

// Pixel sizes that do not scale with the screen. kCaption is also the side of the square boxes in
// the title bar, and kFrame includes the window's one-pixel black outline.
constexpr int kCaption = 18;
constexpr int kFrame = 4;
constexpr int kMenu = 18;

// Holds a reference, so the picture must outlive the canvas. Rectangles are half-open throughout:
// r and b lie one past the last pixel painted.
class Canvas {
  public:
    explicit Canvas(host::Picture& p) : p_(p) {}

    void Fill(int l, int t, int r, int b, std::uint32_t c) {
        l = std::max(l, 0), t = std::max(t, 0);
        r = std::min(r, p_.width), b = std::min(b, p_.height);
        // A rectangle wholly off the picture, or given inside out by a very small window, ends up
        // empty here. Without this test the index below could point outside the buffer.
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
        // The shadow goes on after the light, so the top right and bottom left corner pixels end
        // up dark grey.
        Fill(l, t, r, b, kGrey);
        Fill(l, t, r, t + 1, kWhite), Fill(l, t, l + 1, b, kWhite);
        Fill(l, b - 1, r, b, kDarkGrey), Fill(r - 1, t, r, b, kDarkGrey);
    }
    void Disc(int cx, int cy, int radius, std::uint32_t c) {
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                if (x * x + y * y <= radius * radius) Dot(cx + x, cy + y, c);
            }
        }
    }
    // Draws text in the tiny font with its top row at y, glyph by glyph while whole glyphs fit
    // before `right`; gives the x after the last glyph drawn.
    int Text(int x, int y, std::string_view text, int right, std::uint32_t c) {
        for (char ch : text) {
            const TinyGlyph& g = TinyGlyphOf(ch);
            if (x + g.width > right) break;
            for (int row = 0; row < kTinyRows; ++row) {
                for (int col = 0; col < g.width; ++col) {
                    if (TinyInk(g, col, row)) Dot(x + col, y + row, c);
                }
            }
            // The spacing is added after the fit test, so a last glyph may end exactly at `right`.
            // The x returned includes that spacing, or is the starting x if no glyph fitted.
            x += g.width + kTinySpacing;
        }
        return x;
    }
    // Centred between left and right, or from left (and cut) where it is wider.
    void CentredText(int left, int right, int y, std::string_view text, std::uint32_t c) {
        const int w = TinyWidth(text);
        Text(w <= right - left ? (left + right - w) / 2 : left, y, text, right, c);
    }

  private:
    host::Picture& p_;
};

struct Box {
    int l, t, r, b;
};

// Frame, caption with its system-menu box, title and size buttons, menu bar; gives the client
// area.
Box DrawWindow(Canvas& c, Box w, bool active, TinyText title,
               std::initializer_list<TinyText> menus) {
    c.Outline(w.l, w.t, w.r, w.b, kBlack);
    c.Fill(w.l + 1, w.t + 1, w.r - 1, w.b - 1, kGrey);
    // From here on l, r and t are the inside of the frame. For a 640 by 480 screen the file window
    // is 115,28 to 409,288, which makes them 119, 405 and 32.
    const int l = w.l + kFrame, r = w.r - kFrame, t = w.t + kFrame;
    c.Fill(l, t, r, t + kCaption, active ? kNavy : kBackCaption);
    c.Raised(l, t, l + kCaption, t + kCaption);
    c.Fill(l + 4, t + 8, l + kCaption - 4, t + 11, kWhite);
    c.Outline(l + 4, t + 8, l + kCaption - 4, t + 11, kBlack);
    for (int i = 0; i < 2; ++i) {
        // The first button starts 36 pixels left of r and the second 18, so they sit side by side
        // against the right edge.
        const int bl = r - kCaption * (2 - i);
        c.Raised(bl, t, bl + kCaption, t + kCaption);
        for (int row = 0; row < 4; ++row) {  // a small arrow, down then up
            const int y = i == 0 ? t + 7 + row : t + 10 - row;
            // Each row loses a pixel at both ends, giving widths of 8, 6, 4 and 2. Only the
            // direction of y makes the arrow point down or up.
            c.Fill(bl + 5 + row, y, bl + kCaption - 5 - row, y + 1, kBlack);
        }
    }
    c.CentredText(l + kCaption + 2, r - 2 * kCaption - 2, t + 6, title.View(), kWhite);
    const int menuTop = t + kCaption + 1;
    c.Fill(l, menuTop - 1, r, menuTop, kBlack);
    c.Fill(l, menuTop, r, menuTop + kMenu, kWhite);
    int x = l + 6;
    for (const TinyText& menu : menus) {  // the items that fit, whole
        if (x + TinyWidth(menu.View()) > r - 6) break;
        x = c.Text(x, menuTop + 5, menu.View(), r - 6, kBlack) + 10;
    }
    c.Fill(l, menuTop + kMenu, r, menuTop + kMenu + 1, kBlack);
    const Box client{l, menuTop + kMenu + 1, r, w.b - kFrame};
    c.Fill(client.l, client.t, client.r, client.b, kWhite);
    return client;
}

// The body is painted after the tab and shares its bottom row, y + 9, so one dark line joins the
// two.
void Folder(Canvas& c, int x, int y) {
    c.Fill(x + 2, y + 6, x + 14, y + 10, kYellow);
    c.Outline(x + 2, y + 6, x + 14, y + 10, kDarkYellow);
    c.Fill(x + 2, y + 9, x + 30, y + 28, kYellow);
    c.Outline(x + 2, y + 9, x + 30, y + 28, kDarkYellow);
}

void Page(Canvas& c, int x, int y) {
    c.Fill(x + 6, y + 2, x + 26, y + 30, kWhite);
    c.Outline(x + 6, y + 2, x + 26, y + 30, kBlack);
    // Painted over the outline, so the black edge gives way to a grey corner.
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
    for (int i = 0; i < 4; ++i) c.Disc(x + 9 + (i % 2) * 13, y + 10 + (i / 2) * 11, 3, paints[i]);
}

using IconDraw = void (*)(Canvas&, int, int);
// Each painter stays within 32 by 32 pixels from its x, y; Icon relies on this to centre the label
// at x + 16 and start its plate at y + 34.
constexpr IconDraw kIcons[] = {Computer, Folder, Page, Palette};

// An icon and its label, white on the desktop (on blue when selected), centred below it.
void Icon(Canvas& c, int index, int x, int y, bool selected, TinyText label) {
    kIcons[index % 4](c, x, y);
    const int w = TinyWidth(label.View());
    const int left = x + 16 - w / 2;
    c.Fill(left - 2, y + 34, left + w + 2, y + 45, selected ? kNavy : kTeal);
    c.Text(left, y + 35, label.View(), left + w, kWhite);
}

// The open folder and what it holds: folders, then files, each with its small icon.
struct Entry {
    TinyText name;
    bool folder;
};
constexpr Entry kEntries[] = {
    {"Letters", true},      {"Pictures", true},     {"Projects", true},    {"Recipes", true},
    {"budget.txt", false},  {"holiday.bmp", false}, {"notes.txt", false},  {"plans.txt", false},
    {"readme.txt", false},  {"report.txt", false},  {"song.wav", false},   {"todo.txt", false},
    {"letter1.txt", false}, {"letter2.txt", false}, {"garden.bmp", false}, {"music.wav", false},
};
constexpr int kEntryCount = sizeof kEntries / sizeof kEntries[0];

void FileList(Canvas& c, Box client) {
    for (int row = 0, y = client.t + 6; y + 12 < client.b; ++row, y += 16) {
        const int x = client.l + 8 + (row > 0 ? 14 : 0);
        // Taller screens list the folder's files again, from the top.
        const Entry& e = row == 0 ? Entry{"Documents", true} : kEntries[(row - 1) % kEntryCount];
        if (e.folder) {
            c.Fill(x, y + 2, x + 12, y + 11, kYellow);
            c.Outline(x, y + 2, x + 12, y + 11, kDarkYellow);
        } else {
            c.Fill(x + 2, y + 1, x + 10, y + 12, kWhite);
            c.Outline(x + 2, y + 1, x + 10, y + 12, kBlack);
            for (int line = 0; line < 3; ++line)
                c.Fill(x + 4, y + 4 + line * 2, x + 8, y + 5 + line * 2, kDarkGrey);
        }
        c.Text(x + 18, y + 2, e.name.View(), client.r - 4, kBlack);
    }
}

// A short note, its paragraphs wrapped at spaces to the window's width.
constexpr TinyText kNote[] = {
    "Dear reader,",
    "Vok draws this desktop when it is given no picture of its own. A blade cuts it into "
    "squares, and the squares fall away one by one.",
    "Move the mouse or press a key to stop the saver. Set a password in its settings to keep "
    "others out while you are away.",
    "Have a nice day!",
};

void Letter(Canvas& c, Box client) {
    const int left = client.l + 8;
    const int right = client.r - 8;
    int y = client.t + 6;
    for (const TinyText& paragraph : kNote) {
        std::string_view rest = paragraph.View();
        // Once y passes the bottom no later paragraph draws either, since y never goes back up.
        while (!rest.empty() && y + kTinyRows <= client.b) {
            // The longest run of whole words that fits; a word wider than the line is cut.
            std::size_t end = rest.size();
            while (TinyWidth(rest.substr(0, end)) > right - left) {
                // Searching from end - 1 finds the space before the current cut, so each pass
                // drops one word. If "Have a nice day!" is too wide, end goes from 16 to 11,
                // leaving "Have a nice".
                const std::size_t space = rest.rfind(' ', end - 1);
                // With no earlier space to cut at, end stays put: Text draws the glyphs that fit
                // and the rest of that word is skipped.
                if (space == std::string_view::npos || space == 0) break;
                end = space;
            }
            c.Text(left, y, rest.substr(0, end), right, kBlack);
            // Drops the line and the space after it; the min covers the last line, which has no
            // space. At least one character goes each time, so the loop ends.
            rest.remove_prefix(std::min(rest.size(), end + 1));
            y += 11;
        }
        y += 11;  // a blank line between paragraphs
    }
}

// A drawing: a few plain shapes.
void Drawing(Canvas& c, Box client) {
    const int w = client.r - client.l, h = client.b - client.t;
    // The radius is a fifth of the shorter side, but at least 2 so that a dot remains in a tiny
    // window.
    c.Disc(client.l + w / 4, client.t + h / 2, std::max(std::min(w, h) / 5, 2), 0xFF0000);
    c.Fill(client.l + w / 2, client.t + h / 5, client.l + w * 7 / 8, client.t + h * 3 / 5,
           0x00A000);
    c.Outline(client.l + w / 2, client.t + h / 5, client.l + w * 7 / 8, client.t + h * 3 / 5,
              kBlack);
    // A triangle with its tip against the rectangle's bottom edge, its rows 1, 3, 5 and so on
    // pixels wide.
    for (int row = 0; row < h / 4; ++row) {
        const int mid = client.l + w * 5 / 8;
        c.Fill(mid - row, client.t + h * 3 / 5 + row, mid + row + 1, client.t + h * 3 / 5 + row + 1,
               kNavy);
    }
}

}  // namespace

// Neither size may be negative, as their product is the buffer's length. It is computed as size_t,
// so a large screen does not overflow int.
host::Picture BuiltinDesktop(int width, int height) {
    host::Picture picture{width, height,
                          std::vector<std::uint32_t>(std::size_t(width) * height, kTeal)};
    Canvas c(picture);
    constexpr TinyText kLeftIcons[] = {"Computer", "Documents", "Notes"};
    constexpr TinyText kBottomIcons[] = {"Archive", "Todo", "Paint", "Network"};
    // The index picks the painter as well as the place: Computer, Folder, Page. The bottom row
    // starts one further on, so "Archive" gets the folder and "Network" wraps round to the
    // computer.
    for (int i = 0; i < 3; ++i) Icon(c, i, 24, 16 + i * 64, i == 0, kLeftIcons[i]);
    for (int i = 0; i < 4; ++i)
        Icon(c, (i + 1) % 4, 24 + i * 72, height - 56, false, kBottomIcons[i]);

    auto at = [&](int fx, int fy, int fr, int fb) {  // fractions of the screen, in hundredths
        // Multiplying before dividing keeps the precision: 640 * 18 / 100 is 115, while dividing
        // first would give 108.
        return Box{width * fx / 100, height * fy / 100, width * fr / 100, height * fb / 100};
    };
    // DrawWindow is an argument, so the frame is painted before the contents. The order of these
    // three calls is the stacking order, and the active window must come last to lie on top.
    FileList(c, DrawWindow(c, at(18, 6, 64, 60), false, "Files - Documents",
                           {"File", "Disk", "Tree", "View", "Options", "Help"}));
    Drawing(c, DrawWindow(c, at(26, 46, 58, 88), false, "Paint - garden.bmp",
                          {"File", "Edit", "View", "Image", "Help"}));
    Letter(c, DrawWindow(c, at(44, 22, 94, 74), true, "Notes - readme.txt",
                         {"File", "Edit", "Search", "Help"}));
    return picture;
}

}  // namespace vok::common
