/*
 * Wraps one X connection and the process's count of X errors. Connection::Open must succeed before
 * the methods that ask about the screen, windows or pointer, since they use display_ unchecked;
 * the destructor closes it. CatchErrors installs a handler that only adds to the counter, and
 * callers compare ErrorCount before and after a request to learn whether it failed.
 */
#include "host/x11/x11_link.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <sstream>

namespace vok::x11 {
namespace {

// Only grows, and is shared by the connections of the process, so callers look at the difference
// and not at the value.
std::atomic<unsigned long> errors{0};

int CountError(::Display*, XErrorEvent*) {
    ++errors;
    return 0;
}

}  // namespace

// The last usable line wins: "Xft.dpi: 96" followed by "Xft.dpi: 120" gives 120, and a later value
// that is no number or not above 0 changes nothing.
double XftDpi(const std::string& resources) {
    std::istringstream lines(resources);
    std::string line;
    double dpi = 0;
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::erase_if(name, [](char c) { return c == ' ' || c == '\t'; });
        if (name != "Xft.dpi") continue;
        char* end = nullptr;
        const std::string value = line.substr(colon + 1);
        const double v = std::strtod(value.c_str(), &end);
        if (end != value.c_str() && v > 0) dpi = v;
    }
    return dpi;
}

// Makes a trial connection and closes it again; nothing is kept for Connection::Open.
bool Reachable(std::string* why) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        *why = "$DISPLAY is not set";
        return false;
    }
    ::Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        *why = std::string("cannot open the X display ") + name;
        return false;
    }
    XCloseDisplay(d);
    return true;
}

void CatchErrors() {
    // Xlib keeps one error handler per process, not one per connection.
    XSetErrorHandler(CountError);
}

unsigned long ErrorCount() {
    return errors.load();
}

Connection::~Connection() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool Connection::Open(std::string* why) {
    if (display_ != nullptr) return true;
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        const char* name = std::getenv("DISPLAY");
        *why = std::string("cannot open the X display ") + (name ? name : "(none)");
        return false;
    }
    return true;
}

int Connection::ScreenWidth() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}

int Connection::ScreenHeight() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}

Xid Connection::Root() const {
    return DefaultRootWindow(display_);
}

// Looks through the root's children for the first whose __SWM_VROOT property names another window;
// the plain root stands when none does or the query fails.
Xid Connection::SaverRoot() const {
    const Window root = DefaultRootWindow(display_);
    const Atom vroot = XInternAtom(display_, "__SWM_VROOT", False);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = root;
    if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) == 0) return root;
    for (unsigned int i = 0; i < count && found == root; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Xlib hands over format 32 data as longs, which is why the one item can be read as a
        // Window.
        if (XGetWindowProperty(display_, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format,
                               &items, &after, &data) == Success &&
            data != nullptr) {
            if (type == XA_WINDOW && items == 1) found = *reinterpret_cast<Window*>(data);
            // Xlib allocated the data, so it is freed whatever its type.
            XFree(data);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool Connection::WindowSize(Xid window, int* width, int* height) const {
    XWindowAttributes a;
    const unsigned long before = ErrorCount();
    if (XGetWindowAttributes(display_, window, &a) == 0 || ErrorCount() != before) return false;
    *width = a.width;
    *height = a.height;
    return true;
}

double Connection::DotsPerInch() const {
    if (const char* resources = XResourceManagerString(display_)) {
        if (const double dpi = XftDpi(resources); dpi > 0) return dpi;
    }
    const int screen = DefaultScreen(display_);
    const int mm = DisplayWidthMM(display_, screen);
    // For example, 1920 pixels over 508 mm give 1920 * 25.4 / 508 = 96.
    return mm > 0 ? DisplayWidth(display_, screen) * 25.4 / mm : 0;
}

host::Point Connection::Pointer() const {
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
    return host::Point{x, y};
}

void Connection::WarpPointer(int x, int y) const {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    // A warp has no reply to wait for, so without the flush it could sit in Xlib's buffer.
    XFlush(display_);
}

}  // namespace vok::x11
