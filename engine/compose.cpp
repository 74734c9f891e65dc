#include "engine/compose.h"

#include "engine/frames.h"
#include "engine/sprites.h"
#include "engine/surfaces.h"

namespace engine {

ClearedSquareList ClearedSquares;

namespace {

// Steps every top-level sprite once, and the sprites linked behind it through its chain.
void StepPass() {
    const int n = count;
    for (int i = 0; i < n; ++i) {
        Sprite& sprite = SpritePool[DrawOrder[i]];
        if (sprite.parent) continue;
        if (sprite.stepProc) sprite.stepProc(sprite);
        for (Sprite* c = sprite.nextLink; c; c = c->nextLink) {
            if (c->prevState == 0) {
                c->prevState = 1;  // just linked: shown as it is before its first step
            } else if (c->stepProc) {
                c->stepProc(*c);
            }
        }
    }
}

}  // namespace

void AppendClearedSquare(std::int16_t x, std::int16_t y) {
    if (ClearedSquares.count >= kMaxClearedSquares) return;
    ClearedSquares.entries[ClearedSquares.count] = ClearedSquare{x, y};
    ++ClearedSquares.count;
}

void EmptyClearedSquares() {
    ClearedSquares.count = 0;
}

void ComposeFrame(HDC screenDC) {
    // No palette in this system, so there is none to select and realise.
    HGDIOBJ saved;
    if (FrameTable[0].image) saved = SelectObject(SpriteDC, FrameTable[0].image);

    SortDrawOrder();
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    AddClearedSquaresToRegion(region);
    for (int i = 0; i < count; ++i) {
        Sprite& sprite = SpritePool[DrawOrder[i]];
        if (sprite.dirtyProc) sprite.dirtyProc(sprite, region);
    }

    // Without a region both stay unclipped: the frame is right and costs a full redraw.
    SelectClipRgn(ComposeDC, region);
    SelectClipRgn(screenDC, region);
    if (BackgroundDC) {
        BitBlt(ComposeDC, 0, 0, ClientWidth, ClientHeight, BackgroundDC, 0, 0, SRCCOPY);
    } else {
        BitBlt(ComposeDC, 0, 0, ClientWidth, ClientHeight, HDC{}, 0, 0, BLACKNESS);
    }
    PaintClearedSquares(ComposeDC);
    for (int i = 0; i < count; ++i) {
        Sprite& sprite = SpritePool[DrawOrder[i]];
        if (sprite.drawProc && sprite.state == kStateShown) {
            sprite.drawProc(sprite, ComposeDC, SpriteDC);
        }
    }
    BitBlt(screenDC, 0, 0, ClientWidth, ClientHeight, ComposeDC, 0, 0, SRCCOPY);
    SelectClipRgn(ComposeDC, HRGN{});
    SelectClipRgn(screenDC, HRGN{});

    if (region) DeleteObject(region);
    if (saved) SelectObject(SpriteDC, saved);

    RemoveDeadSprites();
    StepPass();
}

void SortDrawOrder() {
    for (int i = 0; i < count; ++i) {
        for (int j = count - 1; j >= i + 1; --j) {
            // Only a piece before the blade is swapped: pieces are drawn over the blade.
            if (SpritePool[DrawOrder[j - 1]].set == 1 && SpritePool[DrawOrder[j]].set == 0) {
                const std::int16_t t = DrawOrder[j - 1];
                DrawOrder[j - 1] = DrawOrder[j];
                DrawOrder[j] = t;
            }
        }
    }
}

void AddClearedSquaresToRegion(HRGN region) {
    for (int i = 0; i < ClearedSquares.count; ++i) {
        const ClearedSquare& sq = ClearedSquares.entries[i];
        AddRectToRegion(region, sq.x, sq.y, sq.x + kSquareSize, sq.y + kSquareSize);
    }
}

void PaintClearedSquares(HDC target) {
    const HBRUSH black{GetStockObject(BLACK_BRUSH)};
    for (int i = 0; i < ClearedSquares.count; ++i) {
        const ClearedSquare& sq = ClearedSquares.entries[i];
        const RECT rect{sq.x, sq.y, sq.x + kSquareSize, sq.y + kSquareSize};
        FillRect(target, &rect, black);
        // The background has no clip: the square stays black for the rest of the cycle.
        if (BackgroundDC) FillRect(BackgroundDC, &rect, black);
    }
    ClearedSquares.count = 0;
}

}  // namespace engine
