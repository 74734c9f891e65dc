// Starting and stopping the platform on a host. The launcher (or a test) calls Start before the
// program's entry and Stop after it returns.
#pragma once

#include "platform/host.h"

namespace vok::platform {

// Makes `host` the current host, sets up the screen at the host's size with the desktop window
// showing the host's desktop picture, and puts the cursor at the centre of the screen. Stops a
// platform that is still running first. Gives false (and starts nothing) without a host or
// when the host's screen has no pixels.
bool Start(host::Host* host);

// Destroys every window still there (they get their destroy messages), kills the timers,
// removes the hooks, releases the device contexts the program did not release, unregisters
// the classes and lets go of the host. Nothing happens when the platform is not running.
void Stop();

// Hands the host what the program drew since the platform last did (as the platform does
// before it waits), so that the host shows the screen as it is now.
void PresentNow();

// The screen as it is now.
host::Picture Screenshot();

}  // namespace vok::platform
