// LoadBitmap: two-colour pictures become monochrome bitmaps through their colour table, others
// bitmaps in the screen's format; malformed resources give no bitmap and leak nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/kernel/dib.h"
#include "platform/win16.h"
#include "tests/platform/kernel_test_support.h"

namespace vok::kernel {
namespace {

using accounting::Kind;
using fixture::Dib;
using fixture::Entry;

// Pixels of a bitmap, top row first: 0/1 for monochrome, 0x00RRGGBB for colour.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int* bitsPerPixel) {
    const gdi::Surface* s = gdi::BitmapSurface(bitmap);
    std::vector<std::uint32_t> out;
    if (s == nullptr) return out;
    *bitsPerPixel = s->bitsPerPixel;
    for (int y = 0; y < s->height; ++y) {
        for (int x = 0; x < s->width; ++x) {
            if (s->bitsPerPixel == 1) {
                out.push_back((s->bits[y * s->stride + x / 8] >> (7 - x % 8)) & 1);
            } else {
                out.push_back(s->Row32(y)[x]);
            }
        }
    }
    return out;
}

struct Conversion {
    const char* what;
    std::vector<std::uint8_t> dib;
    int expectedDepth;
    std::vector<std::uint32_t> expected;  // top row first
};

TEST(LoadBitmap, ConvertsThroughTheColourTable) {
    const std::vector<std::uint32_t> blackWhite = {0x000000, 0xFFFFFF};
    const std::vector<std::uint32_t> whiteBlack = {0xFFFFFF, 0x000000};
    // 9 pixels wide, so a row spills into a second byte; 2 rows, stored bottom-up.
    const std::vector<std::uint32_t> pattern = {1, 0, 1, 1, 0, 0, 0, 0, 1,  //
                                                0, 0, 0, 0, 1, 1, 1, 1, 0};
    std::vector<std::uint32_t> inverted;
    for (std::uint32_t v : pattern) inverted.push_back(1 - v);
    const std::vector<std::uint32_t> vga4 = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
        0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    const Conversion cases[] = {
        {"1 bit, black then white", Dib(9, 2, 1, blackWhite, pattern), 1, pattern},
        {"1 bit, white then black", Dib(9, 2, 1, whiteBlack, pattern), 1, inverted},
        {"1 bit, top-down", Dib(9, 2, 1, blackWhite, pattern, true), 1, pattern},
        {"1 bit, grey and dark red", Dib(2, 1, 1, {0x808080, 0x800000}, {0, 1}), 1, {1, 0}},
        {"4 bits with two colours used",
         Dib(3, 1, 4, {0xFFFFFF, 0x000000}, {1, 0, 1}, false, 2),
         1,
         {0, 1, 0}},
        {"4 bits",
         Dib(3, 2, 4, vga4, {0, 7, 15, 9, 8, 14}),
         32,
         {0x000000, 0x808080, 0xFFFFFF, 0xFF0000, 0xC0C0C0, 0x00FFFF}},
        {"4 bits, index past a short table",
         Dib(2, 1, 4, {0x123456}, {0, 3}, false, 1),
         32,
         {0x123456, 0x000000}},
        {"8 bits",
         Dib(2, 1, 8, {0x000000, 0x102030, 0xABCDEF}, {2, 1}, false, 3),
         32,
         {0xABCDEF, 0x102030}},
        {"24 bits",
         Dib(2, 2, 24, {}, {0x010203, 0xFFFFFF, 0x808080, 0xA0B0C0}),
         32,
         {0x010203, 0xFFFFFF, 0x808080, 0xA0B0C0}},
    };
    for (const Conversion& c : cases) {
        const HINSTANCE module = fixture::Register({Entry(RT_BITMAP, 1, "PICTURE", c.dib)});
        const HBITMAP bitmap = LoadBitmap(module, "picture");
        ASSERT_TRUE(bitmap) << c.what;
        int depth = 0;
        EXPECT_EQ(Pixels(bitmap, &depth), c.expected) << c.what;
        EXPECT_EQ(depth, c.expectedDepth) << c.what;
        BITMAP info;
        ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0) << c.what;
        EXPECT_EQ(info.bmBitsPixel, c.expectedDepth) << c.what;
        DeleteObject(bitmap);
        EXPECT_EQ(accounting::Live(Kind::Bitmap), 0) << c.what;
    }
}

TEST(LoadBitmap, MalformedOrMissingResourcesGiveNothing) {
    const std::vector<std::uint32_t> table = {0x000000, 0xFFFFFF};
    std::vector<std::uint8_t> good = Dib(16, 4, 1, table, std::vector<std::uint32_t>(64, 1));
    std::vector<std::uint8_t> cut = good;
    cut.pop_back();
    std::vector<std::uint8_t> compressed = good;
    compressed[16] = 1;  // biCompression
    std::vector<std::uint8_t> depth16 = good;
    depth16[14] = 16;  // biBitCount
    std::vector<std::uint8_t> noWidth = good;
    std::memset(noWidth.data() + 4, 0, 4);  // biWidth
    std::vector<std::uint8_t> smallHeader = good;
    smallHeader[0] = 12;  // biSize of an older header revision
    const HINSTANCE module = fixture::Register({
        Entry(RT_BITMAP, 1, "GOOD", good),
        Entry(RT_BITMAP, 2, "CUT", cut),
        Entry(RT_BITMAP, 3, "COMPRESSED", compressed),
        Entry(RT_BITMAP, 4, "DEPTH16", depth16),
        Entry(RT_BITMAP, 5, "NOWIDTH", noWidth),
        Entry(RT_BITMAP, 6, "SMALLHEADER", smallHeader),
        Entry(RT_BITMAP, 7, "HEADERONLY",
              std::vector<std::uint8_t>(good.begin(), good.begin() + 40)),
        Entry(RT_DIALOG, 8, "DIALOG", good),
    });
    for (const char* name : {"CUT", "COMPRESSED", "DEPTH16", "NOWIDTH", "SMALLHEADER", "HEADERONLY",
                             "DIALOG", "MISSING"})
        EXPECT_FALSE(LoadBitmap(module, name)) << name;
    EXPECT_FALSE(LoadBitmap(HINSTANCE{}, "GOOD"));
    EXPECT_EQ(accounting::Live(Kind::Bitmap), 0);

    // When GDI cannot make the bitmap, LoadBitmap fails with it.
    faults::FailNth("CreateBitmap", 1);
    EXPECT_FALSE(LoadBitmap(module, "GOOD"));
    const HBITMAP bitmap = LoadBitmap(module, "GOOD");
    EXPECT_TRUE(bitmap);
    EXPECT_EQ(accounting::Live(Kind::Bitmap), 1);
}

// The reader bounds each side before it computes with it: a picture whose bytes are all there is
// still refused past 32767 on a side, and the most negative height (which has no positive int)
// is refused rather than negated.
TEST(ParseDib, SidesOutOfRangeAreRefused) {
    const struct {
        const char* what;
        int width;
        int height;  // as the header gives it (doubled for an icon)
        bool icon;
        bool taken;
    } cases[] = {
        {"widest", 0x7FFF, 1, false, true},
        {"too wide", 0x8000, 1, false, false},
        {"most negative width", INT_MIN, 1, false, false},
        {"tallest top-down", 1, -0x7FFF, false, true},
        {"too tall top-down", 1, -0x8000, false, false},
        {"too tall", 1, 0x8000, false, false},
        {"most negative height", 1, INT_MIN, false, false},
        {"largest height", 1, INT_MAX, false, false},
        {"tallest icon", 1, 2 * 0x7FFF, true, true},
        {"too tall icon", 1, 2 * 0x8000, true, false},
        {"icon of the most negative height", 1, INT_MIN, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 1 bit a pixel, two colours, and the bytes of up to 32768 rows (and mask rows), so that
        // only the bound can refuse the sizes just past it.
        const std::size_t stride =
            c.width > 0 ? (static_cast<std::size_t>(c.width) + 31) / 32 * 4 : 4;
        const long long side = std::llabs(static_cast<long long>(c.height)) / (c.icon ? 2 : 1);
        const std::size_t rows = static_cast<std::size_t>(std::min(side, 0x8000LL));
        std::vector<std::uint8_t> dib(
            sizeof(BITMAPINFOHEADER) + 8 + (c.icon ? 2 : 1) * stride * rows, 0);
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = c.width;
        h.biHeight = c.height;
        h.biPlanes = 1;
        h.biBitCount = 1;
        std::memcpy(dib.data(), &h, sizeof h);
        DibView view;
        EXPECT_EQ(ParseDib(dib.data(), dib.size(), c.icon, &view), c.taken);
    }
}

}  // namespace
}  // namespace vok::kernel
