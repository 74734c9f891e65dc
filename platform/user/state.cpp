// The window system's state and the small questions about windows that every part asks.
#include <cstring>

#include "platform/kernel/charset.h"
#include "platform/user/internal.h"

namespace vok::user {

State& S() {
    // Created on first use and never deleted, so code that runs during static destruction can
    // still reach it.
    static auto* state = new State;
    return *state;
}

host::Host* Host() {
    return host::CurrentHost();
}

DWORD Now() {
    host::Host* h = Host();
    // Without a host, time is the state's own clock, which stands still until WaitOnce moves it on
    // to the next timer's due time.
    return h ? h->Now() : S().clock;
}

Window* Find(HWND window) {
    return S().windows.Find(window.h);
}

bool IsDesktop(HWND window) {
    return window && window == S().desktop;
}

bool IsTopLevel(const Window& w) {
    return w.parent == S().desktop;
}

HWND TopLevelOf(HWND window) {
    Window* w = Find(window);
    while (w && !IsDesktop(w->handle) && !IsTopLevel(*w)) w = Find(w->parent);
    return w && !IsDesktop(w->handle) ? w->handle : HWND{};
}

bool IsInSubtree(HWND window, HWND root) {
    for (Window* w = Find(window); w; w = Find(w->parent)) {
        if (w->handle == root) return true;
    }
    return false;
}

RECT Insets(const Window& w) {
    const NonClientHandler* nc = S().nonClient;
    if (!nc || !nc->insets || IsDesktop(w.handle)) return RECT{};
    return nc->insets(w.style, w.exStyle);
}

POINT ClientOriginOf(const Window& w) {
    const RECT r = ScreenRectOf(w);
    const RECT in = Insets(w);
    return POINT{r.left + in.left, r.top + in.top};
}

// Recurses through ClientOriginOf, one parent at a time, until a parent is not found, as with the
// desktop. The stored rect is relative to the parent's client area: a child at left 10, in a
// top-level window at left 100 with a left inset of 4, is at 114 on the screen.
RECT ScreenRectOf(const Window& w) {
    Window* parent = Find(w.parent);
    const POINT o = parent ? ClientOriginOf(*parent) : POINT{};
    return RECT{w.rect.left + o.x, w.rect.top + o.y, w.rect.right + o.x, w.rect.bottom + o.y};
}

RECT ClientScreenRectOf(const Window& w) {
    const RECT r = ScreenRectOf(w);
    const RECT in = Insets(w);
    RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // Insets larger than the window give an empty rectangle, not an inverted one: left 0, right 6
    // and insets of 4 make 4 to 2, which becomes 4 to 4.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

// A parent chain that ends before the desktop counts as hidden.
bool ShownWithAncestors(const Window& w) {
    for (const Window* p = &w; p; p = Find(p->parent)) {
        if (!(p->style & WS_VISIBLE)) return false;
        if (IsDesktop(p->handle)) return true;
    }
    return false;
}

bool EnabledWithAncestors(const Window& w) {
    for (const Window* p = &w; p && !IsDesktop(p->handle); p = Find(p->parent)) {
        if (p->style & WS_DISABLED) return false;
    }
    return true;
}

namespace {

unsigned char FoldCase(unsigned char c) {
    return vok::kernel::UpperChar(c);
}

}  // namespace

bool SameName(const std::string& a, const char* b) {
    if (!b || a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) !=
            FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<HWND> TopLevelWindows() {
    Window* desktop = Find(S().desktop);
    // The list is a copy, so callers can destroy windows while they walk it; they must look each
    // handle up again.
    return desktop ? desktop->children : std::vector<HWND>{};
}

}  // namespace vok::user
