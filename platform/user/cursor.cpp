// The cursor: its position, kept inside the screen, its shape and its display count. The host
// draws it; the platform tells the host where it is and whether it shows.
#include <algorithm>

#include "platform/user/internal.h"

namespace vok::user {

POINT ClampToScreen(int x, int y) {
    const gdi::Surface& s = gdi::Screen();
    return POINT{std::clamp(x, 0, std::max(s.width - 1, 0)),
                 std::clamp(y, 0, std::max(s.height - 1, 0))};
}

void TellCursorVisibility() {
    State& s = S();
    const int shown = s.cursorCount >= 0 && s.cursorShape ? 1 : 0;
    if (shown == s.cursorShown) return;
    s.cursorShown = shown;
    if (host::Host* h = Host()) h->CursorVisible(shown != 0);
}

}  // namespace vok::user

using namespace vok::user;

namespace {

// The platform's stock cursors, handed out under their own numbers.
constexpr WORD kStockCursors[] = {32512, 32513, 32514, 32515, 32516, 32640,
                                  32641, 32642, 32643, 32644, 32645, 32646};

}  // namespace

void GetCursorPos(POINT* point) {
    if (point) *point = S().cursor;
}

// Moving the cursor is a mouse movement like any other: the window under it hears of it.
void SetCursorPos(int x, int y) {
    State& s = S();
    const POINT p = ClampToScreen(x, y);
    if (p.x == s.cursor.x && p.y == s.cursor.y) return;
    s.cursor = p;
    if (vok::host::Host* h = Host()) h->WarpCursor(p.x, p.y);
    QueueSyntheticMove();
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR old = S().cursorShape;
    S().cursorShape = cursor;
    TellCursorVisibility();
    return old;
}

int ShowCursor(BOOL show) {
    S().cursorCount += show ? 1 : -1;
    TellCursorVisibility();
    return S().cursorCount;
}

// Programs carry no cursor resources here; only the stock cursors load.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (instance || !IS_INTRESOURCE(name)) return HCURSOR{};
    const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    for (WORD stock : kStockCursors) {
        if (stock == id) return HCURSOR(id);
    }
    return HCURSOR{};
}
