// Copies between formats, clipping of every drawing call, the line end-point rule, and device
// DCs over the screen with their damage record.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/accounting.h"
#include "platform/gdi_internal.h"
#include "platform/win16_gdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC holding a bitmap of its own, colour or monochrome.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ own;
    Canvas(int w, int h, bool mono = false) : dc(CreateCompatibleDC(HDC{})) {
        bitmap = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(HDC{}, w, h);
        own = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, own);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Fill(COLORREF c) {
        RECT all{0, 0, 1000, 1000};
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &all, b);
        DeleteObject(b);
    }
    // One character a pixel: '#' where the pixel is `c`, '.' elsewhere.
    std::string Picture(COLORREF c, int w, int h) const {
        std::string out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) out += GetPixel(dc, x, y) == c ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};

TEST(GdiBlt, MonochromeToColourTakesTargetTextAndBackgroundColours) {
    Canvas mono(4, 1, true);
    SetPixel(mono.dc, 0, 0, kWhite);
    SetPixel(mono.dc, 2, 0, kWhite);  // bits 1010
    SetTextColor(mono.dc, kBlue);     // the source's colours play no part
    SetBkColor(mono.dc, kBlue);
    Canvas colour(4, 1);
    SetTextColor(colour.dc, kRed);
    SetBkColor(colour.dc, RGB(0, 200, 0));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(0, 200, 0));
    EXPECT_EQ(GetPixel(colour.dc, 1, 0), kRed);
    EXPECT_EQ(GetPixel(colour.dc, 2, 0), RGB(0, 200, 0));
    EXPECT_EQ(GetPixel(colour.dc, 3, 0), kRed);
    // The default colours make a mask arrive as black and white; SRCAND then keeps the
    // target under white bits and blackens it under black ones.
    SetTextColor(colour.dc, 0);
    SetBkColor(colour.dc, kWhite);
    colour.Fill(kBlue);
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCAND));
    EXPECT_EQ(colour.Picture(kBlue, 4, 1), "#.#.\n");
}

TEST(GdiBlt, ColourToMonochromeMarksTheSourceBackgroundColour) {
    Canvas colour(3, 1);
    SetPixel(colour.dc, 0, 0, kRed);
    SetPixel(colour.dc, 1, 0, kBlue);
    SetPixel(colour.dc, 2, 0, kWhite);
    SetBkColor(colour.dc, kBlue);
    Canvas mono(3, 1, true);
    SetTextColor(mono.dc, kWhite);  // the target's colours play no part
    SetBkColor(mono.dc, 0);
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.Picture(kWhite, 3, 1), ".#.\n");
}

TEST(GdiBlt, SameFormatCopiesIgnoreColours) {
    Canvas a(2, 1, true);
    Canvas b(2, 1, true);
    SetPixel(a.dc, 1, 0, kWhite);
    for (HDC dc : {a.dc, b.dc}) {
        SetTextColor(dc, kRed);
        SetBkColor(dc, kBlue);
    }
    ASSERT_TRUE(BitBlt(b.dc, 0, 0, 2, 1, a.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(b.Picture(kWhite, 2, 1), ".#\n");
    Canvas c(1, 1);
    Canvas d(1, 1);
    SetPixel(c.dc, 0, 0, RGB(1, 2, 3));
    SetBkColor(c.dc, RGB(1, 2, 3));
    SetTextColor(d.dc, kRed);
    ASSERT_TRUE(BitBlt(d.dc, 0, 0, 1, 1, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(1, 2, 3));
}

TEST(GdiBlt, PixelsBeyondTheSourceLeaveTheTargetAlone) {
    Canvas source(2, 2);
    source.Fill(kRed);
    Canvas target(4, 4);
    target.Fill(kBlue);
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 4, 4, source.dc, -1, -1, SRCCOPY));
    EXPECT_EQ(target.Picture(kRed, 4, 4), "....\n.##.\n.##.\n....\n");
}

TEST(GdiBlt, OverlappingCopyWithinOneBitmap) {
    Canvas c(5, 4);
    c.Fill(0);
    SetPixel(c.dc, 0, 0, kRed);
    SetPixel(c.dc, 2, 0, kRed);
    // Down and right: rows must not be read after they were written.
    ASSERT_TRUE(BitBlt(c.dc, 1, 1, 4, 3, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.Picture(kRed, 5, 4), "#.#..\n.#.#.\n.....\n.....\n");
    // Up and left.
    ASSERT_TRUE(BitBlt(c.dc, 0, 0, 4, 3, c.dc, 1, 1, SRCCOPY));
    EXPECT_EQ(c.Picture(kRed, 5, 4), "#.#..\n.....\n.....\n.....\n");
}

// ---- every copy against a pixel model

// The result of raster operation `rop` for pattern, source and destination colours, bit by bit.
COLORREF RopModel(DWORD rop, COLORREF p, COLORREF s, COLORREF d) {
    const unsigned index = (rop >> 16) & 0xFF;
    COLORREF out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned at = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        out |= static_cast<COLORREF>((index >> at) & 1) << bit;
    }
    return out;
}

// Objects deleted when the scope ends, also when an assertion leaves it early; declared before
// the canvases they are selected into, so that those let go of them first.
struct Owned {
    std::vector<HGDIOBJ> objects;
    template <class H>
    H operator()(H h) {
        objects.push_back(HGDIOBJ(h));
        return h;
    }
    ~Owned() {
        for (HGDIOBJ h : objects) DeleteObject(h);
    }
};

std::vector<COLORREF> Snapshot(HDC dc, int w, int h) {
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
}

// Random pixels; on a colour canvas about one in four takes `common`.
void Scribble(Canvas& c, int w, int h, bool mono, COLORREF common, std::mt19937& rng) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned r = rng();
            if (mono) {
                SetPixel(c.dc, x, y, (r & 1) ? kWhite : 0);
            } else {
                SetPixel(c.dc, x, y, (r & 3) == 0 ? common : (r >> 8) & 0xFFFFFF);
            }
        }
    }
}

// Copies between every pair of depths with the operations that read the source in place or
// convert it (including the general kernel with a pattern), at source offsets that are not
// byte-aligned in a monochrome row, wider than a conversion chunk, through a clip with a hole
// and partly beyond the source: each target pixel is what the model says or untouched.
TEST(GdiBlt, CopiesBetweenDepthsMatchAPixelModel) {
    constexpr int kW = 300;
    constexpr int kH = 6;
    constexpr DWORD kRops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, 0x00B8074A};
    const COLORREF kText = RGB(10, 200, 30);
    const COLORREF kBack = RGB(250, 5, 120);
    const COLORREF kBrush = RGB(0xF0, 0x0F, 0x55);
    std::mt19937 rng(5);
    for (const bool sourceMono : {false, true}) {
        for (const bool targetMono : {false, true}) {
            for (const DWORD rop : kRops) {
                for (const int sx : {0, 3, 9}) {
                    SCOPED_TRACE(testing::Message()
                                 << "source mono " << sourceMono << " target mono " << targetMono
                                 << " rop " << std::hex << rop << std::dec << " sx " << sx);
                    Owned owned;
                    Canvas source(kW, kH, sourceMono);
                    Canvas target(kW, kH, targetMono);
                    Scribble(source, kW, kH, sourceMono, kBack, rng);
                    Scribble(target, kW, kH, targetMono, 0, rng);
                    SetBkColor(source.dc, kBack);
                    SetTextColor(target.dc, kText);
                    SetBkColor(target.dc, kBack);
                    const HBRUSH brush = owned(CreateSolidBrush(targetMono ? kWhite : kBrush));
                    SelectObject(target.dc, brush);
                    const HRGN clip = owned(CreateRectRgn(1, 0, kW - 1, kH));
                    // Holes leave rows 2 and 3 parts of 4, 8 and 9 pixels too: short rows
                    // are copied otherwise than long ones.
                    for (const RECT h :
                         {RECT{100, 2, 180, 4}, RECT{184, 2, 190, 4}, RECT{198, 2, 290, 4}}) {
                        const HRGN hole = owned(CreateRectRgnIndirect(&h));
                        CombineRgn(clip, clip, hole, RGN_DIFF);
                    }
                    const std::vector<COLORREF> s = Snapshot(source.dc, kW, kH);
                    const std::vector<COLORREF> d = Snapshot(target.dc, kW, kH);
                    SelectClipRgn(target.dc, clip);
                    // Rows 1.. of the target read rows 0.. of the source; the last row has none.
                    ASSERT_TRUE(BitBlt(target.dc, 0, 1, kW, kH, source.dc, sx, 0, rop));
                    SelectClipRgn(target.dc, HRGN{});  // GetPixel reads only inside the clip
                    const COLORREF pattern = targetMono ? kWhite : kBrush;
                    for (int y = 0; y < kH; ++y) {
                        for (int x = 0; x < kW; ++x) {
                            const COLORREF before = d[y * kW + x];
                            COLORREF want = before;
                            const int fx = x + sx;
                            const bool clipped = PtInRegion(clip, x, y);
                            if (clipped && y >= 1 && fx < kW) {
                                COLORREF from = s[(y - 1) * kW + fx];
                                if (sourceMono && !targetMono)
                                    from = from == kWhite ? kBack : kText;
                                if (!sourceMono && targetMono) from = from == kBack ? kWhite : 0;
                                want = RopModel(rop, pattern, from, before);
                                if (targetMono) want = want & 1 ? kWhite : 0;
                            }
                            ASSERT_EQ(GetPixel(target.dc, x, y), want) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// Copies within one bitmap, in every direction, one rectangle or a clip of several: every pixel
// gets what the source held before the copy began.
TEST(GdiBlt, CopiesWithinOneBitmapReadTheSourceAsItWas) {
    constexpr int kW = 40;
    constexpr int kH = 12;
    std::mt19937 rng(11);
    const POINT kShifts[] = {{3, 2}, {-3, 2}, {3, -2}, {-3, -2}, {5, 0}, {-5, 0}, {0, 3}, {0, -3}};
    for (const bool mono : {false, true}) {
        for (const DWORD rop : {SRCCOPY, SRCINVERT, SRCPAINT}) {
            for (const bool complexClip : {false, true}) {
                for (const POINT& shift : kShifts) {
                    SCOPED_TRACE(testing::Message() << "mono " << mono << " rop " << std::hex << rop
                                                    << std::dec << " clip " << complexClip
                                                    << " shift " << shift.x << "," << shift.y);
                    Owned owned;
                    Canvas c(kW, kH, mono);
                    Scribble(c, kW, kH, mono, 0, rng);
                    const HRGN clip = owned(CreateRectRgn(0, 0, kW, kH));
                    if (complexClip)
                        CombineRgn(clip, clip, owned(CreateRectRgn(10, 3, 20, 7)), RGN_DIFF);
                    const std::vector<COLORREF> before = Snapshot(c.dc, kW, kH);
                    SelectClipRgn(c.dc, clip);
                    ASSERT_TRUE(BitBlt(c.dc, 4 + shift.x, 4 + shift.y, 30, 6, c.dc, 4, 4, rop));
                    SelectClipRgn(c.dc, HRGN{});  // GetPixel reads only inside the clip
                    for (int y = 0; y < kH; ++y) {
                        for (int x = 0; x < kW; ++x) {
                            const int fx = x - shift.x;
                            const int fy = y - shift.y;
                            const bool inside = x >= 4 + shift.x && x < 34 + shift.x &&
                                                y >= 4 + shift.y && y < 10 + shift.y;
                            COLORREF want = before[y * kW + x];
                            if (inside && PtInRegion(clip, x, y)) {
                                want = RopModel(rop, 0, before[fy * kW + fx], want);
                                if (mono) want = want & 1 ? kWhite : 0;
                            }
                            ASSERT_EQ(GetPixel(c.dc, x, y), want) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// Every drawing call changes pixels only inside the clip: a ring (a square with a hole).
TEST(GdiBlt, EveryDrawingCallHonoursTheClip) {
    Canvas source(8, 8);
    source.Fill(kRed);
    HPEN redPen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH redBrush = CreateSolidBrush(kRed);
    const struct {
        const char* name;
        std::function<void(HDC)> draw;
    } cases[] = {
        {"BitBlt", [&](HDC dc) { BitBlt(dc, 0, 0, 8, 8, source.dc, 0, 0, SRCCOPY); }},
        {"PatBlt",
         [&](HDC dc) {
             SelectObject(dc, redBrush);
             PatBlt(dc, 0, 0, 8, 8, PATCOPY);
         }},
        {"FillRect",
         [&](HDC dc) {
             RECT r{0, 0, 8, 8};
             FillRect(dc, &r, redBrush);
         }},
        {"LineTo",
         [&](HDC dc) {
             SelectObject(dc, redPen);
             for (int y = 0; y < 8; ++y) {
                 MoveTo(dc, 0, y);
                 LineTo(dc, 8, y);
             }
         }},
        {"LineToDiagonals",
         [&](HDC dc) {
             SelectObject(dc, redPen);
             for (int k = -7; k < 8; ++k) {
                 MoveTo(dc, k, 0);
                 LineTo(dc, k + 8, 8);
             }
         }},
        {"SetPixel",
         [&](HDC dc) {
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x)
                     EXPECT_EQ(SetPixel(dc, x, y, kRed) == kRed,
                               x >= 2 && x < 7 && y >= 1 && y < 6 && !(x == 4 && y == 3));
         }},
        {"FillSolid",
         [&](HDC dc) {
             vok::gdi::FillSolid(dc, RECT{0, 0, 8, 8}, kRed);
         }},
        {"DrawMask1",
         [&](HDC dc) {
             const std::uint8_t ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
             vok::gdi::DrawMask1(dc, 0, 0, 8, 8, ones, 1, kRed);
         }},
    };
    const std::string ring =
        "........\n"
        "..#####.\n"
        "..#####.\n"
        "..##.##.\n"
        "..#####.\n"
        "..#####.\n"
        "........\n"
        "........\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas target(8, 8);
        target.Fill(0);
        HRGN clip = CreateRectRgn(2, 1, 7, 6);
        HRGN hole = CreateRectRgn(4, 3, 5, 4);
        CombineRgn(clip, clip, hole, RGN_DIFF);
        EXPECT_EQ(SelectClipRgn(target.dc, clip), COMPLEXREGION);
        DeleteObject(clip);  // the DC keeps its own copy
        DeleteObject(hole);
        c.draw(target.dc);
        if (std::string(c.name) != "LineToDiagonals") {
            EXPECT_EQ(target.Picture(kRed, 8, 8), ring);
        } else {
            const std::string got = target.Picture(kRed, 8, 8);
            for (std::size_t i = 0; i < got.size(); ++i)
                if (got[i] == '#') {
                    EXPECT_EQ(ring[i], '#') << "outside the clip at " << i;
                }
        }
        SelectObject(target.dc, GetStockObject(BLACK_PEN));
        SelectObject(target.dc, GetStockObject(WHITE_BRUSH));
    }
    DeleteObject(redPen);
    DeleteObject(redBrush);
}

TEST(GdiBlt, ClipRectanglesCombineAndLift) {
    Canvas c(10, 10);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(IntersectClipRect(c.dc, 2, 2, 8, 8), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(c.dc, 4, 0, 6, 10), COMPLEXREGION);
    c.Fill(kRed);
    EXPECT_EQ(c.Picture(kRed, 10, 3), "..........\n..........\n..##..##..\n");
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(SelectClipRgn(c.dc, HRGN{}), SIMPLEREGION);
    c.Fill(kBlue);
    EXPECT_EQ(c.Picture(kBlue, 10, 1), "##########\n");
}

struct LineCase {
    POINT from;
    POINT to;
    const char* picture;  // 5x5
};

TEST(GdiBlt, LinesLeaveOutTheirLastPoint) {
    const LineCase cases[] = {
        {{0, 1}, {4, 1}, ".....\n####.\n.....\n.....\n.....\n"},
        {{4, 1}, {0, 1}, ".....\n.####\n.....\n.....\n.....\n"},
        {{2, 0}, {2, 4}, "..#..\n..#..\n..#..\n..#..\n.....\n"},
        {{2, 4}, {2, 0}, ".....\n..#..\n..#..\n..#..\n..#..\n"},
        {{0, 0}, {4, 4}, "#....\n.#...\n..#..\n...#.\n.....\n"},
        {{4, 0}, {0, 4}, "....#\n...#.\n..#..\n.#...\n.....\n"},
        {{1, 1}, {1, 1}, ".....\n.....\n.....\n.....\n.....\n"},
    };
    for (const LineCase& lc : cases) {
        Canvas c(5, 5);
        c.Fill(kWhite);
        const DWORD previous = MoveTo(c.dc, lc.from.x, lc.from.y);
        EXPECT_EQ(previous, 0u);  // a fresh DC starts at (0,0)
        EXPECT_TRUE(LineTo(c.dc, lc.to.x, lc.to.y));
        EXPECT_EQ(c.Picture(0, 5, 5), lc.picture)
            << lc.from.x << "," << lc.from.y << " to " << lc.to.x << "," << lc.to.y;
        EXPECT_EQ(MoveTo(c.dc, 0, 0), static_cast<DWORD>(MAKELONG(lc.to.x, lc.to.y)));
    }
    Canvas c(5, 5);
    c.Fill(kWhite);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    MoveTo(c.dc, 0, 2);
    EXPECT_TRUE(LineTo(c.dc, 4, 2));
    EXPECT_EQ(c.Picture(kWhite, 5, 5), "#####\n#####\n#####\n#####\n#####\n");
    EXPECT_EQ(MoveTo(c.dc, 0, 0), static_cast<DWORD>(MAKELONG(4, 2)));  // moved all the same
}

TEST(GdiBlt, ShapesFillAndFrame) {
    Canvas c(6, 5);
    c.Fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{1, 1, 5, 4};
    EXPECT_TRUE(FrameRect(c.dc, &r, red));
    EXPECT_EQ(c.Picture(kRed, 6, 5), "......\n.####.\n.#..#.\n.####.\n......\n");
    c.Fill(kWhite);
    SelectObject(c.dc, red);
    EXPECT_TRUE(Rectangle(c.dc, 5, 4, 1, 1));  // corners in either order
    EXPECT_EQ(c.Picture(0, 6, 5), "......\n.####.\n.#..#.\n.####.\n......\n");
    EXPECT_EQ(c.Picture(kRed, 6, 5), "......\n......\n..##..\n......\n......\n");
    c.Fill(kWhite);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(c.dc, 1, 1, 5, 4));
    EXPECT_EQ(c.Picture(kRed, 6, 5), "......\n.###..\n.###..\n......\n......\n");
    c.Fill(kWhite);
    RECT all{0, 0, 6, 5};
    EXPECT_TRUE(FillRect(c.dc, &all, HBRUSH(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(c.Picture(kWhite, 6, 1), "######\n");
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

// A window-like device DC on the screen: its origin, its visible region (surface coordinates)
// and its own clip (its own coordinates) all limit drawing, and the screen records damage.
TEST(GdiBlt, DeviceDcDrawsThroughOriginVisibleRegionAndClip) {
    vok::gdi::InitScreen(20, 10);
    vok::gdi::TakeScreenDamage();
    vok::gdi::Region visible(RECT{5, 2, 15, 8});
    visible = visible.Subtract(vok::gdi::Region(RECT{12, 2, 15, 4}));  // covered by a window
    HDC dc = vok::gdi::CreateDeviceDC(&vok::gdi::Screen(), POINT{4, 1}, visible);
    ASSERT_TRUE(dc);
    EXPECT_EQ(vok::accounting::Live(vok::accounting::Kind::DC), 1);
    HRGN clip = CreateRectRgn(0, 0, 100, 5);  // DC coordinates: screen rows 1..5
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{-10, -10, 100, 100};
    FillRect(dc, &all, red);
    std::string screen;
    const vok::gdi::Surface& s = vok::gdi::Screen();
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) screen += s.Row32(y)[x] == 0x00FF0000 ? '#' : '.';
        screen += '\n';
    }
    EXPECT_EQ(screen,
              "....................\n"
              "....................\n"
              ".....#######........\n"
              ".....#######........\n"
              ".....##########.....\n"
              ".....##########.....\n"
              "....................\n"
              "....................\n"
              "....................\n"
              "....................\n");
    EXPECT_EQ(GetPixel(dc, 1, 1), kRed);  // screen (5,2)
    vok::gdi::Region damage;
    for (const RECT& r : vok::gdi::TakeScreenDamage()) damage = damage.Union(vok::gdi::Region(r));
    EXPECT_EQ(damage,
              vok::gdi::Region(RECT{5, 2, 15, 6}).Subtract(vok::gdi::Region(RECT{12, 2, 15, 4})));
    EXPECT_TRUE(vok::gdi::TakeScreenDamage().empty());
    // Reading a device DC sees the screen whatever its visible region (a hidden window's DC
    // reads what the desktop shows).
    vok::gdi::SetDeviceDCVisible(dc, POINT{0, 0}, vok::gdi::Region());
    {
        Canvas copy(20, 10);
        ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 20, 10, dc, 0, 0, SRCCOPY));
        EXPECT_EQ(GetPixel(copy.dc, 5, 2), kRed);
    }
    EXPECT_EQ(SetPixel(dc, 5, 2, 0), 0xFFFFFFFFu);  // nothing visible: nothing drawn
    EXPECT_FALSE(DeleteDC(dc));                     // belongs to the window system
    vok::gdi::DeleteDeviceDC(dc);
    DeleteObject(red);
    EXPECT_EQ(vok::accounting::LiveGdiObjects(), 0);
}

}  // namespace
