// A dropped square and a speck of dust, stepped as the engine's step pass steps them: where each
// is after every tick, and the tick on which it leaves the screen and its slot is freed.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "scene/grid.h"
#include "scene/pieces.h"

namespace {

using engine::Sprite;

struct FallCase {
    const char* name;
    bool piece;       // else a dust speck
    int column, row;  // of the piece's cell
    int x, y;         // of the speck
    int height;       // of the client
    int lastStep;     // the step after which the sprite is below the bottom edge
};

void PrintTo(const FallCase& c, std::ostream* out) {
    *out << c.name;
}

const FallCase kFalls[] = {
    // 4 * 28 + 28 * 27 / 2 = 490: past 480 on the 28th step, 459 after the 27th.
    {"PieceFromTheTopRow", true, 2, 0, 0, 0, 480, 28},
    // 4 + 5 + ... + 13 = 85 > 80, while nine steps give 72.
    {"PieceFromTheBottomRow", true, 7, 5, 0, 0, 480, 10},
    {"SpeckMidScreen", false, 0, 0, 123, 200, 480, 21},
    // Ten steps put it exactly on the bottom edge, which is not yet past it.
    {"SpeckLandingOnTheEdge", false, 0, 0, 40, 395, 480, 11},
    {"SpeckOnASmallScreen", false, 0, 0, 3, 0, 200, 17},
};

class Falling : public ::testing::TestWithParam<FallCase> {
  protected:
    void SetUp() override {
        engine::SetClientSize(640, static_cast<std::int16_t>(GetParam().height));
        engine::ResetSprites();
    }

    // One step pass: finished sprites freed, then every sprite stepped.
    static void Tick() {
        engine::RemoveDeadSprites();
        const int n = engine::count;
        for (int i = 0; i < n; ++i) {
            Sprite& s = engine::SpritePool[engine::DrawOrder[i]];
            if (s.stepProc != nullptr) s.stepProc(s);
        }
    }
};

// Launched with a speed of 4 pixels a tick that grows by one every tick: after n ticks it has
// fallen 4n + n(n - 1) / 2 pixels, straight down. The tick that takes it past the bottom edge
// finishes it; the next frame frees its slot.
TEST_P(Falling, DropsFrom4PixelsATickGainingOneEachTickUntilPastTheBottom) {
    const FallCase& c = GetParam();
    if (c.piece) {
        LaunchFallingPiece(c.column, c.row);
    } else {
        LaunchDustSpeck(c.x, c.y);
    }
    ASSERT_EQ(engine::count, 1);
    const Sprite& s = engine::SpritePool[engine::DrawOrder[0]];
    const int x0 = c.piece ? c.column * CellSize : c.x;
    const int y0 = c.piece ? c.row * CellSize : c.y;
    ASSERT_EQ(s.x, x0);
    ASSERT_EQ(s.y, y0);

    int finishedAt = 0;
    for (int n = 1; n <= c.lastStep + 5 && finishedAt == 0; ++n) {
        Tick();
        ASSERT_EQ(engine::count, 1) << "freed before it finished, after " << n << " ticks";
        EXPECT_EQ(s.x, x0) << "after " << n << " ticks";
        EXPECT_EQ(s.y, y0 + 4 * n + n * (n - 1) / 2) << "after " << n << " ticks";
        EXPECT_EQ(s.prevY, y0 + 4 * (n - 1) + (n - 1) * (n - 2) / 2) << "after " << n << " ticks";
        if (s.state == engine::kStateFinished) finishedAt = n;
    }
    EXPECT_EQ(finishedAt, c.lastStep);
    Tick();
    EXPECT_EQ(engine::count, 0) << "the slot is freed by the frame after the last step";
}

INSTANTIATE_TEST_SUITE_P(Launches, Falling, ::testing::ValuesIn(kFalls),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
