#include "host/x11/input_grab.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>

#include "host/common/key_events.h"
#include "host/x11/x11_keys.h"
#include "platform/win16_user.h"

namespace vok::x11 {
namespace {

// Each check asks for both grabs. While both are held the server tells a loss (FocusOut,
// LeaveNotify with NotifyUngrab), which is taken back at once, so the check only catches what it
// does not tell: once a second. Until both are held, ten a second.
constexpr std::uint32_t kHeldCheckMs = 1000;
constexpr std::uint32_t kRetryMs = 100;
// The status told for a grab the server answered with an error.
constexpr int kRefused = 255;
constexpr unsigned kPointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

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

// The modifier a key is, as a bit of the X state.
unsigned ModifierOf(std::uint16_t vk) {
    switch (vk) {
        case VK_SHIFT:
            return ShiftMask;
        case VK_CONTROL:
            return ControlMask;
        case VK_MENU:
            return Mod1Mask;
        default:
            return 0;
    }
}

}  // namespace

InputGrab::InputGrab(Display* display, Xid window, bool lockRequired,
                     std::function<void(const std::string&)> say)
    : display_(display),
      connection_(XGetXCBConnection(display)),
      window_(window),
      root_(DefaultRootWindow(display)),
      lockRequired_(lockRequired),
      say_(std::move(say)) {
    // Our own selections on the cover and the root, beside SDL's: focus and crossing changes
    // tell a lost grab, visibility and other windows' maps tell something showed above us.
    XSelectInput(display_, window_, FocusChangeMask | VisibilityChangeMask | LeaveWindowMask);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XFlush(display_);
}

InputGrab::~InputGrab() {
    if (asking_) {
        // Unanswered, they may have been granted: both are let go.
        if (keyboardAnswer_ < 0) xcb_discard_reply(connection_, keyboardRequest_);
        if (pointerAsked_ && pointerAnswer_ < 0) xcb_discard_reply(connection_, pointerRequest_);
        keyboard_ = pointer_ = true;
    }
    if (keyboard_) XUngrabKeyboard(display_, CurrentTime);
    if (pointer_) XUngrabPointer(display_, CurrentTime);
    XSelectInput(display_, root_, NoEventMask);
    XSelectInput(display_, window_, NoEventMask);
    XSync(display_, True);  // what is left on the connection was for this grab
}

void InputGrab::Check(std::uint32_t nowMs) {
    if (asking_ && !Answered()) return;
    const std::uint32_t every = Held() ? kHeldCheckMs : kRetryMs;
    if (!recheck_ && checked_ && nowMs - lastCheck_ < every) return;
    checked_ = true;
    recheck_ = false;
    lastCheck_ = nowMs;
    Ask();
}

// Grabbing again what this connection holds already succeeds and changes nothing, so both are
// asked for every time: a grab the server ended without our knowing is back at once. The
// pointer is taken only with the keyboard: while the keyboard is held both go out together,
// else the pointer once the keyboard was granted. Nothing waits for a reply.
void InputGrab::Ask() {
    heldWhenAsked_ = Held();
    keyboardRequest_ = xcb_grab_keyboard(connection_, 0, static_cast<xcb_window_t>(window_),
                                         XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                           .sequence;
    keyboardAnswer_ = pointerAnswer_ = -1;
    pointerAsked_ = false;
    if (keyboard_) AskPointer();
    asking_ = true;
    xcb_flush(connection_);  // it reads what the server sent meanwhile as well
    readBeside_ = true;
}

void InputGrab::AskPointer() {
    pointerRequest_ = xcb_grab_pointer(connection_, 0, static_cast<xcb_window_t>(window_),
                                       kPointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME)
                          .sequence;
    pointerAsked_ = true;
}

// Takes the replies that have come, without waiting; true once all that was asked is answered.
bool InputGrab::Answered() {
    const auto take = [this](unsigned request, int* answer) {
        if (*answer >= 0) return;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        readBeside_ = true;
        if (xcb_poll_for_reply(connection_, request, &reply, &error) == 0) return;
        // Both replies begin alike: the status is their second byte.
        *answer =
            reply != nullptr ? static_cast<xcb_grab_keyboard_reply_t*>(reply)->status : kRefused;
        std::free(reply);
        std::free(error);
    };
    take(keyboardRequest_, &keyboardAnswer_);
    if (keyboardAnswer_ < 0) return false;
    if (!pointerAsked_ && keyboardAnswer_ == XCB_GRAB_STATUS_SUCCESS) {
        AskPointer();
        xcb_flush(connection_);
    }
    if (pointerAsked_) {
        take(pointerRequest_, &pointerAnswer_);
        if (pointerAnswer_ < 0) return false;
    }
    asking_ = false;
    Settle(keyboardAnswer_, pointerAnswer_);
    return true;
}

void InputGrab::Settle(int keyboard, int pointer) {
    keyboard_ = keyboard == XCB_GRAB_STATUS_SUCCESS;
    if (!keyboard_) {
        // Without the keyboard the pointer is not taken: one granted alongside (the keyboard
        // was lost meanwhile) goes back.
        if (!pointer_ && pointer == XCB_GRAB_STATUS_SUCCESS) {
            XUngrabPointer(display_, CurrentTime);
            XFlush(display_);
        }
        return Report("keyboard", keyboard);
    }
    pointer_ = pointer == XCB_GRAB_STATUS_SUCCESS;
    if (!pointer_) return Report("pointer", pointer);
    if (reported_ != 0 && lockRequired_ && !heldWhenAsked_)
        say_("the screen is locked now: vok holds the keyboard and the pointer");
    reported_ = 0;
}

// Tells a failure once, not at every retry; a window not yet shown is only a moment's wait.
void InputGrab::Report(const char* what, int status) {
    const int failure = status * 2 + (what[0] == 'p' ? 1 : 0);
    if (!lockRequired_ || status == GrabNotViewable || failure == reported_) return;
    reported_ = failure;
    say_(std::string("the screen is not locked: cannot grab the ") + what + ", " + Reason(status) +
         "; trying again");
}

void InputGrab::Lost(const char* what) {
    recheck_ = true;
    if (!lockRequired_) return;
    say_(std::string("the ") + what + " grab was lost; taking it back");
    reported_ = -1;  // so that holding both again is told
}

void InputGrab::Raise() {
    XRaiseWindow(display_, window_);
}

bool InputGrab::Waiting() {
    if (XEventsQueued(display_, QueuedAlready) > 0) return true;
    if (!readBeside_) return false;
    readBeside_ = false;
    return XEventsQueued(display_, QueuedAfterReading) > 0;
}

int InputGrab::Fd() const {
    return ConnectionNumber(display_);
}

int InputGrab::Drain(int limit, bool fromSocket, std::deque<host::Event>* out) {
    const int mode = fromSocket ? QueuedAfterReading : QueuedAlready;
    int read = 0;
    while (read < limit && XEventsQueued(display_, mode) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        ++read;
        Translate(e, out);
    }
    if (read > 0) XFlush(display_);  // the raises asked for on the way
    return read;
}

void InputGrab::Translate(const XEvent& e, std::deque<host::Event>* out) {
    switch (e.type) {
        case KeyPress:
        case KeyRelease: {
            XKeyEvent key = e.xkey;
            const bool down = e.type == KeyPress;
            const std::uint16_t vk = VirtualKeyOfKeysym(XLookupKeysym(&key, 0));
            // The state is the modifiers before this key; the platform wants them after it.
            unsigned state = key.state;
            if (const unsigned bit = ModifierOf(vk)) state = down ? state | bit : state & ~bit;
            for (const host::Event& k :
                 common::KeyEventsFor(vk, down, (state & Mod1Mask) != 0, (state & ShiftMask) != 0,
                                      (state & ControlMask) != 0)) {
                out->push_back(k);
            }
            if (!down) return;
            char typed[8] = {};
            KeySym shifted = 0;
            const int n = XLookupString(&key, typed, sizeof typed, &shifted, nullptr);
            // A control character (Ctrl with a letter) is no text; the key events above gave it.
            if (n > 0 && (static_cast<unsigned char>(typed[0]) < 0x20 || typed[0] == 0x7F)) return;
            if (n == 0 && (key.state & ControlMask) != 0) return;
            const std::string text = TextOfKeysym(shifted);
            if (!text.empty()) {
                for (const host::Event& c : common::TextEvents(text.c_str())) out->push_back(c);
            }
            return;
        }
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify: {
            host::Event p;
            if (PointerEvent(e, &p)) out->push_back(p);
            return;
        }
        case FocusOut:
            if (e.xfocus.window == window_ && e.xfocus.mode == NotifyUngrab && keyboard_) {
                keyboard_ = false;
                Lost("keyboard");
            }
            return;
        case LeaveNotify:
            if (e.xcrossing.mode == NotifyUngrab && pointer_) {
                pointer_ = false;
                Lost("pointer");
            }
            return;
        case VisibilityNotify:
            if (e.xvisibility.window == window_ && e.xvisibility.state != VisibilityUnobscured)
                Raise();
            return;
        case MapNotify:
            if (e.xmap.window != window_) Raise();
            return;
        case ConfigureNotify:
            if (e.xconfigure.window != window_ && e.xconfigure.event == root_) Raise();
            return;
        default:
            return;
    }
}

}  // namespace vok::x11
