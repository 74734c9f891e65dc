// What a window manager reads of our windows and how it moved them: the class and icon every
// window of ours carries, the dialog hints of owned windows, and a window's place on the screen.
// On the connection that made the window (SDL's), before it is mapped where the hint is read
// at mapping.
#pragma once

#include "host/x11/x11_link.h"
#include "platform/host.h"

namespace vok::x11 {

// WM_CLASS ("vok", "Vok") and _NET_WM_ICON, the program's icon (made from resources/vok.ico
// when the program is built).
void SetIdentity(Display* display, Xid window);
// An owned window: transient for its owner's window, of the dialog type (SDL gives it
// skip-taskbar).
void SetDialogOf(Display* display, Xid window, Xid owner);
// Where the window's top left corner is on the screen, frame or not; false when it is gone.
bool ScreenPosition(Display* display, Xid window, host::Point* at);
void MoveTo(Display* display, Xid window, host::Point at);

}  // namespace vok::x11
