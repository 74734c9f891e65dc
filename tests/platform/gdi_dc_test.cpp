// DCs and objects: selection and deletion rules, the default monochrome bitmap, formats of
// compatible bitmaps, defaults, saved states, handle kinds, accounting and fault injection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/win16_gdi.h"

namespace {

using vok::accounting::Kind;
using vok::accounting::Live;

// GetObject returns the number of bytes it wrote, so equality with sizeof shows that the whole
// record was filled, not just that the handle was accepted.
BITMAP Info(HGDIOBJ bitmap) {
    BITMAP bm;
    EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    return bm;
}

TEST(GdiDc, FreshMemoryDcHoldsItsOwnMonochromeBitmapAndDefaults) {
    HDC dc = CreateCompatibleDC(HDC{});
    ASSERT_TRUE(dc);
    EXPECT_EQ(Live(Kind::DC), 1);
    EXPECT_EQ(Live(Kind::Bitmap), 0);  // the DC's own bitmap is part of the DC
    // The DC's own bitmap can be reached only by displacing it: selecting another bitmap returns
    // its handle. The new one is 3x2 and in colour so that the drawing below has room and the two
    // can't be confused.
    HBITMAP colour = CreateCompatibleBitmap(HDC{}, 3, 2);
    const HGDIOBJ own = SelectObject(dc, colour);
    ASSERT_TRUE(own);
    const BITMAP bm = Info(own);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // MoveTo returns the previous position packed into a DWORD, so 0 means (0,0). It also sets the
    // start of the line drawn below.
    EXPECT_EQ(MoveTo(dc, 1, 1), 0u);
    // A new bitmap starts black, so the white fill proves the default brush and gives the black
    // pen something to show against.
    EXPECT_TRUE(PatBlt(dc, 0, 0, 3, 2, PATCOPY));  // default brush: white
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));
    // From (1,1) to (1,2) the end point is left out, so exactly one pixel, (1,1), turns black.
    EXPECT_TRUE(LineTo(dc, 1, 2));  // default pen: black
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(vok::gdi::SelectedFontId(dc), vok::gdi::kSystemFont);
    EXPECT_TRUE(DeleteObject(own));                     // the DC's own: nothing happens
    // This also takes the colour bitmap out of the DC. Once the DC is deleted nothing holds it,
    // and its deletion at the end must succeed.
    EXPECT_EQ(SelectObject(dc, own), HGDIOBJ(colour));  // and it can come back
    HDC other = CreateCompatibleDC(dc);
    EXPECT_FALSE(SelectObject(other, own));  // it is no other DC's
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(colour));
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

// Follows one bitmap through two DCs. The handle kept in ownA is what frees it from the first:
// putting the DC's own bitmap back is how a bitmap is let go without deleting the DC.
TEST(GdiDc, BitmapIsHeldByOneDcAtATime) {
    HDC a = CreateCompatibleDC(HDC{});
    HDC b = CreateCompatibleDC(HDC{});
    HBITMAP bitmap = CreateCompatibleBitmap(HDC{}, 2, 2);
    const HGDIOBJ ownA = SelectObject(a, bitmap);
    EXPECT_FALSE(SelectObject(b, bitmap));
    EXPECT_EQ(SelectObject(a, bitmap), HGDIOBJ(bitmap));  // already there: stays
    EXPECT_FALSE(DeleteObject(bitmap));                   // selected: refused
    // The refused deletion must leave the pixels in place, so the surface can still be looked up.
    EXPECT_TRUE(vok::gdi::BitmapSurface(bitmap));
    EXPECT_EQ(SelectObject(a, ownA), HGDIOBJ(bitmap));
    EXPECT_TRUE(SelectObject(b, bitmap));  // free again
    EXPECT_TRUE(DeleteDC(b));              // frees it, does not delete it
    EXPECT_TRUE(SelectObject(a, bitmap));
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));  // already gone
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

// Brush, pen and font take three different ways out: the brush is swapped back by hand, while the
// pen and font stay selected until DeleteDC releases them. The stock objects they displaced are
// compared by handle, which also pins the defaults of a fresh DC.
TEST(GdiDc, SelectedObjectsCannotBeDeletedStockObjectsNeverGo) {
    HDC dc = CreateCompatibleDC(HDC{});
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    HFONT font = vok::gdi::NewFont(vok::gdi::kDialogFont);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldFont, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(vok::gdi::SelectedFontId(dc), vok::gdi::kDialogFont);
    for (HGDIOBJ h : {HGDIOBJ(brush), HGDIOBJ(pen), HGDIOBJ(font)}) EXPECT_FALSE(DeleteObject(h));
    EXPECT_EQ(SelectObject(dc, oldBrush), HGDIOBJ(brush));
    EXPECT_TRUE(DeleteObject(brush));
    // Deleting a stock object reports success yet does nothing; selecting the same brush two lines
    // later proves it survived.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(DeleteObject(oldPen));
    EXPECT_TRUE(SelectObject(dc, GetStockObject(BLACK_BRUSH)));  // still there
    EXPECT_TRUE(DeleteDC(dc));  // lets go of the pen and font it held
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

TEST(GdiDc, HandlesAreCheckedForKindAndNotReusedAtOnce) {
    HBRUSH brush = CreateSolidBrush(0);
    HDC dc = CreateCompatibleDC(HDC{});
    // Wraps the brush's raw handle value as a DC handle. The value belongs to a live object, so
    // the call can refuse it only by checking the kind.
    EXPECT_FALSE(SelectObject(HDC{brush.h}, GetStockObject(BLACK_PEN)));  // not a DC
    EXPECT_EQ(vok::gdi::FontIdOf(brush), -1);
    EXPECT_EQ(vok::gdi::FontIdOf(GetStockObject(ANSI_VAR_FONT)), vok::gdi::kDialogFont);
    EXPECT_EQ(vok::gdi::FontIdOf(GetStockObject(OEM_FIXED_FONT)), vok::gdi::kSystemFont);
    EXPECT_FALSE(vok::gdi::BitmapSurface(HBITMAP(HGDIOBJ(brush))));
    EXPECT_EQ(GetObject(brush, sizeof(BITMAP), nullptr), 0);
    EXPECT_FALSE(GetStockObject(9));             // no such stock object
    EXPECT_FALSE(SelectObject(dc, HGDIOBJ(5)));  // small numbers are never objects
    DeleteObject(brush);
    // Created straight after the deletion, when a plain free list would hand the same value out
    // again. Were it reused, the old handle would silently name the new brush and the stale check
    // below would fail.
    HBRUSH next = CreateSolidBrush(0);
    EXPECT_NE(next.h, brush.h);
    EXPECT_FALSE(SelectObject(dc, brush));  // stale
    DeleteDC(dc);
    EXPECT_FALSE(DeleteDC(dc));
    HDC again = CreateCompatibleDC(HDC{});
    EXPECT_NE(again.h, dc.h);
    DeleteDC(again);
    DeleteObject(next);
}

// The format follows what the reference DC holds: a fresh memory DC has its 1x1 monochrome bitmap,
// so a bitmap made from it is monochrome too, while the screen, a device DC or a DC holding colour
// gives 32 bits.
TEST(GdiDc, CompatibleBitmapFormats) {
    HDC fresh = CreateCompatibleDC(HDC{});
    HDC holdingColour = CreateCompatibleDC(HDC{});
    HBITMAP colour = CreateCompatibleBitmap(HDC{}, 4, 4);
    SelectObject(holdingColour, colour);
    vok::gdi::InitScreen(8, 8);
    HDC device = vok::gdi::CreateDeviceDC(&vok::gdi::Screen(), POINT{}, vok::gdi::Region());
    const struct {
        const char* name;
        HDC dc;
        // The first pair is the size asked for, the second the size expected. They differ when a
        // side is zero: 0x3 yields a 1x1 monochrome bitmap, not a failure.
        int width, height;
        int bits, w, h;  // bits 0: fails
    } cases[] = {
        {"screen", HDC{}, 5, 3, 32, 5, 3},
        {"device", device, 5, 3, 32, 5, 3},
        {"fresh memory", fresh, 5, 3, 1, 5, 3},
        {"memory with colour", holdingColour, 5, 3, 32, 5, 3},
        {"zero width", HDC{}, 0, 3, 1, 1, 1},
        {"zero height", HDC{}, 4, 0, 1, 1, 1},
        {"negative", HDC{}, -1, 3, 0, 0, 0},
        {"too wide", HDC{}, 32768, 1, 0, 0, 0},
        {"too many bytes", HDC{}, 30000, 30000, 0, 0, 0},
        {"dead DC", HDC{0x7777}, 2, 2, 0, 0, 0},
    };
    // The "too many bytes" case has sides that are each below the refused 32768, but 30000 x 30000
    // x 4 is 3.6 billion bytes, more than a signed 32-bit size can hold. The limit on sides alone
    // would not catch it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP b = CreateCompatibleBitmap(c.dc, c.width, c.height);
        if (c.bits == 0) {
            EXPECT_FALSE(b);
            continue;
        }
        ASSERT_TRUE(b);
        const BITMAP bm = Info(b);
        EXPECT_EQ(bm.bmBitsPixel, c.bits);
        EXPECT_EQ(bm.bmWidth, c.w);
        EXPECT_EQ(bm.bmHeight, c.h);
        DeleteObject(b);
    }
    EXPECT_FALSE(CreateBitmap(2, 2, 1, 8, nullptr));  // only 1 and 32 bits
    EXPECT_FALSE(CreateBitmap(2, 2, 2, 1, nullptr));
    EXPECT_EQ(GetDeviceCaps(device, BITSPIXEL), 32);
    // A memory DC reports the width of the screen set up above, 8, and not that of its 1x1 bitmap.
    EXPECT_EQ(GetDeviceCaps(fresh, HORZRES), 8);
    EXPECT_EQ(GetDeviceCaps(fresh, LOGPIXELSY), 96);
    vok::gdi::DeleteDeviceDC(device);
    DeleteDC(fresh);
    DeleteDC(holdingColour);
    DeleteObject(colour);
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

// A bitmap starts black however its memory was used before: surfaces take fresh zero pages and
// do not write the zeros, so a block reused from a freed, drawn one would show through.
TEST(GdiDc, NewBitmapsAreBlackWhereFreedOnesWereDrawn) {
    vok::gdi::InitScreen(8, 8);
    HDC dc = CreateCompatibleDC(HDC{});
    // At 4 bytes a pixel these are 1 KiB and 4 MiB.
    for (const int side : {16, 1024}) {  // small blocks from the heap, large ones mapped
        SCOPED_TRACE(side);
        // Round 0 leaves white pixels behind in freed memory; rounds 1 and 2 are the ones that
        // could be given that memory again.
        for (int round = 0; round < 3; ++round) {
            HBITMAP b = CreateCompatibleBitmap(HDC{}, side, side);
            ASSERT_TRUE(b);
            const HGDIOBJ old = SelectObject(dc, b);
            long long lit = 0;
            // Samples a grid to keep the large size quick: 147 rows by 205 columns for 1024, 3 by
            // 4 for 16. PatBlt whitens the whole bitmap, so reused memory would show at the
            // sampled points.
            for (int y = 0; y < side; y += 7) {
                for (int x = 0; x < side; x += 5) lit += GetPixel(dc, x, y) != 0;
            }
            EXPECT_EQ(lit, 0) << "round " << round;
            PatBlt(dc, 0, 0, side, side, WHITENESS);
            // Must come before DeleteObject, which refuses a selected bitmap; the bitmap would
            // then leak and the final count would not be 0.
            SelectObject(dc, old);
            DeleteObject(b);
        }
    }
    DeleteDC(dc);
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

// Builds two nested states. Level 1 holds the first bitmap, black text and no clip; level 2 holds
// the second bitmap, the brush, new text colour and a 1x1 clip.
TEST(GdiDc, SaveAndRestoreState) {
    HDC dc = CreateCompatibleDC(HDC{});
    HBITMAP first = CreateCompatibleBitmap(HDC{}, 2, 2);
    HBITMAP second = CreateCompatibleBitmap(HDC{}, 2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    const HGDIOBJ own = SelectObject(dc, first);
    EXPECT_EQ(SaveDC(dc), 1);
    SelectObject(dc, second);
    SelectObject(dc, brush);
    SetTextColor(dc, RGB(1, 1, 1));
    IntersectClipRect(dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_FALSE(DeleteObject(first));  // kept by the saved state
    // A negative level counts back from the newest, so -1 restores level 2 and leaves level 1
    // saved. The next call names level 1 by its absolute number.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 2);         // the clip is lifted again
    EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
    // The returned handle shows that the first bitmap came back with level 1. The second bitmap
    // and the brush were let go by the same restore, which is why all three can be deleted next.
    EXPECT_EQ(SelectObject(dc, own), HGDIOBJ(first));
    for (HGDIOBJ h : {HGDIOBJ(first), HGDIOBJ(second), HGDIOBJ(brush)})
        EXPECT_TRUE(DeleteObject(h));
    // An unknown mode is refused with 0. The two setters after it return the colour they replace,
    // here still the defaults.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetTextColor(dc, RGB(3, 3, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 4, 4)), RGB(255, 255, 255));
    DeleteDC(dc);
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

// Each call that can fail, made to fail once: it gives the platform's failure value and
// changes nothing that can be seen.
TEST(GdiDc, InjectedFaultsFailCleanly) {
    HDC dc = CreateCompatibleDC(HDC{});
    HBITMAP bitmap = CreateCompatibleBitmap(HDC{}, 4, 4);
    SelectObject(dc, bitmap);
    HRGN a = CreateRectRgn(0, 0, 2, 2);
    HRGN b = CreateRectRgn(1, 1, 3, 3);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // One 24-bit pixel takes 3 bytes, and DIB rows are padded to a multiple of 4.
    const BYTE pixel[4] = {1, 2, 3, 0};
    const RECT rect{0, 0, 1, 1};
    const struct {
        const char* call;
        std::function<bool()> failed;  // true when the call gave its failure value
    } cases[] = {
        {"CreateCompatibleDC", [&] { return !CreateCompatibleDC(HDC{}); }},
        {"CreateCompatibleBitmap", [&] { return !CreateCompatibleBitmap(HDC{}, 2, 2); }},
        {"CreateBitmap", [&] { return !CreateBitmap(2, 2, 1, 1, nullptr); }},
        {"CreateDIBitmap",
         [&] {
             return !CreateDIBitmap(HDC{}, &info.bmiHeader, CBM_INIT, pixel, &info, DIB_RGB_COLORS);
         }},
        {"CreateRectRgn", [&] { return !CreateRectRgn(0, 0, 1, 1); }},
        {"CreateRectRgnIndirect", [&] { return !CreateRectRgnIndirect(&rect); }},
        {"CombineRgn", [&] { return CombineRgn(a, a, b, RGN_OR) == ERROR; }},
        {"CreateSolidBrush", [&] { return !CreateSolidBrush(0); }},
        {"CreatePen", [&] { return !CreatePen(PS_SOLID, 1, 0); }},
        {"SelectClipRgn", [&] { return SelectClipRgn(dc, b) == ERROR; }},
    };
    // CombineRgn writes into its own first source, so a failure halfway could damage that region.
    // This twin is what it is compared with after the loop.
    HRGN copyOfA = CreateRectRgn(0, 0, 2, 2);
    // Taken after all the fixtures exist. A failing call that leaked a partly made object, or a
    // creation that succeeded after all, would raise the count above it.
    const int live = vok::accounting::LiveGdiObjects();
    vok::faults::Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        vok::faults::FailNth(c.call, 1);
        EXPECT_TRUE(c.failed());
        // Exactly one counted call shows that the function asks for faults under its own name, and
        // does so once.
        EXPECT_EQ(vok::faults::Calls(c.call), 1);
        EXPECT_EQ(vok::accounting::LiveGdiObjects(), live);
        // Disarms the rule and resets the counts, so no case can disturb the next.
        vok::faults::Clear();
    }
    EXPECT_TRUE(EqualRgn(a, copyOfA));
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // Had the failed SelectClipRgn taken effect, the box would end at 3, the right edge of region
    // b.
    EXPECT_EQ(box.right, 4);  // still unclipped
    for (HGDIOBJ h : {HGDIOBJ(a), HGDIOBJ(b), HGDIOBJ(copyOfA)}) DeleteObject(h);
    // The DC goes before the bitmap, which cannot be deleted while selected.
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

}  // namespace
