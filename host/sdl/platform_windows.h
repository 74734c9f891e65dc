// What the host needs to know of the platform's windows to show them: the top-level windows in
// z-order, the active one, and their titles.
#pragma once

#include <string>
#include <vector>

#include "host/sdl/window_plan.h"

namespace vok::sdl {

// Top first.
std::vector<PlatformWindow> TopLevelWindows();
WORD ActiveWindow();
std::string WindowTitle(WORD window);

}  // namespace vok::sdl
