// What a drawing call needs of its DC: the surface, where the DC's origin lies on it, and the
// part of a logical rectangle that the clip lets through.
#pragma once

#include "platform/gdi/dc.h"

namespace vok::gdi {

struct Target {
    Dc* dc = nullptr;
    Surface* surface = nullptr;
    POINT origin;
};

// False when the DC is not live or has nothing to draw on.
bool GetTarget(HDC h, Target* target);
// The clipped part of a logical rectangle, in surface coordinates.
Region ClipTo(Target& target, const RECT& logical);
// Records drawn pixels (surface coordinates) when the target is the screen.
void Touched(const Target& target, const Region& drawn);
void Touched(const Target& target, const RECT& drawn);
// Calls f(const RECT&) for each part of a surface rectangle that the target's clip lets
// through, then records the parts when the target is the screen: no region is made.
template <class F>
void DrawClipped(Target& target, const RECT& rect, F&& f) {
    const Region& clip = EffectiveClip(*target.dc);
    clip.ForEachWithin(rect, f);
    if (target.surface != &Screen()) return;
    const RECT& b = clip.Bounds();
    if (rect.left <= b.left && rect.top <= b.top && rect.right >= b.right &&
        rect.bottom >= b.bottom) {
        Touched(target, clip);
    } else {
        clip.ForEachWithin(rect, [&](const RECT& part) { Touched(target, part); });
    }
}
// Fills the clipped part of a logical rectangle with a SurfacePixel value and records it.
void FillClipped(Target& target, const RECT& logical, std::uint32_t pixel);
// Fills every rectangle of `area` (surface coordinates) with a SurfacePixel value.
void FillRegion(Surface& surface, const Region& area, std::uint32_t pixel);
// The pixel a colour becomes on the target's surface.
std::uint32_t TargetPixel(const Target& target, COLORREF colour);

}  // namespace vok::gdi
