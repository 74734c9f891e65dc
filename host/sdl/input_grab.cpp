/*
 * Takes the X keyboard and pointer grabs, and releases them on destruction. The caller drives it
 * by calling Try with the current time until both are held. Each grab has its own flag, so one
 * already won is kept while the other is retried. reported_ links the messages: success is
 * announced only after a failure was told.
 */
#include "host/sdl/input_grab.h"

#include <X11/Xlib.h>

namespace vok::sdl::x11 {
namespace {

constexpr std::uint32_t kRetryMs = 250;
constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

const char* Reason(int status) {
    switch (status) {
        case AlreadyGrabbed:
            return "another program holds it";
        case GrabFrozen:
            return "another program has frozen it";
        case GrabNotViewable:
            return "the saver's window is not shown yet";
        default:
            return "the X server refused";
    }
}

}  // namespace

InputGrab::InputGrab(Display* display, Xid window, bool lockRequired,
                     std::function<void(const std::string&)> say)
    : display_(display), window_(window), lockRequired_(lockRequired), say_(std::move(say)) {}

InputGrab::~InputGrab() {
    if (keyboard_) XUngrabKeyboard(display_, CurrentTime);
    if (pointer_) XUngrabPointer(display_, CurrentTime);
    // Xlib buffers requests, so the flush sends the releases now. The display must still be open
    // here.
    if (keyboard_ || pointer_) XFlush(display_);
}

void InputGrab::Try(std::uint32_t nowMs) {
    // The unsigned difference stays right when nowMs wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // tried_ lets the first call through whatever the time.
    if (Held() || (tried_ && nowMs - lastTry_ < kRetryMs)) return;
    tried_ = true;
    lastTry_ = nowMs;
    if (!keyboard_) {
        const int status =
            XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        keyboard_ = status == GrabSuccess;
        if (!keyboard_) return Report("keyboard", status);
    }
    if (!pointer_) {
        const int status = XGrabPointer(display_, window_, False, kPointerEvents, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        pointer_ = status == GrabSuccess;
        if (!pointer_) return Report("pointer", status);
    }
    if (reported_ != 0 && lockRequired_)
        say_("the screen is locked now: vok holds the keyboard and the pointer");
    reported_ = 0;
}

// Tells a failure once, not at every retry; a window not yet shown is only a moment's wait.
void InputGrab::Report(const char* what, int status) {
    // Packs status and device into one number: AlreadyGrabbed (1) gives 2 for the keyboard and 3
    // for the pointer. GrabSuccess (0) never comes here, so the result is never the 0 that means
    // none. The device is known by the first letter of what.
    const int failure = status * 2 + (what[0] == 'p' ? 1 : 0);
    if (!lockRequired_ || status == GrabNotViewable || failure == reported_) return;
    reported_ = failure;
    say_(std::string("the screen is not locked: cannot grab the ") + what + ", " + Reason(status) +
         "; trying again");
}

}  // namespace vok::sdl::x11
