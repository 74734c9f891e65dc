/*
 * Sets a window's properties and reads or changes its place through Xlib calls on the caller's
 * display. The setters do not check whether the server accepted their requests, so a bad window
 * shows up as an X error; ScreenPosition waits for a reply and also compares ErrorCount.
 */
#include "host/x11/window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vok::x11 {

// Generated from the program's icon (vok_icon_words).
extern const std::uint32_t kWindowIcon[];
extern const std::size_t kWindowIconWords;

void SetIdentity(Display* display, Xid window) {
    // XClassHint takes pointers to writable chars, so these are arrays and not literals.
    char name[] = "vok", cls[] = "Vok";
    XClassHint hint{name, cls};
    XSetClassHint(display, window, &hint);
    // Format 32 properties travel as longs in Xlib, whatever their width.
    const std::vector<unsigned long> words(kWindowIcon, kWindowIcon + kWindowIconWords);
    // The count is in items, not bytes: a 16 x 16 icon has 2 + 256 = 258 words.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(words.data()),
                    static_cast<int>(words.size()));
}

void SetDialogOf(Display* display, Xid window, Xid owner) {
    XSetTransientForHint(display, window, owner);
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
}

// The window's own corner (0, 0) is translated to the root's coordinates; *at is left alone on
// failure.
bool ScreenPosition(Display* display, Xid window, host::Point* at) {
    Window child = 0;
    int x = 0, y = 0;
    const unsigned long before = ErrorCount();
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) ||
        ErrorCount() != before) {
        return false;
    }
    *at = host::Point{x, y};
    return true;
}

void MoveTo(Display* display, Xid window, host::Point at) {
    XMoveWindow(display, window, at.x, at.y);
}

}  // namespace vok::x11
