// Device bitmaps from device-independent ones: each depth through its colour table, row order
// and padding, and malformed input refused without reading past what the caller gave.
// Headers, tables and rows live in buffers of their exact size so that AddressSanitizer sees
// any read beyond them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/accounting.h"
#include "platform/gdi_internal.h"
#include "platform/win16_gdi.h"

namespace {

struct Dib {
    std::vector<std::uint8_t> info;  // header and colour table, nothing more
    std::vector<std::uint8_t> bits;  // rows, nothing more
    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

Dib MakeDib(int width, int height, int depth, std::vector<COLORREF> table, DWORD clrUsed,
            std::vector<std::uint8_t> rows) {
    Dib d;
    d.info.resize(sizeof(BITMAPINFOHEADER) + 4 * table.size());
    BITMAPINFOHEADER h{40, width, height, 1, static_cast<WORD>(depth), BI_RGB, 0, 0, 0, clrUsed, 0};
    std::memcpy(d.info.data(), &h, sizeof h);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const RGBQUAD q{GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
        std::memcpy(d.info.data() + sizeof h + 4 * i, &q, 4);
    }
    d.bits = std::move(rows);
    return d;
}

HBITMAP Convert(Dib& d, HDC dc = HDC{}) {
    return CreateDIBitmap(dc, &d.header(), CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
}

// The bitmap's pixels as COLORREFs, rows top to bottom.
std::vector<COLORREF> Pixels(HBITMAP b) {
    HDC dc = CreateCompatibleDC(HDC{});
    const HGDIOBJ own = SelectObject(dc, b);
    BITMAP bm;
    GetObject(b, sizeof bm, &bm);
    std::vector<COLORREF> out;
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) out.push_back(GetPixel(dc, x, y));
    SelectObject(dc, own);
    DeleteDC(dc);
    return out;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(GdiDib, EachDepthConvertsThroughItsColourTable) {
    const struct {
        const char* name;
        Dib dib;
        std::vector<COLORREF> want;
    } cases[] = {
        // 3 pixels a row, padded to 4 bytes; bottom-up, so the second row given is the top.
        {"1 bit",
         MakeDib(3, 2, 1, {kRed, kBlue}, 0, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         {kRed, kBlue, kRed, kBlue, kRed, kBlue}},
        // biClrUsed 3: index 5 lies beyond the table and gives black.
        {"4 bit",
         MakeDib(4, 1, 4, {kRed, kGreen, kBlue}, 3, {0x21, 0x05, 0, 0}),
         {kBlue, kGreen, kRed, kBlack}},
        // Negative height: rows top-down.
        {"8 bit top-down",
         MakeDib(2, -2, 8, {kRed, kGreen, kBlue}, 3, {0, 1, 0, 0, 2, 200, 0, 0}),
         {kRed, kGreen, kBlue, kBlack}},
        // 2 pixels of 3 bytes, padded to 8; blue, green, red byte order.
        {"24 bit",
         MakeDib(2, 2, 24, {}, 0, {0x30, 0x20, 0x10, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}),
         {kBlue, kGreen, RGB(0x10, 0x20, 0x30), kBlack}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP b = Convert(c.dib);
        ASSERT_TRUE(b);
        BITMAP bm;
        GetObject(b, sizeof bm, &bm);
        EXPECT_EQ(bm.bmBitsPixel, 32);  // the screen's format, whatever the depth
        EXPECT_EQ(Pixels(b), c.want);
        DeleteObject(b);
    }
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

TEST(GdiDib, FollowsTheFormatOfTheDc) {
    Dib d = MakeDib(2, 1, 8, {kBlack, RGB(250, 250, 250)}, 2, {1, 0, 0, 0});
    HDC fresh = CreateCompatibleDC(HDC{});  // holds a monochrome bitmap
    HBITMAP b = Convert(d, fresh);
    ASSERT_TRUE(b);
    BITMAP bm;
    GetObject(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(Pixels(b), (std::vector<COLORREF>{RGB(255, 255, 255), kBlack}));
    DeleteObject(b);
    // Without CBM_INIT neither bits nor colour table are needed.
    HBITMAP blank = CreateDIBitmap(HDC{}, &d.header(), 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_TRUE(blank);
    GetObject(blank, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    DeleteObject(blank);
    DeleteDC(fresh);
}

TEST(GdiDib, MalformedInputIsRefused) {
    const struct {
        const char* name;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"huge width", [](BITMAPINFOHEADER& h) { h.biWidth = 40000; }},
        {"most negative height", [](BITMAPINFOHEADER& h) { h.biHeight = INT_MIN; }},
        {"too many bytes", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 30000; }},
        {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
        {"32 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
        {"run-length compressed", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"absurd header size", [](BITMAPINFOHEADER& h) { h.biSize = 100000; }},
        {"image size below the rows", [](BITMAPINFOHEADER& h) { h.biSizeImage = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dib d = MakeDib(2, 2, 8, {kRed, kGreen}, 2, {0, 1, 0, 0, 1, 0, 0, 0});
        c.spoil(d.header());
        EXPECT_FALSE(Convert(d));
    }
    Dib d = MakeDib(2, 2, 8, {kRed, kGreen}, 2, {0, 1, 0, 0, 1, 0, 0, 0});
    EXPECT_FALSE(CreateDIBitmap(HDC{}, &d.header(), CBM_INIT, nullptr, d.bmi(), DIB_RGB_COLORS));
    EXPECT_FALSE(
        CreateDIBitmap(HDC{}, &d.header(), CBM_INIT, d.bits.data(), nullptr, DIB_RGB_COLORS));
    EXPECT_FALSE(
        CreateDIBitmap(HDC{}, &d.header(), CBM_INIT, d.bits.data(), d.bmi(), DIB_PAL_COLORS));
    EXPECT_FALSE(CreateDIBitmap(HDC{}, nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS));
    EXPECT_FALSE(
        CreateDIBitmap(HDC{0x7777}, &d.header(), CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS));
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

// A colour count beyond what the depth can index must not make the reader walk a longer table
// than the depth allows; here the table is cut short by biClrUsed = 1 and indices above it are
// black.
TEST(GdiDib, ColourCountsAreBoundedByTheDepth) {
    Dib big = MakeDib(2, 1, 1, {kRed, kBlue}, 0xFFFFFFFF, {0x40, 0, 0, 0});
    HBITMAP b = Convert(big);
    ASSERT_TRUE(b);
    EXPECT_EQ(Pixels(b), (std::vector<COLORREF>{kRed, kBlue}));
    DeleteObject(b);
    Dib one = MakeDib(2, 1, 8, {kGreen}, 1, {0, 1, 0, 0});
    b = Convert(one);
    ASSERT_TRUE(b);
    EXPECT_EQ(Pixels(b), (std::vector<COLORREF>{kGreen, kBlack}));
    DeleteObject(b);
}

}  // namespace
