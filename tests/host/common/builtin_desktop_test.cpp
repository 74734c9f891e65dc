#include "host/common/builtin_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/common/tiny_font.h"

namespace vok::common {
namespace {

int Count(const host::Picture& p, std::uint32_t colour) {
    return int(std::count(p.pixels.begin(), p.pixels.end(), colour));
}

TEST(BuiltinDesktop, DrawsADesktopOfWindowsAndIconsAtAnySize) {
    const struct { int w, h; } sizes[] = {{640, 480}, {1024, 768}, {320, 200}, {97, 31}, {1, 1}};
    for (const auto& s : sizes) {
        const host::Picture p = BuiltinDesktop(s.w, s.h);
        ASSERT_EQ(p.width, s.w);
        ASSERT_EQ(p.height, s.h);
        ASSERT_EQ(p.pixels.size(), std::size_t(s.w) * s.h);
        if (s.w < 320) continue;  // too small to hold a window; drawing it must only not fail
        const int area = s.w * s.h;
        EXPECT_GT(Count(p, 0x008080), area / 5) << s.w;               // the teal background
        EXPECT_GT(Count(p, 0xFFFFFF), area / 10) << s.w;              // white client areas
        EXPECT_GT(Count(p, 0x000080), area / 200) << s.w;             // the active title bar
        EXPECT_GT(Count(p, 0xC0C0C0), area / 200) << s.w;             // grey frames and buttons
        EXPECT_EQ(p.pixels[std::size_t(s.w) - 1], 0x008080u) << s.w;  // a corner shows the desktop
    }
}

// The tiny font's glyphs keep to their rows: capitals, digits and letters without descenders
// stand on the baseline (row 6) with nothing below it, those with descenders reach rows 7-8,
// capitals and digits are 7 rows tall, x-height letters start at row 2; no ink lies outside a
// glyph's width, and no two glyphs are drawn alike (a copied row of art shows so).
TEST(TinyFont, GlyphsKeepToTheirRowsAndDifferFromEachOther) {
    auto inkRows = [](const TinyGlyph& g, int from, int to) {
        bool any = false;
        for (int y = from; y < to; ++y) any = any || g.rows[y] != 0;
        return any;
    };
    std::string all;
    for (char c = 'a'; c <= 'z'; ++c) all += c;
    for (char c = 'A'; c <= 'Z'; ++c) all += c;
    for (char c = '0'; c <= '9'; ++c) all += c;
    all += ".,:-'!?()/ ";
    const std::string descenders = "gjpqy,";
    const std::string ascenders = "bdfhiklt";  // 'i' and 'j' by their dots
    for (char c : all) {
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        ASSERT_TRUE(TinyHasGlyph(c));
        const TinyGlyph& g = TinyGlyphOf(c);
        ASSERT_GE(g.width, 1);
        ASSERT_LE(g.width, 5);
        for (int y = 0; y < kTinyRows; ++y) EXPECT_EQ(g.rows[y] & (0xFF >> g.width), 0) << y;
        if (c == ' ') {
            EXPECT_FALSE(inkRows(g, 0, kTinyRows));
            continue;
        }
        EXPECT_EQ(inkRows(g, 7, kTinyRows), descenders.find(c) != std::string::npos);
        const bool tall = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          ascenders.find(c) != std::string::npos || c == 'j';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            EXPECT_EQ(inkRows(g, 0, 2), tall);
            EXPECT_TRUE(inkRows(g, 6, 7) || descenders.find(c) != std::string::npos);
        }
        for (char d : all) {
            if (d == c || TinyGlyphOf(d).width != g.width) continue;
            EXPECT_FALSE(std::equal(g.rows, g.rows + kTinyRows, TinyGlyphOf(d).rows))
                << "drawn as '" << d << "'";
        }
    }
    EXPECT_FALSE(TinyHasGlyph('\\'));
    EXPECT_FALSE(TinyHasGlyph('\xE9'));
    EXPECT_EQ(TinyWidth("Hi!"), 5 + 1 + 1 + 1 + 1);
    EXPECT_EQ(TinyWidth(""), 0);
}

}  // namespace
}  // namespace vok::common
