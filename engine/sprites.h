// The sprite pool: 64 fixed records, the draw order and the free-slot stack, one tick of
// animation and motion, and the routines a sprite carries unless the scene gives it its own.
#pragma once

#include <cstdint>

#include "engine/frames.h"
#include "platform/win16.h"

namespace engine {

constexpr int kPoolSize = 64;

// Values of `state`; any other value is hidden.
constexpr std::int16_t kStateShown = 2;
constexpr std::int16_t kStateFinished = 3;

struct Sprite;
using DirtyProc = void (*)(Sprite& sprite, HRGN region);
using DrawProc = void (*)(Sprite& sprite, HDC target, HDC source);
using StepProc = void (*)(Sprite& sprite);

struct Sprite {
    std::int16_t set;  // negative: no set
    std::int16_t prevState;
    std::int16_t state;
    std::int16_t pendingState;  // -1: none
    std::int16_t drawType;
    std::int16_t frame;
    std::int16_t prevFrame;
    std::int16_t firstFrame;
    std::int16_t lastFrame;
    const std::int16_t* sequence;  // frame numbers ended by -1; null: range animation
    std::int16_t sequenceIndex;
    std::int16_t pingPong;
    std::int16_t backwards;
    std::int16_t frameDelay;
    std::int16_t tickCount;
    std::int16_t prevX;
    std::int16_t prevY;
    std::int16_t x;
    std::int16_t y;
    std::int16_t dx;
    std::int16_t dy;
    std::int16_t xMode;
    std::int16_t yMode;
    const std::int16_t* xOffsets;  // per frame, for modes 4 and 5
    const std::int16_t* yOffsets;
    std::int16_t xAccum;
    std::int16_t yAccum;
    DWORD maskRop;
    DWORD imageRop;
    COLORREF colour;
    std::int16_t user1;
    std::int16_t user2;
    std::int16_t user3;
    DirtyProc dirtyProc;
    DrawProc drawProc;
    StepProc stepProc;
    StepProc afterStep;
    Sprite* parent;
    Sprite* prevLink;
    Sprite* nextLink;
};

extern Sprite SpritePool[kPoolSize];
// DrawOrder[0..count-1]: slots in use, in drawing order. FreeSlots[count..63]: the free slots.
extern std::int16_t DrawOrder[kPoolSize];
extern std::int16_t FreeSlots[kPoolSize];
extern std::int16_t count;

// Frame f of the sprite's set: its FrameTable row, or null when the sprite has no such frame
// (no set, a set without images, or f outside the set).
const FrameEntry* SpriteFrame(const Sprite& sprite, int f);
// W(f) and H(f): the size of frame f, 0 when the sprite has no such frame.
int FrameWidth(const Sprite& sprite, int f);
int FrameHeight(const Sprite& sprite, int f);

// Position in DrawOrder of the new sprite, or -1 when every slot is in use.
std::int16_t CreateSprite(std::int16_t set, std::int16_t drawType);
void StepSprite(Sprite& sprite);
void RemoveDeadSprites();
void ResetSprites();

void AddDirtyRects(Sprite& sprite, HRGN region);
void AddRectToRegion(HRGN region, int left, int top, int right, int bottom);
void DrawMasked(Sprite& sprite, HDC target, HDC source);
void DrawSingleColour(Sprite& sprite, HDC target, HDC source);
void DrawTwoPass(Sprite& sprite, HDC target, HDC source);

}  // namespace engine
