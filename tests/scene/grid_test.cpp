// The cell grid and the blade's cutting, stepped as the frame composition's step pass does
// (without drawing), over frame sizes like the program's blade frames.
#include "scene/grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "scene/sound.h"

namespace {

using engine::Sprite;

class GridTest : public ::testing::Test {
  protected:
    void SetUpClient(int width, int height) {
        // The blade's frames: 22 x 40 upright (0-4), 40 x 22 lying (5-9).
        for (int f = 0; f < engine::kFrameRows; ++f) {
            engine::FrameTable[f].width = f < 5 ? 22 : 40;
            engine::FrameTable[f].height = f < 5 ? 40 : 22;
        }
        engine::FirstRow[0] = 0;
        engine::SetClientSize(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
        engine::SeedRandom(12345);
        engine::ResetSprites();
        InitGrid();
    }

    // One step pass: every top-level sprite stepped, finished ones removed.
    static void StepAll() {
        engine::RemoveDeadSprites();
        const int n = engine::count;
        for (int i = 0; i < n; ++i) {
            Sprite& s = engine::SpritePool[engine::DrawOrder[i]];
            if (s.stepProc != nullptr) s.stepProc(s);
        }
    }

    static Sprite& Cutter() { return engine::SpritePool[engine::DrawOrder[0]]; }

    // Puts the fresh blade on a chosen cell, as StartCutter would have.
    static void MoveCutterTo(int cell) {
        Sprite& c = Cutter();
        OpenCells[0] = static_cast<std::int16_t>(c.user1);  // give the picked cell back
        for (int i = 0; i < OpenCount; ++i) {
            if (OpenCells[i] == cell) OpenCells[i] = OpenCells[0];
        }
        OpenCells[0] = static_cast<std::int16_t>(cell);
        c.user1 = static_cast<std::int16_t>(cell);
        c.x = c.prevX = static_cast<std::int16_t>((cell % Columns) * CellSize);
        c.y = c.prevY = static_cast<std::int16_t>((cell / Columns) * CellSize - 17);
    }

    static int SpritesOfSet(int set) {
        int n = 0;
        for (int i = 0; i < engine::count; ++i)
            n += engine::SpritePool[engine::DrawOrder[i]].set == set;
        return n;
    }
};

TEST_F(GridTest, GridSizeFollowsTheClientAndIsCappedAt25) {
    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {{640, 480, 8, 6}, {1024, 768, 12, 9}, {2000, 2100, 25, 25},
                          {240, 160, 3, 2}, {79, 480, 0, 6},    {640, 79, 8, 0}};
    for (const Case& c : cases) {
        SetUpClient(c.width, c.height);
        EXPECT_EQ(Columns, c.columns) << c.width;
        EXPECT_EQ(Rows, c.rows) << c.height;
        EXPECT_EQ(CellCount, c.columns * c.rows);
        EXPECT_EQ(OpenCount, CellCount);
    }
}

TEST_F(GridTest, AClientSmallerThanOneCellStartsNoBlade) {
    SetUpClient(79, 60);
    StartCutter();
    EXPECT_EQ(engine::count, 0);
    EXPECT_EQ(OpenCount, 0);
}

TEST_F(GridTest, AOneCellGridIsFinishedOnTheFirstStepWithoutDust) {
    SetUpClient(80, 80);
    StartCutter();
    StepAll();
    EXPECT_EQ(CellGrid[0][0], CellComplete);
    EXPECT_EQ(OpenCount, 0);
    EXPECT_EQ(Cutter().state, engine::kStateFinished);
    EXPECT_EQ(engine::ClearedSquares.count, 1);
    EXPECT_EQ(SpritesOfSet(1), 1);  // the falling piece
    EXPECT_EQ(SpritesOfSet(2), 0);  // no dust on the finishing step
}

TEST_F(GridTest, TheTopLeftCellSkipsItsBorderEdgesOnTheFirstStep) {
    SetUpClient(160, 160);
    StartCutter();
    MoveCutterTo(0);
    StepAll();
    const Sprite& c = Cutter();
    EXPECT_EQ(c.user3, 2);  // on the right edge
    EXPECT_EQ(c.x, 80);
    EXPECT_EQ(c.y, -17);
    EXPECT_EQ(c.dy, 1);
    EXPECT_EQ(c.user2, 1);  // jumped: no cut line this frame
    EXPECT_EQ(CellGrid[0][0], CellTopDone);
}

TEST_F(GridTest, AnEdgeTakes58StepsAndTheBladeTurnsOntoTheTop) {
    SetUpClient(240, 240);
    StartCutter();
    MoveCutterTo(4);  // the middle cell: no edge is on the border
    int steps = 0;
    while (Cutter().user3 == 0 && steps < 200) {
        StepAll();
        ++steps;
    }
    EXPECT_EQ(steps, 58);
    const Sprite& c = Cutter();
    EXPECT_EQ(c.user3, 1);
    EXPECT_EQ(c.x, 80 + 57);
    EXPECT_EQ(c.y, 80);
    EXPECT_EQ(c.dx, -1);
    EXPECT_EQ(c.dy, 0);
    EXPECT_EQ(c.frame, 9);
    EXPECT_EQ(CellGrid[1][1], CellLeftDone);
}

TEST_F(GridTest, AnEnclosedUntouchedCellCompletesWithItsLastNeighbour) {
    SetUpClient(240, 240);
    // Around the middle cell: left and upper complete, right cut on its left edge, lower cut
    // on its top edge.
    CellGrid[0][1] = CellComplete;
    CellGrid[1][0] = CellComplete;
    CellGrid[2][1] = CellLeftDone;
    CellGrid[1][2] = CellTopDone;
    CheckNeighbours(2, 1);
    EXPECT_EQ(CellGrid[1][1], CellComplete);
    for (int i = 0; i < OpenCount; ++i) EXPECT_NE(OpenCells[i], 4);
    EXPECT_EQ(OpenCount, 8);
    ASSERT_EQ(engine::ClearedSquares.count, 1);
    EXPECT_EQ(engine::ClearedSquares.entries[0].x, 80);
    EXPECT_EQ(engine::ClearedSquares.entries[0].y, 80);
}

TEST_F(GridTest, CompletionPropagatesDepthFirstLeftRightUpDown) {
    SetUpClient(240, 80);  // one row of three
    // The blade finishes the middle cell; both untouched neighbours then have every shared
    // edge cut (the others are the border) and follow it, the left one first.
    CellGrid[1][0] = CellRightDone;
    CompleteCell(1, 0);
    ASSERT_EQ(engine::ClearedSquares.count, 3);
    EXPECT_EQ(engine::ClearedSquares.entries[0].x, 80);
    EXPECT_EQ(engine::ClearedSquares.entries[1].x, 0);    // left first
    EXPECT_EQ(engine::ClearedSquares.entries[2].x, 160);  // then right
}

TEST_F(GridTest, AWholeCycleCompletesEveryCellAndEndsTheBlade) {
    SetUpClient(240, 160);
    StartCutter();
    std::vector<int> requests;  // step number of each sound request, and the clip
    std::vector<int> clips;
    int step = 0;
    while (engine::count > 0 && Cutter().set == 0 && Cutter().state != engine::kStateFinished &&
           step < 20000) {
        RequestedClip = -1;
        StepAll();
        ++step;
        if (RequestedClip >= 0) {
            requests.push_back(step);
            clips.push_back(RequestedClip);
        }
    }
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) EXPECT_EQ(CellGrid[c][r], CellComplete);
    }
    EXPECT_EQ(OpenCount, 0);
    EXPECT_EQ(engine::ClearedSquares.count, 6);
    // Requests come four steps apart, alternating between the clips, also across edges.
    ASSERT_GT(requests.size(), 10u);
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_GE(requests[i] - requests[i - 1], 4) << i;
    }
    int alternations = 0;
    for (std::size_t i = 1; i < clips.size(); ++i) alternations += clips[i] != clips[i - 1];
    EXPECT_GT(alternations, static_cast<int>(clips.size()) / 2);
}

}  // namespace
