#include "host/common/builtin_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace vok::common
