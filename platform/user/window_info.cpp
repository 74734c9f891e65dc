// What a window is: its words and longs, text, rectangles, relatives and enabled state.
#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"

using namespace vok::user;

namespace {

// Reads from the extra bytes asked for by the class. The whole value has to fit: with 4 extra
// bytes a LONG at offset 0 is read, but at offset 2 it would end at byte 6, so the answer is 0.
// memcpy is used because the offset need not be aligned.
template <class T>
T ReadExtra(const Window& w, int offset) {
    T value = 0;
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > w.extra.size()) return 0;
    std::memcpy(&value, w.extra.data() + offset, sizeof(T));
    return value;
}

// Gives the value that was there before. An offset out of range changes nothing and gives 0, which
// looks the same as an old value of 0.
template <class T>
T WriteExtra(Window& w, int offset, T value) {
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > w.extra.size()) return 0;
    const T old = ReadExtra<T>(w, offset);
    std::memcpy(w.extra.data() + offset, &value, sizeof(T));
    return old;
}

}  // namespace

HWND GetDesktopWindow() {
    return S().desktop;
}

WORD GetWindowWord(HWND window, int index) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
        case GWW_HINSTANCE:
            return w->instance.h;
        case GWW_HWNDPARENT:
            // For a window that is not a child this is the owner, not the desktop it hangs under
            // in the tree.
            return (w->style & WS_CHILD) ? w->parent.h : w->owner.h;
        case GWW_ID:
            return w->id;
        default:
            // Other indexes are byte offsets into the extra bytes; an unknown negative one fails
            // the range check and gives 0.
            return ReadExtra<WORD>(*w, index);
    }
}

LONG GetWindowLong(HWND window, int index) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWL_WNDPROC:
            return ProcToLong(reinterpret_cast<void (*)()>(w->proc));
        default:
            return ReadExtra<LONG>(*w, index);
    }
}

// Showing, hiding and changing between child and top-level take their own calls; those style
// bits are kept as they are.
LONG SetWindowLong(HWND window, int index, LONG value) {
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return 0;
    const LONG old = GetWindowLong(window, index);
    constexpr DWORD kKept = WS_VISIBLE | WS_CHILD;
    switch (index) {
        case GWL_STYLE:
            // Writing a style without WS_VISIBLE to a shown window leaves it shown, because that
            // bit is taken from the present style and not from the value.
            w->style = (static_cast<DWORD>(value) & ~kKept) | (w->style & kKept);
            return old;
        case GWL_EXSTYLE:
            // The topmost bit is likewise taken from the window, so a value passed here neither
            // sets nor clears it.
            w->exStyle =
                (static_cast<DWORD>(value) & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
            return old;
        case GWL_WNDPROC: {
            auto procedure = reinterpret_cast<WNDPROC>(LongToProc(value));
            // A value that leads to no procedure is refused and the old procedure stays, so later
            // messages still have somewhere to go.
            if (!procedure) return 0;
            w->proc = procedure;
            return old;
        }
        default:
            return WriteExtra<LONG>(*w, index, value);
    }
}

void SetWindowText(HWND window, LPCSTR text) {
    // The text goes through the window procedure, so a control can handle it in its own way. Null
    // is sent as an empty string.
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Ends the string before anything else, so the caller gets an empty text even if the window
    // does not exist.
    buffer[0] = 0;
    if (!Find(window)) return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT,
                                        static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

void GetClientRect(HWND window, RECT* rect) {
    if (!rect) return;
    *rect = RECT{};
    if (Window* w = Find(window)) {
        // Just the size is kept from the screen rectangle, since client coordinates start at 0,0.
        // An unknown window leaves the rectangle empty.
        const RECT c = ClientScreenRectOf(*w);
        *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    }
}

void GetWindowRect(HWND window, RECT* rect) {
    if (!rect) return;
    *rect = RECT{};
    if (Window* w = Find(window)) *rect = ScreenRectOf(*w);
}

void ClientToScreen(HWND window, POINT* point) {
    Window* w = Find(window);
    if (!w || !point) return;
    // With the client area starting at 203,122 on the screen, the client point 5,5 becomes
    // 208,127; ScreenToClient takes the same origin off again. A null point or unknown window
    // changes nothing.
    const POINT o = ClientOriginOf(*w);
    point->x += o.x;
    point->y += o.y;
}

void ScreenToClient(HWND window, POINT* point) {
    Window* w = Find(window);
    if (!w || !point) return;
    const POINT o = ClientOriginOf(*w);
    point->x -= o.x;
    point->y -= o.y;
}

// Top-level windows answer with their owner, as on the platform.
HWND GetParent(HWND window) {
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return HWND{};
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

BOOL IsChild(HWND parent, HWND window) {
    Window* w = Find(window);
    if (!w || !parent) return FALSE;
    // Starts at the parent, so a window is not its own child, and stops at the desktop, so asking
    // about the desktop as parent gives FALSE. Depth does not matter, and owners do not count.
    for (Window* p = Find(w->parent); p && !IsDesktop(p->handle); p = Find(p->parent)) {
        if (p->handle == parent) return TRUE;
    }
    return FALSE;
}

HWND GetWindow(HWND window, UINT relation) {
    Window* w = Find(window);
    if (!w) return HWND{};
    if (relation == GW_CHILD) return w->children.empty() ? HWND{} : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    Window* p = Find(w->parent);
    // The desktop has no parent and so no siblings.
    if (!p) return HWND{};
    const std::vector<HWND>& s = p->children;
    const auto at = std::find(s.begin(), s.end(), window);
    switch (relation) {
        case GW_HWNDFIRST:
            return s.front();
        case GW_HWNDLAST:
            return s.back();
        case GW_HWNDNEXT:
            return at + 1 < s.end() ? *(at + 1) : HWND{};
        case GW_HWNDPREV:
            return at > s.begin() ? *(at - 1) : HWND{};
        default:
            return HWND{};
    }
}

BOOL IsWindowVisible(HWND window) {
    Window* w = Find(window);
    // A window counts as visible only if its ancestors are shown too, whereas IsWindowEnabled
    // looks at the window's own bit alone.
    return w && ShownWithAncestors(*w);
}

BOOL IsWindowEnabled(HWND window) {
    Window* w = Find(window);
    return w && !(w->style & WS_DISABLED);
}

// A window that is disabled gives up the focus and the capture of itself and its descendants.
BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing to change, so no WM_ENABLE is sent: enabling a window that is already enabled
    // returns FALSE here, and disabling a disabled one returns TRUE.
    if ((enable != 0) != static_cast<bool>(wasDisabled)) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // The bit is set before the focus is moved, so handlers that run during SetFocus already
        // find the window disabled.
        w->style |= WS_DISABLED;
        if (IsInSubtree(S().focus, window)) SetFocus(HWND{});
        if (IsInSubtree(S().capture, window)) S().capture = HWND{};
    }
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}
