// Frame composition: every composed frame equals a full redraw of the same scene, only the
// frame region and its temporaries are made per frame, and the failures degrade as intended.
#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include "tests/engine/engine_fixture.h"

namespace {

using namespace engine;
using vok::accounting::Kind;

// The Piece hooks, the range of source squares in CreateOne and the blade-cover test share this
// size, so the dirty rectangle and the drawing stay in step.
constexpr int kPiece = 24;  // side of the test's falling squares

// A falling square showing the snapshot at (user1, user2), as the scene's pieces do.
void PieceDirty(Sprite& s, HRGN region) {
    // The old square goes in as well as the new one, because the frame repaints inside its region:
    // without the old one the piece would leave a copy of itself behind.
    AddRectToRegion(region, s.prevX, s.prevY, s.prevX + kPiece, s.prevY + kPiece);
    AddRectToRegion(region, s.x, s.y, s.x + kPiece, s.y + kPiece);
}
// Draws a black 24 by 24 square and copies the 22 by 22 inside from the snapshot, which leaves a
// one-pixel black border. Without a snapshot nothing is drawn, though PieceDirty still reports the
// area.
void PieceDraw(Sprite& s, HDC dc, HDC source) {
    if (!SnapshotBitmap) return;
    const RECT square{s.x, s.y, s.x + kPiece, s.y + kPiece};
    FillRect(dc, &square, HBRUSH{GetStockObject(BLACK_BRUSH)});
    // SnapshotBitmap stays selected in source on return. GDI lets a bitmap be in one DC at a time,
    // so the caller has to select something else before another DC can borrow it.
    SelectObject(source, SnapshotBitmap);
    BitBlt(dc, s.x + 1, s.y + 1, kPiece - 2, kPiece - 2, source, s.user1 + 1, s.user2 + 1, SRCCOPY);
}

// A speck of five pixels, placed by its position alone so that every redraw agrees.
void DustDirty(Sprite& s, HRGN region) {
    // Covers the reach of DustDraw: columns x-3 to x+2 and rows y to y+9. Right and bottom edges
    // are exclusive, hence +3 and +10.
    AddRectToRegion(region, s.prevX - 3, s.prevY, s.prevX + 3, s.prevY + 10);
    AddRectToRegion(region, s.x - 3, s.y, s.x + 3, s.y + 10);
}
void DustDraw(Sprite& s, HDC dc, HDC) {
    for (int k = 0; k < 5; ++k) {
        // 6000 is a multiple of both 6 and 10, so it leaves the remainders alone while keeping
        // them from going negative for sprites left of or above the client. At x = 10, k = 0 gives
        // 6010 % 6 = 4 and so column 11. Over k the column offsets step by 5 modulo 6 and the rows
        // by 3 modulo 10, so the five pixels never coincide.
        const int px = s.x - 3 + (k * 5 + s.x + 6000) % 6;
        const int py = s.y + (k * 3 + s.y + 6000) % 10;
        SetPixel(dc, px, py, k % 2 ? 0xFFFFFF : 0x000000);
    }
}

// An afterStep hook that speeds the fall by one pixel per step and finishes the sprite once its
// top is strictly below the client.
void Fall(Sprite& s) {
    if (s.y > ClientHeight) s.state = kStateFinished;
    ++s.dy;
}

class ComposeTest : public enginetest::EngineTest {
  protected:
    // Loads the sets, makes the surfaces (with one creation failing when asked) and shows a
    // captured desktop.
    void Start(const char* failCall = nullptr, int nth = 0) {
        // Taken before anything is loaded or created, so that Finish can demand exactly these
        // counts again.
        baseline = enginetest::LiveObjects::Now();
        for (std::int16_t set = 0; set < kSpriteSets; ++set) {
            ASSERT_EQ(LoadSpriteSet(screen, set), 0);
        }
        // Armed after the sprite sets are loaded, so nth counts creations from CreateSurfaces on
        // and not those made while loading.
        if (failCall) vok::faults::FailNth(failCall, nth);
        // Zero is expected even with a fault armed: the failures passed in by kOracleCases hit the
        // background or the snapshot, which CreateSurfaces can do without.
        ASSERT_EQ(CreateSurfaces(screen, 1, 1, 0), 0);
        vok::faults::Clear();
        oracleDC = CreateCompatibleDC(screen);
        // Made compatible with the screen and not with oracleDC: a new memory DC holds a
        // monochrome bitmap, and a bitmap made to match it would have one bit per pixel.
        oracleBitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        oracleOwn = SelectObject(oracleDC, oracleBitmap);
        oracleSource = CreateCompatibleDC(screen);
        // Its own bitmap, to put back after each redraw: the frames must be free for SpriteDC.
        oracleSourceOwn = SelectObject(oracleSource, FrameTable[0].image);
        SelectObject(oracleSource, oracleSourceOwn);
        NewDesktop(1);
    }

    // Starts a scene with no sprites, no cleared squares and a pattern chosen by salt. The pattern
    // must be painted before the two captures, since background and snapshot are copies of the
    // screen.
    void NewDesktop(std::uint32_t salt) {
        ResetSprites();
        EmptyClearedSquares();
        enginetest::PaintScreenPattern(salt);
        CopyScreenToBackground(screen);
        CopyScreenToSnapshot(screen);
        CopyBackgroundToScreen(screen);
        // Without a background every redrawn area turns black: start from a black screen.
        if (!BackgroundDC) PatBlt(screen, 0, 0, kWidth, kHeight, BLACKNESS);
        // Discards the damage caused by this setup, so that a later check sees what the frames
        // themselves changed.
        vok::gdi::TakeScreenDamage();
    }

    void Finish() {
        // The bitmap has to leave its DC first, because GDI does not delete a bitmap that is still
        // selected.
        SelectObject(oracleDC, oracleOwn);
        DeleteObject(oracleBitmap);
        DeleteDC(oracleDC);
        DeleteDC(oracleSource);
        DestroySurfaces();
        for (std::int16_t set = 0; set < kSpriteSets; ++set) FreeSpriteSet(set);
        EXPECT_EQ(enginetest::LiveObjects::Now(), baseline);
    }

    // The frame ComposeFrame is about to show, redrawn whole from the background, unclipped.
    void DrawOracle() {
        // Call DrawOracle before ComposeFrame: composing steps the sprites after showing them and
        // empties the cleared squares, so afterwards the state would belong to the next frame.
        // Sorting here gives the oracle the stacking expected on screen.
        SortDrawOrder();
        if (BackgroundDC) {
            BitBlt(oracleDC, 0, 0, kWidth, kHeight, BackgroundDC, 0, 0, SRCCOPY);
        } else {
            // BLACKNESS reads no source, so a null source DC will do. Black is also what a frame
            // shows where there is no background to copy.
            BitBlt(oracleDC, 0, 0, kWidth, kHeight, HDC{}, 0, 0, BLACKNESS);
        }
        // Cleared squares go over the background and under the sprites, so they must be painted
        // between the two.
        for (int i = 0; i < ClearedSquares.count; ++i) {
            const ClearedSquare& q = ClearedSquares.entries[i];
            const RECT square{q.x, q.y, q.x + kSquareSize, q.y + kSquareSize};
            FillRect(oracleDC, &square, HBRUSH{GetStockObject(BLACK_BRUSH)});
        }
        for (int i = 0; i < count; ++i) {
            Sprite& s = SpritePool[DrawOrder[i]];
            // Hidden and finished sprites are left out, so the oracle shows bare background where
            // they stood.
            if (s.drawProc && s.state == kStateShown) s.drawProc(s, oracleDC, oracleSource);
        }
        // Releases whatever frame or snapshot the last draw hook selected. Otherwise ComposeFrame
        // could not select the same bitmap into SpriteDC.
        SelectObject(oracleSource, oracleSourceOwn);
    }

    // Empty when the screen equals the oracle, else where they first differ.
    std::string ScreenDiffersFromOracle() {
        const vok::gdi::Surface& shown = vok::gdi::Screen();
        const vok::gdi::Surface& expected = enginetest::SurfaceOf(oracleBitmap);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Compares whole 32-bit pixels row by row, so a first difference in column 5 of
                // row 2 is reported as "5,2".
                if (shown.Row32(y)[x] != expected.Row32(y)[x]) {
                    return testing::PrintToString(x) + "," + testing::PrintToString(y);
                }
            }
        }
        return {};
    }

    // One frame, checking that only regions were made during it and all of them released.
    void ComposeCountingObjects(bool regionFails) {
        long long made[static_cast<int>(Kind::Count_)];
        for (int k = 0; k < static_cast<int>(Kind::Count_); ++k) {
            // Made counts creations and does not fall on release, so an object made and freed
            // within the frame still shows in the difference. The live total below covers the
            // opposite case, an object that was kept.
            made[k] = vok::accounting::Made(static_cast<Kind>(k));
        }
        const int live = vok::accounting::LiveTotal();
        const int regionCalls = vok::faults::Calls("CreateRectRgn");
        // The frame region is the first one a frame asks for, so this takes away the region itself
        // and not one of the rectangles added to it.
        if (regionFails) vok::faults::FailNth("CreateRectRgn", 1);

        ComposeFrame(screen);

        // Calls includes the failed attempt, which made no object, so the bool is subtracted as 0
        // or 1. Five calls with the first failing must have made four regions.
        const long long regions = vok::faults::Calls("CreateRectRgn") - regionCalls - regionFails;
        for (int k = 0; k < static_cast<int>(Kind::Count_); ++k) {
            const Kind kind = static_cast<Kind>(k);
            const long long expected = kind == Kind::Region ? regions : 0;
            EXPECT_EQ(vok::accounting::Made(kind) - made[k], expected)
                << vok::accounting::KindName(kind);
        }
        EXPECT_EQ(vok::accounting::LiveTotal(), live);
    }

    enginetest::LiveObjects baseline = enginetest::LiveObjects::Now();
    HDC oracleDC, oracleSource;
    HBITMAP oracleBitmap;
    HGDIOBJ oracleOwn, oracleSourceOwn;
};

// Random scenes: what a tick's step pass and the scene's hooks could do to the sprites.
class RandomScene {
  public:
    // The seed fixes the whole scene, so the seed and tick in a failure message are enough to
    // replay it.
    explicit RandomScene(unsigned seed) : random_(seed) {}

    void Tick() {
        if (count < kPoolSize && Chance(40)) CreateOne();
        for (int i = 0; i < count; ++i) {
            // Goes through DrawOrder because its first count entries name the slots in use, which
            // need not be the first slots of the pool.
            if (Chance(12)) Change(SpritePool[DrawOrder[i]]);
        }
        if (Chance(15)) {
            // Positions start at -40 and reach the client's far edges, so squares are also cut off
            // at the border or lie wholly outside.
            AppendClearedSquare(static_cast<std::int16_t>(Between(-40, ClientWidth)),
                                static_cast<std::int16_t>(Between(-40, ClientHeight)));
        }
    }

  private:
    bool Chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
    // Both ends are included: Between(-6, 6) picks among 13 values. high must not be below low,
    // since high = low - 1 would divide by zero; equal ends give that one value.
    int Between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
    std::int16_t Small() { return static_cast<std::int16_t>(Between(-6, 6)); }

    void CreateOne() {
        const int kind = Between(0, 2);
        const std::int16_t drawType = kind == 0 ? static_cast<std::int16_t>(Between(1, 3)) : 1;
        // CreateSprite returns a position in DrawOrder, not a pool slot, hence the double lookup.
        Sprite& s = SpritePool[DrawOrder[CreateSprite(static_cast<std::int16_t>(kind), drawType)]];
        // The previous position starts equal to the current one, so the first frame has no old
        // place elsewhere to erase.
        s.x = s.prevX = static_cast<std::int16_t>(Between(-30, ClientWidth));
        s.y = s.prevY = static_cast<std::int16_t>(Between(-30, ClientHeight));
        s.dx = Small();
        s.dy = Small();
        // Set 0 keeps the hooks CreateSprite gave it. Its frames are chosen so that first <= frame
        // <= last <= 9; a first frame of 9 leaves 9 for all three.
        if (kind == 0) {
            s.firstFrame = static_cast<std::int16_t>(Between(0, 9));
            s.lastFrame = static_cast<std::int16_t>(Between(s.firstFrame, 9));
            s.frame = static_cast<std::int16_t>(Between(s.firstFrame, s.lastFrame));
            s.pingPong = static_cast<std::int16_t>(Between(0, 1));
            s.frameDelay = static_cast<std::int16_t>(Between(0, 2));
            s.xMode = static_cast<std::int16_t>(Between(1, 3));
            s.yMode = static_cast<std::int16_t>(Between(1, 3));
            return;
        }
        s.dy = static_cast<std::int16_t>(Between(1, 4));
        s.afterStep = Fall;
        if (kind == 1) {
            // Keeps the source square inside the snapshot: at a client width of 320 the largest
            // user1 is 296, and 296 + 24 ends exactly at the edge.
            s.user1 = static_cast<std::int16_t>(Between(0, ClientWidth - kPiece));
            s.user2 = static_cast<std::int16_t>(Between(0, ClientHeight - kPiece));
            s.dirtyProc = PieceDirty;
            s.drawProc = PieceDraw;
        } else {
            s.dirtyProc = DustDirty;
            s.drawProc = DustDraw;
        }
    }

    void Change(Sprite& s) {
        switch (Between(0, 7)) {
            case 0:
                s.dx = Small();
                s.dy = Small();
                break;
            case 1:
                // The previous position is left alone on purpose of the check: the sprite jumps,
                // and the frame must erase the old place and draw the new one, however far apart
                // they are.
                s.x = static_cast<std::int16_t>(Between(-30, ClientWidth));
                s.y = static_cast<std::int16_t>(Between(-30, ClientHeight));
                break;
            case 2:
                s.state = 1;
                break;  // hidden
            case 3:
                s.state = kStateShown;
                break;
            case 4:
                s.state = kStateFinished;
                break;
            case 5:
                s.pendingState = static_cast<std::int16_t>(Between(1, 3));
                break;
            case 6:
                // Limited to set 0, the set whose frames 0 to 9 CreateOne uses; the other kinds
                // are drawn by hooks that never look at frame.
                if (s.set == 0) s.frame = static_cast<std::int16_t>(Between(0, 9));
                break;
            default:
                s.state = 5;
                break;  // another hidden value
        }
    }

    std::mt19937 random_;
};

struct OracleCase {
    const char* name;
    const char* failCall;  // a surface creation that fails
    int nth;
    int regionFailsEvery;  // 0: never
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const OracleCase& c, std::ostream* out) {
    *out << c.name;
}

class ComposeOracleTest : public ComposeTest, public testing::WithParamInterface<OracleCase> {};

// Runs 12 seeds of 60 ticks, 720 frames per case. A wrong pixel stays on screen until something
// redraws it, so the comparison after every tick catches an error in the frame that made it.
TEST_P(ComposeOracleTest, EveryFrameEqualsAFullRedraw) {
    const OracleCase& c = GetParam();
    Start(c.failCall, c.nth);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        NewDesktop(seed);
        RandomScene scene(seed);
        for (int tick = 1; tick <= 60; ++tick) {
            scene.Tick();
            DrawOracle();
            // The first operand guards the remainder against division by zero. With 4, ticks 4, 8
            // and so on to 60 lose their region, 15 of 60, and must still match the oracle in
            // full.
            ComposeCountingObjects(c.regionFailsEvery && tick % c.regionFailsEvery == 0);
            const std::string where = ScreenDiffersFromOracle();
            ASSERT_EQ(where, "") << "seed " << seed << ", tick " << tick << ", sprites " << count;
        }
    }
    Finish();
}

// The ordinals follow the creation order in CreateSurfaces: the second bitmap is the background,
// the third the snapshot, and the third DC the background's. A change of that order would make
// these cases fail a different surface.
const OracleCase kOracleCases[] = {
    {"AllSurfaces", nullptr, 0, 0},
    {"NoBackground", "CreateCompatibleBitmap", 2, 0},
    {"NoBackgroundDC", "CreateCompatibleDC", 3, 0},
    {"NoSnapshot", "CreateCompatibleBitmap", 3, 0},
    {"FrameRegionMissing", nullptr, 0, 4},
};
// The case name becomes part of the test name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Surfaces, ComposeOracleTest, testing::ValuesIn(kOracleCases),
                         [](const auto& param) { return std::string(param.param.name); });

// With the old rectangle missing from the region, the frame erases nothing there: the blade is
// seen at both places, which is the accepted damage of one failed rectangle.
TEST_F(ComposeTest, AMissingRectangleKeepsItsOldPicture) {
    Start();
    Sprite& s = SpritePool[DrawOrder[CreateSprite(0, 1)]];
    s.x = s.prevX = 10;
    s.y = s.prevY = 10;
    s.lastFrame = 0;
    ComposeFrame(screen);  // shows the blade at (10, 10)
    const vok::gdi::PixelBytes before = vok::gdi::Screen().bits;
    s.x = 200;
    s.y = 150;

    // The frame region comes first, then the old rectangle, then the new one.
    vok::faults::FailNth("CreateRectRgn", 2);
    DrawOracle();
    ComposeFrame(screen);
    const vok::gdi::Surface& oracle = enginetest::SurfaceOf(oracleBitmap);
    const vok::gdi::Surface& shown = vok::gdi::Screen();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The blade's frame is 22 by 40 pixels, so at (10, 10) it covers columns 10 to 31 and
            // rows 10 to 49. Inside, the earlier screen must survive; everywhere else the full
            // redraw applies.
            const bool old = x >= 10 && x < 32 && y >= 10 && y < 50;
            const std::uint32_t expected =
                old ? reinterpret_cast<const std::uint32_t*>(before.data() + y * shown.stride)[x]
                    : oracle.Row32(y)[x];
            ASSERT_EQ(shown.Row32(y)[x], expected) << x << "," << y;
        }
    }
    Finish();
}

// Indexed by pool slot, not by draw position. It outlives a test, so each test that reads it
// zeroes it first.
int steps[kPoolSize];
void CountStep(Sprite& s) {
    ++steps[&s - SpritePool];
}

TEST_F(ComposeTest, AQuietTickLeavesTheScreenUntouchedAndStillSteps) {
    std::fill(std::begin(steps), std::end(steps), 0);
    Start();
    Sprite& shown = SpritePool[DrawOrder[CreateSprite(0, 1)]];
    Sprite& hidden = SpritePool[DrawOrder[CreateSprite(0, 1)]];
    for (Sprite* s : {&shown, &hidden}) {
        s->x = s->prevX = 40;
        s->lastFrame = 0;
        s->afterStep = CountStep;
    }
    hidden.state = 1;
    ComposeFrame(screen);
    // The first frame had to draw the shown sprite; its damage is dropped so that the check below
    // concerns the second frame alone.
    vok::gdi::TakeScreenDamage();
    const vok::gdi::PixelBytes before = vok::gdi::Screen().bits;

    ComposeFrame(screen);
    EXPECT_TRUE(vok::gdi::TakeScreenDamage().empty());
    EXPECT_EQ(vok::gdi::Screen().bits, before);
    // Two frames were composed, so two steps are due although the second changed nothing on
    // screen.
    EXPECT_EQ(steps[&shown - SpritePool], 2);
    EXPECT_EQ(steps[&hidden - SpritePool], 2) << "hidden sprites are stepped too";
    Finish();
}

TEST_F(ComposeTest, StepsLinkedSpritesThroughTheirChainAndUnlinksThemWithTheirHead) {
    std::fill(std::begin(steps), std::end(steps), 0);
    Start();
    Sprite* chain[3];
    // A reference to the pointer, so that the loop fills the array itself.
    for (Sprite*& s : chain) {
        s = &SpritePool[DrawOrder[CreateSprite(1, 1)]];
        s->afterStep = CountStep;
    }
    Sprite& head = *chain[0];
    head.nextLink = chain[1];
    chain[1]->prevLink = &head;
    chain[1]->nextLink = chain[2];
    chain[2]->prevLink = chain[1];
    // The head has no parent, which sets it apart from the two that are reached through it.
    chain[1]->parent = chain[2]->parent = &head;
    auto stepsOf = [&] {
        std::vector<int> n;
        for (Sprite* s : chain) n.push_back(steps[s - SpritePool]);
        return n;
    };

    ComposeFrame(screen);
    // Frames show first and step afterwards. The linked sprites had not been shown before this
    // frame, so only the head is stepped; prevState then records them as shown, and the next frame
    // steps all three.
    EXPECT_EQ(stepsOf(), (std::vector<int>{1, 0, 0})) << "just linked: shown before stepped";
    EXPECT_EQ(chain[1]->prevState, 1);
    ComposeFrame(screen);
    EXPECT_EQ(stepsOf(), (std::vector<int>{2, 1, 1})) << "once each, through the chain";

    // Finishing the head must clear the pointers that lead to it, since its slot can be given to
    // another sprite.
    head.state = kStateFinished;
    ComposeFrame(screen);
    for (Sprite* s : {chain[1], chain[2]}) EXPECT_EQ(s->parent, nullptr);
    EXPECT_EQ(chain[1]->prevLink, nullptr);
    EXPECT_EQ(chain[1]->nextLink, chain[2]) << "the rest of the chain stays linked";
    Finish();
}

std::int16_t createdPosition = -1;
void EndAndCreate(Sprite& s) {
    // user1 starts at 1, so the first step raises it to 2 and the second finds 2 and creates the
    // sprite. That delay puts the creation in the frame that frees the other slot.
    if (s.user1 == 2) {
        createdPosition = CreateSprite(0, 1);
        SpritePool[DrawOrder[createdPosition]].afterStep = CountStep;
    }
    ++s.user1;
}

TEST_F(ComposeTest, AFinishedSpriteIsErasedAndItsSlotGoesToASpriteMadeInThatFrame) {
    std::fill(std::begin(steps), std::end(steps), 0);
    Start();
    Sprite& ending = SpritePool[DrawOrder[CreateSprite(0, 1)]];
    ending.x = ending.prevX = 100;
    ending.user1 = 1;
    ending.afterStep = [](Sprite& s) {
        if (s.user1-- == 1) s.state = kStateFinished;
    };
    Sprite& maker = SpritePool[DrawOrder[CreateSprite(0, 1)]];
    maker.x = maker.prevX = 10;
    maker.dy = 1;
    maker.user1 = 1;
    maker.afterStep = EndAndCreate;
    // Noted while the sprite is alive, to compare with the slot the new sprite receives.
    const int endingSlot = static_cast<int>(&ending - SpritePool);

    ComposeFrame(screen);  // both shown; the ending one finishes in this step pass
    ComposeFrame(screen);  // erased and freed; the maker creates a sprite in the step pass
    ASSERT_GE(createdPosition, 0);
    EXPECT_EQ(DrawOrder[createdPosition], endingSlot);
    // The finished sprite used a different hook, so any count in this slot comes from the new
    // sprite.
    EXPECT_EQ(steps[endingSlot], 0) << "not stepped in the pass that made it";
    const vok::gdi::Surface& background = enginetest::SurfaceOf(BackgroundBitmap);
    // Column 105, row 20 lay inside the finished blade, whose left edge was at 100, and away from
    // the other sprites.
    EXPECT_EQ(vok::gdi::Screen().Row32(20)[105], background.Row32(20)[105]) << "erased";

    DrawOracle();
    ComposeFrame(screen);
    EXPECT_EQ(ScreenDiffersFromOracle(), "");
    EXPECT_EQ(steps[endingSlot], 1);
    Finish();
}

// Held at file scope because the draw hook receives just the sprite and two DCs.
HBITMAP probe;
void SelectProbe(Sprite&, HDC, HDC source) {
    SelectObject(source, probe);
}

TEST_F(ComposeTest, GivesSpriteDCItsOwnBitmapBackOnlyWhenRowZeroHasAnImage) {
    Start();
    probe = CreateCompatibleBitmap(screen, 4, 4);
    const HDC other = CreateCompatibleDC(screen);
    const HBITMAP rowZero = FrameTable[0].image;
    for (bool withImage : {true, false}) {
        SCOPED_TRACE(withImage ? "row 0 has an image" : "row 0 has none");
        // The case with an image comes first. Without one, ComposeFrame has nothing to select in
        // place of the probe, which therefore stays in SpriteDC.
        FrameTable[0].image = withImage ? rowZero : HBITMAP{};
        ResetSprites();
        SpritePool[DrawOrder[CreateSprite(1, 1)]].drawProc = SelectProbe;
        ComposeFrame(screen);
        // A bitmap left in SpriteDC cannot be selected anywhere else.
        const HGDIOBJ own = SelectObject(other, probe);
        // SelectObject returns null for a bitmap that another DC holds, so the result tells
        // whether SpriteDC let go of the probe.
        EXPECT_EQ(static_cast<bool>(own), withImage);
        if (own) SelectObject(other, own);
        // Free the probe; DestroySurfaces then releases the frame from SpriteDC.
        if (!withImage) SelectObject(SpriteDC, rowZero);
    }
    // Put back before Finish, which frees the sprite sets and would otherwise miss this image.
    FrameTable[0].image = rowZero;
    DeleteDC(other);
    DeleteObject(probe);
    Finish();
}

TEST_F(ComposeTest, ClearedSquaresTurnBlackOnScreenAndStayBlackInTheBackground) {
    Start();
    AppendClearedSquare(80, 80);
    AppendClearedSquare(-40, 200);  // partly outside the client
    ComposeFrame(screen);
    EXPECT_EQ(ClearedSquares.count, 0);
    const vok::gdi::Surface& background = enginetest::SurfaceOf(BackgroundBitmap);
    // Screen() gives a non-const surface; as_const makes both pointers the same type, as the
    // braced list requires.
    for (const vok::gdi::Surface* s : {&std::as_const(vok::gdi::Screen()), &background}) {
        // The pattern has no black pixel, so black marks the squares alone. They cover columns 80
        // to 159 and rows 80 to 159, and, clipped, columns 0 to 39 and rows 200 to 239. The box
        // around both is 0, 80, 159, 239.
        EXPECT_EQ(enginetest::BoundsOf(*s, [](std::uint32_t p) { return p == 0; }),
                  (enginetest::Box{0, 80, 159, 239}));
        EXPECT_EQ(s->Row32(120)[100], 0u);
        EXPECT_NE(s->Row32(120)[170], 0u);
    }

    for (int i = 0; i < kMaxClearedSquares + 5; ++i) AppendClearedSquare(0, 0);
    EXPECT_EQ(ClearedSquares.count, kMaxClearedSquares) << "a full list ignores appends";
    Finish();
}

TEST_F(ComposeTest, DrawsAPieceOverABladeCreatedAfterIt) {
    Start();
    Sprite& piece = SpritePool[DrawOrder[CreateSprite(1, 1)]];
    piece.dirtyProc = PieceDirty;
    piece.drawProc = PieceDraw;
    CreateSprite(0, 1);  // the blade at (0, 0), under the piece's square
    ComposeFrame(screen);
    const vok::gdi::Surface& blade = enginetest::SurfaceOf(FrameTable[0].image);
    const vok::gdi::Surface& desktop = enginetest::SurfaceOf(SnapshotBitmap);
    int covered = 0;
    // Leaves out the piece's border, which is black and not a copy of the desktop.
    for (int y = 1; y < kPiece - 1; ++y) {
        for (int x = 1; x < kPiece - 1; ++x) {
            // Black blade pixels are skipped; the others are where the blade would show if it were
            // drawn on top.
            if (enginetest::PixelOf(blade, x, y) == 0) continue;
            ++covered;
            ASSERT_EQ(vok::gdi::Screen().Row32(y)[x], desktop.Row32(y)[x]) << x << "," << y;
        }
    }
    // Guards against a loop that skipped every pixel and so proved nothing.
    EXPECT_GT(covered, 0);
    Finish();
}

// A run is a stretch of neighbours from sets 0 and 1. Within it set 0 moves to the front and both
// sets keep their own order; any other set stays put and ends the run. So {0, 1, 0, 2, 1, 1, 0}
// sorts the first three to 0, 2, 1, leaves 3, and sorts the rest to 6, 4, 5.
TEST(SortDrawOrder, PutsTheBladeUnderThePiecesWithinEachRun) {
    struct Case {
        std::vector<std::int16_t> sets;
        std::vector<int> order;  // creation numbers in draw order afterwards
    };
    const Case cases[] = {
        {{1, 0}, {1, 0}},
        {{0, 1}, {0, 1}},
        {{1, 1, 0, 0}, {2, 3, 0, 1}},
        {{1, 2, 0}, {0, 1, 2}},
        {{1, -1, 0}, {0, 1, 2}},
        {{2, 1, 0, 1, 0}, {0, 2, 4, 1, 3}},
        {{0, 1, 0, 2, 1, 1, 0}, {0, 2, 1, 3, 6, 4, 5}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ResetSprites();
        for (std::int16_t set : c.sets) CreateSprite(set, 1);
        SortDrawOrder();
        // After a reset, slots are handed out in order, so the slot numbers in DrawOrder equal the
        // creation numbers.
        EXPECT_EQ(std::vector<int>(DrawOrder, DrawOrder + count), c.order)
            << testing::PrintToString(c.sets);
    }
}

}  // namespace
