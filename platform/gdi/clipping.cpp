// The clip region of DCs: SelectClipRgn, the clip box and the rectangle clip calls. Drawing
// sees the clip through EffectiveClip, which intersects it with the DC's visible region.
#include <climits>
#include <utility>

#include "platform/faults.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region_calls.h"
#include "platform/gdi/surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {
namespace {

// Everything a DC could draw on, in its own coordinates: the base that IntersectClipRect and
// ExcludeClipRect start from when the DC has no clip yet.
constexpr RECT kEverywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

const Region& CurrentClip(Dc& dc, Region* scratch) {
    if (dc.state.clipped) return dc.state.clip;
    *scratch = Region(kEverywhere);
    return *scratch;
}

int SetClip(Dc& dc, Region clip) {
    dc.state.clip = std::move(clip);
    dc.state.clipped = true;
    ClipChanged(dc);
    return Complexity(EffectiveClip(dc));
}

// A region selected as the clip is copied into the storage the DC's clip already has.
int CopyClip(Dc& dc, const Region& clip) {
    dc.state.clip = clip;
    dc.state.clipped = true;
    ClipChanged(dc);
    return Complexity(EffectiveClip(dc));
}

}  // namespace
}  // namespace vok::gdi

using vok::gdi::Region;

int SelectClipRgn(HDC dc, HRGN region) {
    if (vok::faults::ShouldFail("SelectClipRgn")) return ERROR;
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d) return ERROR;
    if (!region) {
        d->state.clipped = false;
        d->state.clip.Clear();
        vok::gdi::ClipChanged(*d);
        return vok::gdi::Complexity(vok::gdi::EffectiveClip(*d));
    }
    const Region* r = vok::gdi::FindRegion(region);
    if (!r) return ERROR;
    return vok::gdi::CopyClip(*d, *r);
}

int GetClipBox(HDC dc, RECT* box) {
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d || !box) return ERROR;
    const Region& clip = vok::gdi::EffectiveClip(*d);
    const POINT o = vok::gdi::DcOrigin(*d);
    *box = clip.Empty() ? RECT{} : vok::gdi::OffsetRect(clip.Bounds(), -o.x, -o.y);
    return vok::gdi::Complexity(clip);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d) return ERROR;
    Region scratch;
    const Region& current = vok::gdi::CurrentClip(*d, &scratch);
    return vok::gdi::SetClip(*d,
                             current.IntersectRect(vok::gdi::Normalised(left, top, right, bottom)));
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d) return ERROR;
    Region scratch;
    const Region& current = vok::gdi::CurrentClip(*d, &scratch);
    return vok::gdi::SetClip(
        *d, current.Subtract(Region(vok::gdi::Normalised(left, top, right, bottom))));
}
