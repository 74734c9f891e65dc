// Moving a window by its caption: dragged with the mouse, or after the system menu's Move with
// the arrow keys (Enter keeps the place, Escape goes back). The window follows at once; other
// windows' messages go on meanwhile.
#include <algorithm>

#include "platform/dialog/internal.h"
#include "platform/user/internal.h"

namespace vok::dialog {
namespace {

constexpr int kStep = 8;        // pixels per arrow key
constexpr int kKeepShown = 16;  // of the caption that stays on the screen

struct Move {
    HWND window;
    POINT origin;  // the window's top left when the move began
    POINT grab;    // where the mouse took it, on the screen
    SIZE size;
    bool byMouse = false;
    bool done = false;
};

void Place(Move& m, POINT topLeft) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    topLeft.x = std::clamp(topLeft.x, kKeepShown - m.size.cx, w - kKeepShown);
    topLeft.y = std::clamp(topLeft.y, 0, h - kKeepShown);
    RECT now;
    GetWindowRect(m.window, &now);
    if (now.left != topLeft.x || now.top != topLeft.y)
        MoveWindow(m.window, topLeft.x, topLeft.y, m.size.cx, m.size.cy, TRUE);
}

void Key(Move& m, WPARAM vk) {
    RECT now;
    GetWindowRect(m.window, &now);
    POINT p{now.left, now.top};
    switch (vk) {
        case VK_LEFT:
            p.x -= kStep;
            break;
        case VK_RIGHT:
            p.x += kStep;
            break;
        case VK_UP:
            p.y -= kStep;
            break;
        case VK_DOWN:
            p.y += kStep;
            break;
        case VK_RETURN:
            m.done = true;
            return;
        case VK_ESCAPE:
            Place(m, m.origin);
            m.done = true;
            return;
        default:
            return;
    }
    Place(m, p);
}

void Run(Move& m) {
    SetCapture(m.window);
    while (!m.done && IsWindow(m.window)) {
        MSG msg;
        if (!GetMessage(&msg, HWND{}, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const bool mine = msg.hwnd == m.window || IsChild(m.window, msg.hwnd);
        if (mine && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
            Key(m, msg.wParam);
        } else if (mine && (msg.message == WM_CHAR || msg.message == WM_SYSCHAR ||
                            msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)) {
            // the keys belong to the move while it lasts
        } else if (msg.hwnd == m.window && msg.message == WM_MOUSEMOVE && m.byMouse) {
            Place(m, POINT{m.origin.x + msg.pt.x - m.grab.x, m.origin.y + msg.pt.y - m.grab.y});
        } else if (msg.hwnd == m.window &&
                   (msg.message == WM_LBUTTONUP || msg.message == WM_LBUTTONDOWN)) {
            m.done = true;
        } else {
            DispatchMessage(&msg);
        }
        if (user::S().capture != m.window && IsWindow(m.window) && !m.done) SetCapture(m.window);
    }
    if (user::S().capture == m.window) ReleaseCapture();
}

}  // namespace

void TrackMove(HWND window, POINT grab, bool byMouse) {
    RECT r;
    GetWindowRect(window, &r);
    Move m;
    m.window = window;
    m.origin = POINT{r.left, r.top};
    m.grab = grab;
    m.size = SIZE{r.right - r.left, r.bottom - r.top};
    m.byMouse = byMouse;
    Run(m);
}

}  // namespace vok::dialog

namespace vok::dialog {
namespace {

POINT ScreenPoint(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                 static_cast<std::int16_t>(HIWORD(lParam))};
}

bool InSystemBox(HWND window, LPARAM lParam) {
    const RECT box = SystemMenuBox(window);
    const POINT p = ScreenPoint(lParam);
    return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

// Alt+Esc and Alt+Tab: the next shown, enabled top-level window below this one (wrapping
// round); with Shift the bottom one.
void SwitchWindow(HWND from, bool previous) {
    const std::vector<HWND> tops = user::TopLevelWindows();
    const int n = static_cast<int>(tops.size());
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (tops[static_cast<std::size_t>(i)] == from) at = i;
    }
    for (int step = 1; step < n; ++step) {
        const int i = previous ? n - step : (at + step) % n;
        const HWND h = tops[static_cast<std::size_t>(i)];
        if (h != from && IsWindowVisible(h) && IsWindowEnabled(h)) {
            SetActiveWindow(h);
            return;
        }
    }
}

bool SystemCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            if (!IsSystemCommandEnabled(window, SC_CLOSE)) return true;
            SendMessage(window, WM_CLOSE, 0, 0);
            return true;
        case SC_MOVE: {
            POINT cursor;
            GetCursorPos(&cursor);
            if (IsSystemCommandEnabled(window, SC_MOVE)) TrackMove(window, cursor, false);
            return true;
        }
        case SC_NEXTWINDOW:
            SwitchWindow(window, false);
            return true;
        case SC_PREVWINDOW:
            SwitchWindow(window, true);
            return true;
        case SC_KEYMENU:
            if (lParam == ' ') TrackSystemMenu(window);
            return true;
        case SC_TASKLIST:
        case SC_HOTKEY:
            return true;  // no task list and no hot keys on this platform
        default:
            return false;
    }
}

}  // namespace

bool FrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            return SystemCommand(window, wParam, lParam);
        case WM_NCLBUTTONDOWN:
            if (InSystemBox(window, lParam)) {
                TrackSystemMenu(window);
                return true;
            }
            if (wParam == HTCAPTION && IsSystemCommandEnabled(window, SC_MOVE)) {
                TrackMove(window, ScreenPoint(lParam), true);
                return true;
            }
            return false;
        case WM_NCLBUTTONDBLCLK:
            if (!InSystemBox(window, lParam)) return false;
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
            return true;
        default:
            return false;
    }
}

}  // namespace vok::dialog
