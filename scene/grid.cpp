// The blade visits the cells in random order and cuts each outline edge by edge: down the left
// edge, leftwards along the top, down the right edge, leftwards along the bottom. Edges on the
// screen border or already cut by a neighbour are skipped. A cell whose four edges are cut is
// complete: its square turns black and its picture falls.
#include "scene/grid.h"

#include "engine/compose.h"
#include "engine/frames.h"
#include "engine/random.h"
#include "engine/surfaces.h"
#include "scene/pieces.h"
#include "scene/sound.h"

using engine::Sprite;

std::int16_t Columns = 0;
std::int16_t Rows = 0;
std::int16_t CellCount = 0;
WORD CellGrid[MaxColumns][MaxRows];
std::int16_t OpenCells[MaxColumns * MaxRows];
std::int16_t OpenCount = 0;

namespace {

// Cut phases (user3): which edge of the cell the blade is on.
constexpr std::int16_t PhaseLeft = 0;
constexpr std::int16_t PhaseTop = 1;
constexpr std::int16_t PhaseRight = 2;
[[maybe_unused]] constexpr std::int16_t PhaseBottom = 3;  // the phase after PhaseRight

// The upright blade starts this far above the cell's top edge; the lying blade this far right
// of the cell's right edge.
constexpr int BladeOverhang = 17;

const engine::FrameEntry& CutterFrame(int frame) {
    return engine::FrameTable[engine::FirstRow[0] + frame];
}
int W(int frame) {
    return CutterFrame(frame).width;
}
int H(int frame) {
    return CutterFrame(frame).height;
}

int ColumnOf(int cell) {
    return cell % Columns;
}
int RowOf(int cell) {
    return cell / Columns;
}

void PlaceUpright(Sprite& cutter, int x, int y) {
    cutter.firstFrame = 0;
    cutter.lastFrame = 4;
    cutter.frame = 4;
    cutter.x = static_cast<std::int16_t>(x);
    cutter.y = static_cast<std::int16_t>(y);
    cutter.dx = 0;
    cutter.dy = 1;
}

void PlaceLying(Sprite& cutter, int column, int row) {
    cutter.firstFrame = 5;
    cutter.lastFrame = 9;
    cutter.frame = 9;
    cutter.x = static_cast<std::int16_t>(column * CellSize + CellSize - W(9) + BladeOverhang);
    cutter.y = static_cast<std::int16_t>(row * CellSize);
}

// Moves the blade on from a finished edge; gives whether the next edge is to be skipped too.
// Gives false after setting state 3 when the last open cell has been completed.
bool LeaveEdge(Sprite& cutter, int column, int row, bool& finished) {
    switch (cutter.user3) {
        case PhaseLeft:
        case PhaseRight: {
            // A vertical edge is finished: go to a horizontal one.
            const bool fromRight = cutter.user3 == PhaseRight;
            PlaceLying(cutter, column, row);
            bool skip;
            if (fromRight) {
                CellGrid[column][row] = CellRightDone;
                cutter.y = static_cast<std::int16_t>(cutter.y + CellSize);
                skip = row == Rows - 1 || CellGrid[column][row + 1] != CellUntouched;
            } else {
                CellGrid[column][row] = CellLeftDone;
                skip = row == 0 || CellGrid[column][row - 1] != CellUntouched;
            }
            cutter.dx = -1;
            cutter.dy = 0;
            cutter.user3 = static_cast<std::int16_t>(cutter.user3 + 1);
            CheckNeighbours(column, row);
            return skip;
        }
        case PhaseTop: {
            CellGrid[column][row] = CellTopDone;
            PlaceUpright(cutter, column * CellSize + CellSize, row * CellSize - BladeOverhang);
            const bool skip = column == Columns - 1 || CellGrid[column + 1][row] != CellUntouched;
            cutter.user3 = PhaseRight;
            CheckNeighbours(column, row);
            return skip;
        }
        default: {
            CompleteCell(column, row);
            if (OpenCount == 0) {
                cutter.state = engine::kStateFinished;
                finished = true;
                return false;
            }
            cutter.user1 = PickOpenCell();
            PlaceUpright(cutter, ColumnOf(cutter.user1) * CellSize,
                         RowOf(cutter.user1) * CellSize - BladeOverhang);
            cutter.user3 = PhaseLeft;
            return false;
        }
    }
}

bool EdgeFinished(const Sprite& cutter, int column, int row) {
    return (cutter.dy != 0 && cutter.y + H(cutter.frame) > row * CellSize + CellSize) ||
           (cutter.dx != 0 && cutter.x < column * CellSize) ||
           (cutter.user3 == PhaseLeft &&
            (column == 0 || CellGrid[column - 1][row] != CellUntouched));
}

}  // namespace

void InitGrid() {
    Columns = static_cast<std::int16_t>(engine::ClientWidth / CellSize);
    if (Columns > MaxColumns) Columns = MaxColumns;
    Rows = static_cast<std::int16_t>(engine::ClientHeight / CellSize);
    if (Rows > MaxRows) Rows = MaxRows;
    CellCount = static_cast<std::int16_t>(Columns * Rows);
    for (int i = 0; i < CellCount; ++i) OpenCells[i] = static_cast<std::int16_t>(i);
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) CellGrid[c][r] = CellUntouched;
    }
    OpenCount = CellCount;
    engine::EmptyClearedSquares();
}

std::int16_t PickOpenCell() {
    const int i = engine::RandomBelow(OpenCount);
    const std::int16_t cell = OpenCells[i];
    --OpenCount;
    OpenCells[i] = OpenCells[OpenCount];
    return cell;
}

void StartCutter() {
    // A client smaller than one cell has nothing to cut.
    if (OpenCount == 0) return;
    const std::int16_t position = engine::CreateSprite(0, 1);
    if (position < 0) return;
    Sprite& cutter = engine::SpritePool[engine::DrawOrder[position]];
    cutter.firstFrame = 0;
    cutter.lastFrame = 4;
    cutter.frame = 4;
    cutter.dy = 1;
    cutter.afterStep = CutterStep;
    cutter.drawProc = DrawCutter;
    cutter.pingPong = 1;
    cutter.user2 = 0;
    cutter.user3 = PhaseLeft;
    cutter.user1 = PickOpenCell();
    cutter.x = cutter.prevX = static_cast<std::int16_t>(ColumnOf(cutter.user1) * CellSize);
    cutter.y = cutter.prevY =
        static_cast<std::int16_t>(RowOf(cutter.user1) * CellSize - BladeOverhang);
}

void CutterStep(Sprite& cutter) {
    const int column = ColumnOf(cutter.user1);
    const int row = RowOf(cutter.user1);
    bool done = EdgeFinished(cutter, column, row);

    if (cutter.frame == cutter.firstFrame) {
        RequestedClip = 0;
    } else if (cutter.frame == cutter.lastFrame) {
        RequestedClip = 1;
    }
    cutter.user2 = 0;

    bool finished = false;
    while (done) {
        // The cell changes only when the bottom edge completes it; re-read it each round.
        const int c = ColumnOf(cutter.user1);
        const int r = RowOf(cutter.user1);
        done = LeaveEdge(cutter, c, r, finished);
        if (finished) return;  // the last cell is done: no dust on this step
        cutter.user2 = 1;
    }

    if (engine::RandomBelow(10) == 0) {
        int y = cutter.y;
        if (cutter.user3 == PhaseLeft || cutter.user3 == PhaseRight) y += H(cutter.frame);
        LaunchDustSpeck(cutter.x, y);
    }
}

void DrawCutter(Sprite& cutter, HDC dc, HDC spriteDC) {
    engine::DrawMasked(cutter, dc, spriteDC);
    if (cutter.user2 != 0) return;  // the blade jumped: no cut to draw this step

    const auto drawCut = [&cutter](HDC target) {
        HGDIOBJ previous = SelectObject(target, GetStockObject(BLACK_PEN));
        if (cutter.dx != 0) {
            MoveTo(target, cutter.x, cutter.y);
            LineTo(target, cutter.prevX + W(cutter.frame) - BladeOverhang, cutter.y);
        } else if (cutter.dy != 0) {
            MoveTo(target, cutter.x, cutter.prevY + BladeOverhang);
            LineTo(target, cutter.x, cutter.y + H(cutter.frame));
        }
        SelectObject(target, previous);
    };
    drawCut(dc);
    if (engine::BackgroundDC) drawCut(engine::BackgroundDC);
}

void CheckNeighbours(int column, int row) {
    if (column > 0 && CellGrid[column - 1][row] == CellUntouched) TryCompleteCell(column - 1, row);
    if (column < Columns - 1 && CellGrid[column + 1][row] == CellUntouched) {
        TryCompleteCell(column + 1, row);
    }
    if (row > 0 && CellGrid[column][row - 1] == CellUntouched) TryCompleteCell(column, row - 1);
    if (row < Rows - 1 && CellGrid[column][row + 1] == CellUntouched) {
        TryCompleteCell(column, row + 1);
    }
}

void TryCompleteCell(int column, int row) {
    const bool leftCut = column == 0 || CellGrid[column - 1][row] >= CellRightDone;
    const bool rightCut = column == Columns - 1 || CellGrid[column + 1][row] >= CellLeftDone;
    const bool topCut = row == 0 || CellGrid[column][row - 1] >= CellComplete;
    const bool bottomCut = row == Rows - 1 || CellGrid[column][row + 1] >= CellTopDone;
    if (!(leftCut && rightCut && topCut && bottomCut)) return;

    CompleteCell(column, row);
    const int cell = row * Columns + column;
    for (int i = 0; i < OpenCount; ++i) {
        if (OpenCells[i] == cell) {
            --OpenCount;
            OpenCells[i] = OpenCells[OpenCount];
        }
    }
}

void CompleteCell(int column, int row) {
    CellGrid[column][row] = CellComplete;
    engine::AppendClearedSquare(static_cast<std::int16_t>(column * CellSize),
                                static_cast<std::int16_t>(row * CellSize));
    LaunchFallingPiece(column, row);
    CheckNeighbours(column, row);
}
