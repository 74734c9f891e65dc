// Region objects: the HRGN calls over the region value type.
#include "platform/gdi/region_calls.h"

#include <utility>

#include "platform/faults.h"
#include "platform/gdi/objects.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {

int Complexity(const Region& r) {
    if (r.Empty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Normalised(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return RECT{left, top, right, bottom};
}

Region* FindRegion(HGDIOBJ h) {
    Object* o = FindObject(h, ObjectKind::Region);
    return o ? &o->region : nullptr;
}

namespace {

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
    Region* t = vok::gdi::FindRegion(target);
    const Region* ra = vok::gdi::FindRegion(a);
    const Region* rb = vok::gdi::FindRegion(b);
    if (!t || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    // Regions grow one rectangle at a time in place (the frame region does): what the target
    // already holds costs nothing to add again.
    if (mode == RGN_OR && t == ra) {
        t->UnionWith(*rb);
        return vok::gdi::Complexity(*t);
    }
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

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = vok::gdi::FindRegion(region);
    if (!r) return ERROR;
    *r = r->Offset(dx, dy);
    return vok::gdi::Complexity(*r);
}
