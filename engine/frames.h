// The frame table that holds every picture a sprite shows, the static table of sprite sets,
// and the loading and freeing of a set's bitmaps from the program's resources.
#pragma once

#include <cstdint>

#include "platform/win16.h"

namespace engine {

constexpr int kFrameRows = 10;
constexpr int kSpriteSets = 3;

struct FrameEntry {
    HBITMAP image;  // 0 = none
    HBITMAP mask;   // 0 = none: the set's first row lends its mask
    std::int16_t width = 0;
    std::int16_t height = 0;
};

struct SpriteSet {
    const char* imageFormat;  // one %02d for the frame number
    const char* maskFormat;
    std::int16_t imageCount;
    std::int16_t maskCount;
};

extern FrameEntry FrameTable[kFrameRows];
extern const SpriteSet SpriteSetTable[kSpriteSets];
// Row of the FrameTable at which each set begins; set when the set is loaded.
extern std::int16_t FirstRow[kSpriteSets];
// Where the next loaded image goes; the loader start resets it to 0.
extern std::int16_t NextFreeRow;

// The module whose bitmap resources LoadSpriteSet reads: the program's instance.
void SetProgramModule(HINSTANCE module);
HINSTANCE ProgramModule();

// 0 when every image and mask of the set loaded, 1 otherwise (what loaded stays).
int LoadSpriteSet(HDC screenDC, std::int16_t set);
int LoadFrameImage(HDC screenDC, HINSTANCE module, LPCSTR name, FrameEntry& row);
void FreeSpriteSet(std::int16_t set);
void FreeFrameEntry(FrameEntry& row);

}  // namespace engine
