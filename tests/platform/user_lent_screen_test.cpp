// A screen whose storage the host lends (as the display host's shared image): what is drawn lands
// there, row by row at the host's stride; copies to and from bitmaps take the blits' direct paths
// both ways; and after each present the host is asked, once, before the screen is drawn on again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi_internal.h"
#include "platform/platform.h"
#include "platform/win16.h"
#include "tests/support/fake_host.h"

namespace {

using vok::host::ScreenStorage;

constexpr int kW = 48, kH = 32;
constexpr int kStride = kW + 5;                 // rows padded, as a server's image may be
constexpr std::uint32_t kUntouched = 0xABABAB;  // written by the host before it lends

class LendingHost : public vok::test::BareHost {
  public:
    explicit LendingHost(bool lends) : BareHost(kW, kH), lends_(lends) {
        storage.assign(static_cast<std::size_t>(kStride) * (kH + 1), kUntouched);
    }
    bool ScreenPixels(ScreenStorage* out) override {
        if (!lends_) return false;
        *out = ScreenStorage{storage.data(), kStride};
        return true;
    }
    void ScreenWillChange() override { ++asked; }
    void Present(const std::uint32_t* pixels, int, const vok::host::Rect*, int) override {
        presented = pixels;
    }

    std::vector<std::uint32_t> storage;  // one row more than the screen: nothing goes there
    int asked = 0;
    const std::uint32_t* presented = nullptr;

  private:
    bool lends_;
};

std::uint32_t Pattern(int x, int y) {
    return static_cast<std::uint32_t>(((x * 40) & 0xFF) << 16 | ((y * 70) & 0xFF) << 8 | 0x33);
}
COLORREF AsColour(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

struct Bitmap {
    HDC dc = CreateCompatibleDC(HDC{});
    HBITMAP bitmap;
    HGDIOBJ old;
    Bitmap(int w, int h) : bitmap(CreateCompatibleBitmap(HDC{}, w, h)) {
        old = SelectObject(dc, bitmap);
    }
    ~Bitmap() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(LentScreen, CopiesGoBothWaysBetweenItAndBitmapsAtTheHostsStride) {
    for (const bool lends : {true, false}) {
        SCOPED_TRACE(lends ? "lent" : "the platform's own");
        LendingHost host(lends);
        ASSERT_TRUE(vok::platform::Start(&host));
        const vok::gdi::Surface& screen = vok::gdi::Screen();
        EXPECT_EQ(screen.bits.lent(), lends);
        if (lends) {
            EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(screen.bits.data()),
                      host.storage.data());
        }

        constexpr int kBW = 20, kBH = 9;
        Bitmap source(kBW, kBH);
        for (int y = 0; y < kBH; ++y) {
            for (int x = 0; x < kBW; ++x) SetPixel(source.dc, x, y, AsColour(Pattern(x, y)));
        }
        const HDC dc = GetDC(HWND{});
        ASSERT_TRUE(BitBlt(dc, 30, 20, kBW, kBH, source.dc, 0, 0, SRCCOPY));  // past the right
        ASSERT_TRUE(BitBlt(dc, 3, 4, kBW, kBH, source.dc, 0, 0, SRCCOPY));
        // The screen's copy, rows apart at its own stride, then back into a bitmap.
        for (int y = 0; y < kBH; ++y) {
            for (int x = 0; x < kBW; ++x) {
                ASSERT_EQ(screen.Row32(4 + y)[3 + x], Pattern(x, y)) << x << ", " << y;
                if (lends) {
                    ASSERT_EQ(host.storage[(4 + y) * kStride + 3 + x], Pattern(x, y));
                }
            }
        }
        Bitmap back(kBW, kBH);
        ASSERT_TRUE(BitBlt(back.dc, 0, 0, kBW, kBH, dc, 3, 4, SRCCOPY));
        // A raster operation that reads the target: the screen inverted by the bitmap, and back.
        ASSERT_TRUE(BitBlt(dc, 3, 4, kBW, kBH, source.dc, 0, 0, SRCINVERT));
        EXPECT_EQ(screen.Row32(4)[3], 0u);
        ASSERT_TRUE(BitBlt(back.dc, 0, 0, kBW, kBH, dc, 3, 4, SRCINVERT));  // 0 ^ pattern
        for (int y = 0; y < kBH; ++y) {
            for (int x = 0; x < kBW; ++x) {
                ASSERT_EQ(GetPixel(back.dc, x, y), AsColour(Pattern(x, y))) << x << ", " << y;
            }
        }
        // Within the screen, overlapping.
        ASSERT_TRUE(BitBlt(dc, 30, 20, kBW, kBH, source.dc, 0, 0, SRCCOPY));
        ASSERT_TRUE(BitBlt(dc, 28, 19, 16, 8, dc, 30, 20, SRCCOPY));
        EXPECT_EQ(screen.Row32(19)[28], Pattern(0, 0));
        EXPECT_EQ(screen.Row32(26)[43], Pattern(15, 7));
        ReleaseDC(HWND{}, dc);
        if (lends) {
            // Nothing past the screen's width in a row, nor below its last row.
            for (int y = 0; y <= kH; ++y) {
                for (int x = y < kH ? kW : 0; x < kStride; ++x) {
                    ASSERT_EQ(host.storage[y * kStride + x], y < kH ? 0u : kUntouched)
                        << x << ", " << y;
                }
            }
        }
        vok::platform::PresentNow();
        EXPECT_EQ(host.presented, reinterpret_cast<const std::uint32_t*>(screen.bits.data()));
        vok::platform::Stop();
        EXPECT_FALSE(vok::gdi::Screen().bits.lent()) << "the host's storage outlived it";
    }
}

TEST(LentScreen, AfterAPresentTheHostIsAskedOnceBeforeTheScreenIsDrawnOnAgain) {
    for (const bool lends : {true, false}) {
        SCOPED_TRACE(lends ? "lent" : "the platform's own");
        LendingHost host(lends);
        ASSERT_TRUE(vok::platform::Start(&host));
        Bitmap bitmap(8, 8);
        const HDC dc = GetDC(HWND{});
        const int start = host.asked;
        PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
        EXPECT_EQ(host.asked, start) << "nothing was presented yet";
        vok::platform::PresentNow();
        BitBlt(bitmap.dc, 0, 0, 8, 8, dc, 0, 0, SRCCOPY);  // reads the screen only
        PatBlt(bitmap.dc, 0, 0, 8, 8, WHITENESS);
        EXPECT_EQ(host.asked, start) << "the screen was not drawn on";
        SetPixel(dc, 1, 1, RGB(1, 2, 3));
        EXPECT_EQ(host.asked, start + (lends ? 1 : 0));
        PatBlt(dc, 0, 0, 4, 4, WHITENESS);
        EXPECT_EQ(host.asked, start + (lends ? 1 : 0)) << "asked again before a present";
        vok::platform::PresentNow();
        PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
        EXPECT_EQ(host.asked, start + (lends ? 2 : 0));
        ReleaseDC(HWND{}, dc);
        vok::platform::Stop();
    }
}

}  // namespace
