// The host's own connection to the X server, beside SDL's: reading the screen before the saver
// covers it, the pointer's position and warps, and the windows XScreenSaver hands over.
#pragma once

#include <string>

#include "platform/host.h"

struct _XDisplay;

namespace vok::x11 {

using Display = ::_XDisplay;
using Xid = unsigned long;

// The dots per inch the resources (RESOURCE_MANAGER's text) give as Xft.dpi; 0: none.
double XftDpi(const std::string& resources);

// True when $DISPLAY names an X server that accepts us; else false with the reason.
bool Reachable(std::string* why);

// X errors from requests on windows that are gone (XScreenSaver destroys a hack's window right
// after it asks the hack to end) are counted instead of ending the process.
void CatchErrors();
unsigned long ErrorCount();

class Connection {
  public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Open(std::string* why);
    Display* display() const { return display_; }

    int ScreenWidth() const;
    int ScreenHeight() const;
    Xid Root() const;
    // The root as savers draw on it: a virtual root (__SWM_VROOT) when a desktop has one.
    Xid SaverRoot() const;
    // The size of a window; false when there is no such window.
    bool WindowSize(Xid window, int* width, int* height) const;

    // The screen's dots per inch: Xft.dpi of the server's resources (what desktops set), else
    // from the size the screen reports in millimetres; 0 when neither says.
    double DotsPerInch() const;

    host::Point Pointer() const;
    void WarpPointer(int x, int y) const;

  private:
    Display* display_ = nullptr;
};

}  // namespace vok::x11
