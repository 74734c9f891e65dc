// Which parts of the platform's screen show on the display, and where. The platform's screen
// covers the whole display. While a window of the program covers all of it (the saver), one
// full-screen window shows the whole screen, and it stays up while the program has windows, so
// the saver's brief hiding at the capture shows no flicker. Otherwise each shown top-level
// window gets a display window of its own size: either where the platform has it, whole, also
// where it lies off the screen (a host whose window manager moves windows tells the platform
// instead), or with the first one centred and the others kept beside it, their parts off the
// screen left out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace vok::common {

struct PlatformWindow {
    std::uint16_t id = 0;  // the window's handle
    host::Rect rect{};     // screen coordinates
    bool visible = false;
};

struct Placement {
    std::uint16_t id = 0;  // the platform window shown; 0 for the full-screen cover
    host::Rect source{};   // the part of the platform's screen shown
    int x = 0;             // where its top left corner is on the X screen
    int y = 0;
};

enum class Placing {
    AsPlaced,     // where the platform has each window, whole
    CentreFirst,  // the first window shown centred, the others beside it, clipped to the screen
};

class WindowPlan {
  public:
    WindowPlan(int width, int height, Placing placing = Placing::CentreFirst)
        : width_(width), height_(height), placing_(placing) {}

    // windows: the platform's top-level windows, top first. Gives the placements, top first.
    std::vector<Placement> Update(const std::vector<PlatformWindow>& windows);
    bool Covering() const { return covering_; }

    // The X screen position of a point of the platform's screen, and back.
    host::Point ToX(host::Point p) const;
    host::Point FromX(host::Point p) const;

  private:
    int width_;
    int height_;
    Placing placing_;
    bool covering_ = false;
    bool placed_ = false;  // the offset holds for the windows shown
    host::Point offset_{0, 0};
};

}  // namespace vok::common
