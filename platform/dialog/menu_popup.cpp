// The system menu dropped down under its box: its own loop, like a dialog's, until an item is
// chosen (Enter, its letter, a click) or the menu is dismissed (Escape, Alt, a click outside).
// Greyed items show grey and cannot be chosen. The chosen command reaches the window as
// WM_SYSCOMMAND once the menu is gone.
#include <algorithm>

#include "platform/dialog/internal.h"
#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"
#include "platform/win16_kernel.h"

namespace vok::dialog {
namespace {

// Shows a window's system menu in a popup and runs it to a single result. TrackSystemMenu keeps
// the state in a Tracking on its stack, publishes it through Current so that painting can reach
// it, and runs RunMenu, which takes messages off the queue until `done` is set. The key, letter
// and mouse handlers change `selected`, `chosen` and `done`; a changed selection invalidates the
// popup, and Paint draws from the same state. The command is sent last, after Current is cleared
// and the popup destroyed, so its handler may open a menu again.
constexpr int kItemPadding = 3;  // above and below an item's text
constexpr int kSeparatorHeight = 8;
constexpr int kLeftMargin = 14;  // room for a check mark, as menus of the time keep
constexpr int kRightMargin = 10;
constexpr int kKeyGap = 24;  // between an item's text and the key shown at its right
// In milliseconds, the unit of the message times it is compared with.
constexpr DWORD kDoubleClickTime = 500;

// `items` is a copy taken at opening, so a program that greys an item meanwhile does not change
// the open menu. `selected` is an index into it, -1 for none. `done` with `chosen` still 0 means
// dismissed.
struct Tracking {
    HWND window;  // whose menu it is
    HWND popup;
    std::vector<MenuItem> items;
    int selected = -1;
    bool done = false;
    UINT chosen = 0;
};

// Gives a reference, so TrackSystemMenu can set and clear it. Not null while a menu is open, which
// is also how a second one is refused.
Tracking*& Current() {
    static Tracking* current = nullptr;
    return current;
}

int ItemHeight() {
    return text::Font(gdi::kSystemFont).height + 2 * kItemPadding;
}

// MenuSize, ItemAt and Paint take their heights from here, so a click lands on the item drawn
// under it.
int HeightOf(const MenuItem& item) {
    return item.command ? ItemHeight() : kSeparatorHeight;
}

std::string Label(const MenuItem& item) {
    // Without a tab, find gives npos and substr keeps the whole text. "&Close\tAlt+F4" splits into
    // "&Close" here and "Alt+F4" in KeyText.
    return item.text.substr(0, item.text.find('\t'));
}

std::string KeyText(const MenuItem& item) {
    const std::size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

SIZE MenuSize(const std::vector<MenuItem>& items) {
    int label = 0, key = 0, height = 0;
    for (const MenuItem& i : items) {
        label =
            std::max(label, text::MeasureMnemonicText(gdi::kSystemFont, Label(i).c_str(), -1).cx);
        key = std::max(key, text::MeasureText(gdi::kSystemFont, KeyText(i).c_str(), -1).cx);
        height += HeightOf(i);
    }
    const int border = 2 * GetSystemMetrics(SM_CXBORDER);
    // The outer size, borders on both sides included. With the widest label 60, the widest key 50
    // and a border sum of 2, the width is 14 + 60 + 24 + 50 + 10 + 2 = 160; if no item has a key,
    // the gap goes too and it is 86.
    return SIZE{kLeftMargin + label + (key ? kKeyGap + key : 0) + kRightMargin + border,
                height + border};
}

// `y` is in the popup's client coordinates. With a font 16 high an item takes 22: in a menu of
// Move, separator, Close, y 0 to 21 gives 0, 22 to 29 gives -1 for the separator, and 30 to 51
// gives 2.
int ItemAt(const Tracking& t, int y) {
    int top = 0;
    for (int i = 0; i < static_cast<int>(t.items.size()); ++i) {
        const int h = HeightOf(t.items[static_cast<std::size_t>(i)]);
        if (y >= top && y < top + h) return t.items[static_cast<std::size_t>(i)].command ? i : -1;
        top += h;
    }
    return -1;
}

bool Enabled(const MenuItem& item) {
    // Either flag blocks the item, but PaintItem greys it for MF_GRAYED alone, so an item with
    // just MF_DISABLED looks normal and still cannot be chosen.
    return item.command && !(item.state & (MF_GRAYED | MF_DISABLED));
}

void PaintItem(HDC dc, const MenuItem& item, const RECT& r, bool selected) {
    if (!item.command) {
        const int y = r.top + (r.bottom - r.top) / 2;
        Fill(dc, RECT{r.left, y, r.right, y + 1}, kBlack);
        return;
    }
    const COLORREF back = selected ? GetSysColor(13) : kWhite;  // COLOR_HIGHLIGHT
    COLORREF ink = selected ? kWhite : kBlack;
    // Set after the selection's ink, so a greyed item stays grey under the highlight.
    if (item.state & MF_GRAYED) ink = kGrayText;
    Fill(dc, r, back);
    const RECT line{r.left + kLeftMargin, r.top + kItemPadding, r.right - kRightMargin, r.bottom};
    DrawControlText(dc, line, Label(item).c_str(), TextAlign::Left, false, true, ink);
    DrawControlText(dc, line, KeyText(item).c_str(), TextAlign::Right, false, false, ink);
}

void Paint(HWND popup) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(popup, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(popup, &client);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    Fill(dc, client, kWhite);
    // A popup painted while it is not the current menu gets just the white background.
    if (const Tracking* t = Current(); t && t->popup == popup) {
        int top = 0;
        for (int i = 0; i < static_cast<int>(t->items.size()); ++i) {
            const MenuItem& item = t->items[static_cast<std::size_t>(i)];
            const RECT r{0, top, client.right, top + HeightOf(item)};
            PaintItem(dc, item, r, i == t->selected);
            top = r.bottom;
        }
    }
    if (old) SelectObject(dc, old);
    EndPaint(popup, &ps);
}

void Select(Tracking& t, int index) {
    // Mouse moves within one item come here again and again; without this test each would cause a
    // repaint.
    if (t.selected == index) return;
    t.selected = index;
    InvalidateRect(t.popup, nullptr, FALSE);
}

void Step(Tracking& t, int direction) {
    const int n = static_cast<int>(t.items.size());
    int i = t.selected;
    for (int k = 0; k < n; ++k) {
        // From no selection, down gives (-1 + 1 + n) % n = 0. Going up, -1 is first replaced by 0
        // to reach n - 1; otherwise the last item would be missed. Separators are stepped over,
        // greyed items are not, and the loop's bound ends it when the menu has nothing but
        // separators.
        i = ((i < 0 && direction < 0 ? 0 : i) + direction + n) % n;
        if (t.items[static_cast<std::size_t>(i)].command) return Select(t, i);
    }
}

void Choose(Tracking& t, int index) {
    // -1 comes from a separator or from Enter with nothing selected: the menu stays open without a
    // beep.
    if (index < 0) return;
    const MenuItem& item = t.items[static_cast<std::size_t>(index)];
    if (!Enabled(item)) return MessageBeep(0);
    t.chosen = item.command;
    t.done = true;
}

void OnKey(Tracking& t, const MSG& msg) {
    switch (msg.wParam) {
        case VK_UP:
            return Step(t, -1);
        case VK_DOWN:
            return Step(t, 1);
        case VK_RETURN:
            return Choose(t, t.selected);
        case VK_ESCAPE:
        case VK_MENU:
            t.done = true;
            return;
        default:
            return;
    }
}

void Letter(Tracking& t, unsigned char c) {
    char typed[2] = {static_cast<char>(c), 0};
    AnsiUpper(typed);
    for (int i = 0; i < static_cast<int>(t.items.size()); ++i) {
        char m[2] = {text::MnemonicChar(t.items[static_cast<std::size_t>(i)].text.c_str()), 0};
        AnsiUpper(m);
        // An item without a mnemonic gives 0, which must not match a typed 0. The first match
        // wins, and a greyed one is selected and then refused with a beep.
        if (m[0] && m[0] == typed[0]) {
            Select(t, i);
            return Choose(t, i);
        }
    }
}

bool InPopup(const Tracking& t, POINT client) {
    RECT r;
    GetClientRect(t.popup, &r);
    return client.x >= 0 && client.y >= 0 && client.x < r.right && client.y < r.bottom;
}

POINT PointOf(LPARAM lParam) {
    // The words are signed: under the capture, a point 5 pixels left of the popup arrives as
    // 0xFFFB and must read as -5, not 65531.
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                 static_cast<std::int16_t>(HIWORD(lParam))};
}

bool InBox(HWND window, POINT screen) {
    const RECT b = SystemMenuBox(window);
    return screen.x >= b.left && screen.x < b.right && screen.y >= b.top && screen.y < b.bottom;
}

// Mouse messages come to the popup, which holds the capture, in its client coordinates.
void Mouse(Tracking& t, const MSG& msg, DWORD openedAt, bool byMouse) {
    const POINT p = PointOf(msg.lParam);
    POINT screen = p;
    ClientToScreen(t.popup, &screen);
    const bool inside = InPopup(t, p);
    switch (msg.message) {
        case WM_MOUSEMOVE:
            if (inside) Select(t, ItemAt(t, p.y));
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Pressing only selects; the release chooses. A release outside does nothing, so the
            // click that opened the menu can end on the box and leave it open.
            if (inside) return Select(t, ItemAt(t, p.y));
            // A second click on the box soon after the first closes the window.
            if (byMouse && InBox(t.window, screen) && msg.time - openedAt <= kDoubleClickTime &&
                IsSystemCommandEnabled(t.window, SC_CLOSE)) {
                // Reached just for a menu opened by mouse, so a click soon after opening it from
                // the keyboard dismisses it instead. The unsigned subtraction of times holds even
                // when the clock wraps.
                t.chosen = SC_CLOSE;
            }
            t.done = true;
            return;
        case WM_LBUTTONUP:
            if (inside) Choose(t, ItemAt(t, p.y));
            return;
        default:
            return;
    }
}

bool IsMouse(UINT m) {
    // Relies on the client-area mouse messages having consecutive numbers. The other buttons fall
    // in the range as well, and Mouse ignores them.
    return m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK;
}
bool IsKey(UINT m) {
    return m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
}
bool IsChar(UINT m) {
    return m == WM_CHAR || m == WM_SYSCHAR;
}
bool IsKeyUp(UINT m) {
    return m == WM_KEYUP || m == WM_SYSKEYUP;
}

void RunMenu(Tracking& t, DWORD openedAt, bool byMouse) {
    while (!t.done && IsWindow(t.popup) && IsWindow(t.window)) {
        MSG msg;
        if (!GetMessage(&msg, HWND{}, 0, 0)) {
            // The quit message is posted again for the loop outside; `chosen` is still 0, so no
            // command follows.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (user::CallMsgFilter(&msg, MSGF_MENU)) continue;
        if (IsKey(msg.message)) {
            // Makes the character message that Letter needs, since keys are not dispatched here.
            TranslateMessage(&msg);
            OnKey(t, msg);
        } else if (IsChar(msg.message)) {
            Letter(t, static_cast<unsigned char>(msg.wParam));
        } else if (IsKeyUp(msg.message)) {
            // swallowed: the keys belong to the menu while it is open
        } else if (IsMouse(msg.message) && msg.hwnd == t.popup) {
            Mouse(t, msg, openedAt, byMouse);
        } else {
            DispatchMessage(&msg);
        }
        // A procedure run by the dispatch may have taken the capture. Without it, clicks outside
        // would not reach the popup and could not dismiss the menu.
        if (user::S().capture != t.popup && !t.done && IsWindow(t.popup)) SetCapture(t.popup);
    }
}

}  // namespace

LRESULT MenuProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(popup);
            return 0;
        case WM_ERASEBKGND:
            // Reported as erased, because Paint fills the whole client area itself.
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;  // the window keeps the activation
        default:
            return DefWindowProc(popup, message, wParam, lParam);
    }
}

void TrackSystemMenu(HWND window) {
    if (Current() || !IsWindow(window)) return;  // one menu at a time
    const RECT box = SystemMenuBox(window);
    if (box.right <= box.left) return;
    Tracking t;
    t.window = window;
    t.items = SystemMenuItems(window);
    const SIZE size = MenuSize(t.items);
    POINT at{box.left, box.bottom};
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // On a screen 640 wide, a menu 160 wide under a box at 600 moves to 480; one wider than the
    // screen starts at 0.
    at.x = std::clamp(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
    at.y = std::clamp(at.y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
    // Owned by the window, so that the activation comes back to it should a click take it.
    t.popup = CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP | WS_BORDER, at.x, at.y,
                             size.cx, size.cy, window, HMENU{}, HINSTANCE{}, nullptr);
    if (!t.popup) return;
    const bool byMouse = GetKeyState(VK_LBUTTON) < 0;
    const DWORD openedAt = user::Now();
    // Set before the popup is shown, so its first painting finds the items.
    Current() = &t;
    // Opened from the keyboard, the menu starts with its first item selected; with the mouse,
    // nothing is until the pointer is over an item.
    if (!byMouse) Step(t, 1);
    ShowWindow(t.popup, SW_SHOWNA);
    SetCapture(t.popup);
    RunMenu(t, openedAt, byMouse);
    Current() = nullptr;
    // Released only if the popup still has it, so as not to take it from another window.
    if (user::S().capture == t.popup) ReleaseCapture();
    DestroyWindow(t.popup);
    // The window may have been destroyed while the menu ran.
    if (t.chosen && IsWindow(window)) SendMessage(window, WM_SYSCOMMAND, t.chosen, 0);
}

}  // namespace vok::dialog
