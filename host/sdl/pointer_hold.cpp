#include "host/sdl/pointer_hold.h"

#include <X11/Xlib.h>

namespace vok::sdl {
namespace {

constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

unsigned MaskOf(unsigned button) {
    return button >= Button1 && button <= Button5 ? Button1Mask << (button - Button1) : 0;
}

}  // namespace

void PointerHold::Saw(const XEvent& e) {
    switch (e.type) {
        case ButtonPress:
            // The state is the buttons' before this one: the server's own word, which also
            // mends a release we never saw.
            if ((e.xbutton.state & kButtons) == 0) window_ = e.xbutton.window;
            buttons_ = (e.xbutton.state & kButtons) | MaskOf(e.xbutton.button);
            return;
        case ButtonRelease:
            buttons_ = (e.xbutton.state & kButtons) & ~MaskOf(e.xbutton.button);
            return;
        case MotionNotify:
            buttons_ = e.xmotion.state & kButtons;
            return;
        case EnterNotify:
            buttons_ = e.xcrossing.state & kButtons;
            lost_ = true;
            return;
        case LeaveNotify:
            buttons_ = e.xcrossing.state & kButtons;
            return;
        case KeymapNotify:
        case Expose:
        case ConfigureNotify:
        case GenericEvent:  // the input extension's, which SDL only reads
            return;
        default:
            // The focus, a mapping, a property (the window manager's state) and what else SDL
            // acts on may make it let go. SDL acts on what it took in one go after the server
            // had it all, so its letting go also ends the hold of a press that comes later in
            // the same batch.
            lost_ = true;
            return;
    }
}

bool PointerHold::HasButton(unsigned state) {
    return (state & kButtons) != 0;
}

PointerHold::Step PointerHold::Settle() {
    const bool lost = lost_;
    lost_ = false;
    if (buttons_ != 0) {
        if (!lost) return Step::kNothing;
        grabbed_ = true;
        return Step::kGrab;
    }
    if (!grabbed_) return Step::kNothing;
    grabbed_ = false;
    return Step::kLetGo;
}

void PointerHold::NoButtonDown() {
    buttons_ = 0;
    grabbed_ = false;
}

}  // namespace vok::sdl
