// Shared helpers of the engine tests: the screen DC the saver window would pass, the program's
// resources as a module (as is or modified), pixel access and leak baselines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/module.h"
#include "resources/resource_image.h"
#include "tests/support/live_objects.h"

namespace enginetest {

// A device DC over the whole screen, standing in for the saver window's DC.
inline HDC MakeScreenDC(int width, int height) {
    vok::gdi::InitScreen(width, height);
    return vok::gdi::CreateDeviceDC(&vok::gdi::Screen(), POINT{0, 0},
                                    vok::gdi::Region(RECT{0, 0, width, height}));
}

inline std::vector<std::uint8_t> ProgramImage() {
    const auto image = vok::resources::Image();
    return std::vector<std::uint8_t>(image.begin(), image.end());
}

inline HINSTANCE RegisterImage(const std::vector<std::uint8_t>& image) {
    return vok::kernel::RegisterModule(image.data(), image.size());
}

// The program's resources with one bitmap removed.
inline HINSTANCE ModuleWithout(LPCSTR bitmap) {
    vok::kernel::ResourceImageBuilder builder;
    const auto image = ProgramImage();
    EXPECT_TRUE(builder.Load(image.data(), image.size()));
    EXPECT_TRUE(builder.Remove(RT_BITMAP, bitmap));
    return RegisterImage(builder.Build());
}

// The program's resources with one bitmap's data replaced.
inline HINSTANCE ModuleReplacing(LPCSTR bitmap, std::vector<std::uint8_t> dib) {
    vok::kernel::ResourceImageBuilder builder;
    const auto image = ProgramImage();
    EXPECT_TRUE(builder.Load(image.data(), image.size()));
    EXPECT_TRUE(builder.Replace(RT_BITMAP, bitmap, std::move(dib)));
    return RegisterImage(builder.Build());
}

// The data of one of the program's bitmaps, to build variants from.
inline std::vector<std::uint8_t> ProgramBitmap(LPCSTR bitmap) {
    vok::kernel::ResourceImageBuilder builder;
    const auto image = ProgramImage();
    EXPECT_TRUE(builder.Load(image.data(), image.size()));
    const vok::kernel::ResourceEntry* entry = builder.Find(RT_BITMAP, bitmap);
    EXPECT_NE(entry, nullptr);
    return entry ? entry->data : std::vector<std::uint8_t>{};
}

using vok::test::LiveObjects;

inline const vok::gdi::Surface& SurfaceOf(HBITMAP bitmap) {
    const vok::gdi::Surface* surface = vok::gdi::BitmapSurface(bitmap);
    EXPECT_NE(surface, nullptr);
    static const vok::gdi::Surface none;
    return surface ? *surface : none;
}

// A pixel of a bitmap as 0x00RRGGBB; monochrome bits read as black (0) or white.
inline std::uint32_t PixelOf(const vok::gdi::Surface& s, int x, int y) {
    if (s.bitsPerPixel == 1) {
        const std::uint8_t byte = s.bits[y * s.stride + x / 8];
        return (byte >> (7 - x % 8)) & 1 ? 0xFFFFFFu : 0u;
    }
    return s.Row32(y)[x];
}

inline int BitsPerPixel(HBITMAP bitmap) {
    BITMAP info;
    return GetObject(bitmap, sizeof info, &info) ? info.bmBitsPixel : 0;
}

struct Box {
    int left, top, right, bottom;  // inclusive; left > right when no pixel matched
    friend bool operator==(const Box&, const Box&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "cols " << b.left << "-" << b.right << " rows " << b.top << "-" << b.bottom;
}

// The smallest box around every pixel for which keep(pixel) holds.
template <class Keep>
Box BoundsOf(const vok::gdi::Surface& s, Keep keep) {
    Box box{s.width, s.height, -1, -1};
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (!keep(PixelOf(s, x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Fills the screen with a pattern that differs in every pixel's neighbourhood, so that a copy
// from a wrong place or a missed rectangle shows.
inline void PaintScreenPattern(std::uint32_t salt) {
    vok::gdi::Surface& screen = vok::gdi::Screen();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            std::uint32_t v = (x * 73856093u) ^ (y * 19349663u) ^ (salt * 83492791u);
            v ^= v >> 13;
            v = (v * 2654435761u) & 0xFFFFFFu;
            screen.Row32(y)[x] = v ? v : 1;  // never black: black is what the tests look for
        }
    }
}

// A test with the screen, the client size and the program's module in place.
class EngineTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        screen = MakeScreenDC(kWidth, kHeight);
        ASSERT_TRUE(screen);
        engine::SetClientSize(kWidth, kHeight);
        module = RegisterImage(ProgramImage());
        ASSERT_TRUE(module);
        engine::SetProgramModule(module);
    }

    HDC screen;
    HINSTANCE module;
};

}  // namespace enginetest
