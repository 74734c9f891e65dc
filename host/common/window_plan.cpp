/*
 * Turns the platform's window list into placements and remembers its decisions between calls.
 * Update first settles whether a single cover stands for the whole screen, and otherwise places
 * the visible windows one by one. ToX and FromX use the offset the latest Update left, so points
 * agree with the placements it returned.
 */
#include "host/common/window_plan.h"

#include <algorithm>

namespace vok::common {
namespace {

bool CoversScreen(const PlatformWindow& w, int width, int height) {
    return w.visible && w.rect.left <= 0 && w.rect.top <= 0 && w.rect.right >= width &&
           w.rect.bottom >= height;
}

host::Rect Clip(const host::Rect& r, int width, int height) {
    return host::Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                      std::min(r.bottom, height)};
}

bool Empty(const host::Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

}  // namespace

std::vector<Placement> WindowPlan::Update(const std::vector<PlatformWindow>& windows) {
    if (std::any_of(windows.begin(), windows.end(),
                    [&](const PlatformWindow& w) { return CoversScreen(w, width_, height_); })) {
        covering_ = true;
    } else if (windows.empty()) {
        covering_ = false;
    }
    // Clearing the offset makes points map unchanged under the cover, and the next window after it
    // is centred afresh.
    if (covering_) {
        placed_ = false;
        offset_ = {0, 0};
        return {Placement{0, host::Rect{0, 0, width_, height_}, 0, 0}};
    }
    std::vector<Placement> shown;
    // The offset stays zero in this mode, as only centring sets another value.
    if (placing_ == Placing::AsPlaced) {
        for (const PlatformWindow& w : windows) {
            if (w.visible && !Empty(w.rect))
                shown.push_back(Placement{w.id, w.rect, w.rect.left, w.rect.top});
        }
        return shown;
    }
    for (const PlatformWindow& w : windows) {
        const host::Rect source = Clip(w.rect, width_, height_);
        if (!w.visible || Empty(source)) continue;
        // On an 800x600 screen a first window at (100, 50) sized 200x100 gives the offset (200,
        // 200) and shows at (300, 250). A second at (320, 50) then shows at (520, 250).
        if (!placed_) {
            // The first window shown is centred; those that follow keep their places beside it.
            offset_ = {(width_ - (source.right - source.left)) / 2 - source.left,
                       (height_ - (source.bottom - source.top)) / 2 - source.top};
            placed_ = true;
        }
        shown.push_back(Placement{w.id, source, source.left + offset_.x, source.top + offset_.y});
    }
    if (shown.empty()) placed_ = false;
    return shown;
}

host::Point WindowPlan::ToX(host::Point p) const {
    return host::Point{p.x + offset_.x, p.y + offset_.y};
}

host::Point WindowPlan::FromX(host::Point p) const {
    return host::Point{p.x - offset_.x, p.y - offset_.y};
}

}  // namespace vok::common
