// Activation, the keyboard focus and the mouse capture.
#include "platform/user/internal.h"

namespace vok::user {
namespace {

bool OwnedBy(HWND window, HWND owner) {
    for (Window* w = Find(window); w && w->owner; w = Find(w->owner)) {
        if (w->owner == owner) return true;
    }
    return false;
}

bool CanTakeActivation(HWND h, HWND leaving) {
    const Window* w = Find(h);
    return w && h != leaving && !w->destroying && (w->style & WS_VISIBLE) &&
           !(w->style & WS_DISABLED) && !OwnedBy(h, leaving);
}

}  // namespace

namespace {

// The window losing the activation hears of it first; it loses it even when it refuses to be
// drawn inactive. A message handler that activates another window meanwhile wins.
void SendActivation(HWND h, WPARAM how) {
    State& s = S();
    const HWND old = s.active;
    if (old == h) return;
    s.active = h;
    if (Find(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (s.active != h) return;
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(h.h, 0));
        if (s.active != h) return;
        if (!h) SendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
        if (s.active != h) return;
    }
    if (!Find(h)) {
        if (s.focus) SetFocus(HWND{});
        return;
    }
    const Visibility before = BeginChange();
    BringToTop(h);
    EndChange(before);
    if (!Find(old)) SendMessage(h, WM_ACTIVATEAPP, TRUE, 0);
    if (s.active != h) return;
    SendMessage(h, WM_NCACTIVATE, TRUE, 0);
    if (s.active != h) return;
    SendMessage(h, WM_ACTIVATE, how, MAKELPARAM(old.h, 0));
    // A window that took the activation without taking the focus leaves none behind in the
    // window that lost it.
    if (s.active == h && old && TopLevelOf(s.focus) == old) SetFocus(HWND{});
}

}  // namespace

// What became visible is erased once the activation messages are out.
void Activate(HWND h, WPARAM how) {
    SendActivation(h, how);
    FlushErase();
    TellHostWindows();
}

void ActivateNext(HWND leaving) {
    const Window* l = Find(leaving);
    HWND next;
    if (l && CanTakeActivation(l->owner, leaving)) {
        next = l->owner;
    } else {
        for (HWND h : TopLevelWindows()) {
            if (CanTakeActivation(h, leaving)) {
                next = h;
                break;
            }
        }
    }
    Activate(next, WA_ACTIVE);
}

void WindowGoing(HWND window) {
    State& s = S();
    if (IsInSubtree(s.focus, window)) s.focus = HWND{};
    if (IsInSubtree(s.capture, window)) s.capture = HWND{};
}

}  // namespace vok::user

using namespace vok::user;

// Focusing a window of an inactive top-level window activates that one first.
HWND SetFocus(HWND window) {
    State& s = S();
    const HWND old = s.focus;
    if (window) {
        if (!Find(window) || IsDesktop(window)) return HWND{};
        if (window == old) return old;
        const HWND top = TopLevelOf(window);
        if (top && s.active != top) {
            Activate(top, WA_ACTIVE);
            if (!Find(window)) return HWND{};
        }
    }
    const HWND previous = s.focus;
    if (previous == window) return old;
    s.focus = window;
    if (Find(previous)) SendMessage(previous, WM_KILLFOCUS, window.h, 0);
    if (window && s.focus == window && Find(window)) {
        SendMessage(window, WM_SETFOCUS, previous.h, 0);
    }
    return old;
}

HWND GetFocus() {
    return Find(S().focus) ? S().focus : HWND{};
}

HWND GetActiveWindow() {
    return Find(S().active) ? S().active : HWND{};
}

HWND SetActiveWindow(HWND window) {
    const HWND old = GetActiveWindow();
    Window* w = Find(window);
    if (!w || IsDesktop(window) || !IsTopLevel(*w)) return HWND{};
    Activate(window, WA_ACTIVE);
    FlushErase();
    return old;
}

HWND SetCapture(HWND window) {
    const HWND old = Find(S().capture) ? S().capture : HWND{};
    Window* w = Find(window);
    S().capture = w && !IsDesktop(window) ? window : HWND{};
    return old;
}

void ReleaseCapture() {
    S().capture = HWND{};
}
