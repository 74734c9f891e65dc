// Where one of our X windows is, kept in step both ways with where the platform has its window:
// the platform moves it (its caption drag, the program) and the X window follows; the window
// manager moves the X window and the platform is told. Each side's echo of the other's move
// (the X server's report of a place we asked for, the platform's window list with a place we
// told it) is recognised as such, also when it comes late, so that neither is taken for a new
// move and the two never chase each other. All places in X coordinates; at a pixel size above 1
// the platform's are whole blocks, and an X window anywhere in the block of the platform's place
// is where the platform has it (a window manager's place in mid-block is kept, not rounded).
#pragma once

#include <deque>
#include <vector>

#include "platform/host.h"

namespace vok::sdl {

class WindowPlace {
  public:
    // The X window was made at `at` while the platform has its window at `platform`.
    // The X window was made at `at` while the platform has its window at `platform`; a platform
    // pixel is scale x scale of the display's.
    WindowPlace(host::Point at, host::Point platform, int scale = 1)
        : scale_(scale), at_(at), platform_(platform) {}

    // The platform is told to move its window to p (the host placing it, or following the
    // window manager); the X window is there.
    void Tell(host::Point p);
    // The platform has its window at p. True when the X window is to move there.
    bool PlatformAt(host::Point p);
    // The X server has the window at p. True when another client (the window manager) put it
    // there: the platform is to be told (Tell was done).
    bool XAt(host::Point p);

    host::Point at() const { return at_; }

  private:
    // The platform's place for an X window at p: the top left of its block.
    host::Point Block(host::Point p) const;
    bool Reached(host::Point platform, host::Point x) const;

    int scale_;
    host::Point at_;                 // where the X window is, or was asked to be
    host::Point platform_;           // where the platform had its window when last heard
    host::Point from_;               // where it had it when the first of told_ was told
    std::deque<host::Point> asked_;  // places asked of the X server, not seen there yet
    std::vector<host::Point> told_;  // places told to the platform, the last not reached yet
};

}  // namespace vok::sdl
