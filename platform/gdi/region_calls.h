// What the region calls share with the clip calls: the region behind a handle, the complexity
// answer the calls give, and rectangles from corners given in either order.
#pragma once

#include "platform/gdi/region.h"
#include "platform/win16_types.h"

namespace vok::gdi {

// nullptr when the handle is not a live region.
Region* FindRegion(HGDIOBJ h);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int Complexity(const Region& r);
// The platform accepts corners in either order.
RECT Normalised(int left, int top, int right, int bottom);

}  // namespace vok::gdi
