#include "host/x11/request_buffer.h"

// Xlib's interface for extension libraries: the display's request buffer and its writer.
#include <X11/Xlibint.h>

namespace vok::x11 {

bool HoldsRequests(::_XDisplay* display) {
    LockDisplay(display);
    const bool holds = display->bufptr != display->buffer;
    UnlockDisplay(display);
    return holds;
}

void SendRequests(::_XDisplay* display) {
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

}  // namespace vok::x11
