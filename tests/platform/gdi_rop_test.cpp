// Every ternary raster operation against its definition: bit (P * 4 + S * 2 + D) of the
// operation index is the result for those input bits, on colour and monochrome targets.
#include <gtest/gtest.h>

#include "platform/gdi_internal.h"
#include "platform/win16_gdi.h"

namespace {

constexpr DWORD RopOf(unsigned index) {
    return static_cast<DWORD>(index) << 16;
}

bool Expected(unsigned index, bool p, bool s, bool d) {
    return (index >> ((p ? 4 : 0) | (s ? 2 : 0) | (d ? 1 : 0))) & 1;
}

// One colour pixel whose bytes carry every (P, S, D) combination: pattern 0xF0, source 0xCC,
// destination 0xAA in each channel give back the operation index in each channel.
TEST(GdiRop, AllOperationsOnColourPixels) {
    HDC target = CreateCompatibleDC(HDC{});
    HDC source = CreateCompatibleDC(HDC{});
    HBITMAP tb = CreateCompatibleBitmap(HDC{}, 2, 1);
    HBITMAP sb = CreateCompatibleBitmap(HDC{}, 2, 1);
    SelectObject(target, tb);
    SelectObject(source, sb);
    HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    SelectObject(target, brush);
    SetPixel(source, 0, 0, RGB(0xCC, 0xCC, 0xCC));
    for (unsigned index = 0; index < 256; ++index) {
        SetPixel(target, 0, 0, RGB(0xAA, 0xAA, 0xAA));
        SetPixel(target, 1, 0, RGB(0x12, 0x34, 0x56));
        ASSERT_TRUE(BitBlt(target, 0, 0, 1, 1, source, 0, 0, RopOf(index)));
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const bool on =
                Expected(index, (0xF0 >> bit) & 1, (0xCC >> bit) & 1, (0xAA >> bit) & 1);
            byte |= (on ? 1u : 0u) << bit;
        }
        ASSERT_EQ(GetPixel(target, 0, 0), RGB(byte, byte, byte)) << "index " << index;
        ASSERT_EQ(GetPixel(target, 1, 0), RGB(0x12, 0x34, 0x56)) << "outside the rectangle";
    }
    DeleteDC(target);
    DeleteDC(source);
    DeleteObject(tb);
    DeleteObject(sb);
    DeleteObject(brush);
}

// On a monochrome target: four pixels with source bits 0011 and destination bits 0101, once
// with a black and once with a white brush.
TEST(GdiRop, AllOperationsOnMonochromePixels) {
    HDC target = CreateCompatibleDC(HDC{});
    HDC source = CreateCompatibleDC(HDC{});
    const BYTE sourceBits[2] = {0x30, 0x00};  // rows padded to 16 bits
    const BYTE destBits[2] = {0x50, 0x00};
    HBITMAP sb = CreateBitmap(4, 1, 1, 1, sourceBits);
    SelectObject(source, sb);
    const HGDIOBJ own = SelectObject(target, CreateBitmap(4, 1, 1, 1, nullptr));
    for (int p = 0; p < 2; ++p) {
        SelectObject(target, GetStockObject(p ? WHITE_BRUSH : BLACK_BRUSH));
        for (unsigned index = 0; index < 256; ++index) {
            HBITMAP fresh = CreateBitmap(4, 1, 1, 1, destBits);
            HGDIOBJ old = SelectObject(target, fresh);
            DeleteObject(old);
            ASSERT_TRUE(BitBlt(target, 0, 0, 4, 1, source, 0, 0, RopOf(index)));
            for (int x = 0; x < 4; ++x) {
                const bool s = (0x30 >> (7 - x)) & 1;
                const bool d = (0x50 >> (7 - x)) & 1;
                const COLORREF want = Expected(index, p, s, d) ? RGB(255, 255, 255) : 0;
                ASSERT_EQ(GetPixel(target, x, 0), want) << "index " << index << " x " << x;
            }
        }
    }
    DeleteObject(SelectObject(target, own));
    DeleteDC(target);
    DeleteDC(source);
    DeleteObject(sb);
}

TEST(GdiRop, PatBltRefusesSourceOperationsAndNullBrushPaintsNothing) {
    HDC dc = CreateCompatibleDC(HDC{});
    HBITMAP bm = CreateCompatibleBitmap(HDC{}, 4, 4);
    SelectObject(dc, bm);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 4, 4, PATCOPY));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(128, 128, 128));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(128, 128, 128));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 4, 4, PATINVERT));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(128, 128, 128));
    EXPECT_TRUE(PatBlt(dc, 1, 1, 2, 2, DSTINVERT));  // no pattern needed
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(127, 127, 127));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(128, 128, 128));
    // A source operation without a source fails; one without is fine with HDC{}.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 4, HDC{}, 0, 0, SRCAND));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, HDC{}, 0, 0, BLACKNESS));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    DeleteDC(dc);
    DeleteObject(bm);
}

}  // namespace
