#include "host/x11/damage_rects.h"

#include <algorithm>
#include <cstdint>

namespace vok::x11 {
namespace {

struct Part {
    host::Rect rect;
    std::int64_t pixels;  // the input's pixels it holds
};

std::int64_t Area(const host::Rect& r) {
    return static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
}

host::Rect Join(const host::Rect& a, const host::Rect& b) {
    return host::Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

// The pixels a join sends that neither part holds.
std::int64_t Waste(const Part& a, const Part& b) {
    return Area(Join(a.rect, b.rect)) - a.pixels - b.pixels;
}

bool WorthJoining(const Part& a, const Part& b) {
    return Area(Join(a.rect, b.rect)) * 8 <= (a.pixels + b.pixels) * 9;
}

// Many rectangles: neighbours in the list (the region's order, band by band) are joined, the
// cheapest pairs first, each part in one join a round, until kMaxWeighed are left. Each round
// halves the list at most, so the work stays n log n.
void Reduce(std::vector<Part>* parts) {
    std::vector<std::pair<std::int64_t, std::size_t>> costs;
    std::vector<bool> taken;
    while (parts->size() > static_cast<std::size_t>(kMaxWeighed)) {
        std::vector<Part>& p = *parts;
        costs.clear();
        for (std::size_t i = 0; i + 1 < p.size(); ++i) costs.emplace_back(Waste(p[i], p[i + 1]), i);
        std::sort(costs.begin(), costs.end());
        taken.assign(p.size(), false);
        std::size_t left = p.size();
        for (const auto& [waste, i] : costs) {
            if (left <= static_cast<std::size_t>(kMaxWeighed)) break;
            if (taken[i] || taken[i + 1]) continue;
            taken[i] = taken[i + 1] = true;
            p[i] = Part{Join(p[i].rect, p[i + 1].rect), p[i].pixels + p[i + 1].pixels};
            p[i + 1].pixels = -1;  // gone
            --left;
        }
        std::erase_if(p, [](const Part& part) { return part.pixels < 0; });
    }
}

}  // namespace

void MergeDamage(const host::Rect* rects, int count, std::vector<host::Rect>* out) {
    static thread_local std::vector<Part> parts;
    parts.clear();
    for (int i = 0; i < count; ++i) {
        if (rects[i].left < rects[i].right && rects[i].top < rects[i].bottom) {
            parts.push_back(Part{rects[i], Area(rects[i])});
        }
    }
    Reduce(&parts);
    // The cheapest join that is worth it, until none is.
    for (;;) {
        std::size_t best = 0, with = 0;
        std::int64_t bestWaste = -1;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (!WorthJoining(parts[i], parts[j])) continue;
                const std::int64_t waste = Waste(parts[i], parts[j]);
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    best = i;
                    with = j;
                }
            }
        }
        if (bestWaste < 0) break;
        parts[best] =
            Part{Join(parts[best].rect, parts[with].rect), parts[best].pixels + parts[with].pixels};
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(with));
    }
    out->clear();
    for (const Part& p : parts) out->push_back(p.rect);
}

}  // namespace vok::x11
