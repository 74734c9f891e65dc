// The cell grid of 80 by 80 pixel squares and the blade that cuts it.
#pragma once

#include <cstdint>

#include "engine/sprites.h"
#include "platform/win16.h"

constexpr int CellSize = 80;
constexpr int MaxColumns = 25;
constexpr int MaxRows = 25;

// Cell states
constexpr WORD CellUntouched = 0;
// The order of these values matters: TryCompleteCell compares with >=, so a left neighbour at
// CellRightDone or beyond counts as having cut the shared edge.
constexpr WORD CellLeftDone = 1;
constexpr WORD CellTopDone = 2;
constexpr WORD CellRightDone = 3;
constexpr WORD CellComplete = 4;

extern std::int16_t Columns;
extern std::int16_t Rows;
extern std::int16_t CellCount;
extern WORD CellGrid[MaxColumns][MaxRows];  // [column][row]
// Holds cell numbers, row * Columns + column. Only the first OpenCount entries are live, because a
// removal moves the last one into the gap.
extern std::int16_t OpenCells[MaxColumns * MaxRows];
extern std::int16_t OpenCount;

void InitGrid();
void StartCutter();
void CutterStep(engine::Sprite& cutter);
void DrawCutter(engine::Sprite& cutter, HDC dc, HDC spriteDC);
std::int16_t PickOpenCell();
void CheckNeighbours(int column, int row);
void TryCompleteCell(int column, int row);
void CompleteCell(int column, int row);
