// Launching on the X display through the SDL host: the saver over the real desktop, the
// configuration dialog in a window of its own, and XScreenSaver's mode, in which the saver is
// one of its hacks.
#pragma once

#include <string>

#include "app/launcher.h"
#include "app/options.h"

namespace vok::app {

// Whether $DISPLAY names an X server that accepts us; else false and why not.
bool DisplayReachable(std::string* why);

// Gives the program's exit code. Throws LaunchError when the run cannot start.
int LaunchOnDisplay(const Options& o, const Program& program);

}  // namespace vok::app
