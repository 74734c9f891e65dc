// Frame composition: once per tick, rebuild off screen only what changed, show it, free the
// finished sprites and step every sprite. Also the squares the scene turns black for good.
#pragma once

#include <cstdint>

#include "platform/win16.h"

namespace engine {

constexpr int kMaxClearedSquares = 625;  // one per cell of the largest grid, 25 x 25
constexpr int kSquareSize = 80;

struct ClearedSquare {
    std::int16_t x;
    std::int16_t y;
};

// Squares completed since the last frame, to paint black in the frame and the background.
struct ClearedSquareList {
    ClearedSquare entries[kMaxClearedSquares];
    std::int16_t count;
};
extern ClearedSquareList ClearedSquares;

// An append to a full list is ignored.
void AppendClearedSquare(std::int16_t x, std::int16_t y);
void EmptyClearedSquares();

void ComposeFrame(HDC screenDC);
void SortDrawOrder();
void AddClearedSquaresToRegion(HRGN region);
void PaintClearedSquares(HDC target);

}  // namespace engine
