// The short-lived sprites of the cutting: falling pieces of the desktop and dust specks.
#pragma once

#include "engine/sprites.h"
#include "platform/win16.h"

void LaunchFallingPiece(int column, int row);
void LaunchDustSpeck(int x, int y);

void FallHook(engine::Sprite& sprite);
void PieceDirtyRects(engine::Sprite& sprite, HRGN region);
void DustDirtyRects(engine::Sprite& sprite, HRGN region);
void DrawPiece(engine::Sprite& sprite, HDC dc, HDC spriteDC);
void DrawDust(engine::Sprite& sprite, HDC dc, HDC spriteDC);
