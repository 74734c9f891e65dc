// Banded regions. Every set operation is one sweep down the bands of both operands: each
// y-interval on which neither operand changes gets the x-spans of the boolean operation, and a
// band equal to the one just above it is merged into it. The result is therefore canonical:
// equal pixel sets have equal rectangle lists.
#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>

namespace vok::gdi {
namespace {

// Which (inA, inB) combinations belong to the result: bit (inA * 2 + inB).
constexpr unsigned kUnion = 0b1110;
constexpr unsigned kIntersect = 0b1000;
constexpr unsigned kSubtract = 0b0100;
constexpr unsigned kXor = 0b0110;

struct Span {
    int left;
    int right;
};

// A run of rectangles of one band: [begin, end) of a rectangle list.
struct Band {
    const RECT* begin = nullptr;
    const RECT* end = nullptr;
    int top() const { return begin->top; }
    int bottom() const { return begin->bottom; }
};

class BandCursor {
  public:
    explicit BandCursor(const std::vector<RECT>& rects)
        : next_(rects.data()), last_(rects.data() + rects.size()) {
        Advance();
    }
    bool Done() const { return band_.begin == nullptr; }
    const Band& Current() const { return band_; }
    void Advance() {
        if (next_ == last_) {
            band_ = Band{};
            return;
        }
        const RECT* end = next_;
        while (end != last_ && end->top == next_->top) ++end;
        band_ = Band{next_, end};
        next_ = end;
    }

  private:
    const RECT* next_;
    const RECT* last_;
    Band band_;
};

// Merges the spans of two bands (either may be empty) under a boolean operation; touching
// result spans are joined.
void MergeSpans(const RECT* a, const RECT* aEnd, const RECT* b, const RECT* bEnd, unsigned op,
                std::vector<Span>* out) {
    out->clear();
    int x = INT_MIN;
    while (true) {
        while (a != aEnd && a->right <= x) ++a;
        while (b != bEnd && b->right <= x) ++b;
        if (a == aEnd && b == bEnd) return;
        int start = INT_MAX;
        if (a != aEnd) start = std::min(start, std::max(a->left, x));
        if (b != bEnd) start = std::min(start, std::max(b->left, x));
        const bool inA = a != aEnd && a->left <= start;
        const bool inB = b != bEnd && b->left <= start;
        int end = INT_MAX;
        if (a != aEnd) end = std::min(end, inA ? a->right : a->left);
        if (b != bEnd) end = std::min(end, inB ? b->right : b->left);
        if ((op >> ((inA ? 2 : 0) | (inB ? 1 : 0))) & 1) {
            if (!out->empty() && out->back().right == start) {
                out->back().right = end;
            } else {
                out->push_back({start, end});
            }
        }
        x = end;
    }
}

// Appends bands top to bottom, joining a band to the previous one when they touch and hold
// the same spans.
class Builder {
  public:
    void AddBand(int top, int bottom, const std::vector<Span>& spans) {
        if (spans.empty() || top >= bottom) return;
        if (lastBand_ < rects_.size() && rects_[lastBand_].bottom == top && SameAsLast(spans)) {
            for (std::size_t i = lastBand_; i < rects_.size(); ++i) rects_[i].bottom = bottom;
            return;
        }
        lastBand_ = rects_.size();
        for (const Span& s : spans) rects_.push_back({s.left, top, s.right, bottom});
    }
    std::vector<RECT> Take() { return std::move(rects_); }

  private:
    bool SameAsLast(const std::vector<Span>& spans) const {
        if (rects_.size() - lastBand_ != spans.size()) return false;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const RECT& r = rects_[lastBand_ + i];
            if (r.left != spans[i].left || r.right != spans[i].right) return false;
        }
        return true;
    }

    std::vector<RECT> rects_;
    std::size_t lastBand_ = SIZE_MAX;
};

std::vector<RECT> Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, unsigned op) {
    BandCursor ca(a);
    BandCursor cb(b);
    Builder builder;
    std::vector<Span> spans;
    int y = INT_MIN;
    while (true) {
        while (!ca.Done() && ca.Current().bottom() <= y) ca.Advance();
        while (!cb.Done() && cb.Current().bottom() <= y) cb.Advance();
        if (ca.Done() && cb.Done()) break;
        int top = INT_MAX;
        if (!ca.Done()) top = std::min(top, std::max(ca.Current().top(), y));
        if (!cb.Done()) top = std::min(top, std::max(cb.Current().top(), y));
        const bool aActive = !ca.Done() && ca.Current().top() <= top;
        const bool bActive = !cb.Done() && cb.Current().top() <= top;
        int bottom = INT_MAX;
        if (!ca.Done())
            bottom = std::min(bottom, aActive ? ca.Current().bottom() : ca.Current().top());
        if (!cb.Done())
            bottom = std::min(bottom, bActive ? cb.Current().bottom() : cb.Current().top());
        const Band none;
        const Band& ba = aActive ? ca.Current() : none;
        const Band& bb = bActive ? cb.Current() : none;
        MergeSpans(ba.begin, ba.end, bb.begin, bb.end, op, &spans);
        builder.AddBand(top, bottom, spans);
        y = bottom;
    }
    return builder.Take();
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

Region::Region(const RECT& rect) {
    if (rect.left < rect.right && rect.top < rect.bottom) rects_.push_back(rect);
}

RECT Region::Bounds() const {
    if (rects_.empty()) return RECT{};
    RECT box{INT_MAX, rects_.front().top, INT_MIN, rects_.back().bottom};
    for (const RECT& r : rects_) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    return box;
}

bool Region::Contains(int x, int y) const {
    // Bands do not overlap, so bottoms rise with the list.
    auto it = std::upper_bound(rects_.begin(), rects_.end(), y,
                               [](int v, const RECT& r) { return v < r.bottom; });
    for (; it != rects_.end() && it->top <= y; ++it) {
        if (x < it->left) return false;
        if (x < it->right) return true;
    }
    return false;
}

Region Region::Union(const Region& other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    Region out;
    out.rects_ = Combine(rects_, other.rects_, kUnion);
    return out;
}

Region Region::Intersect(const Region& other) const {
    Region out;
    if (Empty() || other.Empty() || !Overlap(Bounds(), other.Bounds())) return out;
    out.rects_ = Combine(rects_, other.rects_, kIntersect);
    return out;
}

Region Region::Subtract(const Region& other) const {
    if (Empty() || other.Empty() || !Overlap(Bounds(), other.Bounds())) return *this;
    Region out;
    out.rects_ = Combine(rects_, other.rects_, kSubtract);
    return out;
}

Region Region::Xor(const Region& other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    Region out;
    out.rects_ = Combine(rects_, other.rects_, kXor);
    return out;
}

Region Region::Offset(int dx, int dy) const {
    Region out = *this;
    for (RECT& r : out.rects_) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    return out;
}

Region Region::IntersectRect(const RECT& rect) const {
    if (rects_.size() == 1) {
        const RECT& r = rects_.front();
        return Region(RECT{std::max(r.left, rect.left), std::max(r.top, rect.top),
                           std::min(r.right, rect.right), std::min(r.bottom, rect.bottom)});
    }
    return Intersect(Region(rect));
}

bool operator==(const Region& a, const Region& b) {
    if (a.rects_.size() != b.rects_.size()) return false;
    for (std::size_t i = 0; i < a.rects_.size(); ++i) {
        const RECT& p = a.rects_[i];
        const RECT& q = b.rects_[i];
        if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom)
            return false;
    }
    return true;
}

}  // namespace vok::gdi
