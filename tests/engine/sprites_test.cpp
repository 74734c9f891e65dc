// The sprite pool, one step of animation and motion, the default dirty and drawing routines.
#include <algorithm>
#include <random>

#include "tests/engine/engine_fixture.h"

namespace {

using namespace engine;

// Exercises the sprite pool, then single steps of sprites, then the default routines that mark
// dirty areas and draw. A sprite is reached in two stages: a position in DrawOrder gives a slot,
// and the slot indexes SpritePool, so positions change on removal while slots do not. CreateSprite
// hands out positions, StepSprite changes frame and place and remembers the previous ones, and
// AddDirtyRects compares the two. The pool and the frame table are global, so cases call
// ResetSprites to start from an empty pool in which positions and slots agree.
Sprite& At(int position) {
    return SpritePool[DrawOrder[position]];
}

// The slots in use, in drawing order; a copy, so it can be compared after the pool has changed.
std::vector<int> Order() {
    return std::vector<int>(DrawOrder, DrawOrder + count);
}

// The pool's invariant: the used and the free entries together hold every slot once.
void ExpectPermutation() {
    // Used slots are the first count entries of DrawOrder, and free ones start at index count in
    // FreeSlots. Together they have kPoolSize entries, so after sorting, a slot held twice or lost
    // shows up as an entry that differs from its index.
    std::vector<int> all(DrawOrder, DrawOrder + count);
    all.insert(all.end(), FreeSlots + count, FreeSlots + kPoolSize);
    std::sort(all.begin(), all.end());
    for (int i = 0; i < kPoolSize; ++i) ASSERT_EQ(all[i], i);
}

TEST(SpritePool, FillsUpRefusesTheSixtyFifthAndReusesAFreedSlot) {
    ExpectPermutation();  // already at program start, before any ResetSprites
    for (int i = 0; i < kPoolSize; ++i) ASSERT_EQ(CreateSprite(0, 1), i);
    const std::vector<int> full = Order();
    EXPECT_EQ(CreateSprite(0, 1), -1);
    EXPECT_EQ(count, kPoolSize);
    EXPECT_EQ(Order(), full);

    // The slot number is read first, because removal moves the last sprite into position 10.
    const int freed = DrawOrder[10];
    At(10).state = kStateFinished;
    RemoveDeadSprites();
    // The new sprite goes to the end of the drawing order, even though its slot was freed in the
    // middle.
    ASSERT_EQ(CreateSprite(1, 1), kPoolSize - 1);
    EXPECT_EQ(DrawOrder[kPoolSize - 1], freed);
    ResetSprites();
    EXPECT_EQ(count, 0);
    ExpectPermutation();
}

TEST(SpritePool, KeepsEverySlotOnceThroughRandomUse) {
    // A fixed seed makes the sequence of actions the same on each run.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const int action = random() % 4;
        // Creating is twice as likely as finishing or removing, so the pool tends to fill up and
        // refusals are covered too; that is why the result is not checked.
        if (action < 2) {
            CreateSprite(0, 1);
        } else if (action == 2 && count > 0) {
            // Marks a sprite without removing it. The same one may be picked again, and several
            // may be waiting when the removal comes.
            At(random() % count).state = kStateFinished;
        } else {
            RemoveDeadSprites();
            for (int i = 0; i < count; ++i) ASSERT_NE(At(i).state, kStateFinished);
        }
        ExpectPermutation();
    }
}

struct Removal {
    int sprites;
    std::vector<int> dead;   // positions
    std::vector<int> order;  // slots left, in draw order
};

TEST(SpritePool, RemovalMovesTheLastSpriteIntoTheFreedPosition) {
    // With sprites 0, 1, 2 and position 0 dead, slot 2 moves to the front, giving 2, 1. When all
    // three are dead, slot 2 moves into position 0 and is dead itself, so the removal must look at
    // that position again before going on.
    const Removal cases[] = {
        {3, {0}, {2, 1}},
        {4, {1, 2}, {0, 3}},  // adjacent: the moved-in position is examined
                              // again
        {4, {3}, {0, 1, 2}},
        {3, {0, 1, 2}, {}},
        {3, {}, {0, 1, 2}},
    };
    for (const Removal& c : cases) {
        ResetSprites();
        for (int i = 0; i < c.sprites; ++i) CreateSprite(0, 1);
        // Positions equal slot numbers here, because the sprites were just created in an empty
        // pool.
        for (int p : c.dead) At(p).state = kStateFinished;
        RemoveDeadSprites();
        EXPECT_EQ(Order(), c.order);
        ExpectPermutation();
    }
}

TEST(SpritePool, CreateSetsUpTheRoutinesOfEachDrawType) {
    struct Case {
        std::int16_t set, drawType;
        DrawProc draw;
        DWORD maskRop;
        COLORREF colour;
        std::int16_t lastFrame;
    };
    // A marker value that shows which fields CreateSprite leaves alone: type 1 sets no colour,
    // type 2 no mask operation, type 3 sets both.
    constexpr DWORD kUntouched = 0x5A5A5A5A;
    // Draw types 7 and 0 are not among the known ones and fall back to masked drawing. The last
    // frame is 9 for the ten frames of set 0, -1 for a set without images, and 0 for no set.
    const Case cases[] = {
        {0, 1, DrawMasked, SRCAND, kUntouched, 9},
        {0, 2, DrawSingleColour, kUntouched, 0xFFFFFF, 9},
        {0, 3, DrawTwoPass, SRCAND, 0xFFFFFF, 9},
        {1, 7, DrawMasked, SRCAND, kUntouched, -1},
        {-1, 0, DrawMasked, SRCAND, kUntouched, 0},
    };
    for (const Case& c : cases) {
        ResetSprites();
        // Slot 0 is the one the next creation takes after a reset, so the marker is put there
        // beforehand.
        SpritePool[0].maskRop = SpritePool[0].colour = kUntouched;
        ASSERT_EQ(CreateSprite(c.set, c.drawType), 0);
        const Sprite& s = SpritePool[0];
        EXPECT_EQ(s.drawProc, c.draw) << c.drawType;
        EXPECT_EQ(s.maskRop, c.maskRop) << c.drawType;
        EXPECT_EQ(s.colour, c.colour) << c.drawType;
        EXPECT_EQ(s.imageRop, SRCPAINT);
        EXPECT_EQ(s.lastFrame, c.lastFrame) << c.set;
        EXPECT_EQ(s.state, kStateShown);
        EXPECT_EQ(s.pendingState, -1);
    }
}

// Sprites of set 0 over frame rows of chosen sizes (no bitmaps needed to step).
class StepTest : public testing::Test {
  protected:
    void SetUp() override {
        FirstRow[0] = 0;
        // Null handles are enough, since stepping reads only the sizes.
        for (int f = 0; f < kFrameRows; ++f) FrameTable[f] = FrameEntry{{}, {}, 20, 30};
    }
    // Needs room in the pool: a refused creation returns -1, which is no position.
    Sprite& NewSprite() { return At(CreateSprite(0, 1)); }
};

// One step along one axis. The sizes are widths for x and heights for y, so each case serves both.
struct Motion {
    const char* what;
    std::int16_t mode;
    int prevSize, newSize;  // of frames 0 and 1
    bool frameChanges;
    std::int16_t accum;
    int expected;  // from position 10 with velocity 2; offsets are 100 + frame
};

// The plain result is 10 + 2 = 12. Keeping the right edge adds the lost 3, giving 15. Mode 4 adds
// the offset of the frame being left, 12 + 100 = 112. Mode 5 ignores the old position and uses the
// new frame's offset plus the accumulated velocity, 101 + 5 + 2 = 108.
const Motion kMotions[] = {
    {"plain", 1, 40, 37, true, 0, 12},
    {"other modes move plainly", 9, 40, 37, true, 0, 12},
    {"centred, narrower", 2, 40, 37, true, 0, 13},  // 3 / 2 rounds to 1
    {"centred, wider", 2, 37, 40, true, 0, 11},
    {"centred, same frame", 2, 40, 40, false, 0, 12},
    {"right edge kept", 3, 40, 37, true, 0, 15},
    {"offset on a frame change", 4, 40, 37, true, 0, 112},
    {"no offset without a change", 4, 40, 37, false, 0, 12},
    {"absolute by frame", 5, 40, 37, true, 5, 108},
};

TEST_F(StepTest, MovesEachAxisByItsMode) {
    static const std::int16_t offsets[] = {100, 101, 102};
    for (const Motion& m : kMotions) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(testing::Message() << m.what << (vertical ? " (y)" : " (x)"));
            ResetSprites();
            // The axis not under test gets sizes 7 and 9, so a step that read the wrong dimension
            // would give a wrong position: the right-edge case would end at 10 and not 15.
            FrameTable[0] = vertical ? FrameEntry{{}, {}, 7, std::int16_t(m.prevSize)}
                                     : FrameEntry{{}, {}, std::int16_t(m.prevSize), 7};
            FrameTable[1] = vertical ? FrameEntry{{}, {}, 9, std::int16_t(m.newSize)}
                                     : FrameEntry{{}, {}, std::int16_t(m.newSize), 9};
            Sprite& s = NewSprite();
            // With the last frame at 0 the step wraps straight back to frame 0, which is how a
            // case without a frame change is made.
            s.lastFrame = m.frameChanges ? 1 : 0;
            std::int16_t& pos = vertical ? s.y : s.x;
            pos = 10;
            (vertical ? s.dy : s.dx) = 2;
            (vertical ? s.yMode : s.xMode) = m.mode;
            (vertical ? s.yOffsets : s.xOffsets) = offsets;
            (vertical ? s.yAccum : s.xAccum) = m.accum;
            StepSprite(s);
            EXPECT_EQ(pos, m.expected);
            EXPECT_EQ(vertical ? s.x : s.y, 0) << "the other axis stays";
        }
    }
}

struct Animation {
    const char* what;
    std::int16_t first, last, start, pingPong, backwards;
    std::vector<std::int16_t> sequence;  // ends with -1; empty: none
    std::vector<int> frames;             // after each step
};

// Ping-pong shows each end frame once per turn: 1, 0, 1 and not 1, 0, 0, 1. Starting on the last
// frame, it turns round at once. The first step through the sequence 3, 1, 4 gives 1, not 3, and
// after 4 it wraps to 3. With a last frame of -1 the sprite stays on frame 0.
const Animation kAnimations[] = {
    {"ping-pong 0..4 from 4", 0, 4, 4, 1, 0, {}, {3, 2, 1, 0, 1, 2, 3, 4, 3, 2}},
    {"ping-pong 5..9 from 9", 5, 9, 9, 1, 0, {}, {8, 7, 6, 5, 6, 7, 8, 9, 8, 7}},
    {"ping-pong 0..2 from 1 backwards", 0, 2, 1, 1, 1, {}, {0, 1, 2, 1, 0, 1}},
    {"forwards and wrap", 0, 2, 0, 0, 0, {}, {1, 2, 0, 1, 2, 0}},
    {"set without images", 0, -1, 0, 0, 0, {}, {0, 0, 0}},
    {"sequence", 0, 9, 0, 0, 0, {3, 1, 4, -1}, {1, 4, 3, 1, 4, 3}},
};

TEST_F(StepTest, AdvancesFramesByRangeOrSequence) {
    for (const Animation& a : kAnimations) {
        SCOPED_TRACE(a.what);
        ResetSprites();
        Sprite& s = NewSprite();
        s.firstFrame = a.first;
        s.lastFrame = a.last;
        s.frame = a.start;
        s.pingPong = a.pingPong;
        s.backwards = a.backwards;
        // The sprite gets a pointer into the table's own vector, which outlives the loop.
        if (!a.sequence.empty()) s.sequence = a.sequence.data();
        std::vector<int> frames;
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            StepSprite(s);
            frames.push_back(s.frame);
        }
        EXPECT_EQ(frames, a.frames);
    }
}

// Global because the hook is a lambda without captures and has no other place to count.
int hookCalls = 0;

TEST_F(StepTest, FrameDelayStepsEveryThirdTickButSavesThePastEveryTick) {
    Sprite& s = NewSprite();
    // A delay of 2 means two waiting ticks and then a step, so steps fall on ticks 2 and 5.
    s.frameDelay = 2;
    s.dx = 5;
    s.afterStep = [](Sprite&) { ++hookCalls; };
    s.pendingState = 1;
    std::vector<int> xs, prevXs, frames;
    for (int tick = 0; tick < 6; ++tick) {
        StepSprite(s);
        if (tick == 0) {
            EXPECT_EQ(s.state, 1) << "the pending state comes on the first tick";
        }
        xs.push_back(s.x);
        prevXs.push_back(s.prevX);
        frames.push_back(s.frame);
    }
    EXPECT_EQ(xs, (std::vector<int>{0, 0, 5, 5, 5, 10}));
    // On tick 2 prevX is 0 and x is 5; on tick 3 both are 5. If the past were saved only when
    // stepping, the sprite would seem to move during the waiting ticks as well and be marked dirty
    // again.
    EXPECT_EQ(prevXs, (std::vector<int>{0, 0, 0, 5, 5, 5}));
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2}));
    // The hook runs on the two real steps and not on the waiting ticks.
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(s.prevState, 1);
}

// The default routines that use frames, over set 0 as loaded from the program's resources.
class DefaultRoutinesTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the lines below need its screen DC.
        EngineTest::SetUp();
        ASSERT_EQ(LoadSpriteSet(screen, 0), 0);
        target = CreateCompatibleDC(screen);
        targetBitmap = CreateCompatibleBitmap(screen, 64, 64);
        own = SelectObject(target, targetBitmap);
        source = CreateCompatibleDC(screen);
        ResetSprites();
    }

    // Writes raw pixel values, laid out 0xRRGGBB, whereas RGB() builds a COLORREF with red in the
    // lowest byte. The same constants can therefore be compared with Target directly.
    void Fill(COLORREF colour) {
        vok::gdi::Surface& s = *vok::gdi::BitmapSurface(targetBitmap);
        for (int y = 0; y < s.height; ++y) std::fill_n(s.Row32(y), s.width, colour);
    }
    std::uint32_t Target(int x, int y) {
        return enginetest::PixelOf(enginetest::SurfaceOf(targetBitmap), x, y);
    }

    HDC target, source;
    HBITMAP targetBitmap;
    HGDIOBJ own;
};

TEST_F(DefaultRoutinesTest, DirtyRectsCoverWhereTheSpriteWasAndWhereItIsShown) {
    struct Case {
        const char* what;
        std::int16_t set, prevState, state, prevFrame, frame, prevX, x;
        std::vector<RECT> expected;
    };
    // Frame 0 is 22 x 40, frame 5 is 40 x 22; y is 10 before and after.
    const Case cases[] = {
        {"new sprite", 0, 0, 2, 0, 0, 0, 30, {{0, 10, 22, 50}, {30, 10, 52, 50}}},
        {"still", 0, 2, 2, 0, 0, 30, 30, {}},
        {"moved by one", 0, 2, 2, 0, 0, 30, 31, {{30, 10, 53, 50}}},
        {"frame changed", 0, 2, 2, 0, 5, 30, 30, {{30, 10, 52, 50}, {30, 10, 70, 32}}},
        {"hidden now", 0, 2, 1, 0, 0, 30, 60, {{30, 10, 52, 50}}},
        {"staying hidden, moved", 0, 1, 1, 0, 0, 30, 60, {}},
        {"finished", 0, 2, 3, 0, 0, 30, 30, {{30, 10, 52, 50}}},
        {"set without images", 1, 0, 2, 0, 0, 0, 30, {}},
        {"no set", -1, 0, 2, 0, 0, 0, 30, {}},
    };
    // The expected region is the union of the listed rectangles. Moving by one pixel joins columns
    // 30 to 51 and 31 to 52 into one rectangle that ends at 53, as right edges are exclusive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSprites();
        Sprite& s = At(CreateSprite(c.set, 1));
        s.prevState = c.prevState;
        s.state = c.state;
        s.prevFrame = c.prevFrame;
        s.frame = c.frame;
        s.prevX = c.prevX;
        s.x = c.x;
        s.prevY = s.y = 10;
        const HRGN region = CreateRectRgn(0, 0, 0, 0);
        AddDirtyRects(s, region);
        const HRGN expected = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : c.expected) {
            const HRGN part = CreateRectRgnIndirect(&r);
            CombineRgn(expected, expected, part, RGN_OR);
            DeleteObject(part);
        }
        // Compares the area covered, so it does not matter in how many pieces the routine added
        // it.
        EXPECT_TRUE(EqualRgn(region, expected));
        DeleteObject(region);
        DeleteObject(expected);
    }
}

TEST_F(DefaultRoutinesTest, MaskedDrawingReplacesTheShapeAndLeavesTheRest) {
    struct Case {
        const char* what;
        bool ownMask, firstMask;
    };
    const Case cases[] = {
        {"own mask", true, true},
        {"mask of the first row", false, true},
        {"no mask at all: image OR-ed", false, false},
    };
    // Kept so that the table can be given its handles back at the end, after the cases have set
    // some of them to null.
    const HBITMAP mask0 = FrameTable[0].mask, mask3 = FrameTable[3].mask;
    // Has bits set in each channel, so clearing before the OR gives a different result: grey over
    // it is 0xB0E0A0 without a mask and 0x808080 with one.
    constexpr COLORREF kBelow = 0x3060A0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTable[0].mask = c.firstMask ? mask0 : HBITMAP{};
        FrameTable[3].mask = c.ownMask ? mask3 : HBITMAP{};
        Fill(kBelow);
        ResetSprites();
        Sprite& s = At(CreateSprite(0, 1));
        // Frame 3 is much narrower than frame 0, whose mask reaches to the edges of the 22 x 40
        // picture. Borrowing that mask therefore also clears pixels around the blade.
        s.frame = 3;
        s.x = 5;
        s.y = 7;
        DrawMasked(s, target, source);

        const vok::gdi::Surface& image = enginetest::SurfaceOf(FrameTable[3].image);
        // The order of choice is the frame's own mask, then the mask of the set's first row, then
        // none.
        const HBITMAP used = c.ownMask ? mask3 : (c.firstMask ? mask0 : HBITMAP{});
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                std::uint32_t expected = kBelow;
                const bool inside = x >= 5 && x < 5 + 22 && y >= 7 && y < 7 + 40;
                if (inside) {
                    // The mask's black pixels clear what lies below; the image is OR-ed on.
                    const std::uint32_t p = enginetest::PixelOf(image, x - 5, y - 7);
                    const bool cleared =
                        used && enginetest::PixelOf(enginetest::SurfaceOf(used), x - 5, y - 7) == 0;
                    expected = (cleared ? 0 : kBelow) | p;
                }
                ASSERT_EQ(Target(x, y), expected) << x << "," << y;
            }
        }
    }
    FrameTable[0].mask = mask0;
    FrameTable[3].mask = mask3;
}

TEST_F(DefaultRoutinesTest, ColourDrawingUsesAMonochromeImageAsAStencil) {
    // A 16 x 2 monochrome image: the left half black (0 bits), the right half white.
    const std::uint8_t bits[] = {0x00, 0xFF, 0x00, 0xFF};
    const HBITMAP stencil = CreateBitmap(16, 2, 1, 1, bits);
    ASSERT_TRUE(stencil);
    // The loaded image is deleted before its handle in the row is replaced by the stencil.
    DeleteObject(FrameTable[1].image);
    FrameTable[1] = FrameEntry{stencil, {}, 16, 2};

    struct Case {
        std::int16_t drawType;
        std::uint32_t underBlack;  // pixel with 0x102030 below and colour RGB(0x80, 0, 0x40)
    };
    // Type 2 ORs the colour onto what lies below, 0x102030 | 0x800040 = 0x902070. Type 3 clears
    // the shape first, so the colour stands alone.
    const Case cases[] = {{2, 0x902070}, {3, 0x800040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawType);
        Fill(0x102030);
        // Unusual text and background colours, so that a routine which changes them and does not
        // put them back is noticed.
        SetTextColor(target, RGB(0, 0, 0xFF));
        SetBkColor(target, RGB(0, 0xFF, 0));
        ResetSprites();
        Sprite& s = At(CreateSprite(0, c.drawType));
        s.frame = 1;
        s.x = 4;
        s.y = 3;
        s.colour = RGB(0x80, 0x00, 0x40);
        s.drawProc(s, target, source);
        // The black half covers columns 4 to 11 and rows 3 to 4 of the target; these are its first
        // and last pixels, and column 12 is the first white one.
        EXPECT_EQ(Target(4, 3), c.underBlack);
        EXPECT_EQ(Target(11, 4), c.underBlack);
        EXPECT_EQ(Target(12, 3), 0x102030u) << "white bits leave the target";
        EXPECT_EQ(Target(3, 3), 0x102030u) << "outside";
        EXPECT_EQ(Target(4, 5), 0x102030u) << "outside";
        EXPECT_EQ(GetTextColor(target), RGB(0, 0, 0xFF)) << "colours put back";
        EXPECT_EQ(GetBkColor(target), RGB(0, 0xFF, 0)) << "colours put back";
    }
}

TEST_F(DefaultRoutinesTest, SpritesWithoutFramesDrawNothing) {
    struct Case {
        const char* what;
        std::int16_t set, frame;
    };
    FrameTable[6].image = HBITMAP{};  // a row whose image failed (leaked on purpose: test ends)
    // Frame 12 lies behind the ten rows of set 0 and frame -1 before them; both must be caught
    // before the table is read.
    const Case cases[] = {
        {"no set", -1, 0},           {"set without images", 1, 0},
        {"row without image", 0, 6}, {"frame outside the set", 0, 12},
        {"negative frame", 0, -1},
    };
    for (const Case& c : cases) {
        // Each routine needs its own check for a missing image, so each draw type runs through
        // each case.
        for (std::int16_t drawType : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.what << ", draw type " << drawType);
            Fill(0x445566);
            ResetSprites();
            Sprite& s = At(CreateSprite(c.set, drawType));
            s.frame = c.frame;
            s.drawProc(s, target, source);
            // The empty box means that no pixel differs from the fill colour.
            EXPECT_EQ(enginetest::BoundsOf(enginetest::SurfaceOf(targetBitmap),
                                           [](std::uint32_t p) { return p != 0x445566; }),
                      (enginetest::Box{64, 64, -1, -1}));
        }
    }
}

}  // namespace
