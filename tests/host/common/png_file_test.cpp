/*
 * Checks PNG reading and writing through files in a scratch folder, and the scaling that makes a
 * picture cover a screen. Input for the reading test is encoded with libpng directly, so the
 * reader is judged without WritePng first; the round trip then uses that reader to judge the
 * writer. Colours are compared as 0xRRGGBB numbers, rows running from the top. The fitting tests
 * build their pictures in memory.
 */
#include "host/common/png_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>

#include "host/common/picture_fit.h"
#include "tests/support/media_files.h"
#include "tests/support/scratch_folder.h"

namespace vok::common {
namespace {

using ::testing::HasSubstr;

// Writes a PNG with libpng's own writer, in any colour type and depth, from raw rows.
void WriteRawPng(const std::string& path, int w, int h, int colourType, int depth,
                 const std::vector<std::vector<png_byte>>& rows,
                 const std::vector<png_color>& palette = {},
                 const std::vector<png_byte>& trns = {}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this helper, which must return void for it to compile; the test
    // that called it carries on.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    // libpng works out the row length from the header and not from the vector, so a row must hold
    // enough bytes for it: 12 for two RGB pixels of 16 bits, 1 for two grey pixels of 1 bit.
    for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

struct FormatCase {
    const char* name;
    int colourType;
    int depth;
    std::vector<std::vector<png_byte>> rows;  // two pixels a row, one row
    std::vector<png_color> palette;
    std::vector<png_byte> trns;
    std::uint32_t first, second;
};

// Blending over black multiplies each channel by alpha / 255: 200, 100, 50 at alpha 128 gives 100,
// 50, 25, which is 0x643219.
TEST(PngFile, ReadsEveryColourTypeAndDepthWithAlphaOverBlack) {
    // Samples are packed from the high bits down, so the 4-bit row 0x10 holds index 1 and then
    // index 0, and the second palette colour comes first. 16-bit samples take two bytes, high byte
    // first.
    const FormatCase cases[] = {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, {{0b10000000}}, {}, {}, 0xFFFFFF, 0x000000},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, {{0x40, 0xC0}}, {}, {}, 0x404040, 0xC0C0C0},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, {{0xFF, 0xFF, 0x00, 0x00}}, {}, {}, 0xFFFFFF, 0},
        {"grey+alpha",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         {{0xFF, 0xFF, 0xFF, 0x00}},
         {},
         {},
         0xFFFFFF,
         0},
        {"palette 4-bit",
         PNG_COLOR_TYPE_PALETTE,
         4,
         {{0x10}},
         {{0x00, 0x80, 0x80}, {0xFF, 0x00, 0x00}},
         {},
         0xFF0000,
         0x008080},
        {"palette with tRNS",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {{0, 1}},
         {{0xFF, 0xFF, 0xFF}, {0x10, 0x20, 0x30}},
         {0x00, 0xFF},
         0x000000,
         0x102030},
        {"rgb 8-bit",
         PNG_COLOR_TYPE_RGB,
         8,
         {{1, 2, 3, 250, 251, 252}},
         {},
         {},
         0x010203,
         0xFAFBFC},
        {"rgb 16-bit",
         PNG_COLOR_TYPE_RGB,
         16,
         {{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
         {},
         {},
         0xFF0000,
         0x0000FF},
        {"rgba half alpha",
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         {{200, 100, 50, 255, 200, 100, 50, 128}},
         {},
         {},
         0xC86432,
         0x643219},
    };
    test::ScratchFolder folder;
    for (const FormatCase& c : cases) {
        const std::string path = folder.File("in.png");
        WriteRawPng(path, 2, 1, c.colourType, c.depth, c.rows, c.palette, c.trns);
        host::Picture p;
        std::string error;
        // ASSERT here and on the sizes, because the pixel reads below would run out of range on a
        // picture that was not read.
        ASSERT_TRUE(ReadPng(path, &p, &error)) << c.name << ": " << error;
        ASSERT_EQ(p.width, 2) << c.name;
        ASSERT_EQ(p.height, 1) << c.name;
        EXPECT_EQ(p.pixels[0], c.first) << c.name;
        EXPECT_EQ(p.pixels[1], c.second) << c.name;
    }
}

TEST(PngFile, WrittenScreenshotsReadBackExactlyAndAreRepeatable) {
    test::ScratchFolder folder;
    host::Picture p = test::Filled(7, 5, 0);
    // The 35 colours all differ, and so do the three channels of each but the first, so swapped
    // channels or shifted rows would show. The largest is 34 * 0x030507 = 0x66AAEE, so no channel
    // carries into the next.
    for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = std::uint32_t(i * 0x030507);
    std::string error;
    ASSERT_TRUE(WritePng(folder.File("a.png"), p, &error)) << error;
    ASSERT_TRUE(WritePng(folder.File("b.png"), p, &error)) << error;
    host::Picture back;
    ASSERT_TRUE(ReadPng(folder.File("a.png"), &back, &error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, p.pixels);
    // The files must match byte for byte, so nothing that changes between writes, such as a time
    // stamp, may be stored.
    EXPECT_EQ(test::ReadFile(folder.File("a.png")), test::ReadFile(folder.File("b.png")));
}

TEST(PngFile, ProblemsNameTheFile) {
    test::ScratchFolder folder;
    host::Picture p;
    std::string error;
    EXPECT_FALSE(ReadPng(folder.File("none.png"), &p, &error));
    EXPECT_EQ(error, folder.File("none.png") + ": No such file or directory");

    test::WriteFile(folder.File("text.png"), "not a picture");
    EXPECT_FALSE(ReadPng(folder.File("text.png"), &p, &error));
    EXPECT_THAT(error, HasSubstr(folder.File("text.png") + ": not a readable PNG"));

    WriteRawPng(folder.File("full.png"), 2, 2, PNG_COLOR_TYPE_GRAY, 8, {{1, 2}, {3, 4}});
    std::string bytes = test::ReadFile(folder.File("full.png"));
    // The file ends with 12 bytes of IEND chunk, 4 of IDAT checksum and 4 of zlib checksum, so
    // taking 20 leaves the compressed stream without its proper end.
    bytes.resize(bytes.size() - 20);  // cut into the image data
    test::WriteFile(folder.File("cut.png"), bytes);
    EXPECT_FALSE(ReadPng(folder.File("cut.png"), &p, &error));
    EXPECT_THAT(error, HasSubstr(folder.File("cut.png") + ": "));

    EXPECT_FALSE(WritePng(folder.File("no/such/folder.png"), test::Filled(1, 1, 0), &error));
    EXPECT_EQ(error, folder.File("no/such/folder.png") + ": No such file or directory");
    // A device that takes nothing: the encoder's own write fails, and says so.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_FALSE(WritePng("/dev/full", test::Filled(300, 300, 0x123456), &error));
        EXPECT_THAT(error, HasSubstr("/dev/full: "));
    }
}

host::Picture FromRows(int w, int h, std::vector<std::uint32_t> pixels) {
    return {w, h, std::move(pixels)};
}

TEST(PictureFit, CoversTheScreenKeepingProportionsAndCentres) {
    // The same size is kept pixel for pixel.
    const host::Picture same = FromRows(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(FitPicture(same, 2, 2).pixels, same.pixels);

    // Wider than the screen at the same height: the middle columns, exactly.
    const host::Picture wide = FromRows(4, 1, {0x10, 0x20, 0x30, 0x40});
    // Covering takes the larger of the two size ratios, here 1 and not 1/2, and cuts the overhang
    // evenly: one column goes on each side.
    EXPECT_EQ(FitPicture(wide, 2, 1).pixels, (std::vector<std::uint32_t>{0x20, 0x30}));

    // Twice the size: each screen pixel is the average of the four it covers.
    const host::Picture big = FromRows(4, 2,
                                       {0x000000, 0x0000FF, 0xFF0000, 0xFF0000,  //
                                        0x0000FF, 0x000000, 0xFF0000, 0xFF0000});
    // The left block's blue is (0 + 255 + 255 + 0) / 4 = 127.5, rounded up to 0x80.
    EXPECT_EQ(FitPicture(big, 2, 1).pixels, (std::vector<std::uint32_t>{0x000080, 0xFF0000}));

    // Smaller: grown to cover; the corners keep their colours.
    const host::Picture small = FromRows(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    const host::Picture grown = FitPicture(small, 8, 8);
    EXPECT_EQ(grown.pixels[0], 0xFF0000u);
    EXPECT_EQ(grown.pixels[7], 0x00FF00u);
    EXPECT_EQ(grown.pixels[56], 0x0000FFu);
    EXPECT_EQ(grown.pixels[63], 0xFFFFFFu);

    // A tall picture on a wide screen: scaled to the width, the middle rows shown.
    const host::Picture tall = FromRows(1, 4, {0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF});
    // The ratios are 2 and 1/2, so the picture becomes 2 by 8; 3 rows go above and 3 below, and
    // the 2 kept both come from the green rows.
    EXPECT_EQ(FitPicture(tall, 2, 2).pixels, std::vector<std::uint32_t>(4, 0x00FF00));
}

}  // namespace
}  // namespace vok::common
