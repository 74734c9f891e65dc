// Pictures read back from X servers of every pixel layout come out in the display format.
#include "host/x11/pixel_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace vok::x11 {
namespace {

// One picture of two pixels: its raw bytes as a server would send them, and the 0xRRGGBB values
// expected for the left and right pixel.
struct LayoutCase {
    const char* name;
    PixelLayout layout;  // 2 x 1 pixels
    std::vector<unsigned char> bytes;
    std::uint32_t first, second;
};

// The masks follow the byte order flag, in the order red, green, blue. With blue in the high byte,
// 11 22 33 00 is read as 0x00332211, and the red mask 0xFF picks 0x11, giving 0x112233. In the
// 24-bit case the two EE bytes are padding and must not show up as colour. In 5-6-5, a full field
// of 31 has to become 255, not 248.
TEST(PixelLayout, EveryLayoutGivesTheSameColours) {
    const LayoutCase cases[] = {
        {"32 bits, least significant byte first",
         {2, 1, 8, 32, false, 0xFF0000, 0xFF00, 0xFF},
         {0x33, 0x22, 0x11, 0x00, 0xFF, 0x80, 0x00, 0x00},
         0x112233,
         0x0080FF},
        {"32 bits, most significant first",
         {2, 1, 8, 32, true, 0xFF0000, 0xFF00, 0xFF},
         {0x00, 0x11, 0x22, 0x33, 0x00, 0x00, 0x80, 0xFF},
         0x112233,
         0x0080FF},
        {"32 bits, blue in the high byte",
         {2, 1, 8, 32, false, 0xFF, 0xFF00, 0xFF0000},
         {0x11, 0x22, 0x33, 0x00, 0xFF, 0x80, 0x00, 0x00},
         0x112233,
         0xFF8000},
        {"24 bits, lines padded",
         {2, 1, 8, 24, false, 0xFF0000, 0xFF00, 0xFF},
         {0x33, 0x22, 0x11, 0xFF, 0x80, 0x00, 0xEE, 0xEE},
         0x112233,
         0x0080FF},
        {"16 bits 5-6-5, full intensity stays full",
         {2, 1, 4, 16, false, 0xF800, 0x07E0, 0x001F},
         {0xFF, 0xFF, 0x00, 0xF8},  // white, then pure red
         0xFFFFFF,
         0xFF0000},
    };
    for (const LayoutCase& c : cases) {
        host::Picture p;
        ASSERT_TRUE(ToPicture(c.layout, c.bytes.data(), &p)) << c.name;
        ASSERT_EQ(p.width, 2);
        ASSERT_EQ(p.pixels.size(), 2u);
        EXPECT_EQ(p.pixels[0], c.first) << c.name;
        EXPECT_EQ(p.pixels[1], c.second) << c.name;
    }
}

TEST(PixelLayout, LayoutsItCannotReadAreRefused) {
    // More bytes than any layout below spans, so a refusal must come from the layout itself.
    const std::vector<unsigned char> bytes(64, 0);
    const struct {
        const char* name;
        PixelLayout layout;
    } cases[] = {
        {"8 bits a pixel", {2, 1, 8, 8, false, 0xE0, 0x1C, 0x03}},
        {"no red", {2, 1, 8, 32, false, 0, 0xFF00, 0xFF}},
        {"a mask in two pieces", {2, 1, 8, 32, false, 0xF0F000, 0xFF00, 0xFF}},
        {"a mask of every bit", {2, 1, 8, 32, false, 0xFFFFFFFF, 0xFF00, 0xFF}},
        {"lines shorter than their pixels", {2, 1, 7, 32, false, 0xFF0000, 0xFF00, 0xFF}},
    };
    for (const auto& c : cases) {
        // Starts with one pixel already in it, so a refused call that resized the picture would be
        // noticed.
        host::Picture p{1, 1, {7}};
        EXPECT_FALSE(ToPicture(c.layout, bytes.data(), &p)) << c.name;
        EXPECT_EQ(p.pixels.size(), 1u) << c.name << ": the picture is left as it was";
    }
}

}  // namespace
}  // namespace vok::x11
