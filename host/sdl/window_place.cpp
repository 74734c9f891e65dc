#include "host/sdl/window_place.h"

#include <algorithm>

namespace vok::sdl {
namespace {

// A window manager that refuses our asks leaves them unanswered: only the latest few matter.
constexpr std::size_t kAskedKept = 32;

bool Same(host::Point a, host::Point b) {
    return a.x == b.x && a.y == b.y;
}

template <typename List>
auto Find(List& list, host::Point p) {
    return std::find_if(list.begin(), list.end(), [p](host::Point q) { return Same(p, q); });
}

}  // namespace

host::Point WindowPlace::Block(host::Point p) const {
    const auto down = [this](int v) {
        return (v >= 0 ? v / scale_ : -((-v + scale_ - 1) / scale_)) * scale_;
    };
    return host::Point{down(p.x), down(p.y)};
}

bool WindowPlace::Reached(host::Point platform, host::Point x) const {
    return Same(platform, Block(x));
}

void WindowPlace::Tell(host::Point p) {
    if (told_.empty()) from_ = platform_;
    told_.push_back(p);
    at_ = p;
}

bool WindowPlace::PlatformAt(host::Point p) {
    platform_ = p;
    if (!told_.empty()) {
        if (Reached(p, told_.back())) {
            told_.clear();
            return false;
        }
        // Still on its way there: a list from before the move reached the platform.
        const bool earlier =
            std::any_of(told_.begin(), told_.end(), [&](host::Point q) { return Reached(p, q); });
        if (Same(p, from_) || earlier) return false;
        told_.clear();  // the program moved it meanwhile: that place wins
    }
    if (Reached(p, at_)) return false;
    at_ = p;
    asked_.push_back(p);
    if (asked_.size() > kAskedKept) asked_.pop_front();
    return true;
}

bool WindowPlace::XAt(host::Point p) {
    const auto asked = Find(asked_, p);
    if (asked != asked_.end()) {
        asked_.erase(asked_.begin(), asked + 1);
        return false;
    }
    if (Same(p, at_)) return false;
    asked_.clear();
    Tell(p);
    return true;
}

}  // namespace vok::sdl
