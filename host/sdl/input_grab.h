// Holding the keyboard and the pointer while the saver covers the screen, so that no key or
// click reaches another program. A grab another program holds cannot be taken: the host keeps
// trying, and when the screen is to be locked it says so, and says again when it holds both.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/sdl/x11_link.h"

namespace vok::sdl::x11 {

class InputGrab {
  public:
    // display and window: SDL's connection and window, so that the events reach SDL.
    InputGrab(Display* display, Xid window, bool lockRequired,
              std::function<void(const std::string&)> say);
    ~InputGrab();
    InputGrab(const InputGrab&) = delete;
    InputGrab& operator=(const InputGrab&) = delete;

    // Tries to take what is not held yet, at most every few tenths of a second.
    void Try(std::uint32_t nowMs);
    bool Held() const { return keyboard_ && pointer_; }

  private:
    void Report(const char* what, int status);

    Display* display_;
    Xid window_;
    bool lockRequired_;
    std::function<void(const std::string&)> say_;
    bool keyboard_ = false;
    bool pointer_ = false;
    bool tried_ = false;
    std::uint32_t lastTry_ = 0;
    int reported_ = 0;  // the failure last told (what and why), 0 for none
};

}  // namespace vok::sdl::x11
