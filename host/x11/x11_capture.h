// Reading what a window or pixmap of the X server shows: through shared memory (XShm) when the
// server offers it, else over the connection.
#pragma once

#include <string>

#include "host/x11/x11_link.h"
#include "platform/host.h"

namespace vok::x11 {

// The picture in the drawable's top left width by height pixels, each of which is the top left
// pixel of a scale x scale block there; false with the reason. Read a band of rows at a time, so
// a large screen is never held whole at its own size.
bool Capture(Display* display, Xid drawable, int width, int height, host::Picture* out,
             std::string* why, int scale = 1);

}  // namespace vok::x11
