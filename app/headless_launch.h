// Launching on the headless host: the virtual screen and clock, the scripted input, and the
// files of what the run showed and played.
#pragma once

#include "app/launcher.h"
#include "app/options.h"

namespace vok::app {

// Gives the program's exit code, or 124 when the host ended the run. Throws LaunchError when
// the run cannot start.
int LaunchHeadless(const Options& o, const Program& program);

}  // namespace vok::app
