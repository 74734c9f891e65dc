// Region objects: the HRGN calls over the region value type.
#include "platform/gdi/region_calls.h"

#include <algorithm>
#include <utility>

#include "platform/faults.h"
#include "platform/gdi/objects.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {

// The answer follows from the rectangle count alone and knows nothing of an object's pending
// rectangles, so the region passed in has to be settled first.
int Complexity(const Region& r) {
    if (r.Empty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Corners (10, 5, 2, 9) become (2, 5, 10, 9). Equal sides stay equal, which leaves an empty
// rectangle.
RECT Normalised(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return RECT{left, top, right, bottom};
}

namespace {

// While pending holds rectangles, o.region lags behind what the handle stands for. This merges
// them all in one pass, then empties the list so they are not merged again.
void Settle(Object& o) {
    if (o.pending.empty()) return;
    o.region.UnionWithRects(o.pending);
    o.pending.clear();
}

}  // namespace

// Settles first, so callers see the whole region, and drops the known hole even for callers that
// only read. The price is a new hole search in a later AddRect.
Region* FindRegion(HGDIOBJ h) {
    Object* o = FindObject(h, ObjectKind::Region);
    if (!o) return nullptr;
    Settle(*o);
    o->holeKnown = false;  // the caller may change the region
    return &o->region;
}

namespace {

// Half-open like the rectangles themselves: a point on the right or bottom edge is outside.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A corner of the bounds of a region object's region and kept rectangles that none of them
// holds: a new hole found without settling, which is the common case for the frame region
// (its sprites seldom fill the corners of their bounds).
bool FindUncoveredCorner(const Object& o, POINT* hole) {
    if (o.region.Empty()) return false;  // kept rectangles come only after two held ones
    RECT b = o.region.Bounds();
    for (const RECT& r : o.pending) {
        b = RECT{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                 std::max(b.bottom, r.bottom)};
    }
    for (const POINT p : {POINT{b.left, b.top}, POINT{b.right - 1, b.top},
                          POINT{b.left, b.bottom - 1}, POINT{b.right - 1, b.bottom - 1}}) {
        if (o.region.Contains(p.x, p.y)) continue;
        if (std::none_of(o.pending.begin(), o.pending.end(),
                         [p](const RECT& r) { return Inside(r, p); })) {
            *hole = p;
            return true;
        }
    }
    return false;
}

// target |= rect for a region object: the frame region grows so, a rectangle at a time. Once
// the region is complex and a hole of it is known, a rectangle that leaves the hole uncovered
// is only kept for later, so growing by n rectangles costs one sort and sweep of them all.
int AddRect(Object& target, const RECT& rect) {
    Region& r = target.region;
    if (target.pending.empty()) {
        if (r.Rects().size() <= 1 || r.ContainsRect(rect)) {
            r.UnionWith(rect);
            return Complexity(r);
        }
    }
    if (!target.holeKnown) {
        Settle(target);
        target.holeKnown = r.FindHole(&target.hole);
        if (!target.holeKnown) {
            r.UnionWith(rect);
            return Complexity(r);
        }
    }
    target.pending.push_back(rect);
    if (!Inside(rect, target.hole)) return COMPLEXREGION;
    if (FindUncoveredCorner(target, &target.hole)) return COMPLEXREGION;
    Settle(target);
    target.holeKnown = r.FindHole(&target.hole);
    return Complexity(r);
}

HRGN NewRegion(const RECT& rect) {
    return HRGN(AddRegionObject(rect));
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

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    Region* r = vok::gdi::FindRegion(region);
    if (r) *r = Region(vok::gdi::Normalised(left, top, right, bottom));
}

int CombineRgn(HRGN target, HRGN a, HRGN b, int mode) {
    if (vok::faults::ShouldFail("CombineRgn")) return ERROR;
    // Regions grow one rectangle at a time in place (the frame region does).
    if (mode == RGN_OR && target == a) {
        // Looked up with FindObject because FindRegion would settle the target and forget its hole
        // on each call, undoing the batching in AddRect.
        vok::gdi::Object* t = vok::gdi::FindObject(target, vok::gdi::ObjectKind::Region);
        const Region* rb = vok::gdi::FindRegion(b);
        if (!t || !rb) return ERROR;
        // A union with itself is kept out of AddRect, which would otherwise hold a reference into
        // the very rectangles it changes.
        if (rb->Rects().size() == 1 && rb != &t->region)
            return vok::gdi::AddRect(*t, rb->Rects().front());
        // This second lookup settles the target's pending rectangles and drops its hole before the
        // region grows by more than one rectangle.
        Region* grown = vok::gdi::FindRegion(target);
        grown->UnionWith(*rb);
        return vok::gdi::Complexity(*grown);
    }
    Region* t = vok::gdi::FindRegion(target);
    const Region* ra = vok::gdi::FindRegion(a);
    const Region* rb = vok::gdi::FindRegion(b);
    if (!t || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    // Built apart from the target, which may also be a or b. An unknown mode returns before the
    // target is touched.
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
    if (!r || !box) return ERROR;
    *box = r->Bounds();
    return vok::gdi::Complexity(*r);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    const Region* r = vok::gdi::FindRegion(region);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    const Region* ra = vok::gdi::FindRegion(a);
    const Region* rb = vok::gdi::FindRegion(b);
    return ra && rb && *ra == *rb ? TRUE : FALSE;
}

// Moving the pixels would leave a remembered hole at its old place; FindRegion has already dropped
// it.
int OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = vok::gdi::FindRegion(region);
    if (!r) return ERROR;
    *r = r->Offset(dx, dy);
    return vok::gdi::Complexity(*r);
}
