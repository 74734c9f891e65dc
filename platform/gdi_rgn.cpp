// Region objects and the clip regions of DCs.
#include <algorithm>
#include <climits>
#include <utility>

#include "platform/faults.h"
#include "platform/gdi_dc.h"
#include "platform/gdi_objects.h"
#include "platform/gdi_surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {
namespace {

int Complexity(const Region& r) {
    if (r.Empty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The platform accepts corners in either order.
RECT Normalised(int left, int top, int right, int bottom) {
    // Each axis is ordered on its own, so (8, 1, 3, 6) becomes (3, 1, 8, 6).
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return RECT{left, top, right, bottom};
}

// Points at the region inside the object, so writing through it changes what the handle stands
// for.
Region* FindRegion(HGDIOBJ h) {
    Object* o = FindObject(h, ObjectKind::Region);
    return o ? &o->region : nullptr;
}

HRGN NewRegion(const RECT& rect) {
    Object o;
    o.kind = ObjectKind::Region;
    o.region = Region(rect);
    return HRGN(AddObject(std::move(o)));
}

// Everything a DC could draw on, in its own coordinates: the base that IntersectClipRect and
// ExcludeClipRect start from when the DC has no clip yet.
constexpr RECT kEverywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// The result refers either to the DC's own clip or to scratch, so scratch must outlive its use.
// The clipped flag decides, not emptiness: an empty clip with the flag set lets nothing through,
// while a cleared flag means no limit from the program.
const Region& CurrentClip(Dc& dc, Region* scratch) {
    if (dc.state.clipped) return dc.state.clip;
    *scratch = Region(kEverywhere);
    return *scratch;
}

// The clip comes by value, so it may be a copy of a region object or be computed from the DC's
// present clip. ClipChanged runs after both fields are set and before the effective clip is read.
// The answer describes that effective clip, which can be simpler or emptier than the one given.
int SetClip(Dc& dc, Region clip) {
    dc.state.clip = std::move(clip);
    dc.state.clipped = true;
    ClipChanged(dc);
    return Complexity(EffectiveClip(dc));
}

}  // namespace
}  // namespace vok::gdi

using vok::gdi::Region;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    if (vok::faults::ShouldFail("CreateRectRgn")) return HRGN{};
    return vok::gdi::NewRegion(vok::gdi::Normalised(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (vok::faults::ShouldFail("CreateRectRgnIndirect")) return HRGN{};
    if (!rect) return HRGN{};
    return vok::gdi::NewRegion(
        vok::gdi::Normalised(rect->left, rect->top, rect->right, rect->bottom));
}

// There is no result to report through, so a handle that is not a region is silently ignored.
void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    Region* r = vok::gdi::FindRegion(region);
    if (r) *r = Region(vok::gdi::Normalised(left, top, right, bottom));
}

int CombineRgn(HRGN target, HRGN a, HRGN b, int mode) {
    if (vok::faults::ShouldFail("CombineRgn")) return ERROR;
    Region* t = vok::gdi::FindRegion(target);
    const Region* ra = vok::gdi::FindRegion(a);
    const Region* rb = vok::gdi::FindRegion(b);
    // RGN_COPY reads only a, so b may be any handle in that mode; the other modes need both.
    if (!t || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    // Collected separately because the target may be one of the sources, and so that an unknown
    // mode leaves it unchanged.
    Region result;
    switch (mode) {
        case RGN_AND:
            result = ra->Intersect(*rb);
            break;
        case RGN_OR:
            result = ra->Union(*rb);
            break;
        case RGN_XOR:
            result = ra->Xor(*rb);
            break;
        case RGN_DIFF:
            result = ra->Subtract(*rb);
            break;
        case RGN_COPY:
            result = *ra;
            break;
        default:
            return ERROR;
    }
    *t = std::move(result);
    return vok::gdi::Complexity(*t);
}

int GetRgnBox(HRGN region, RECT* box) {
    const Region* r = vok::gdi::FindRegion(region);
    // On ERROR the box is left unwritten. An empty region is not an error: it gives (0,0,0,0) and
    // NULLREGION.
    if (!r || !box) return ERROR;
    *box = r->Bounds();
    return vok::gdi::Complexity(*r);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    const Region* r = vok::gdi::FindRegion(region);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

// Two handles that are not regions do not compare equal; both have to be found.
BOOL EqualRgn(HRGN a, HRGN b) {
    const Region* ra = vok::gdi::FindRegion(a);
    const Region* rb = vok::gdi::FindRegion(b);
    return ra && rb && *ra == *rb ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = vok::gdi::FindRegion(region);
    if (!r) return ERROR;
    *r = r->Offset(dx, dy);
    return vok::gdi::Complexity(*r);
}

int SelectClipRgn(HDC dc, HRGN region) {
    if (vok::faults::ShouldFail("SelectClipRgn")) return ERROR;
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d) return ERROR;
    // A null handle removes the program's clip instead of selecting an empty one. The old
    // rectangles are dropped too, and the answer is what still limits the DC.
    if (!region) {
        d->state.clipped = false;
        d->state.clip = Region();
        vok::gdi::ClipChanged(*d);
        return vok::gdi::Complexity(vok::gdi::EffectiveClip(*d));
    }
    const Region* r = vok::gdi::FindRegion(region);
    if (!r) return ERROR;
    // Passes a copy, so later changes to the region object do not reach the DC's clip.
    return vok::gdi::SetClip(*d, *r);
}

int GetClipBox(HDC dc, RECT* box) {
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d || !box) return ERROR;
    const Region& clip = vok::gdi::EffectiveClip(*d);
    // The effective clip is in surface coordinates, so the origin is taken off: with origin
    // (100,50), bounds (110,60,200,150) are reported as (10,10,100,100). An empty clip skips the
    // shift, which would turn its zero box into (-100,-50,-100,-50).
    const POINT o = vok::gdi::DcOrigin(*d);
    *box = clip.Empty() ? RECT{} : vok::gdi::OffsetRect(clip.Bounds(), -o.x, -o.y);
    return vok::gdi::Complexity(clip);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d) return ERROR;
    Region scratch;
    // With no clip yet, the base is kEverywhere, so the first call makes the given rectangle the
    // clip; later calls can only shrink it.
    const Region& current = vok::gdi::CurrentClip(*d, &scratch);
    return vok::gdi::SetClip(*d,
                             current.IntersectRect(vok::gdi::Normalised(left, top, right, bottom)));
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d) return ERROR;
    Region scratch;
    // Cutting (10,10,20,20) out of an unclipped DC leaves four rectangles: one above, one on each
    // side, and one below. The difference is complete before SetClip replaces the clip that
    // current may refer to.
    const Region& current = vok::gdi::CurrentClip(*d, &scratch);
    return vok::gdi::SetClip(
        *d, current.Subtract(Region(vok::gdi::Normalised(left, top, right, bottom))));
}
