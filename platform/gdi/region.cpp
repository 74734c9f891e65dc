// Banded regions. Every set operation is one sweep down the bands of both operands: each
// y-interval on which neither operand changes gets the x-spans of the boolean operation, and a
// band equal to the one just above it is merged into it. The result is therefore canonical:
// equal pixel sets have equal rectangle lists. Only the bands of the first operand that the
// second one's rows reach take part in the sweep; those above and below are copied as they are
// (or left out, for an intersection), so adding a rectangle to a large region costs a copy of
// its list and a sweep of the few bands the rectangle meets; a union in place only sweeps those
// bands and splices them into the list it has. Operands that one of them covers whole, by
// their bounds, skip the sweep altogether.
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
    BandCursor(const RECT* first, const RECT* last) : next_(first), last_(last) { Advance(); }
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

// Adds r's columns to n sorted spans (touching ones are joined); gives the new count.
std::size_t AddSpan(Span* spans, std::size_t n, const RECT& r) {
    std::size_t i = 0;
    while (i < n && spans[i].right < r.left) ++i;
    std::size_t j = i;
    while (j < n && spans[j].left <= r.right) ++j;
    if (i == j) {
        std::copy_backward(spans + i, spans + n, spans + n + 1);
        spans[i] = Span{r.left, r.right};
        return n + 1;
    }
    spans[i] = Span{std::min(spans[i].left, r.left), std::max(spans[j - 1].right, r.right)};
    std::copy(spans + j, spans + n, spans + i + 1);
    return n - (j - i - 1);
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// True when every pixel of b is in a, as far as the bounds and one look-up can tell: a is one
// rectangle around b's bounds, or b is one rectangle that a contains. False may still be a
// subset; the sweep then finds out.
bool Covers(const Region& a, const Region& b) {
    if (b.Empty()) return true;
    if (a.Empty() || !Within(b.Bounds(), a.Bounds())) return false;
    if (a.Rects().size() == 1) return true;
    return b.Rects().size() == 1 && a.ContainsRect(b.Bounds());
}

}  // namespace

// Appends bands top to bottom, joining a band to the previous one when they touch and hold
// the same spans, and keeps the bounds of what it holds.
class RegionBuilder {
  public:
    explicit RegionBuilder(std::size_t capacity) { rects_.reserve(capacity); }
    // Builds into storage that a caller keeps between uses.
    explicit RegionBuilder(std::vector<RECT>&& storage) : rects_(std::move(storage)) {
        rects_.clear();
    }
    // What was built, for a caller that splices it in itself.
    std::vector<RECT>& Built() { return rects_; }

    void AddBand(int top, int bottom, const std::vector<Span>& spans) {
        AddBand(top, bottom, spans.data(), spans.size());
    }
    void AddBand(int top, int bottom, const Span* spans, std::size_t n) {
        if (n == 0 || top >= bottom) return;
        Widen(spans[0].left, spans[n - 1].right);
        if (JoinsLast(top, n, [&](std::size_t i) {
                return spans[i].left == rects_[lastBand_ + i].left &&
                       spans[i].right == rects_[lastBand_ + i].right;
            })) {
            for (std::size_t i = lastBand_; i < rects_.size(); ++i) rects_[i].bottom = bottom;
            return;
        }
        lastBand_ = rects_.size();
        if (rects_.capacity() - lastBand_ < n) rects_.reserve(2 * (lastBand_ + n));
        for (std::size_t i = 0; i < n; ++i)
            rects_.push_back(RECT{spans[i].left, top, spans[i].right, bottom});
    }

    // Appends [first, last) of a canonical list; only its first band may join the one above.
    // Without widen, the caller vouches for the bounds' left and right (Finish).
    void AddBands(const RECT* first, const RECT* last, bool widen) {
        if (first == last) return;
        if (widen) {
            for (const RECT* r = first; r != last; ++r) Widen(r->left, r->right);
        }
        const RECT* firstEnd = first;
        while (firstEnd != last && firstEnd->top == first->top) ++firstEnd;
        if (JoinsLast(first->top, static_cast<std::size_t>(firstEnd - first), [&](std::size_t i) {
                return first[i].left == rects_[lastBand_ + i].left &&
                       first[i].right == rects_[lastBand_ + i].right;
            })) {
            for (std::size_t i = lastBand_; i < rects_.size(); ++i)
                rects_[i].bottom = first->bottom;
            first = firstEnd;
            if (first == last) return;
        }
        const std::size_t start = rects_.size();
        rects_.insert(rects_.end(), first, last);
        lastBand_ = rects_.size() - 1;
        while (lastBand_ > start && rects_[lastBand_ - 1].top == rects_.back().top) --lastBand_;
    }

    // known: the left and right of the bounds when the caller has them (0 wide: unknown).
    Region Finish(const RECT& known) {
        Region out;
        out.rects_ = std::move(rects_);
        if (out.rects_.empty()) return out;
        out.bounds_ = known.left < known.right ? known : RECT{left_, 0, right_, 0};
        out.bounds_.top = out.rects_.front().top;
        out.bounds_.bottom = out.rects_.back().bottom;
        return out;
    }

  private:
    // The band starting at top, of n spans given by same(i), continues the last band.
    template <class SameSpan>
    bool JoinsLast(int top, std::size_t n, SameSpan same) const {
        if (lastBand_ >= rects_.size() || rects_[lastBand_].bottom != top) return false;
        if (rects_.size() - lastBand_ != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!same(i)) return false;
        }
        return true;
    }
    void Widen(int left, int right) {
        left_ = std::min(left_, left);
        right_ = std::max(right_, right);
    }

    std::vector<RECT> rects_;
    std::size_t lastBand_ = SIZE_MAX;
    int left_ = INT_MAX;
    int right_ = INT_MIN;
};

namespace {

// Sweeps the bands of [a, aEnd) and [b, bEnd) together into out.
void Sweep(const RECT* a, const RECT* aEnd, const RECT* b, const RECT* bEnd, unsigned op,
           RegionBuilder* out) {
    BandCursor ca(a, aEnd);
    BandCursor cb(b, bEnd);
    // One band's spans at a time, in storage kept between sweeps (GDI runs on one thread).
    static std::vector<Span> spans;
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
        out->AddBand(top, bottom, spans);
        y = bottom;
    }
}

// a op b for a non-empty b. Outside b's rows the result is a's bands (or nothing, for an
// intersection), so only the bands of a that b's rows reach are swept.
Region Combine(const Region& a, const Region& b, unsigned op) {
    const RECT* first = a.Rects().data();
    const RECT* last = first + a.Rects().size();
    const RECT* b0 = b.Rects().data();
    const RECT* b1 = b0 + b.Rects().size();
    // Bottoms and tops both rise along the list, band by band.
    const RECT* from = FirstEndingBelow(first, last, b.Bounds().top);
    const RECT* to = std::lower_bound(from, last, b.Bounds().bottom,
                                      [](const RECT& r, int y) { return r.top < y; });
    // A union's bounds are those of both operands together; other results' are measured.
    const bool keepsOutside = op != kIntersect;
    const bool knownWidth = op == kUnion;
    RegionBuilder out(a.Rects().size() + b.Rects().size() + 2);
    if (keepsOutside) out.AddBands(first, from, !knownWidth);
    Sweep(from, to, b0, b1, op, &out);
    if (keepsOutside) out.AddBands(to, last, !knownWidth);
    const RECT& p = a.Bounds();
    const RECT& q = b.Bounds();
    return out.Finish(knownWidth ? RECT{std::min(p.left, q.left), 0, std::max(p.right, q.right), 0}
                                 : RECT{});
}

}  // namespace

Region::Region(const RECT& rect) {
    if (rect.left < rect.right && rect.top < rect.bottom) {
        rects_.push_back(rect);
        bounds_ = rect;
    }
}

bool Region::Contains(int x, int y) const {
    if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom)
        return false;
    // Bands do not overlap, so bottoms rise with the list.
    auto it = FirstEndingBelow(rects_.begin(), rects_.end(), y);
    for (; it != rects_.end() && it->top <= y; ++it) {
        if (x < it->left) return false;
        if (x < it->right) return true;
    }
    return false;
}

bool Region::ContainsRect(const RECT& rect) const {
    if (rect.left >= rect.right || rect.top >= rect.bottom) return true;
    if (!Within(rect, bounds_)) return false;
    if (rects_.size() == 1) return true;
    // Band by band from the one holding rect's top row: each must follow the one above without
    // a gap and hold one span across rect's columns.
    auto it = FirstEndingBelow(rects_.begin(), rects_.end(), rect.top);
    int y = rect.top;
    while (y < rect.bottom) {
        if (it == rects_.end() || it->top > y) return false;
        const int bandTop = it->top;
        bool spanned = false;
        for (; it != rects_.end() && it->top == bandTop; ++it) {
            if (it->left <= rect.left && it->right >= rect.right) spanned = true;
        }
        if (!spanned) return false;
        y = (it - 1)->bottom;
    }
    return true;
}

Region Region::Union(const Region& other) const {
    if (this == &other || Covers(*this, other)) return *this;
    if (Covers(other, *this)) return other;
    return Combine(*this, other, kUnion);
}

void Region::UnionWith(const Region& other) {
    if (this == &other) return;
    UnionInPlace(other.rects_.data(), other.rects_.data() + other.rects_.size(), other.bounds_);
}

void Region::UnionWith(const RECT& rect) {
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    UnionInPlace(&rect, &rect + 1, rect);
}

void Region::Clear() {
    rects_.clear();
    bounds_ = RECT{};
}

void Region::Assign(const RECT& rect) {
    rects_.clear();
    bounds_ = RECT{};
    if (rect.left < rect.right && rect.top < rect.bottom) {
        rects_.push_back(rect);
        bounds_ = rect;
    }
}

void Region::UnionWithRects(const std::vector<RECT>& rects) {
    // GDI runs on one thread, so the storage is kept from call to call and settling allocates
    // nothing once it has grown.
    static std::vector<RECT> added;
    static std::vector<RECT> all;
    static std::vector<RECT> active;
    static std::vector<Span> spans;
    static std::vector<RECT> storage;
    // Rectangles the region already holds change nothing; a region of one rectangle answers
    // that from its bounds alone.
    added.clear();
    for (const RECT& r : rects) {
        if (r.left >= r.right || r.top >= r.bottom) continue;
        if (Within(r, bounds_) && ContainsRect(r)) continue;
        added.push_back(r);
    }
    if (added.empty()) return;
    RECT reach = added.front();
    for (const RECT& r : added) {
        reach = RECT{std::min(reach.left, r.left), std::min(reach.top, r.top),
                     std::max(reach.right, r.right), std::max(reach.bottom, r.bottom)};
    }
    const bool wasEmpty = Empty();
    if (added.size() == 1) {
        UnionInPlace(added.data(), added.data() + 1, added.front());
        return;
    }
    const auto byTop = [](const RECT& a, const RECT& b) { return a.top < b.top; };
    std::sort(added.begin(), added.end(), byTop);
    // Only the region's bands that the added rows reach, and one on either side (a band may
    // now join its neighbour), are swept; the rest stay where they are.
    RECT* from = nullptr;
    RECT* to = nullptr;
    SweptBands(reach, &from, &to);
    all.resize(static_cast<std::size_t>(to - from) + added.size());
    std::merge(from, to, added.begin(), added.end(), all.begin(), byTop);
    // Down the rows where a rectangle starts or ends, with the rectangles over the current
    // band kept by left: each band's spans are theirs, touching or overlapping ones joined.
    RegionBuilder out(std::move(storage));
    const std::size_t count = all.size();
    // Never more active rectangles, nor spans, than rectangles.
    if (active.size() < count) active.resize(count);
    if (spans.size() < count) spans.resize(count);
    RECT* act = active.data();
    Span* span = spans.data();
    std::size_t m = 0;   // active rectangles
    std::size_t n = 0;   // spans: the band's above until this band's are made
    int ends = INT_MAX;  // the first row where an active rectangle ends
    std::size_t next = 0;
    int y = all.front().top;
    while (true) {
        // The rectangles starting here join the active ones, by left (there are few of them, so
        // an insertion from the end).
        const std::size_t started = next;
        for (; next < count && all[next].top <= y; ++next) {
            const RECT r = all[next];
            std::size_t i = m++;
            for (; i > 0 && act[i - 1].left > r.left; --i) act[i] = act[i - 1];
            act[i] = r;
            ends = std::min(ends, r.bottom);
        }
        if (ends > y) {
            // Nothing ended: the band's spans are those above with the new rectangles added.
            for (std::size_t i = started; i < next; ++i) n = AddSpan(span, n, all[i]);
        } else {
            // At most one span a rectangle, written in place; the rectangles still active are
            // moved down over the ones that ended in the same pass. Whether a rectangle joins
            // the span before it follows no pattern, so the span being made is kept aside and
            // written every time instead of branching on it.
            n = 0;
            std::size_t kept = 0;
            ends = INT_MAX;
            Span current{0, 0};
            for (std::size_t i = 0; i < m; ++i) {
                const RECT r = act[i];
                if (r.bottom <= y) continue;
                act[kept++] = r;
                ends = std::min(ends, r.bottom);
                const bool joins = n > 0 && r.left <= current.right;
                n += joins ? 0 : 1;
                current.left = joins ? current.left : r.left;
                current.right = joins ? std::max(current.right, r.right) : r.right;
                span[n - 1] = current;
            }
            m = kept;
            if (m == 0) {
                if (next == count) break;
                y = all[next].top;
                continue;
            }
        }
        const int bottom = std::min(ends, next < count ? all[next].top : INT_MAX);
        out.AddBand(y, bottom, span, n);
        y = bottom;
    }
    Splice(from, to, &out.Built());
    storage = std::move(out.Built());
    if (wasEmpty) {
        bounds_ = reach;
    } else {
        IncludeBounds(reach);
    }
}

bool Region::FindHole(POINT* hole) const {
    if (rects_.size() < 2) return false;
    int above = bounds_.top;  // the bottom of the band above
    for (BandCursor c(rects_.data(), rects_.data() + rects_.size()); !c.Done(); c.Advance()) {
        const Band& band = c.Current();
        if (band.top() > above) {
            *hole = POINT{bounds_.left, above};
            return true;
        }
        if (band.begin->left > bounds_.left) {
            *hole = POINT{bounds_.left, band.top()};
            return true;
        }
        if (band.end - band.begin > 1) {
            *hole = POINT{band.begin->right, band.top()};
            return true;
        }
        if (band.begin->right < bounds_.right) {
            *hole = POINT{band.begin->right, band.top()};
            return true;
        }
        above = band.bottom();
    }
    return false;
}

void Region::AssignIntersection(const Region& other, const RECT& rect) {
    const RECT* begin = other.rects_.data();
    const RECT* end = begin + other.rects_.size();
    const RECT* first = FirstEndingBelow(begin, end, rect.top);
    const RECT* last =
        std::lower_bound(first, end, rect.bottom, [](const RECT& r, int y) { return r.top < y; });
    if (first == last || rect.left >= rect.right || rect.top >= rect.bottom) {
        Clear();
        return;
    }
    if (other.bounds_.left >= rect.left && other.bounds_.right <= rect.right) {
        // Every column is kept, so the bands within rect's rows are copied as they are and only
        // the first and last are cut: no two bands become alike.
        rects_.assign(first, last);
        const int top = std::max(rects_.front().top, rect.top);
        const int bottom = std::min(rects_.back().bottom, rect.bottom);
        const int firstTop = rects_.front().top;
        const int lastTop = rects_.back().top;
        for (auto r = rects_.rbegin(); r != rects_.rend() && r->top == lastTop; ++r)
            r->bottom = bottom;
        for (auto r = rects_.begin(); r != rects_.end() && r->top == firstTop; ++r) r->top = top;
        if (first == begin && last == end) {
            bounds_ = RECT{other.bounds_.left, top, other.bounds_.right, bottom};
        } else {
            bounds_ = RECT{INT_MAX, top, INT_MIN, bottom};
            for (const RECT& r : rects_) {
                bounds_.left = std::min(bounds_.left, r.left);
                bounds_.right = std::max(bounds_.right, r.right);
            }
        }
        return;
    }
    // Runs of bands that lie inside rect are copied whole; a band with a rectangle reaching
    // out of it is cut on its own.
    RegionBuilder out(std::move(rects_));
    static std::vector<Span> spans;
    const RECT* run = first;  // bands begin here and at the end of each cut band
    const RECT* r = first;
    while (r != last) {
        if (Within(*r, rect)) {
            ++r;
            continue;
        }
        const RECT* bandBegin = r;
        while (bandBegin != run && (bandBegin - 1)->top == r->top) --bandBegin;
        const RECT* bandEnd = r + 1;
        while (bandEnd != last && bandEnd->top == r->top) ++bandEnd;
        out.AddBands(run, bandBegin, true);
        spans.clear();
        for (const RECT* p = bandBegin; p != bandEnd; ++p) {
            const int left = std::max(p->left, rect.left);
            const int right = std::min(p->right, rect.right);
            if (left < right) spans.push_back({left, right});
        }
        out.AddBand(std::max(r->top, rect.top), std::min(r->bottom, rect.bottom), spans);
        run = r = bandEnd;
    }
    out.AddBands(run, last, true);
    *this = out.Finish(RECT{});
}

// The bands of the region that rows from reach.top to reach.bottom meet, with the band just
// above and just below them: [*from, *to).
void Region::SweptBands(const RECT& reach, RECT** from, RECT** to) {
    RECT* begin = rects_.data();
    RECT* end = begin + rects_.size();
    RECT* f = FirstEndingBelow(begin, end, reach.top);
    RECT* t =
        std::lower_bound(f, end, reach.bottom, [](const RECT& r, int y) { return r.top < y; });
    if (f != begin) {
        const int top = (f - 1)->top;
        do --f;
        while (f != begin && (f - 1)->top == top);
    }
    if (t != end) {
        const int top = t->top;
        while (t != end && t->top == top) ++t;
    }
    *from = f;
    *to = t;
}

// Replaces [from, to) of the list with built; when that is the whole list, the two trade
// storage instead.
void Region::Splice(RECT* from, RECT* to, std::vector<RECT>* built) {
    if (from == rects_.data() && to == from + rects_.size()) {
        rects_.swap(*built);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(from - rects_.data());
    const std::size_t old = static_cast<std::size_t>(to - from);
    const std::size_t kept = std::min(old, built->size());
    std::copy(built->begin(), built->begin() + static_cast<std::ptrdiff_t>(kept),
              rects_.begin() + static_cast<std::ptrdiff_t>(at));
    if (built->size() > old) {
        rects_.insert(rects_.begin() + static_cast<std::ptrdiff_t>(at + old),
                      built->begin() + static_cast<std::ptrdiff_t>(old), built->end());
    } else if (built->size() < old) {
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(at + built->size()),
                     rects_.begin() + static_cast<std::ptrdiff_t>(at + old));
    }
}

void Region::IncludeBounds(const RECT& b) {
    bounds_ = RECT{std::min(bounds_.left, b.left), std::min(bounds_.top, b.top),
                   std::max(bounds_.right, b.right), std::max(bounds_.bottom, b.bottom)};
}

// [first, last) is a canonical list with the given bounds (or one rectangle). Outside its rows
// the region stays as it is, so only the bands its rows reach, and one band on either side (a
// band may now join its neighbour), are swept, into storage kept between calls, and replace
// the old ones where they lie.
void Region::UnionInPlace(const RECT* first, const RECT* last, const RECT& bounds) {
    if (first == last) return;
    const bool one = last - first == 1;
    if (Empty() || (one && Within(bounds_, bounds))) {
        rects_.assign(first, last);
        bounds_ = bounds;
        return;
    }
    if (Within(bounds, bounds_) && (rects_.size() == 1 || (one && ContainsRect(bounds)))) return;
    RECT* from = nullptr;
    RECT* to = nullptr;
    SweptBands(bounds, &from, &to);
    static std::vector<RECT> storage;
    RegionBuilder out(std::move(storage));
    Sweep(from, to, first, last, kUnion, &out);
    Splice(from, to, &out.Built());
    storage = std::move(out.Built());
    IncludeBounds(bounds);
}

Region Region::Intersect(const Region& other) const {
    if (Empty() || other.Empty() || !Overlap(bounds_, other.bounds_)) return Region();
    if (this == &other || Covers(other, *this)) return *this;
    if (Covers(*this, other)) return other;
    return Combine(*this, other, kIntersect);
}

Region Region::Subtract(const Region& other) const {
    if (Empty() || other.Empty() || !Overlap(bounds_, other.bounds_)) return *this;
    if (this == &other || Covers(other, *this)) return Region();
    return Combine(*this, other, kSubtract);
}

Region Region::Xor(const Region& other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    if (this == &other) return Region();
    return Combine(*this, other, kXor);
}

Region Region::Offset(int dx, int dy) const {
    Region out = *this;
    for (RECT& r : out.rects_) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    if (!out.Empty()) {
        RECT& b = out.bounds_;
        b = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    }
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
