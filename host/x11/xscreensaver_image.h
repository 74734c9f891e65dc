// The desktop picture the way XScreenSaver hands it to its hacks: its helper,
// xscreensaver-getimage, draws it into a pixmap of ours. Reading the root from inside
// XScreenSaver's window would only give that window back.
#pragma once

#include <string>

#include "host/x11/x11_link.h"
#include "platform/host.h"

namespace vok::x11 {

// The helper's path: on $PATH (where XScreenSaver puts it for its hacks), else in
// XScreenSaver's own folder; empty when it is not installed.
std::string FindImageHelper();

// Runs the helper for window, with a pixmap of width by height times scale; false with the
// reason when it is missing, fails, or has not finished within timeoutMs. The picture is
// width by height, a pixel for each scale x scale block.
bool XScreenSaverImage(Display* display, Xid window, int width, int height, int timeoutMs,
                       host::Picture* out, std::string* why, int scale = 1);

}  // namespace vok::x11
