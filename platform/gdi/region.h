// The region value type: a set of pixels as banded rectangles, with the set operations that
// GDI's region calls, the clip of DCs and the window system's visible regions are made of.
#pragma once

#include <vector>

#include "platform/win16_types.h"

namespace vok::gdi {

// A region as a list of rectangles in bands: sorted by top, then left; rectangles of one band
// share top and bottom, do not touch or overlap, and bands do not overlap. The empty region
// has no rectangles. The bounds are kept with the rectangles, so asking for them is free.
class Region {
  public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool Empty() const { return rects_.empty(); }
    const RECT& Bounds() const { return bounds_; }  // (0,0,0,0) when empty
    const std::vector<RECT>& Rects() const { return rects_; }
    bool Contains(int x, int y) const;
    // Every pixel of rect lies in the region (an empty rect always does).
    bool ContainsRect(const RECT& rect) const;

    Region Union(const Region& other) const;
    Region Intersect(const Region& other) const;
    Region Subtract(const Region& other) const;
    Region Xor(const Region& other) const;
    Region Offset(int dx, int dy) const;
    Region IntersectRect(const RECT& rect) const;
    // Union in place: adding pixels the region already has changes and costs nothing.
    void UnionWith(const Region& other);

    friend bool operator==(const Region& a, const Region& b);

  private:
    friend class RegionBuilder;

    std::vector<RECT> rects_;
    RECT bounds_{};
};

}  // namespace vok::gdi
