// The desktop as the screen shows it, read through the screen's DC before the saver's window
// appears.
#pragma once

#include <string>

#include "platform/host.h"

namespace vok::win32 {

// The part of the screen from (x, y), width by height, in the display format.
bool CaptureScreen(int x, int y, int width, int height, host::Picture* out, std::string* why);

}  // namespace vok::win32
