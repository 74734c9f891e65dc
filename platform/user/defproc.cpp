// The platform's default processing of window messages, and procedures kept as 32-bit values.
#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"
#include "platform/win16_gdi.h"

namespace vok::user {
namespace {

// Procedures stored in 32 bits are numbered; the numbers look like far pointers.
constexpr std::uintptr_t kTokenBase = 0x7FF00000;
// The high word marks a token and the low word is its index, so tokens span 0x7FF00000 to
// 0x7FF0FFFF.
constexpr std::uintptr_t kTokenMask = 0xFFFF0000;

bool IsToken(std::uintptr_t value) {
    return (value & kTokenMask) == kTokenBase;
}

// One more than the highest colour number used here, which makes it the largest brush value that
// can stand for a colour.
constexpr int kSystemColours = COLOR_BTNHIGHLIGHT + 1;

// Keyboard commands go to the active window, even when the key message reached another one.
HWND SystemCommandTarget(HWND window) {
    const HWND active = GetActiveWindow();
    return active ? active : TopLevelOf(window);
}

// The command is sent, not posted, so its handler has finished by the time this returns. After
// SC_CLOSE the window may be gone.
void SystemCommand(HWND window, WPARAM command, LPARAM lParam = 0) {
    SendMessage(SystemCommandTarget(window), WM_SYSCOMMAND, command, lParam);
}

void SystemKey(HWND window, WPARAM vk, LPARAM data) {
    // Bit 29 is the Alt flag that KeyData sets in input.cpp. A plain F10 also arrives as a system
    // key, but without the bit, and ends here.
    const bool alt = (static_cast<DWORD>(data) & (1u << 29)) != 0;
    if (!alt) return;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (vk == VK_F4) SystemCommand(window, SC_CLOSE);
    if (vk == VK_ESCAPE || vk == VK_TAB)
        SystemCommand(window, shift ? SC_PREVWINDOW : SC_NEXTWINDOW);
}

// Returns 1 only when the background was really filled. A class without a brush gives 0, which
// tells the sender that erasing is still to be done.
LRESULT EraseBackground(HWND window, HDC dc) {
    const Window* w = Find(window);
    if (!w || !w->cls || !w->cls->wc.hbrBackground) return 0;
    const HBRUSH brush = w->cls->wc.hbrBackground;
    RECT client;
    GetClientRect(window, &client);
    // A real brush is tried first; only when that fails is the value read as a colour, so that 6
    // means colour 5.
    if (FillRect(dc, &client, brush)) return 1;
    // A class brush may be a system colour's number plus one, as on the platform.
    if (brush.h >= 1 && brush.h <= kSystemColours) {
        return gdi::FillSolid(dc, client, GetSysColor(brush.h - 1)) ? 1 : 0;
    }
    return 0;
}

// Draws the frame through the dialog manager's handler, in a temporary DC that must be deleted
// afterwards. Nothing happens without a handler, for a hidden window or when the insets are all
// zero.
void PaintFrame(HWND window) {
    const NonClientHandler* nc = S().nonClient;
    const Window* w = Find(window);
    if (!nc || !nc->paint || !w || !ShownWithAncestors(*w)) return;
    const RECT in = Insets(*w);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;  // no frame
    DcEntry e;
    e.window = window;
    e.whole = true;
    const HDC dc = MakeDC(e);
    if (!dc) return;
    nc->paint(window, dc, w->drawnActive);
    DeleteEntry(dc);
}

// A child's parent may set the cursor first; a window sets its class cursor only over its own
// client area.
LRESULT SetClassCursor(HWND window, WPARAM wParam, LPARAM lParam) {
    const Window* w = Find(window);
    if (!w) return FALSE;
    if (w->style & WS_CHILD) {
        if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        // The parent's handler may have destroyed this window, so the old pointer can't be used.
        if (!(w = Find(window))) return FALSE;
    }
    const WORD hit = LOWORD(lParam);
    if (hit == HTCLIENT) {
        // wParam names the window under the cursor. When a child passes the message up, the parent
        // sees the child's handle here and declines, leaving the child to set its own cursor.
        if (HWND(wParam) != window || !w->cls || !w->cls->wc.hCursor) return FALSE;
        SetCursor(w->cls->wc.hCursor);
        return TRUE;
    }
    if (hit == HTCAPTION || hit == HTBORDER) {
        SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
        return TRUE;
    }
    return FALSE;
}

// Size counts the terminator: "Notepad" with size 5 copies "Note" and returns 4. Size 0 has to be
// refused first, because size - 1 would wrap to a huge count.
LRESULT CopyText(const Window& w, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    const std::size_t n = std::min<std::size_t>(w.text.size(), size - 1u);
    std::memcpy(out, w.text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

}  // namespace

// A procedure keeps one token however often it is stored: the third distinct one gets 0x7FF00002
// each time. Tokens are positions in the table, so entries must not be removed or reordered while
// a token is in use.
LONG ProcToLong(void (*procedure)()) {
    if (!procedure) return 0;
    auto& tokens = S().procTokens;
    auto it = std::find(tokens.begin(), tokens.end(), procedure);
    if (it == tokens.end()) {
        // A larger index would spill into the high word and no longer be recognised as a token.
        if (tokens.size() >= 0x10000) return 0;
        tokens.push_back(procedure);
        it = tokens.end() - 1;
    }
    return static_cast<LONG>(kTokenBase + static_cast<std::uintptr_t>(it - tokens.begin()));
}

void (*LongToProc(LONG value))() {
    // Going through DWORD avoids sign extension where pointers are wider than 32 bits.
    const auto v = static_cast<std::uintptr_t>(static_cast<DWORD>(value));
    if (!IsToken(v)) return nullptr;
    const std::size_t index = v - kTokenBase;
    const auto& tokens = S().procTokens;
    return index < tokens.size() ? tokens[index] : nullptr;
}

// Takes either a real procedure or a token in its place, as happens when a program passes on a
// value it read as a LONG. A null procedure or a token without a table entry gives 0.
LRESULT CallProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto v = reinterpret_cast<std::uintptr_t>(procedure);
    if (IsToken(v)) {
        procedure = reinterpret_cast<WNDPROC>(LongToProc(static_cast<LONG>(v)));
    }
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

}  // namespace vok::user

using namespace vok::user;

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallProc(procedure, window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
            return TRUE;
        }
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const char*>(lParam);
            // A null text clears the title.
            w->text = text ? text : "";
            PaintFrame(window);
            // The host is told about top-level windows, so only their titles matter to it.
            if (w->parent == S().desktop) TellHostWindows();
            return TRUE;
        }
        case WM_GETTEXT:
            return CopyText(*w, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE:
            // The window may no longer exist after this; w must not be used again.
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Beginning and ending a paint without drawing validates the update region; otherwise
            // WM_PAINT would keep coming.
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(window, HDC(wParam));
        case WM_NCPAINT:
            PaintFrame(window);
            return 0;
        case WM_NCACTIVATE:
            // Stored before painting, because PaintFrame reads it and later repaints must show the
            // same state.
            w->drawnActive = wParam != 0;
            PaintFrame(window);
            return TRUE;
        case WM_ACTIVATE:
            // Focus follows activation only through this default. If a window handles WM_ACTIVATE
            // itself and takes no focus, SendActivation clears the focus left in the old window.
            if (LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
            return 0;
        case WM_SETCURSOR:
            return SetClassCursor(window, wParam, lParam);
        case WM_MOUSEACTIVATE:
            return 1;  // activate
        case WM_SYSCOMMAND:
            // Only Close has something to do: there is no task list and no window switching.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_SYSKEYDOWN:
            SystemKey(window, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE && GetKeyState(VK_CONTROL) < 0) {
                // The default handling of SC_TASKLIST does nothing, but a program can act on it in
                // its own WM_SYSCOMMAND handler.
                SystemCommand(window, SC_TASKLIST);
            }
            return 0;
        case WM_SYSCHAR:
            if (wParam == ' ') SystemCommand(window, SC_KEYMENU, ' ');
            return 0;
        case WM_CTLCOLOR: {
            const HDC dc(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            // The result is a brush handle for the control's background, not a success flag.
            return GetStockObject(WHITE_BRUSH).h;
        }
        default:
            return 0;
    }
}
