// A completed cell's picture drops off the bottom of the screen with growing speed; the blade
// sheds twinkling dust that falls the same way.
#include "scene/pieces.h"

#include <cstdint>

#include "engine/random.h"
#include "engine/surfaces.h"
#include "scene/grid.h"

using engine::Sprite;

namespace {

constexpr std::int16_t FallingPieceSet = 1;
constexpr std::int16_t DustSpeckSet = 2;
constexpr std::int16_t StartSpeed = 4;

// Creates a sprite for the scene; nullptr when the pool is full (the sprite is skipped).
Sprite* Launch(std::int16_t set, int x, int y) {
    // CreateSprite gives a place in DrawOrder, not in the pool, so the sprite is reached through
    // DrawOrder.
    const std::int16_t position = engine::CreateSprite(set, 1);
    if (position < 0) return nullptr;
    Sprite& sprite = engine::SpritePool[engine::DrawOrder[position]];
    sprite.x = sprite.prevX = static_cast<std::int16_t>(x);
    sprite.y = sprite.prevY = static_cast<std::int16_t>(y);
    sprite.dy = StartSpeed;
    sprite.afterStep = FallHook;
    return &sprite;
}

}  // namespace

void LaunchFallingPiece(int column, int row) {
    Sprite* piece = Launch(FallingPieceSet, column * CellSize, row * CellSize);
    if (piece == nullptr) return;
    // The source square in the snapshot, kept here because x and y change with the fall.
    piece->user1 = static_cast<std::int16_t>(column * CellSize);
    piece->user2 = static_cast<std::int16_t>(row * CellSize);
    piece->dirtyProc = PieceDirtyRects;
    piece->drawProc = DrawPiece;
}

void LaunchDustSpeck(int x, int y) {
    Sprite* speck = Launch(DustSpeckSet, x, y);
    if (speck == nullptr) return;
    speck->dirtyProc = DustDirtyRects;
    speck->drawProc = DrawDust;
}

// Adds one to the speed at each call, so dy runs 4, 5, 6 and so on. The sprite ends only once its
// top edge is below the client area.
void FallHook(Sprite& sprite) {
    if (sprite.y > engine::ClientHeight) sprite.state = engine::kStateFinished;
    sprite.dy = static_cast<std::int16_t>(sprite.dy + 1);
}

// Covers the square just left as well as the one now occupied, so that the old picture is
// repainted too.
void PieceDirtyRects(Sprite& sprite, HRGN region) {
    engine::AddRectToRegion(region, sprite.prevX, sprite.prevY, sprite.prevX + CellSize,
                            sprite.prevY + CellSize);
    engine::AddRectToRegion(region, sprite.x, sprite.y, sprite.x + CellSize, sprite.y + CellSize);
}

void DustDirtyRects(Sprite& sprite, HRGN region) {
    // These bounds must enclose each pixel DrawDust can set: x - 3 to x + 2 and y to y + 9, as
    // right and bottom edges are exclusive.
    engine::AddRectToRegion(region, sprite.prevX - 3, sprite.prevY, sprite.prevX + 3,
                            sprite.prevY + 10);
    engine::AddRectToRegion(region, sprite.x - 3, sprite.y, sprite.x + 3, sprite.y + 10);
}

void DrawPiece(Sprite& sprite, HDC dc, HDC spriteDC) {
    if (!engine::SnapshotBitmap) return;
    const RECT square{sprite.x, sprite.y, sprite.x + CellSize, sprite.y + CellSize};
    // The picture goes one pixel inside on each side, 78 by 78, so this fill remains as a black
    // outline.
    FillRect(dc, &square, HBRUSH{GetStockObject(BLACK_BRUSH)});
    SelectObject(spriteDC, engine::SnapshotBitmap);
    BitBlt(dc, sprite.x + 1, sprite.y + 1, CellSize - 2, CellSize - 2, spriteDC, sprite.user1 + 1,
           sprite.user2 + 1, SRCCOPY);
}

void DrawDust(Sprite& sprite, HDC dc, HDC /*spriteDC*/) {
    // Places and colours are picked afresh at each call, which makes the speck twinkle. Points may
    // coincide, so fewer than five can show.
    for (int i = 0; i < 5; ++i) {
        const int px = sprite.x - 3 + engine::RandomBelow(6);
        const int py = sprite.y + engine::RandomBelow(10);
        const COLORREF colour = engine::RandomBelow(2) == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
        SetPixel(dc, px, py, colour);
    }
}
