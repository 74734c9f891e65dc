/*
 * Keeps a fixed pool of sprites and moves, marks and draws them through the procedures stored in
 * each one. The first count entries of DrawOrder name the live slots, and FreeSlots from index
 * count upwards holds the free ones, so creating and removing change both arrays at the same
 * index. Composition first calls dirtyProc, which compares the previous values with the current
 * ones, then drawProc, and frees finished sprites before stepProc prepares the next frame.
 */
#include "engine/sprites.h"

namespace engine {

Sprite SpritePool[kPoolSize];
std::int16_t DrawOrder[kPoolSize];
// Every slot is free from program start, so the pool is consistent before the first
// ResetSprites: the free stack must hold each slot once, not 64 zeros.
std::int16_t FreeSlots[kPoolSize] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
std::int16_t count = 0;

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;

// The new position along one axis for the sprite's motion mode.
std::int16_t Move(std::int16_t mode, std::int16_t prev, std::int16_t pos, std::int16_t delta,
                  int prevSize, int size, const std::int16_t* offsets, std::int16_t& accum,
                  int prevFrame, int frame) {
    auto offset = [offsets](int f) { return offsets && f >= 0 ? offsets[f] : 0; };
    switch (mode) {
        // Keeps the centre still when the size changes: from 100 with size 40 to size 30 gives 100
        // + 5 = 105, and both centres are 120.
        case 2:
            return static_cast<std::int16_t>(prev + (prevSize - size) / 2 + delta);
        // Keeps the far edge still: from 100 with size 40 to size 30 gives 110, and both end at
        // 140.
        case 3:
            return static_cast<std::int16_t>(prev + prevSize - size + delta);
        // Adds the offset of the frame being left, and only when the frame really changes.
        case 4:
            return static_cast<std::int16_t>(prev + delta +
                                             (frame != prevFrame ? offset(prevFrame) : 0));
        // Ignores the old position: accum carries the path without offsets, so it must already
        // include the starting place.
        case 5:
            accum = static_cast<std::int16_t>(accum + delta);
            return static_cast<std::int16_t>(offset(frame) + accum);
        default:
            return static_cast<std::int16_t>(pos + delta);
    }
}

void AdvanceFrame(Sprite& s) {
    if (s.sequence) {
        ++s.sequenceIndex;
        // The index moves before it is read, so {3, 5, -1} entered at index 0 shows 5, then 3,
        // then 5.
        if (s.sequence[s.sequenceIndex] == -1) s.sequenceIndex = 0;
        s.frame = s.sequence[s.sequenceIndex];
    } else if (s.pingPong && s.backwards) {
        --s.frame;
        if (s.frame < s.firstFrame) {
            s.backwards = 0;
            s.frame = static_cast<std::int16_t>(s.firstFrame + 1);
        }
    } else if (s.pingPong) {
        ++s.frame;
        // Turns round without repeating the end frame: frames 0 to 3 run 0, 1, 2, 3, 2, 1, 0, 1.
        if (s.frame > s.lastFrame) {
            s.backwards = 1;
            s.frame = static_cast<std::int16_t>(s.lastFrame - 1);
        }
    } else {
        ++s.frame;
        if (s.frame > s.lastFrame) s.frame = s.firstFrame;
    }
}

// Followers that name this sprite as parent lose it, and composition then steps them as top-level
// sprites. The walk needs nextLink, so the links are cleared last.
void Unlink(Sprite& s) {
    for (Sprite* c = s.nextLink; c; c = c->nextLink) {
        if (c->parent == &s) c->parent = nullptr;
    }
    if (s.nextLink) s.nextLink->prevLink = s.prevLink;
    if (s.prevLink) s.prevLink->nextLink = s.nextLink;
    s.parent = s.nextLink = s.prevLink = nullptr;
}

// The drawable row of the sprite's current frame, or null: a sprite without frames, or a row
// without an image, draws nothing.
const FrameEntry* DrawableFrame(const Sprite& s) {
    const FrameEntry* r = SpriteFrame(s, s.frame);
    return r && r->image ? r : nullptr;
}

void AddFrameRect(const Sprite& s, HRGN region, int x, int y, int f) {
    const FrameEntry* r = SpriteFrame(s, f);
    if (r && r->image) AddRectToRegion(region, x, y, x + r->width, y + r->height);
}

}  // namespace

// Turns a frame number within the set into a table row. Sets 1 and 2 list no images, so their
// sprites get null here, count as size 0 and need draw and dirty procedures of their own to
// appear.
const FrameEntry* SpriteFrame(const Sprite& sprite, int f) {
    if (sprite.set < 0 || sprite.set >= kSpriteSets) return nullptr;
    if (f < 0 || f >= SpriteSetTable[sprite.set].imageCount) return nullptr;
    const int r = FirstRow[sprite.set] + f;
    return r >= 0 && r < kFrameRows ? &FrameTable[r] : nullptr;
}

int FrameWidth(const Sprite& sprite, int f) {
    const FrameEntry* r = SpriteFrame(sprite, f);
    return r ? r->width : 0;
}

int FrameHeight(const Sprite& sprite, int f) {
    const FrameEntry* r = SpriteFrame(sprite, f);
    return r ? r->height : 0;
}

// Returns the position in DrawOrder, not the pool slot, or -1 when the pool is full. Sorting or
// removing sprites can put another sprite at that position.
std::int16_t CreateSprite(std::int16_t set, std::int16_t drawType) {
    if (count >= kPoolSize) return -1;
    const std::int16_t slot = FreeSlots[count];
    DrawOrder[count] = slot;
    const std::int16_t position = count;
    ++count;

    Sprite& s = SpritePool[slot];
    s.set = set;
    // For a linked sprite, 0 makes the first step pass only set this to 1, so it is shown once
    // before it moves.
    s.prevState = 0;
    s.state = kStateShown;
    s.pendingState = -1;
    s.drawType = drawType;
    s.frame = s.prevFrame = s.firstFrame = 0;
    const bool inTable = set >= 0 && set < kSpriteSets;
    // Ten images give 9; a set without images gives -1, which makes plain stepping fall back to
    // frame 0 each time.
    s.lastFrame = inTable ? static_cast<std::int16_t>(SpriteSetTable[set].imageCount - 1) : 0;
    s.sequence = nullptr;
    s.sequenceIndex = s.pingPong = s.backwards = s.frameDelay = s.tickCount = 0;
    s.prevX = s.prevY = s.x = s.y = s.dx = s.dy = 0;
    s.xMode = s.yMode = 1;
    s.imageRop = SRCPAINT;
    switch (drawType) {
        case 2:
            s.drawProc = DrawSingleColour;
            s.colour = kWhite;
            break;
        case 3:
            s.drawProc = DrawTwoPass;
            s.maskRop = SRCAND;
            s.colour = kWhite;
            break;
        default:
            s.drawProc = DrawMasked;
            s.maskRop = SRCAND;
            break;
    }
    s.dirtyProc = AddDirtyRects;
    s.stepProc = StepSprite;
    s.afterStep = nullptr;
    s.parent = s.prevLink = s.nextLink = nullptr;
    return position;
}

void StepSprite(Sprite& s) {
    s.prevState = s.state;
    s.prevFrame = s.frame;
    s.prevX = s.x;
    s.prevY = s.y;
    // A requested state waits until here, after the drawing, so that the next frame sees prevState
    // differ and redraws the area.
    if (s.pendingState >= 0) {
        s.state = s.pendingState;
        s.pendingState = -1;
    }
    ++s.tickCount;
    // The previous values are already updated, so a waiting sprite does not look moved again. With
    // frameDelay 2 it advances on each third step.
    if (s.tickCount <= s.frameDelay) return;
    s.tickCount = 0;

    // The frame changes before the move because Move compares the old and new sizes.
    AdvanceFrame(s);
    s.x = Move(s.xMode, s.prevX, s.x, s.dx, FrameWidth(s, s.prevFrame), FrameWidth(s, s.frame),
               s.xOffsets, s.xAccum, s.prevFrame, s.frame);
    s.y = Move(s.yMode, s.prevY, s.y, s.dy, FrameHeight(s, s.prevFrame), FrameHeight(s, s.frame),
               s.yOffsets, s.yAccum, s.prevFrame, s.frame);
    if (s.afterStep) s.afterStep(s);
}

void RemoveDeadSprites() {
    int i = 0;
    while (i < count) {
        Sprite& s = SpritePool[DrawOrder[i]];
        if (s.state != kStateFinished) {
            ++i;
            continue;
        }
        Unlink(s);
        --count;
        FreeSlots[count] = DrawOrder[i];
        // The last live entry fills the gap, so i stays put to test it too. With {5, 2, 7} and 5
        // finished, the order becomes {7, 2} and slot 5 goes to FreeSlots[2]. The slot must be
        // saved before this overwrites it.
        DrawOrder[i] = DrawOrder[count];
    }
}

void ResetSprites() {
    count = 0;
    for (int i = 0; i < kPoolSize; ++i) FreeSlots[i] = static_cast<std::int16_t>(i);
}

void AddDirtyRects(Sprite& s, HRGN region) {
    const bool changed =
        s.prevState != s.state ||
        (s.state == kStateShown && (s.prevX != s.x || s.prevY != s.y || s.prevFrame != s.frame));
    // An unchanged sprite adds no area but is still drawn, so the clip repairs whatever part of it
    // a neighbour uncovered.
    if (!changed) return;
    // Where it was last drawn, also when it was not shown then; where it is drawn now.
    AddFrameRect(s, region, s.prevX, s.prevY, s.prevFrame);
    if (s.state == kStateShown) AddFrameRect(s, region, s.x, s.y, s.frame);
}

void AddRectToRegion(HRGN region, int left, int top, int right, int bottom) {
    const HRGN temp = CreateRectRgn(left, top, right, bottom);
    if (!temp) return;
    CombineRgn(region, region, temp, RGN_OR);
    DeleteObject(temp);
}

void DrawMasked(Sprite& s, HDC target, HDC source) {
    const FrameEntry* r = DrawableFrame(s);
    if (!r) return;
    HBITMAP mask = r->mask;
    if (!mask) {
        const FrameEntry* first = SpriteFrame(s, 0);
        if (first) mask = first->mask;
    }
    if (mask) {
        // With SRCAND, the mask's black part cuts a hole for SRCPAINT to fill. The reverse order
        // would wipe out the image.
        SelectObject(source, mask);
        BitBlt(target, s.x, s.y, r->width, r->height, source, 0, 0, s.maskRop);
    }
    SelectObject(source, r->image);
    BitBlt(target, s.x, s.y, r->width, r->height, source, 0, 0, s.imageRop);
}

void DrawSingleColour(Sprite& s, HDC target, HDC source) {
    const FrameEntry* r = DrawableFrame(s);
    if (!r) return;
    // GDI draws the 0 bits of a monochrome bitmap in the text colour and the 1 bits in the
    // background colour. Black under SRCPAINT leaves the target as it was, so only the 0 bits add
    // colour.
    const COLORREF text = SetTextColor(target, s.colour);
    const COLORREF background = SetBkColor(target, kBlack);
    SelectObject(source, r->image);
    BitBlt(target, s.x, s.y, r->width, r->height, source, 0, 0, s.imageRop);
    // Monochrome masks drawn later into the same target take their colours from it, so both must
    // be put back.
    SetTextColor(target, text);
    SetBkColor(target, background);
}

void DrawTwoPass(Sprite& s, HDC target, HDC source) {
    const FrameEntry* r = DrawableFrame(s);
    if (!r) return;
    // The same bitmap serves as mask and then as image. For 0 bits, 0x0000FF over 0x00FF00 becomes
    // 0 and then 0x0000FF, where a single SRCPAINT would mix them to 0x00FFFF.
    const COLORREF text = SetTextColor(target, kBlack);
    const COLORREF background = SetBkColor(target, kWhite);
    SelectObject(source, r->image);
    BitBlt(target, s.x, s.y, r->width, r->height, source, 0, 0, s.maskRop);
    SetTextColor(target, s.colour);
    SetBkColor(target, kBlack);
    BitBlt(target, s.x, s.y, r->width, r->height, source, 0, 0, s.imageRop);
    SetTextColor(target, text);
    SetBkColor(target, background);
}

}  // namespace engine
