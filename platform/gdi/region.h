// The region value type: a set of pixels as banded rectangles, with the set operations that
// GDI's region calls, the clip of DCs and the window system's visible regions are made of.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/win16_types.h"

namespace vok::gdi {

// The first rectangle of [first, last) whose bottom lies below row y (last when none): the bands
// of a region do not overlap, so bottoms rise along its list. The halving does not branch on
// the comparisons, whose outcomes follow no pattern.
template <class P>
P FirstEndingBelow(P first, P last, int y) {
    std::size_t n = static_cast<std::size_t>(last - first);
    if (n == 0) return first;
    while (n > 1) {
        const std::size_t half = n / 2;
        first = first[half].bottom <= y ? first + half : first;
        n -= half;
    }
    return first->bottom <= y ? first + 1 : first;
}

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
    // Union in place: adding pixels the region already has changes and costs nothing; otherwise
    // only the bands the other's rows reach are swept and spliced in, into the storage the region
    // already has.
    void UnionWith(const Region& other);
    void UnionWith(const RECT& rect);
    // Empties the region or makes it one rectangle, keeping its storage.
    void Clear();
    void Assign(const RECT& rect);
    // Union with any number of rectangles (in any order, overlapping or not) in one sort and
    // sweep, in storage kept between calls: how a region that grew by many rectangles is
    // settled at once.
    void UnionWithRects(const std::vector<RECT>& rects);
    // A pixel inside the bounds that the region does not hold; false when there is none (the
    // region is empty or one rectangle).
    bool FindHole(POINT* hole) const;
    // Becomes other's pixels within rect (other is not this region), in the storage this one has.
    void AssignIntersection(const Region& other, const RECT& rect);

    // Calls f(const RECT&) for each part of the region inside rect, band by band from the top;
    // the first band is found by binary search and nothing is allocated. The parts are the
    // pixels of IntersectRect(rect), not necessarily in its canonical rectangles.
    template <class F>
    void ForEachWithin(const RECT& rect, F&& f) const {
        if (rect.left >= rect.right || rect.top >= rect.bottom || rect.left >= bounds_.right ||
            rect.right <= bounds_.left || rect.top >= bounds_.bottom ||
            rect.bottom <= bounds_.top || rects_.empty())
            return;
        const RECT* end = rects_.data() + rects_.size();
        const RECT* it = FirstEndingBelow(rects_.data(), end, rect.top);
        for (; it != end && it->top < rect.bottom; ++it) {
            if (it->right <= rect.left || it->left >= rect.right) continue;
            const RECT part{std::max(it->left, rect.left), std::max(it->top, rect.top),
                            std::min(it->right, rect.right), std::min(it->bottom, rect.bottom)};
            f(part);
        }
    }

    friend bool operator==(const Region& a, const Region& b);

  private:
    friend class RegionBuilder;
    void UnionInPlace(const RECT* first, const RECT* last, const RECT& bounds);
    void SweptBands(const RECT& reach, RECT** from, RECT** to);
    void Splice(RECT* from, RECT* to, std::vector<RECT>* built);
    void IncludeBounds(const RECT& b);

    std::vector<RECT> rects_;
    RECT bounds_{};
};

}  // namespace vok::gdi
