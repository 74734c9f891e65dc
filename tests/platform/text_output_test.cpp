// ExtTextOut, TextOut, GetTextExtent and GetTextMetrics on a colour bitmap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "tests/platform/text_canvas.h"

namespace vok::test {
namespace {

// Draws text through the GDI calls and checks the canvas pixel by pixel. Paper, ink and background
// have different colours, so a test can tell untouched pixels from glyphs and from filled cells.
// Several tests draw a reference first, keep it as a vector of pixels, clear the canvas and
// compare a second drawing with it. Others check extents and metrics, the choice of stock and
// created fonts, and calls made to fail through the fault hooks.
constexpr const char* kSample = "Vok: Insufficient Resources";
// Must equal the number of characters in kSample, as the drawing calls are given it as their
// count.
constexpr UINT kSampleLength = 27;

using TextOutput = TextCanvas;

// The high word of an extent is the cell height, which does not depend on the text, so one letter
// will do.
int Height(HDC dc) {
    return HIWORD(GetTextExtent(dc, "x", 1));
}

TEST_F(TextOutput, OpaqueOptionFillsExactlyItsRectangle) {
    // Transparent mode leaves ETO_OPAQUE as the only source of background pixels.
    SetBkMode(dc, TRANSPARENT);
    struct Case {
        const char* text;
        RECT rect;
    };
    // The text stays inside the rectangle, so every pixel inside is background or ink.
    const Case cases[] = {
        {"", RECT{3, 5, 50, 9}},
        {"Vok", RECT{7, 2, 7 + 41, 2 + 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clear();
        const UINT n = static_cast<UINT>(std::strlen(c.text));
        ASSERT_TRUE(
            ExtTextOut(dc, c.rect.left, c.rect.top, ETO_OPAQUE, &c.rect, c.text, n, nullptr));
        EXPECT_EQ(Edges(BoundsOf(kBack)), Edges(c.rect));
        // Matching bounds alone would allow holes in the fill, so each pixel inside is checked
        // too.
        for (int y = c.rect.top; y < c.rect.bottom; ++y) {
            for (int x = c.rect.left; x < c.rect.right; ++x) {
                EXPECT_THAT(GetPixel(dc, x, y), testing::AnyOf(kBack, kInk)) << x << "," << y;
            }
        }
    }
    Clear();
    RECT tiny{9, 3, 10, 4};
    ExtTextOut(dc, 9, 3, ETO_OPAQUE, &tiny, "Vok", 3, nullptr);
    EXPECT_GT(Count(kInk), 20) << "without ETO_CLIPPED the text goes beyond the rectangle";
}

TEST_F(TextOutput, BackgroundModeDecidesWhetherCellsAreFilled) {
    const int width = Width(kSample, dc);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 4, 6, kSample, kSampleLength);
    const std::vector<COLORREF> transparent = Pixels();
    EXPECT_EQ(Count(kBack), 0);
    EXPECT_GT(Count(kInk), 100);

    Clear();
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 4, 6, kSample, kSampleLength);
    const std::vector<COLORREF> opaque = Pixels();
    // The cells are exactly the extent, and the ink is the same in both modes.
    EXPECT_EQ(Edges(BoundsOf(kBack)), Edges(RECT{4, 6, 4 + width, 6 + Height(dc)}));
    // Pixels without ink may differ by mode, paper in one and background in the other, so only the
    // presence of ink is compared.
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        ASSERT_EQ(opaque[i] == kInk, transparent[i] == kInk) << "pixel " << i;
    }
}

TEST_F(TextOutput, ClippedOptionKeepsEverythingInsideTheRectangle) {
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 5, 4, kSample, kSampleLength);
    const std::vector<COLORREF> whole = Pixels();
    // The empty rectangle must hide everything rather than count as no clipping at all.
    const RECT clips[] = {
        RECT{0, 0, 60, 48},     // the left part
        RECT{13, 7, 101, 14},   // edges that fall inside glyphs, not on byte boundaries
        RECT{30, 30, 30, 40},   // empty: nothing at all
        RECT{200, 0, 240, 48},  // right of the text: nothing
    };
    for (const RECT& clip : clips) {
        SCOPED_TRACE(::testing::PrintToString(Edges(clip)));
        Clear();
        ASSERT_TRUE(ExtTextOut(dc, 5, 4, ETO_CLIPPED, &clip, kSample, kSampleLength, nullptr));
        const std::vector<COLORREF> clipped = Pixels();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Left and top belong to the rectangle, right and bottom do not: {0, 0, 60, 48}
                // keeps columns 0 to 59. The text origin stays at 5, 4 whatever the clip, so
                // pixels inside must match the unclipped drawing at the same place.
                const bool inside =
                    x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
                ASSERT_EQ(clipped[i], inside ? whole[i] : kPaper) << x << "," << y;
            }
        }
    }
}

TEST_F(TextOutput, TextOffTheLeftEdgeShowsItsRightPart) {
    // The failure message scrolls in from the right and out to the left.
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 40, 2, kSample, kSampleLength);
    const std::vector<COLORREF> reference = Pixels();
    Clear();
    TextOut(dc, -25, 2, kSample, kSampleLength);
    const std::vector<COLORREF> shifted = Pixels();
    for (int y = 0; y < kHeight; ++y) {
        // The two origins are 40 - (-25) = 65 pixels apart, so column 0 here matches column 65 of
        // the reference. The loop ends at column 174, whose partner 239 is the last on the canvas.
        for (int x = 0; x + 65 < kWidth; ++x) {
            ASSERT_EQ(shifted[y * kWidth + x], reference[y * kWidth + x + 65]) << x << "," << y;
        }
    }
}

TEST_F(TextOutput, AdvancesArrayPlacesEachCharacter) {
    // An opaque cell drawn later could cover ink of an earlier character where an advance is
    // short, so the pixel comparison uses transparent mode.
    SetBkMode(dc, TRANSPARENT);
    const char text[] = "AbW";
    // Starting at 3, the characters stand at 3, 18 and 22, and the last cell ends at 42, which is
    // the 3 + 39 expected below.
    const int dx[] = {15, 4, 20};
    int x = 3;
    for (int i = 0; i < 3; ++i) {
        TextOut(dc, x, 1, text + i, 1);
        x += dx[i];
    }
    const std::vector<COLORREF> oneByOne = Pixels();
    Clear();
    ASSERT_TRUE(ExtTextOut(dc, 3, 1, 0, nullptr, text, 3, dx));
    EXPECT_EQ(Pixels(), oneByOne);

    Clear();
    SetBkMode(dc, OPAQUE);
    ExtTextOut(dc, 3, 1, 0, nullptr, text, 3, dx);
    EXPECT_EQ(Edges(BoundsOf(kBack)), Edges(RECT{3, 1, 3 + 39, 1 + Height(dc)}));
}

TEST_F(TextOutput, FarCoordinatesAndAdvancesDrawNothingAndAreSafe) {
    // Adding these to a position can exceed a 32-bit int. With wraparound, INT_MAX - 1 plus
    // INT_MAX would become -3, putting the second character at the left edge, where its ink could
    // show.
    const int huge[] = {INT_MAX, INT_MAX, INT_MIN};
    struct Case {
        int x;
        int y;
        const int* dx;
        int mode;
    };
    // With these advances the cells span everything, so only the ink can be checked.
    const Case cases[] = {
        {INT_MIN, 0, nullptr, OPAQUE}, {INT_MAX, 0, nullptr, OPAQUE},
        {0, INT_MIN, nullptr, OPAQUE}, {0, INT_MAX, nullptr, OPAQUE},
        {300, 0, huge, TRANSPARENT},   {INT_MAX - 1, 0, huge, TRANSPARENT},
    };
    for (const Case& c : cases) {
        SetBkMode(dc, c.mode);
        EXPECT_TRUE(ExtTextOut(dc, c.x, c.y, 0, nullptr, "Vok", 3, c.dx)) << c.x << "," << c.y;
    }
    // The canvas is not cleared between cases, so one count at the end covers them all.
    EXPECT_EQ(Count(kPaper), kWidth * kHeight);
}

TEST_F(TextOutput, ExtentIsTheSumOfTheAdvances) {
    for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT}) {
        SelectObject(dc, GetStockObject(stock));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        const std::string texts[] = {"Vok: Insufficient Resources", "&Set Password...",
                                     "\xE9t\xE9 \x80 \x85", std::string("a\x01\tb", 4), "W"};
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            int sum = 0;
            // Each character is measured alone, so any spacing adjustment between neighbours would
            // make the sums differ.
            for (char c : text) sum += LOWORD(GetTextExtent(dc, &c, 1));
            const DWORD extent = GetTextExtent(dc, text.data(), static_cast<int>(text.size()));
            EXPECT_EQ(LOWORD(extent), sum);
            EXPECT_EQ(HIWORD(extent), tm.tmHeight);
        }
        // An empty text still has the font's height, so its extent is not the 0 that marks a
        // failed call.
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "abc", 0)), 0);
        EXPECT_EQ(HIWORD(GetTextExtent(dc, "abc", 0)), tm.tmHeight);
    }
}

TEST_F(TextOutput, StockFontsHaveTheSizesOfThePlatformsFonts) {
    struct Case {
        int stock;
        int height;
        int ascent;
        int weight;
        int minAverage;
        int maxAverage;
    };
    const Case cases[] = {
        {SYSTEM_FONT, 16, 13, FW_BOLD, 6, 8},
        {ANSI_VAR_FONT, 13, 11, FW_NORMAL, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        SelectObject(dc, GetStockObject(c.stock));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        EXPECT_EQ(tm.tmHeight, c.height);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmWeight, c.weight);
        EXPECT_GE(tm.tmAveCharWidth, c.minAverage);
        EXPECT_LE(tm.tmAveCharWidth, c.maxAverage);
        EXPECT_GE(tm.tmMaxCharWidth, Width("W", dc));
    }
}

TEST_F(TextOutput, CreateFontPicksTheClosestOfThePlatformsFonts) {
    struct Case {
        int height;
        int weight;
        const char* face;
        int cellHeight;
        int fontWeight;
    };
    // A negative height asks for a character height and a positive one for a cell height, so -11
    // and 13 both lead to the 13-pixel font. The weight makes a difference only there: the system
    // font is bold even when FW_NORMAL is asked for.
    const Case cases[] = {
        {-11, FW_NORMAL, "MS Sans Serif", 13, FW_NORMAL},  // the dialogs' 8 points
        {-11, FW_BOLD, "MS Sans Serif", 13, FW_BOLD},
        {-11, FW_NORMAL, "ms sans serif", 13, FW_NORMAL},
        {13, FW_DONTCARE, "Helv", 13, FW_NORMAL},
        {0, FW_NORMAL, "MS Sans Serif", 13, FW_NORMAL},
        {-20, FW_NORMAL, "MS Sans Serif", 16, FW_BOLD},  // large: the system font
        {0, FW_NORMAL, "System", 16, FW_BOLD},
        {-11, FW_NORMAL, "Wingdings", 16, FW_BOLD},
        {-11, FW_NORMAL, nullptr, 16, FW_BOLD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face ? c.face : "(none)") + " " + std::to_string(c.height));
        const HFONT font =
            CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, c.face);
        ASSERT_TRUE(font);
        const HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        EXPECT_EQ(tm.tmHeight, c.cellHeight);
        EXPECT_EQ(tm.tmWeight, c.fontWeight);
        // The font has to leave the DC before it is deleted, since a GDI object must not be
        // deleted while selected.
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(font));
    }
    // Zero live fonts shows that each deletion really released its font.
    EXPECT_EQ(vok::accounting::Live(vok::accounting::Kind::Font), 0);
}

int AverageWidth(HDC dc) {
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    return tm.tmAveCharWidth;
}

// Runs of columns with ink in the top left width by height pixels, as [first, last] pairs.
std::vector<std::pair<int, int>> InkedColumns(HDC dc, int width, int height) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < width; ++x) {
        bool inked = false;
        for (int y = 0; y < height && !inked; ++y) inked = GetPixel(dc, x, y) == kInk;
        if (!inked) continue;
        // A column next to the last run extends it and any other starts a new one: ink in columns
        // 2, 3 and 6 gives [2, 3] and [6, 6].
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

// A row of asterisks is how a password shows: each must stay a mark of its own, big enough to
// count, and the extent must cover the marks drawn.
TEST_F(TextOutput, AsterisksAreSeparateMarksInEveryFont) {
    struct Case {
        const char* what;
        int height;
        int weight;
        const char* face;
    };
    const Case cases[] = {
        {"system", 0, FW_NORMAL, "System"},
        {"dialog", -11, FW_NORMAL, "MS Sans Serif"},
        {"dialog bold", -11, FW_BOLD, "MS Sans Serif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        const HFONT font =
            CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, c.face);
        ASSERT_TRUE(font);
        const HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        ASSERT_TRUE(TextOut(dc, 0, 0, "****", 4));
        const int extent = Width("****", dc);
        const auto runs = InkedColumns(dc, kWidth, kHeight);
        // Four runs mean at least one empty column between neighbouring marks; marks that touch
        // would merge into one run.
        ASSERT_EQ(runs.size(), 4u);
        EXPECT_GE(runs.front().first, 1) << "a gap before the first mark";
        // Columns count from 0, so the column numbered extent is already outside and the last
        // inked one must be smaller.
        EXPECT_LT(runs.back().second, extent);
        // No wider than an average character, so a field holds as many marks as letters.
        EXPECT_LE(extent, 4 * AverageWidth(dc));
        const RECT ink = BoundsOf(kInk);
        // A run includes both its ends, hence the 1 added; the bottom of the ink rectangle is
        // exclusive and needs none.
        EXPECT_GE(runs.front().second - runs.front().first + 1, 4);
        EXPECT_GE(ink.bottom - ink.top, 4);
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

TEST_F(TextOutput, FailuresDrawNothing) {
    SetBkMode(dc, OPAQUE);
    RECT rect{0, 0, 50, 20};
    TEXTMETRIC tm;
    EXPECT_FALSE(ExtTextOut(HDC{}, 0, 0, ETO_OPAQUE, &rect, "Vok", 3, nullptr));
    EXPECT_FALSE(ExtTextOut(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 3, nullptr));
    EXPECT_FALSE(TextOut(dc, 0, 0, "Vok", -1));
    EXPECT_FALSE(TextOut(HDC{}, 0, 0, "Vok", 3));
    EXPECT_EQ(GetTextExtent(HDC{}, "Vok", 3), 0u);
    EXPECT_EQ(GetTextExtent(dc, nullptr, 3), 0u);
    EXPECT_FALSE(GetTextMetrics(HDC{}, &tm));
    EXPECT_FALSE(GetTextMetrics(dc, nullptr));

    // Each name is armed on its own, so the next ExtTextOut and the next TextOut both fail.
    for (const char* call : {"ExtTextOut", "TextOut"}) {
        vok::faults::FailNth(call, 1);
    }
    EXPECT_FALSE(ExtTextOut(dc, 0, 0, ETO_OPAQUE, &rect, "Vok", 3, nullptr));
    EXPECT_FALSE(TextOut(dc, 0, 0, "Vok", 3));
    // This has to come before the next call, which does draw. It also covers the failed calls
    // further up, which must not have filled the rectangle they were given.
    EXPECT_EQ(Count(kPaper), kWidth * kHeight);
    EXPECT_TRUE(TextOut(dc, 0, 0, "Vok", 3)) << "only the armed call fails";

    vok::faults::FailNth("CreateFont", 1);
    EXPECT_FALSE(CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
    EXPECT_EQ(vok::accounting::Live(vok::accounting::Kind::Font), 0);
    vok::faults::FailNth("GetTextExtent", 1);
    EXPECT_EQ(GetTextExtent(dc, "Vok", 3), 0u);
    vok::faults::FailNth("GetTextMetrics", 1);
    EXPECT_FALSE(GetTextMetrics(dc, &tm));
}

}  // namespace
}  // namespace vok::test
