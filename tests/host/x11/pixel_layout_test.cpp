// Pictures read back from X servers of every pixel layout come out in the display format, and
// pixels sent to them go in the server's layout, enlarged to blocks when asked.
#include "host/x11/pixel_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace vok::x11 {
namespace {

// The bytes are one line as the server holds it, padding included; first and second are the same
// two pixels as 0xRRGGBB.
struct LayoutCase {
    const char* name;
    PixelLayout layout;  // 2 x 1 pixels
    std::vector<unsigned char> bytes;
    std::uint32_t first, second;
};

// Both directions are tested from this one table, so a colour in it must survive the trip both
// ways without rounding. In the 16-bit row, bytes 00 F8 make 0xF800, whose five red bits are all
// set and must come out as 0xFF, not 0xF8. The list is static because callers get a reference to
// it.
const std::vector<LayoutCase>& Layouts() {
    static const std::vector<LayoutCase> cases = {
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
    return cases;
}

TEST(PixelLayout, EveryLayoutGivesTheSameColours) {
    for (const LayoutCase& c : Layouts()) {
        host::Picture p;
        ASSERT_TRUE(ToPicture(c.layout, c.bytes.data(), &p)) << c.name;
        ASSERT_EQ(p.width, 2);
        // The size is asserted before the two pixels are indexed.
        ASSERT_EQ(p.pixels.size(), 2u);
        EXPECT_EQ(p.pixels[0], c.first) << c.name;
        EXPECT_EQ(p.pixels[1], c.second) << c.name;
    }
}

TEST(PixelLayout, PixelsAreWrittenInEveryLayoutAndEnlargedToBlocks) {
    for (const LayoutCase& c : Layouts()) {
        const std::uint32_t pixels[2] = {c.first, c.second};
        const int bytes = c.layout.bitsPerPixel / 8;
        // The filler stands for whatever the buffer held before. Only the two pixels' bytes are
        // compared below, 6 of the 8 at 24 bits, so the padding is left open.
        std::vector<unsigned char> out(c.bytes.size(), 0xEE);
        ASSERT_TRUE(FromPixels(c.layout, pixels, 2, 2, 1, 1, out.data())) << c.name;
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 2 * bytes),
                  std::vector<unsigned char>(c.bytes.begin(), c.bytes.begin() + 2 * bytes))
            << c.name;

        // At 3: each pixel a 3 x 3 block, read back as its colour.
        PixelLayout big = c.layout;
        big.width = 6;
        big.height = 3;
        big.bytesPerLine = 6 * bytes + 2;  // padded
        std::vector<unsigned char> blocks(static_cast<std::size_t>(big.bytesPerLine) * 3, 0);
        ASSERT_TRUE(FromPixels(big, pixels, 2, 2, 1, 3, blocks.data())) << c.name;
        host::Picture p;
        ASSERT_TRUE(ToPicture(big, blocks.data(), &p)) << c.name;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 6; ++x) {
                // The picture has no padding, so its rows are 6 pixels apart whatever bytesPerLine
                // was. Columns 0 to 2 belong to the first pixel, 3 to 5 to the second.
                EXPECT_EQ(p.pixels[y * 6 + x], x < 3 ? c.first : c.second)
                    << c.name << " at " << x << ", " << y;
            }
        }
    }
    // A depth-32 window's alpha is written opaque.
    PixelLayout alpha{1, 1, 4, 32, false, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // The top byte is zero here, so the 0xFF expected in out[3] can only come from the layout's
    // last mask, 0xFF000000. With the least significant byte first, out[2] is red.
    const std::uint32_t pixel = 0x112233;
    unsigned char out[4] = {};
    ASSERT_TRUE(FromPixels(alpha, &pixel, 1, 1, 1, 1, out));
    EXPECT_EQ(out[3], 0xFF);
    EXPECT_EQ(out[2], 0x11);
}

TEST(PixelLayout, LayoutsItCannotReadAreRefused) {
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
        // A picture with one pixel already in it shows whether a refusal cleared or resized it.
        host::Picture p{1, 1, {7}};
        EXPECT_FALSE(ToPicture(c.layout, bytes.data(), &p)) << c.name;
        // The layout with 7-byte lines is tried for reading only; the others are tried both ways.
        if (c.layout.bytesPerLine >= 8) {
            // Every byte is preset, so a refusal that comes after some pixels were already written
            // would show as well.
            std::vector<unsigned char> out(8, 0x55);
            const std::uint32_t pixels[2] = {0x123456, 0x654321};
            EXPECT_FALSE(FromPixels(c.layout, pixels, 2, 2, 1, 1, out.data())) << c.name;
            EXPECT_EQ(out, std::vector<unsigned char>(8, 0x55)) << c.name << ": nothing written";
        }
        EXPECT_EQ(p.pixels.size(), 1u) << c.name << ": the picture is left as it was";
    }
}

}  // namespace
}  // namespace vok::x11
