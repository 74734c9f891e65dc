// Device contexts: memory DCs over bitmaps and device DCs over the screen, with their selected
// objects, colours, clip and saved states.
#pragma once

#include <vector>

#include "platform/gdi_internal.h"

namespace vok::gdi {

struct DcState {
    HBITMAP bitmap;  // memory DCs
    HBRUSH brush;
    HPEN pen;
    HFONT font;
    HPALETTE palette;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
    POINT position;
    bool clipped = false;
    Region clip;  // the DC's own clip, in its coordinates
};

struct Dc {
    bool device = false;
    Surface* deviceSurface = nullptr;
    POINT origin;    // device DCs: where the DC's (0,0) lies on the surface
    Region visible;  // device DCs, surface coordinates
    HBITMAP ownBitmap;
    DcState state;
    std::vector<DcState> saved;

    // Everything drawing may touch, in surface coordinates; rebuilt when stale.
    bool clipCached = false;
    const Surface* cachedSurface = nullptr;
    int cachedWidth = 0;
    int cachedHeight = 0;
    Region effectiveClip;
};

Dc* FindDc(HDC dc);
// The surface a DC draws on (the screen or its selected bitmap); nullptr when it has none.
Surface* DcSurface(Dc& dc);
// The DC's clip intersected with its visible region and its surface, in surface coordinates.
const Region& EffectiveClip(Dc& dc);
inline void ClipChanged(Dc& dc) {
    dc.clipCached = false;
}
// Surface coordinates of the DC's logical (0,0).
inline POINT DcOrigin(const Dc& dc) {
    return dc.device ? dc.origin : POINT{};
}

}  // namespace vok::gdi
