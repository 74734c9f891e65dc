// Filled shapes and pixels, and the primitives the text area draws with.
#include "platform/gdi/draw.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {

// Writes *target only on success. BeforeScreenDrawing runs here, ahead of any pixel access, so it
// is also called for a draw that the clip then swallows whole.
bool GetTarget(HDC h, Target* target) {
    Dc* dc = FindDc(h);
    if (!dc) return false;
    Surface* s = DcSurface(*dc);
    if (!s) return false;
    if (s == &Screen()) BeforeScreenDrawing();
    *target = Target{dc, s, DcOrigin(*dc)};
    return true;
}

// The clip is held in surface coordinates, so the logical rectangle is shifted first: with the
// origin at (100, 50), {0, 0, 10, 10} meets the clip as {100, 50, 110, 60}.
Region ClipTo(Target& target, const RECT& logical) {
    if (RectEmpty(logical)) return Region();
    return EffectiveClip(*target.dc)
        .IntersectRect(OffsetRect(logical, target.origin.x, target.origin.y));
}

void Touched(const Target& target, const Region& drawn) {
    if (target.surface == &Screen()) AddScreenDamage(drawn);
}

void Touched(const Target& target, const RECT& drawn) {
    if (target.surface == &Screen()) AddScreenDamage(drawn);
}

// DrawClipped records the damage itself, so callers need no Touched afterwards.
void FillClipped(Target& t, const RECT& logical, std::uint32_t pixel) {
    if (RectEmpty(logical)) return;
    DrawClipped(t, OffsetRect(logical, t.origin.x, t.origin.y),
                [&](const RECT& r) { FillPixels(*t.surface, r, pixel); });
}

// Does no clipping or recording of its own; FillArea intersects the area with the clip before the
// call and calls Touched after it.
void FillRegion(Surface& surface, const Region& area, std::uint32_t pixel) {
    for (const RECT& r : area.Rects()) FillPixels(surface, r, pixel);
}

std::uint32_t TargetPixel(const Target& target, COLORREF colour) {
    return SurfacePixel(*target.surface, colour);
}

// False means only that there is no target. An empty or wholly clipped rectangle still counts as
// success.
bool FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    Target t;
    if (!GetTarget(dc, &t)) return false;
    FillClipped(t, rect, TargetPixel(t, colour));
    return true;
}

// Set bits are painted in the colour and clear bits leave the surface as it was. An empty size
// succeeds before bits is looked at, so bits may then be null. Rows are whole bytes: a width of 9
// needs a stride of at least (9 + 7) / 8 = 2.
bool DrawMask1(HDC dc, int x, int y, int width, int height, const std::uint8_t* bits, int stride,
               COLORREF colour) {
    Target t;
    if (!GetTarget(dc, &t)) return false;
    if (width <= 0 || height <= 0) return true;
    if (!bits || stride < (width + 7) / 8) return false;
    const int left = x + t.origin.x;
    const int top = y + t.origin.y;
    const std::uint32_t pixel = TargetPixel(t, colour);
    Surface& s = *t.surface;
    // The parts arrive already clipped, in surface coordinates, so mask positions are found by
    // subtracting the unclipped left and top. With left at 10 and a part starting at 12, reading
    // begins at mask bit 2.
    DrawClipped(t, RECT{left, top, left + width, top + height}, [&](const RECT& r) {
        for (int py = r.top; py < r.bottom; ++py) {
            const std::uint8_t* mask = bits + static_cast<std::ptrdiff_t>(py - top) * stride;
            for (int px = r.left; px < r.right; ++px) {
                if (!GetBit(mask, px - left)) continue;
                if (s.bitsPerPixel == 32) {
                    s.Row32(py)[px] = pixel;
                } else {
                    SetBit(Row8(s, py), px, pixel != 0);
                }
            }
        }
    });
    return true;
}

namespace {

// The colour of a solid brush; false for the null brush or a handle that is no brush.
bool BrushColour(HGDIOBJ brush, COLORREF* colour) {
    // On false *colour is left unwritten, so callers must test the result before using it.
    const Object* b = FindObject(brush, ObjectKind::Brush);
    if (!b || b->null) return false;
    *colour = b->colour;
    return true;
}

bool PenColour(HGDIOBJ pen, COLORREF* colour) {
    const Object* p = FindObject(pen, ObjectKind::Pen);
    if (!p || p->null) return false;
    *colour = p->colour;
    return true;
}

// The counterpart of FillClipped for areas that are not one rectangle. It fills and records the
// same clipped region, so the damage matches what was drawn.
void FillArea(Target& t, const Region& logicalArea, COLORREF colour) {
    const Region area = EffectiveClip(*t.dc).Intersect(logicalArea.Offset(t.origin.x, t.origin.y));
    FillRegion(*t.surface, area, TargetPixel(t, colour));
    Touched(t, area);
}

// The one-pixel border just inside a rectangle.
Region Frame(const RECT& r) {
    // A {0, 0, 4, 4} rectangle loses {1, 1, 3, 3} and keeps a ring of 12 pixels. At a width or
    // height of 2 or less the inner rectangle is empty, and the whole rectangle is border.
    return Region(r).Subtract(Region(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
}

// The clip test doubles as the bounds check, since the effective clip lies within the surface;
// callers index rows with *at only after true.
bool PixelAddress(Target& t, int x, int y, POINT* at) {
    *at = POINT{x + t.origin.x, y + t.origin.y};
    return EffectiveClip(*t.dc).Contains(at->x, at->y);
}

}  // namespace

}  // namespace vok::gdi

using vok::gdi::Target;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Target t;
    if (!rect || !vok::gdi::GetTarget(dc, &t)) return 0;
    // Looked up apart from BrushColour, which answers false both for a bad handle and for a null
    // brush: the first must give 0, the second 1 with nothing drawn.
    if (!vok::gdi::FindObject(brush, vok::gdi::ObjectKind::Brush)) return 0;
    COLORREF colour;
    if (!vok::gdi::BrushColour(brush, &colour)) return 1;
    vok::gdi::FillClipped(t, *rect, vok::gdi::TargetPixel(t, colour));
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Target t;
    if (!rect || !vok::gdi::GetTarget(dc, &t)) return 0;
    if (!vok::gdi::FindObject(brush, vok::gdi::ObjectKind::Brush)) return 0;
    COLORREF colour;
    if (vok::gdi::BrushColour(brush, &colour)) {
        vok::gdi::FillArea(t, vok::gdi::Frame(*rect), colour);
    }
    return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Target t;
    if (!vok::gdi::GetTarget(dc, &t)) return FALSE;
    // Corners may come in either order; left unswapped, a reversed pair would make empty regions
    // and draw nothing.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const RECT outer{left, top, right, bottom};
    COLORREF pen;
    COLORREF brush;
    const bool hasPen = vok::gdi::PenColour(t.dc->state.pen, &pen);
    // With a pen, fill and border never overlap: for 0, 0, 10, 10 the fill covers 1 to 8 and the
    // border takes 0 and 9. Without one the fill covers 0 to 8.
    if (vok::gdi::BrushColour(t.dc->state.brush, &brush)) {
        // Without a pen the platform fills one pixel less to the right and below.
        const RECT inner = hasPen ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                                  : RECT{left, top, right - 1, bottom - 1};
        vok::gdi::FillArea(t, vok::gdi::Region(inner), brush);
    }
    if (hasPen) vok::gdi::FillArea(t, vok::gdi::Frame(outer), pen);
    return TRUE;
}

// A pixel outside the clip gives kInvalidColour and changes nothing.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    Target t;
    POINT at;
    if (!vok::gdi::GetTarget(dc, &t) || !vok::gdi::PixelAddress(t, x, y, &at))
        return vok::gdi::kInvalidColour;
    vok::gdi::Surface& s = *t.surface;
    const std::uint32_t pixel = vok::gdi::TargetPixel(t, colour);
    if (s.bitsPerPixel == 32) {
        s.Row32(at.y)[at.x] = pixel;
    } else {
        vok::gdi::SetBit(vok::gdi::Row8(s, at.y), at.x, pixel != 0);
    }
    // The pixel was written straight into its row, bypassing DrawClipped, so the damage has to be
    // recorded here.
    vok::gdi::Touched(t, RECT{at.x, at.y, at.x + 1, at.y + 1});
    return vok::gdi::PixelToColour(pixel);
}

// Reading obeys the clip as drawing does: a pixel that exists on the surface but is clipped out
// gives kInvalidColour.
COLORREF GetPixel(HDC dc, int x, int y) {
    Target t;
    POINT at;
    if (!vok::gdi::GetTarget(dc, &t) || !vok::gdi::PixelAddress(t, x, y, &at))
        return vok::gdi::kInvalidColour;
    const vok::gdi::Surface& s = *t.surface;
    if (s.bitsPerPixel == 32) return vok::gdi::PixelToColour(s.Row32(at.y)[at.x]);
    // A surface that is not 32-bit reads as plain white or black, whatever text and background
    // colours the DC has.
    return vok::gdi::GetBit(vok::gdi::Row8(s, at.y), at.x) ? RGB(255, 255, 255) : RGB(0, 0, 0);
}
