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
// Fills every rectangle of `area` (surface coordinates) with a SurfacePixel value.
void FillRegion(Surface& surface, const Region& area, std::uint32_t pixel);
// The pixel a colour becomes on the target's surface.
std::uint32_t TargetPixel(const Target& target, COLORREF colour);

}  // namespace vok::gdi
