// The off-screen surfaces of the client's size: the frame being composed, the background under
// the sprites, the desktop snapshot, and the source DC that bitmaps are lent to for copies.
#pragma once

#include <cstdint>

#include "platform/win16.h"

namespace engine {

// The client area's size, read once when the saver window is created.
extern std::int16_t ClientWidth;
extern std::int16_t ClientHeight;
void SetClientSize(std::int16_t width, std::int16_t height);

extern HDC ComposeDC;
extern HDC SpriteDC;
extern HDC BackgroundDC;  // 0 = no background surface
extern HBITMAP ComposeBitmap;
extern HBITMAP BackgroundBitmap;
extern HBITMAP SnapshotBitmap;  // 0 = no snapshot
// What ComposeDC and BackgroundDC held before their bitmaps were selected; 0 = nothing.
extern HGDIOBJ SavedComposeBitmap;
extern HGDIOBJ SavedBackgroundBitmap;

// 0 when ComposeDC, SpriteDC and ComposeBitmap exist, else 1; what was made stays either way.
// Only palette mode 0 (none) is used.
int CreateSurfaces(HDC screenDC, int withBackground, int withSnapshot, int paletteMode);
void DestroySurfaces();

void CopyScreenToBackground(HDC screenDC);
void CopyScreenToSnapshot(HDC screenDC);
void CopySnapshotToBackground();
void CopyBackgroundToScreen(HDC screenDC);

}  // namespace engine
