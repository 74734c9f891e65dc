// Loading the blade's frames from the program's resources, partial failures, and freeing.
#include <cstring>

#include "tests/engine/engine_fixture.h"

namespace {

using engine::FrameTable;
using enginetest::Box;
using enginetest::LiveObjects;

// Checks how frame images and masks get from bitmap resources into the shared FrameTable, and how
// they are released again. Each test loads through the engine, compares the rows with the shapes
// tabulated here, then frees them and compares counts of live objects with a baseline taken
// earlier. The parameterised tests make one resource or one system call fail and check which
// frames move up into which rows. The engine's tables are global, so a loaded set stays in place
// until it is freed, and loading another set continues at NextFreeRow.
constexpr std::uint32_t kGrey = 0x808080;

// Size and blade extents (inclusive columns and rows) of frames 0 to 9.
struct FrameShape {
    int width, height;
    Box blade;
};
// Frames 0 to 4 are upright and 5 to 9 lie flat, so width and height swap at frame 5. The boxes
// are inclusive: frame 3 is drawn in columns 0 to 9 and rows 12 to 35 of its 22 x 40 picture.
constexpr FrameShape kBladeFrames[10] = {
    {22, 40, {0, 0, 21, 39}}, {22, 40, {0, 4, 17, 35}}, {22, 40, {0, 8, 13, 35}},
    {22, 40, {0, 12, 9, 35}}, {22, 40, {0, 16, 5, 31}}, {40, 22, {1, 0, 39, 21}},
    {40, 22, {5, 0, 35, 17}}, {40, 22, {5, 0, 31, 13}}, {40, 22, {5, 0, 27, 9}},
    {40, 22, {9, 0, 23, 5}},
};

class FramesTest : public enginetest::EngineTest {
  protected:
    // Row r holds the picture of blade frame f: its size, its extent, its mask over it.
    void ExpectRowShowsFrame(int r, int f) {
        // A failed ASSERT leaves this helper but not the calling test, so a loop over rows goes
        // on; the trace tells which row and frame a message belongs to.
        SCOPED_TRACE(testing::Message() << "row " << r << ", frame " << f);
        const engine::FrameEntry& row = FrameTable[r];
        const FrameShape& shape = kBladeFrames[f];
        ASSERT_TRUE(row.image);
        EXPECT_EQ(row.width, shape.width);
        EXPECT_EQ(row.height, shape.height);
        EXPECT_EQ(enginetest::BitsPerPixel(row.image), 32);
        const vok::gdi::Surface& image = enginetest::SurfaceOf(row.image);
        ASSERT_EQ(image.width, shape.width);
        ASSERT_EQ(image.height, shape.height);
        EXPECT_EQ(enginetest::BoundsOf(image, [](std::uint32_t p) { return p != 0; }), shape.blade);
        // A box with left and top at the picture's size and right and bottom at -1 means that no
        // pixel matched, so here no pixel has a third colour.
        EXPECT_EQ(enginetest::BoundsOf(image, [](std::uint32_t p) { return p != 0 && p != kGrey; }),
                  (Box{image.width, image.height, -1, -1}))
            << "only black and grey";

        ASSERT_TRUE(row.mask);
        const vok::gdi::Surface& mask = enginetest::SurfaceOf(row.mask);
        ASSERT_EQ(mask.width, shape.width);
        ASSERT_EQ(mask.height, shape.height);
        EXPECT_EQ(enginetest::BoundsOf(mask, [](std::uint32_t p) { return p == 0; }), shape.blade)
            << "mask black over the blade";
        // Equal bounds would still allow holes inside the mask. Each lit image pixel must lie over
        // a black mask pixel, or the background would mix into it when the image is OR-ed on. The
        // reverse is not asked for, since the image may be black where the mask is black.
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (enginetest::PixelOf(image, x, y) != 0) {
                    ASSERT_EQ(enginetest::PixelOf(mask, x, y), 0u) << x << "," << y;
                }
            }
        }
    }

    void FreeAll() {
        for (std::int16_t set = 0; set < engine::kSpriteSets; ++set) engine::FreeSpriteSet(set);
    }
};

TEST_F(FramesTest, LoadsTheBladeIntoRowsZeroToNineAndEmptySetsAfterIt) {
    const LiveObjects before = LiveObjects::Now();
    ASSERT_EQ(engine::LoadSpriteSet(screen, 0), 0);
    EXPECT_EQ(engine::FirstRow[0], 0);
    for (int f = 0; f < 10; ++f) ExpectRowShowsFrame(f, f);

    EXPECT_EQ(engine::LoadSpriteSet(screen, 1), 0);
    EXPECT_EQ(engine::LoadSpriteSet(screen, 2), 0);
    // Sets 1 and 2 have no images, so each starts at the next free row, 10, without moving it on.
    EXPECT_EQ(engine::FirstRow[1], 10);
    EXPECT_EQ(engine::FirstRow[2], 10);
    EXPECT_EQ(engine::NextFreeRow, 10);
    // Counted while the bitmaps are still alive, so this shows that loading itself gives the
    // resources back and does not leave it to FreeSpriteSet.
    EXPECT_EQ(LiveObjects::Now().Of(vok::accounting::Kind::Resource),
              before.Of(vok::accounting::Kind::Resource))
        << "every resource freed after loading";

    FreeAll();
    EXPECT_EQ(LiveObjects::Now(), before);
    for (const engine::FrameEntry& row : FrameTable) {
        EXPECT_FALSE(row.image);
        EXPECT_FALSE(row.mask);
    }
    EXPECT_EQ(FrameTable[5].width, 40) << "sizes stay after freeing";
    FreeAll();  // a second time finds empty rows
    EXPECT_EQ(LiveObjects::Now(), before);
}

TEST_F(FramesTest, RefusesSetsThatWouldRunPastTheTable) {
    ASSERT_EQ(engine::LoadSpriteSet(screen, 0), 0);
    engine::FrameEntry rows[engine::kFrameRows];
    // A byte copy for comparison only; it owns none of the handles and must not be freed.
    std::memcpy(rows, FrameTable, sizeof rows);
    // The baseline includes the ten rows already loaded, so any bitmap made for a refused set
    // would show as a difference.
    const LiveObjects before = LiveObjects::Now();

    EXPECT_EQ(engine::LoadSpriteSet(screen, 0), 1) << "ten more rows do not fit";
    // The set numbers just below and just above the valid range.
    EXPECT_EQ(engine::LoadSpriteSet(screen, -1), 1);
    EXPECT_EQ(engine::LoadSpriteSet(screen, engine::kSpriteSets), 1);

    EXPECT_EQ(LiveObjects::Now(), before) << "nothing loaded for a refused set";
    EXPECT_EQ(std::memcmp(rows, FrameTable, sizeof rows), 0);
    EXPECT_EQ(engine::FirstRow[0], 0);
    EXPECT_EQ(engine::NextFreeRow, 10);
}

// A partial load: `frames[r]` is the frame that row r must show (-1: row empty), `unmasked` the
// row left without a mask (-1: none).
struct PartialLoad {
    const char* what;
    const char* failCall;  // fails on its first call; null: none
    const char* removed;   // bitmap missing from the module; null: none
    int frames[10];
    int unmasked;
};

// A frame whose image fails takes no row and the later frames move up: without VOK_03, row 3 shows
// frame 4 and row 9 stays empty. A failed mask costs no row; the image stays and its mask is null.
// A failing first call hits frame 0, so rows 0 to 8 then show frames 1 to 9.
const PartialLoad kPartialLoads[] = {
    {"image missing", nullptr, "VOK_03", {0, 1, 2, 4, 5, 6, 7, 8, 9, -1}, -1},
    {"mask missing", nullptr, "Z_VOK_03", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3},
    {"image not found", "FindResource", nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, -1},
    {"image not loaded", "LoadResource", nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, -1},
    {"image not locked", "LockResource", nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, -1},
    {"image not converted", "CreateDIBitmap", nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, -1},
    {"mask not loaded", "LoadBitmap", nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
};

void PrintTo(const PartialLoad& c, std::ostream* out) {
    *out << c.what;
}

class PartialLoadTest : public FramesTest, public testing::WithParamInterface<PartialLoad> {};

TEST_P(PartialLoadTest, KeepsWhatLoadedReportsFailureAndFreesEverything) {
    const PartialLoad& c = GetParam();
    // The module is swapped before the baseline is taken, so the counts compare loading and
    // freeing alone.
    if (c.removed) engine::SetProgramModule(enginetest::ModuleWithout(c.removed));
    const LiveObjects before = LiveObjects::Now();
    if (c.failCall) vok::faults::FailNth(c.failCall, 1);

    EXPECT_EQ(engine::LoadSpriteSet(screen, 0), 1);
    // Cleared before the checks, so that a fault still waiting cannot hit a later call.
    vok::faults::Clear();
    int filled = 0;
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        if (c.frames[r] < 0) {
            EXPECT_FALSE(FrameTable[r].image);
            EXPECT_FALSE(FrameTable[r].mask);
            continue;
        }
        ++filled;
        ASSERT_TRUE(FrameTable[r].image);
        EXPECT_EQ(FrameTable[r].width, kBladeFrames[c.frames[r]].width);
        const Box blade = enginetest::BoundsOf(enginetest::SurfaceOf(FrameTable[r].image),
                                               [](std::uint32_t p) { return p != 0; });
        EXPECT_EQ(blade, kBladeFrames[c.frames[r]].blade);
        // With unmasked at -1 no row number matches, so each filled row must have a mask.
        EXPECT_EQ(static_cast<bool>(FrameTable[r].mask), r != c.unmasked);
    }
    // Nine after a lost image, ten after a lost mask.
    EXPECT_EQ(engine::NextFreeRow, filled) << "the next free row stays behind the filled rows";

    FreeAll();
    EXPECT_EQ(LiveObjects::Now(), before);
}

INSTANTIATE_TEST_SUITE_P(Failures, PartialLoadTest, testing::ValuesIn(kPartialLoads),
                         [](const auto& param) {
                             // Test names may not contain spaces, so "image missing" becomes
                             // "image_missing"; the texts must also differ from each other.
                             std::string name = param.param.what;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

// A bitmap resource made of a header, a colour table and pixel rows.
std::vector<std::uint8_t> Dib(int width, int height, int bits, int colours,
                              std::size_t pixelBytes) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biClrUsed = static_cast<DWORD>(colours);
    // Colour table entries take 4 bytes each. The caller works out pixelBytes with rows padded to
    // a multiple of 4 bytes.
    std::vector<std::uint8_t> dib(sizeof header + 4 * colours + pixelBytes, 0);
    std::memcpy(dib.data(), &header, sizeof header);
    return dib;
}

struct OddImage {
    const char* what;
    std::vector<std::uint8_t> dib;
    int loaded;  // LoadFrameImage's result
    int bitsPerPixel;
    int width, height;
};

TEST_F(FramesTest, ConvertsImagesByDepthAndFailsTheOnesItCannotRead) {
    // A 1-bit image stays monochrome, while 4, 8 and 24 bits become 32. The 8-bit case gives 0
    // colours, which means a full table, so its 256 * 4 bytes are added to the pixel bytes. The
    // 24-bit rows need 15 bytes and are padded to 16. The last case has 39 of its 40 rows of 12
    // bytes and must be refused.
    const OddImage cases[] = {
        {"1-bit image", enginetest::ProgramBitmap("Z_VOK_00"), 0, 1, 22, 40},
        {"4-bit image", enginetest::ProgramBitmap("VOK_05"), 0, 32, 40, 22},
        {"8-bit image", Dib(7, 3, 8, 0, 8 * 3 + 256 * 4), 0, 32, 7, 3},
        {"24-bit image", Dib(5, 2, 24, 0, 16 * 2), 0, 32, 5, 2},
        {"16-bit image", Dib(6, 4, 16, 0, 12 * 4), 1, 0, 6, 4},
        {"pixel rows cut short", Dib(22, 40, 4, 16, 12 * 39), 1, 0, 22, 40},
    };
    const LiveObjects before = LiveObjects::Now();
    for (const OddImage& c : cases) {
        SCOPED_TRACE(c.what);
        const HINSTANCE modified = enginetest::ModuleReplacing("VOK_00", c.dib);
        engine::FrameEntry row{};
        EXPECT_EQ(engine::LoadFrameImage(screen, modified, "VOK_00", row), c.loaded);
        // The size is expected for refused images too, because it comes from the header.
        EXPECT_EQ(row.width, c.width);
        EXPECT_EQ(row.height, c.height);
        EXPECT_EQ(static_cast<bool>(row.image), c.loaded == 0);
        if (row.image) {
            EXPECT_EQ(enginetest::BitsPerPixel(row.image), c.bitsPerPixel);
        }
        // Also called on rows whose image was refused, which must be harmless.
        engine::FreeFrameEntry(row);
        EXPECT_EQ(LiveObjects::Now(), before);
    }
}

TEST_F(FramesTest, TakesTheSizeFromTheHeaderEvenWhenConversionFails) {
    const LiveObjects before = LiveObjects::Now();
    engine::FrameEntry row{};
    vok::faults::FailNth("CreateDIBitmap", 1);
    EXPECT_EQ(engine::LoadFrameImage(screen, module, "VOK_07", row), 1);
    EXPECT_FALSE(row.image);
    EXPECT_EQ(row.width, 40);
    EXPECT_EQ(row.height, 22);
    EXPECT_EQ(LiveObjects::Now(), before);

    engine::FrameEntry untouched{};
    EXPECT_EQ(engine::LoadFrameImage(screen, module, "NO_SUCH", untouched), 1);
    EXPECT_EQ(untouched.width, 0) << "a resource not found leaves the row as it was";
}

TEST_F(FramesTest, FreesAMaskSharedByTwoRowsOnce) {
    const LiveObjects before = LiveObjects::Now();
    ASSERT_EQ(engine::LoadSpriteSet(screen, 0), 0);
    // The row's own mask is deleted before its handle is overwritten; otherwise nothing would
    // refer to it any more and the final count would be one too high.
    DeleteObject(FrameTable[4].mask);
    FrameTable[4].mask = FrameTable[2].mask;

    engine::FreeSpriteSet(0);
    EXPECT_EQ(LiveObjects::Now(), before);
    EXPECT_FALSE(FrameTable[4].mask);
}

}  // namespace
