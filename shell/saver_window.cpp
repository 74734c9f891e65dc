// The second half of the saver window's procedure: a key, a mouse button or a movement of more
// than 3 pixels from where the mouse was first seen is an attempt to end the saver.
#include "shell/saver_window.h"

#include <cstdint>

#include "shell/password_prompt.h"
#include "shell/program.h"

HWND SaverWindow;
WORD MouseLatched = 0;
POINT LatchedCursor;
WORD ClosingAttempt = 0;

namespace {

LRESULT AttemptToClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Input while the prompt is open, or after closing was allowed, starts nothing.
    if (ClosingAttempt == 1) return 0;
    ClosingAttempt = 1;
    if (VerifyPasswordToClose(SaverWindow) != 0) {
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        ClosingAttempt = 0;
        SetFocus(window);
        if (message == WM_MOUSEMOVE) MouseLatched = 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT MouseMoved(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MouseLatched == 0) {
        GetCursorPos(&LatchedCursor);
        MouseLatched = 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    POINT p;
    GetCursorPos(&p);
    auto dx = static_cast<std::int16_t>(p.x - LatchedCursor.x);
    auto dy = static_cast<std::int16_t>(p.y - LatchedCursor.y);
    if (dx < 0) dx = static_cast<std::int16_t>(-dx);
    if (dy < 0) dy = static_cast<std::int16_t>(-dy);
    if (static_cast<std::int16_t>(dx + dy) > 3)
        return AttemptToClose(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// Moves the cursor so that it ends one pixel right of and one above where it was, or one left
// when it could not move right (at the screen's edge).
void NudgeCursor() {
    POINT p;
    GetCursorPos(&p);
    p.x += 1;
    p.y += 1;
    SetCursorPos(p.x, p.y);
    POINT q;
    GetCursorPos(&q);
    if (q.x != p.x && q.y != p.y) p.x -= 2;
    p.y -= 2;
    SetCursorPos(p.x, p.y);
}

}  // namespace

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
        case WM_SETCURSOR:
            SetCursor(HCURSOR{});
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            if (wParam == 0) return MouseMoved(window, message, wParam, lParam);
            break;
        case WM_NCACTIVATE:
            if (wParam == 0 && ClosingAttempt == 0) return 0;
            break;
        case WM_MOUSEMOVE:
            return MouseMoved(window, message, wParam, lParam);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return AttemptToClose(window, message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            NudgeCursor();
            return AttemptToClose(window, message, wParam, lParam);
        case WM_SYSCOMMAND:
            if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
            break;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
