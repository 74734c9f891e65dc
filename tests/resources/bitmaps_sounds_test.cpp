// The blade's bitmaps, the clips and the icon as the program loads them: numbers and names,
// sizes, depths, colour tables, where the blade lies in each frame, and the clips' format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel/icons.h"
#include "platform/module.h"
#include "platform/win16.h"
#include "resources/resource_image.h"

namespace {

// Registers the program's resource image and returns the handle that the resource and icon calls
// below take. The tests each call it for themselves, so none depends on another having run first.
HINSTANCE ProgramModule() {
    const auto image = vok::resources::Image();
    return vok::kernel::RegisterModule(image.data(), image.size());
}

// Copies a resource out as plain bytes before the handle is freed. A resource that cannot be found
// comes back as an empty vector, which the tests use both to prove presence and to prove absence.
std::vector<std::uint8_t> ResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
    const HRSRC found = FindResource(module, name, type);
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
    std::vector<std::uint8_t> out;
    if (data != nullptr) out.assign(data, data + SizeofResource(module, found));
    FreeResource(loaded);
    return out;
}

// A bitmap resource read back as the loaders read it.
struct Bitmap {
    // Zeroed so that a resource too short to hold a header shows up as failed size checks in the
    // test.
    BITMAPINFOHEADER header{};
    std::vector<std::uint32_t> colours;  // 0x00RRGGBB
    std::vector<int> index;              // per pixel, top row first
};

// Decodes an uncompressed bitmap in its stored order: header, colour table, pixel rows. It does
// not look at the compression field itself; the frame test checks that.
Bitmap Read(const std::vector<std::uint8_t>& dib) {
    Bitmap b;
    if (dib.size() < sizeof b.header) return b;
    std::memcpy(&b.header, dib.data(), sizeof b.header);
    const BITMAPINFOHEADER& h = b.header;
    // A zero colour count means a full table for the depth: 1 << 4 gives 16 entries, 1 << 1 gives
    // 2.
    const int n = h.biClrUsed != 0 ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
    const std::uint8_t* table = dib.data() + h.biSize;
    // Table entries take four bytes, stored blue, green, red and a reserved one. The bytes 00 00
    // 80 00 therefore become 0x800000, dark red.
    for (int i = 0; i < n; ++i)
        b.colours.push_back(table[4 * i] | (table[4 * i + 1] << 8) | (table[4 * i + 2] << 16));
    // Rows are padded to whole 32-bit units. A 22-pixel row at 4 bits is 88 bits, (88 + 31) / 32 =
    // 3 units, so 12 bytes; at 1 bit it takes 4 bytes.
    const std::size_t stride = (static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    const std::uint8_t* rows = table + 4 * n;
    // The pixel rows follow the colour table directly and fill the resource exactly.
    EXPECT_EQ(h.biSize + 4 * n + stride * h.biHeight, dib.size());
    for (int y = 0; y < h.biHeight; ++y) {
        // Rows are stored bottom-up, so the top row of a 40-row frame is the last one, at stride *
        // 39.
        const std::uint8_t* row = rows + stride * (h.biHeight - 1 - y);
        for (int x = 0; x < h.biWidth; ++x) {
            // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 gives bit
            // 12: byte 1, shifted by 8 - 4 - 4 = 0, the low half.
            const int bit = x * h.biBitCount;
            b.index.push_back((row[bit / 8] >> (8 - h.biBitCount - bit % 8)) &
                              ((1 << h.biBitCount) - 1));
        }
    }
    return b;
}

struct Box {
    // Starts inside out, so the first matching pixel sets all four sides. With no match it stays
    // that way and equals no entry of kBlade. The 1000 only has to exceed any coordinate in a
    // frame, at most 39 here.
    int left = 1000, top = 1000, right = -1, bottom = -1;  // inclusive
    bool operator==(const Box&) const = default;
};

// Smallest box around the pixels whose colour index satisfies the predicate. The predicate lets
// one scan serve the images, where the blade is grey, and the masks, where it is index 0.
template <class Inside>
Box Extent(const Bitmap& b, Inside inside) {
    Box box;
    for (int y = 0; y < b.header.biHeight; ++y) {
        for (int x = 0; x < b.header.biWidth; ++x) {
            if (!inside(b.index[y * b.header.biWidth + x])) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Compared as a whole vector, so the order counts too. Entry 7 is the grey of kGreyIndex and entry
// 15 the white of a 4-bit mask.
const std::vector<std::uint32_t> kVga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr int kGreyIndex = 7;

// Frame f: where the blade lies (columns and rows, inclusive).
const Box kBlade[10] = {
    {0, 0, 21, 39}, {0, 4, 17, 35}, {0, 8, 13, 35}, {0, 12, 9, 35}, {0, 16, 5, 31},
    {1, 0, 39, 21}, {5, 0, 35, 17}, {5, 0, 31, 13}, {5, 0, 27, 9},  {9, 0, 23, 5},
};

// The prefix is really a format with one number in it. The result must fit 15 characters and a
// terminator, as wsprintf is not told the buffer's size; "Z_VOK_09" takes 8.
std::string Name(const char* prefix, int f) {
    char text[16];
    wsprintf(text, prefix, f);
    return text;
}

TEST(ProgramBitmaps, TwentyBitmapsNumberedInOrderAndFoundByName) {
    const HINSTANCE module = ProgramModule();
    for (int i = 0; i < 20; ++i) {
        // Images come first, then masks: i = 3 is VOK_03 with number 4, i = 13 is Z_VOK_03 with
        // number 14.
        const std::string name = Name(i < 10 ? "VOK_%02d" : "Z_VOK_%02d", i % 10);
        SCOPED_TRACE(name);
        const auto byName = ResourceBytes(module, name.c_str(), RT_BITMAP);
        // Without this, two missing resources would compare equal below and pass.
        EXPECT_FALSE(byName.empty());
        EXPECT_EQ(ResourceBytes(module, MAKEINTRESOURCE(i + 1), RT_BITMAP), byName);
    }
    EXPECT_TRUE(ResourceBytes(module, MAKEINTRESOURCE(21), RT_BITMAP).empty());
}

TEST(ProgramBitmaps, FramesAreAGreyBladeOnBlackWhereTheTableSays) {
    const HINSTANCE module = ProgramModule();
    for (int f = 0; f < 10; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Bitmap image = Read(ResourceBytes(module, Name("VOK_%02d", f).c_str(), RT_BITMAP));
        const Bitmap mask = Read(ResourceBytes(module, Name("Z_VOK_%02d", f).c_str(), RT_BITMAP));
        // Frames 0 to 4 are upright, 5 to 9 lie on their side.
        const int width = f < 5 ? 22 : 40, height = f < 5 ? 40 : 22;
        for (const Bitmap* b : {&image, &mask}) {
            EXPECT_EQ(b->header.biSize, 40u);
            EXPECT_EQ(b->header.biWidth, width);
            EXPECT_EQ(b->header.biHeight, height);
            EXPECT_EQ(b->header.biPlanes, 1);
            EXPECT_EQ(b->header.biCompression, BI_RGB);
        }
        EXPECT_EQ(image.header.biBitCount, 4);
        EXPECT_EQ(image.colours, kVga);
        // One mask is stored at 4 bits with the full colour table, so its white is index 15
        // instead of 1.
        const bool fourBitMask = f == 4;
        EXPECT_EQ(mask.header.biBitCount, fourBitMask ? 4 : 1);
        const std::vector<std::uint32_t> blackWhite = {0x000000, 0xFFFFFF};
        EXPECT_EQ(mask.colours, fourBitMask ? kVga : blackWhite);
        const int white = fourBitMask ? 15 : 1;

        EXPECT_TRUE(std::all_of(image.index.begin(), image.index.end(),
                                [](int i) { return i == 0 || i == kGreyIndex; }));
        EXPECT_TRUE(std::all_of(mask.index.begin(), mask.index.end(),
                                [&](int i) { return i == 0 || i == white; }));
        EXPECT_EQ(Extent(image, [](int i) { return i == kGreyIndex; }), kBlade[f]);
        EXPECT_EQ(Extent(mask, [](int i) { return i == 0; }), kBlade[f]);
        int holes = 0;
        for (std::size_t p = 0; p < image.index.size(); ++p) {
            // Index 0 in the image is both the background and the black parts of the blade; only
            // the mask tells them apart. Both bitmaps have the same size, so p is the same pixel
            // in each.
            const bool blade = mask.index[p] == 0;
            EXPECT_FALSE(image.index[p] == kGreyIndex && !blade) << "grey outside the mask";
            holes += blade && image.index[p] == 0;
        }
        EXPECT_GT(holes, 0) << "the blade shows a few black pixels inside";
    }
}

// Reads little-endian fields at byte offsets. The readers do not check bounds, so the caller must
// know the file is long enough.
struct Wave {
    std::vector<std::uint8_t> bytes;
    std::uint32_t At32(std::size_t at) const {
        // The top byte is widened to unsigned before its shift, since a value of 128 or more would
        // not fit a signed int.
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
    unsigned At16(std::size_t at) const { return bytes[at] | (bytes[at + 1] << 8); }
    std::string Tag(std::size_t at) const {
        return std::string(reinterpret_cast<const char*>(&bytes[at]), 4);
    }
};

TEST(ProgramClips, TwoWaveFilesOfTheFixedFormat) {
    const HINSTANCE module = ProgramModule();
    std::vector<std::uint8_t> samples[2];
    for (int clip = 0; clip < 2; ++clip) {
        const std::string name = Name("SOUND_%02d", clip);
        SCOPED_TRACE(name);
        const Wave w{ResourceBytes(module, name.c_str(), "WAVE")};
        // Stops the test here on a wrong size, because the fixed offsets below would read past a
        // shorter file.
        ASSERT_EQ(w.bytes.size(), 1974u);
        // The type is asked for in lower case on purpose: type names match whatever their case.
        EXPECT_EQ(ResourceBytes(module, MAKEINTRESOURCE(clip + 1), "wave"), w.bytes);
        EXPECT_EQ(w.Tag(0), "RIFF");
        // The RIFF size leaves out its own first 8 bytes: 1974 - 8 = 1966.
        EXPECT_EQ(w.At32(4), 1966u);
        EXPECT_EQ(w.Tag(8), "WAVE");
        EXPECT_EQ(w.Tag(12), "fmt ");
        EXPECT_EQ(w.At32(16), 16u);
        EXPECT_EQ(w.At16(20), 1u);      // PCM
        EXPECT_EQ(w.At16(22), 1u);      // mono
        EXPECT_EQ(w.At32(24), 11025u);  // samples per second
        EXPECT_EQ(w.At32(28), 11025u);  // bytes per second
        EXPECT_EQ(w.At16(32), 1u);      // block
        EXPECT_EQ(w.At16(34), 8u);      // bits
        EXPECT_EQ(w.Tag(36), "data");
        // The samples start at 44 and run to the end of the file: 1974 - 44 = 1930.
        EXPECT_EQ(w.At32(40), 1930u);
        samples[clip].assign(w.bytes.begin() + 44, w.bytes.end());
        // Audible: the samples swing well away from the silent 128.
        const auto [low, high] = std::minmax_element(samples[clip].begin(), samples[clip].end());
        EXPECT_LT(*low, 64);
        EXPECT_GT(*high, 192);
    }
    // Guards against one clip being stored under both names.
    EXPECT_NE(samples[0], samples[1]);
}

TEST(ProgramIcon, IconOneIsThePrograms) {
    const HINSTANCE module = ProgramModule();
    const HICON icon = LoadIcon(module, MAKEINTRESOURCE(1));
    ASSERT_TRUE(icon);
    const vok::kernel::IconImage* image = vok::kernel::IconImageOf(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    // At least one entry must be zero, so an icon marked transparent throughout fails.
    EXPECT_NE(std::count(image->transparent.begin(), image->transparent.end(), 0), 0);
    // The saver window's class asks for icon 100, which the program does not have.
    EXPECT_FALSE(LoadIcon(module, MAKEINTRESOURCE(100)));
}

}  // namespace
