#include "host/x11/request_buffer.h"

// Xlib's interface for extension libraries: the display's request buffer.
#include <X11/Xlibint.h>

namespace vok::x11 {

bool HoldsRequests(::_XDisplay* display) {
    LockDisplay(display);
    const bool holds = display->bufptr != display->buffer;
    UnlockDisplay(display);
    return holds;
}

}  // namespace vok::x11
