// The icon theme's pictures: the .ico image read the right way up, in the right colours, with
// its mask as transparency; scaled by area without transparent pixels darkening the edges; and
// written as a PNG that reads back the same.
#include "packaging/icon_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using vok::packaging::RgbaPicture;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes* b, std::uint32_t v) {
    b->push_back(static_cast<std::uint8_t>(v));
    b->push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes* b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A 4-bit icon image (BITMAPINFOHEADER, 16 colours, picture rows then mask rows, both stored
// bottom row first). index and mask: rows top to bottom.
struct IconSpec {
    int width, height;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, up to 16
    std::vector<std::string> index;      // hex digits, one a pixel
    std::vector<std::string> mask;       // '1' transparent
};

Bytes IconImage(const IconSpec& s) {
    Bytes b;
    Put32(&b, 40);
    Put32(&b, s.width);
    Put32(&b, s.height * 2);
    Put16(&b, 1);
    Put16(&b, 4);
    for (int i = 0; i < 6; ++i) Put32(&b, 0);
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t c = i < int(s.palette.size()) ? s.palette[i] : 0;
        b.push_back(c & 0xFF);  // RGBQUAD: blue, green, red, 0
        b.push_back((c >> 8) & 0xFF);
        b.push_back((c >> 16) & 0xFF);
        b.push_back(0);
    }
    const std::size_t stride = ((s.width * 4 + 31) / 32) * 4;
    for (int y = s.height - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            const int v = std::stoi(s.index[y].substr(x, 1), nullptr, 16);
            row[x / 2] |= x % 2 ? v : v << 4;
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    const std::size_t maskStride = ((s.width + 31) / 32) * 4;
    for (int y = s.height - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < s.width; ++x) {
            if (s.mask[y][x] == '1') row[x / 8] |= 0x80 >> (x % 8);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

Bytes IcoFile(const std::vector<IconSpec>& images) {
    Bytes file;
    Put16(&file, 0);
    Put16(&file, 1);
    Put16(&file, images.size());
    std::vector<Bytes> bodies;
    std::size_t offset = 6 + 16 * images.size();
    for (const IconSpec& s : images) {
        bodies.push_back(IconImage(s));
        file.push_back(s.width);
        file.push_back(s.height);
        file.push_back(16);
        file.push_back(0);
        Put16(&file, 1);
        Put16(&file, 4);
        Put32(&file, bodies.back().size());
        Put32(&file, offset);
        offset += bodies.back().size();
    }
    for (const Bytes& body : bodies) file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::uint32_t Rgba(const RgbaPicture& p, int x, int y) {
    const std::uint8_t* q = &p.rgba[(std::size_t(y) * p.width + x) * 4];
    return std::uint32_t(q[0]) << 24 | q[1] << 16 | q[2] << 8 | q[3];
}

RgbaPicture Picture(int width, int height, const std::vector<std::uint32_t>& rgba) {
    RgbaPicture p{width, height, {}};
    for (std::uint32_t v : rgba) {
        for (int shift : {24, 16, 8, 0}) p.rgba.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return p;
}

const IconSpec kFourByTwo = {
    4, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {"1230", "3210"}, {"0001", "1000"}};

TEST(IconPngTest, ReadsRowsTopDownInTheirColoursWithTheMaskAsTransparency) {
    const RgbaPicture p = vok::packaging::ReadIcon(IcoFile({kFourByTwo}));
    ASSERT_EQ(p.width, 4);
    ASSERT_EQ(p.height, 2);
    const std::vector<std::uint32_t> want = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00000000,
                                             0x00000000, 0x00FF00FF, 0xFF0000FF, 0x000000FF};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Rgba(p, i % 4, i / 4), want[i]) << "pixel " << i % 4 << ", " << i / 4;
    }
}

TEST(IconPngTest, TakesTheLargestImage) {
    const IconSpec small = {1, 1, {0xFFFFFF}, {"0"}, {"0"}};
    for (const auto& images : {std::vector<IconSpec>{small, kFourByTwo}, {kFourByTwo, small}}) {
        const RgbaPicture p = vok::packaging::ReadIcon(IcoFile(images));
        EXPECT_EQ(p.width, 4);
        EXPECT_EQ(Rgba(p, 0, 0), 0xFF0000FFu);
    }
}

TEST(IconPngTest, RefusesWhatIsNoWholeIcon) {
    const Bytes good = IcoFile({kFourByTwo});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes wrongType = good, countPastEnd = good, offsetPastEnd = good, cutShort = good;
    wrongType[2] = 2;  // a cursor file
    countPastEnd[4] = 9;
    offsetPastEnd[6 + 12] = 0xF0;
    cutShort.resize(good.size() - 1);
    const Case cases[] = {{"empty", {}},
                          {"a cursor file", wrongType},
                          {"more entries than bytes", countPastEnd},
                          {"an image past the end", offsetPastEnd},
                          {"the last byte missing", cutShort},
                          {"no image", IcoFile({})}};
    for (const Case& c : cases) {
        EXPECT_THROW(vok::packaging::ReadIcon(c.bytes), std::runtime_error) << c.what;
    }
}

TEST(IconPngTest, ScalesByArea) {
    // Halving: each new pixel is the mean of four; a transparent one lowers the alpha only, its
    // colour (white here) counts for nothing.
    const RgbaPicture four = Picture(4, 2,
                                     {0xFF0000FF, 0x0000FFFF, 0x102030FF, 0x000000FF,  //
                                      0xFF0000FF, 0xFFFFFF00, 0x102030FF, 0x000000FF});
    const RgbaPicture half = vok::packaging::Scaled(four, 2, 1);
    EXPECT_EQ(Rgba(half, 0, 0), 0xAA0055BFu);  // red 2/3, blue 1/3, alpha 3/4
    EXPECT_EQ(Rgba(half, 1, 0), 0x081018FFu);

    // Two to three across: the middle pixel is half of each neighbour.
    const RgbaPicture two = Picture(2, 1, {0xFF0000FF, 0x0000FFFF});
    const RgbaPicture three = vok::packaging::Scaled(two, 3, 1);
    EXPECT_EQ(Rgba(three, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Rgba(three, 1, 0), 0x800080FFu);
    EXPECT_EQ(Rgba(three, 2, 0), 0x0000FFFFu);

    // The same size is a copy, but that a wholly transparent pixel has no colour.
    RgbaPicture same = four;
    same.rgba[(4 + 1) * 4 + 0] = same.rgba[(4 + 1) * 4 + 1] = same.rgba[(4 + 1) * 4 + 2] = 0;
    EXPECT_EQ(vok::packaging::Scaled(four, 4, 2).rgba, same.rgba);
}

TEST(IconPngTest, WritesAPngThatReadsBackTheSame) {
    vok::test::ScratchFolder scratch("vok-icon-png");
    const RgbaPicture p = vok::packaging::ReadIcon(IcoFile({kFourByTwo}));
    vok::packaging::WritePng(scratch.File("icon.png"), p);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, scratch.File("icon.png").c_str()))
        << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(rgba, p.rgba);

    EXPECT_THROW(vok::packaging::WritePng(scratch.File("no/such/folder.png"), p),
                 std::runtime_error);
}

}  // namespace
