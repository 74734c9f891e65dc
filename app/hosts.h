// The hosts this vok was built with, in one table, best first: the launcher runs the program on
// the host the options choose or, when they choose none, on the first one that can run here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/launcher.h"
#include "app/options.h"

namespace vok::app {

struct HostEntry {
    const char* name;  // as the options choose it: --sdl, --headless
    bool display;      // it shows on a real display
    // Whether it can run here; else false and why not, said to a user who asked for it.
    bool (*available)(std::string* why);
    // Runs the program on it; gives the exit code. Throws LaunchError when the run cannot start.
    int (*launch)(const Options& o, const Program& program);
};

std::span<const HostEntry> Hosts();

// The host of that name, null when this vok was built without it.
const HostEntry* FindHost(std::string_view name);

// Whether a host that shows on a real display was built.
bool HasDisplayHost();

}  // namespace vok::app
