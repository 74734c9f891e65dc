// GDI objects (bitmaps, brushes, pens, regions, fonts, palettes) in one handle space, with the
// stock objects at fixed values below the dynamic range.
#pragma once

#include "platform/gdi_internal.h"

namespace vok::gdi {

enum class ObjectKind { Bitmap, Brush, Pen, Region, Font, Palette };

struct Object {
    ObjectKind kind = ObjectKind::Brush;
    bool stock = false;
    bool dcDefault = false;  // a memory DC's own 1x1 bitmap: goes with its DC
    int uses = 0;            // selections (current or saved) by DCs
    WORD holder = 0;         // bitmaps: the DC holding it, 0 = none

    Surface surface;      // bitmaps
    COLORREF colour = 0;  // brushes, pens
    bool null = false;    // NULL_BRUSH, NULL_PEN and PS_NULL pens draw nothing
    Region region;        // regions
    // A region grown one rectangle at a time through CombineRgn keeps the rectangles here and
    // settles them into `region` in one sweep when it is next read (FindRegion). `hole`, when
    // known, is a pixel inside the bounds that neither holds: while it stays uncovered the
    // region is complex, which is all that CombineRgn has to tell.
    std::vector<RECT> pending;
    POINT hole;
    bool holeKnown = false;
    int fontId = kSystemFont;
};

Object* FindObject(HGDIOBJ h);
Object* FindObject(HGDIOBJ h, ObjectKind kind);  // nullptr when absent or of another kind
// Adds an object and counts it (unless dcDefault). HGDIOBJ{} when the handle space is full.
HGDIOBJ AddObject(Object object);
// Adds a region object holding rect, in storage kept from a freed one when there is one.
HGDIOBJ AddRegionObject(const RECT& rect);
// Frees an object made by AddObject, whatever its uses.
void FreeObject(HGDIOBJ h);

// A DC takes or lets go of an object it selects (or keeps in a saved state).
void HoldObject(HGDIOBJ h, HDC dc);
void DropObject(HGDIOBJ h);

}  // namespace vok::gdi
