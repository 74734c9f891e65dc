// Host events become messages one at a time, when the queue reaches them, so each is routed by
// the state that the messages before it left: mouse messages to the window under the cursor
// (or the capture), keys and characters to the focus (or the active window).
#include <cstdlib>

#include "platform/user/internal.h"

namespace vok::user {
namespace {

using Type = host::Event::Type;
using host::MouseButton;

constexpr DWORD kDoubleClickTime = 500;
// Measured on each axis separately, so the second press may land up to 4 pixels away both across
// and down.
constexpr int kDoubleClickDistance = 4;
// Bounds the list for programs that don't call TranslateMessage for their key-downs; the oldest
// entry is dropped first.
constexpr std::size_t kMaxPendingChars = 16;
// Subtracting this turns a client mouse message into its frame counterpart: WM_LBUTTONDOWN, 0x201,
// less 0x160 is WM_NCLBUTTONDOWN, 0xA1.
constexpr UINT kFrameMessageOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

UINT ButtonMessage(MouseButton b, bool down) {
    switch (b) {
        case MouseButton::Right:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case MouseButton::Middle:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

WORD ButtonKey(MouseButton b) {
    switch (b) {
        case MouseButton::Right:
            return VK_RBUTTON;
        case MouseButton::Middle:
            return VK_MBUTTON;
        default:
            return VK_LBUTTON;
    }
}

bool Down(WORD vk) {
    return (S().keys[vk & 0xFF] & 0x80) != 0;
}

// The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
// From 0x00, a press gives 0x81, the release 0x01 and the next press 0x80.
void SetKey(WORD vk, bool down) {
    BYTE& k = S().keys[vk & 0xFF];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = down ? (k | 0x80) : (k & ~0x80);
}

// Reads the key table after ConvertMouse has updated it, so a button's press includes its own flag
// and its release does not.
WPARAM MouseKeys() {
    WPARAM keys = 0;
    if (Down(VK_LBUTTON)) keys |= MK_LBUTTON;
    if (Down(VK_RBUTTON)) keys |= MK_RBUTTON;
    if (Down(VK_MBUTTON)) keys |= MK_MBUTTON;
    if (Down(VK_SHIFT)) keys |= MK_SHIFT;
    if (Down(VK_CONTROL)) keys |= MK_CONTROL;
    return keys;
}

int HitTest(const Window& w, POINT p) {
    const RECT c = ClientScreenRectOf(w);
    if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom) return HTCLIENT;
    // WS_CAPTION is made of two style bits, and both must be set; a window with a plain border has
    // only one. The strip above the client area then counts as caption, including the top border.
    if (p.y < c.top && (w.style & WS_CAPTION) == WS_CAPTION) return HTCAPTION;
    return HTBORDER;
}

// Keyboard input goes to the focus, or to the active window when nothing has the focus.
HWND KeyboardTarget() {
    const State& s = S();
    HWND target = Find(s.focus) ? s.focus : (Find(s.active) ? s.active : HWND{});
    Window* w = Find(target);
    // A disabled focus window loses the key; it isn't passed to the active window instead.
    return w && EnabledWithAncestors(*w) ? target : HWND{};
}

// The second press of a button on a window of a CS_DBLCLKS class, close enough in time and
// place to the first, is a double-click; the press after it starts again.
UINT ClickMessage(const Window& w, UINT down, POINT p, DWORD time) {
    Click& last = S().lastClick;
    // The time check below subtracts unsigned values, so it holds when the clock wraps: from
    // 0xFFFFFFF0 to 0x10 is 32.
    const bool wants = w.cls && (w.cls->wc.style & CS_DBLCLKS);
    if (wants && last.valid && last.down == down && last.window == w.handle &&
        time - last.time <= kDoubleClickTime &&
        std::abs(p.x - last.pos.x) <= kDoubleClickDistance &&
        std::abs(p.y - last.pos.y) <= kDoubleClickDistance) {
        last.valid = false;
        // The distance from press to double-click is 2 for the left, right and middle buttons, so
        // the left button's offset serves them all.
        return down + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    last = Click{true, down, time, p, w.handle};
    return down;
}

// Negative coordinates keep their low 16 bits: -3 becomes 0xFFFD, which the receiver must read as
// signed.
LPARAM Point16(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Updates the cursor and button state, picks the target, lets it set the cursor and decide on
// activation, then queues the message. The state changes come first so that they hold even when no
// message is queued.
void ConvertMouse(const RawInput& r) {
    State& s = S();
    const host::Event& e = r.event;
    POINT p = s.cursor;
    // A synthetic move has no position of its own and uses wherever the cursor is now.
    if (!r.synthetic) s.cursor = p = ClampToScreen(e.x, e.y);
    UINT message = WM_MOUSEMOVE;
    if (e.type != Type::MouseMove) {
        message = ButtonMessage(e.button, e.type == Type::ButtonDown);
        SetKey(ButtonKey(e.button), e.type == Type::ButtonDown);
    }
    const HWND under = WindowAt(p);
    // Recorded here so that CheckUnderCursor doesn't queue another move for the same window.
    s.underCursor = under;
    const bool captured = Find(s.capture) != nullptr;
    const HWND target = captured ? s.capture : under;
    Window* w = Find(target);
    if (!w) return;
    if (IsDesktop(target)) {
        SendMessage(target, WM_SETCURSOR, target.h, MAKELPARAM(HTNOWHERE, message));
        return;
    }
    if (!EnabledWithAncestors(*w)) return;  // disabled windows get no mouse input
    // With the capture, everything counts as client area, even points outside the window, so the
    // client coordinates can be negative or beyond its size.
    const int hit = captured ? HTCLIENT : HitTest(*w, p);
    if (!captured) {
        SendMessage(target, WM_SETCURSOR, target.h, MAKELPARAM(static_cast<WORD>(hit), message));
        // Handlers can destroy the target, so it is looked up again after the messages sent here.
        if (!(w = Find(target))) return;
    }
    if (e.type == Type::ButtonDown) {
        const HWND top = TopLevelOf(target);
        if (top && s.active != top) {
            const LRESULT answer =
                SendMessage(target, WM_MOUSEACTIVATE, top.h,
                            MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
            if (!(w = Find(target))) return;
            if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
                Activate(top, WA_CLICKACTIVE);
                if (!(w = Find(target))) return;
            }
            // The window asked that the click only decide the activation.
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
        }
        // Reached only by presses that weren't eaten by the activation, so an eaten click can't be
        // the first half of a double-click.
        message = ClickMessage(*w, message, p, r.time);
    }
    MSG m;
    m.hwnd = target;
    m.time = r.time;
    m.pt = p;
    if (hit == HTCLIENT) {
        // Taken after the handlers have run, since they may have moved the window.
        const POINT o = ClientOriginOf(*w);
        m.message = message;
        m.wParam = MouseKeys();
        m.lParam = Point16(p.x - o.x, p.y - o.y);
    } else {
        // Frame messages carry the hit code in wParam and screen coordinates, where client
        // messages carry key flags and client coordinates.
        m.message = message - kFrameMessageOffset;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = Point16(p.x, p.y);
    }
    s.input.push_back(m);
}

// The low word is a repeat count of 1. A first press with Alt gives 0x20000001, and a release
// without Alt 0xC0000001.
LPARAM KeyData(bool alt, bool wasDown, bool up) {
    DWORD data = 1;
    if (alt) data |= 1u << 29;
    if (wasDown || up) data |= 1u << 30;
    if (up) data |= 1u << 31;
    return static_cast<LPARAM>(data);
}

// The characters the host typed with a key come right after its key-down; they stay with the
// key-down message until TranslateMessage turns them into WM_CHAR.
std::string TakeTypedChars() {
    // Fetches what the host already has, so that characters belonging to this key are in the queue
    // before it is searched. The search stops at the first event of another type.
    PumpHost();
    std::string chars;
    auto& raw = S().raw;
    while (!raw.empty() && raw.front().event.type == Type::Char) {
        chars.push_back(static_cast<char>(raw.front().event.ch));
        raw.pop_front();
    }
    return chars;
}

void ConvertKey(const RawInput& r) {
    State& s = S();
    const host::Event& e = r.event;
    const bool down = e.type == Type::KeyDown;
    const WORD vk = e.vk & 0xFF;
    // Must be read before the SetKey calls below; it tells a repeat from a first press.
    const bool wasDown = Down(vk);
    SetKey(VK_SHIFT, e.shift);
    SetKey(VK_CONTROL, e.ctrl);
    SetKey(VK_MENU, e.alt);
    // Set last so that, for a modifier key, its own press or release wins over the event's flags.
    SetKey(vk, down);
    // When Alt itself is released its down bit is already clear, so the key is checked as well.
    const bool alt = Down(VK_MENU) || vk == VK_MENU;
    // Ctrl with Alt is not a system key, which keeps AltGr combinations as ordinary input.
    const bool sys = (alt || vk == VK_F10) && !Down(VK_CONTROL);
    // Taken before the target is checked; otherwise, without a target, the characters would stay
    // queued and be converted later on their own.
    const std::string chars = down ? TakeTypedChars() : std::string();

    const HWND target = KeyboardTarget();
    if (!target) return;
    MSG m;
    m.hwnd = target;
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = vk;
    m.lParam = KeyData(alt, wasDown, !down);
    m.time = r.time;
    m.pt = s.cursor;
    if (down) {
        // Stored even when chars is empty: that tells TranslateMessage the host typed nothing, so
        // it doesn't fall back on CharOfKey.
        s.pendingChars.push_back(PendingChars{m, chars});
        if (s.pendingChars.size() > kMaxPendingChars) s.pendingChars.pop_front();
    }
    s.input.push_back(m);
}

// A character that came without a key-down (typed text the host could not map to a key).
void ConvertChar(const RawInput& r) {
    const HWND target = KeyboardTarget();
    if (!target) return;
    const bool sys = r.event.alt && !r.event.ctrl;
    MSG m;
    m.hwnd = target;
    m.message = sys ? WM_SYSCHAR : WM_CHAR;
    m.wParam = r.event.ch;
    m.lParam = KeyData(r.event.alt, false, false);
    m.time = r.time;
    m.pt = S().cursor;
    S().input.push_back(m);
}

// The window system moved a top-level window: the platform follows as if the user had dragged it
// there, so its owned windows open where it now is. The host hears of the new place once, in
// the window list.
void ConvertWindowMoved(const host::Event& e) {
    const HWND h(e.window);
    Window* w = Find(h);
    if (!w || IsDesktop(h) || !IsTopLevel(*w) || w->destroying) return;
    MoveWindow(h, e.x, e.y, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top, TRUE);
}

// The host wants the program to end: every top-level window is asked to close.
void ConvertClose() {
    bool any = false;
    // PostMessage stands left of the || so that it runs for every window, even after one has
    // succeeded.
    for (HWND h : TopLevelWindows()) any = PostMessage(h, WM_CLOSE, 0, 0) || any;
    if (!any) PostQuitMessage(0);
}

// For key-downs that did not come from the host (posted by a program): the character of a
// US keyboard.
std::string CharOfKey(WORD vk) {
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    const bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
    if (ctrl && Down(VK_MENU)) return {};
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code: Ctrl+C is 3.
        if (ctrl) return std::string(1, static_cast<char>(vk - 'A' + 1));
        // Shift and Caps Lock cancel out: with both on, the letter is lower case.
        const bool upper = shift != ((S().keys[VK_CAPITAL] & 1) != 0);
        return std::string(1, static_cast<char>(upper ? vk : vk - 'A' + 'a'));
    }
    if (ctrl) return {};
    if (vk >= '0' && vk <= '9')
        return std::string(1, shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk));
    switch (vk) {
        case VK_SPACE:
            return " ";
        case VK_RETURN:
            return "\r";
        case VK_ESCAPE:
            return "\x1b";
        case VK_TAB:
            return "\t";
        case VK_BACK:
            return "\b";
        default:
            return {};
    }
}

// The time helps tell repeats of one key apart; the cursor position is left out of the comparison.
bool SameMsg(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}

}  // namespace

void PumpHost() {
    host::Host* h = Host();
    if (!h) return;
    host::Event e;
    while (h->PollEvent(&e)) AddRawInput(e);
}

// The time is when the event was taken from the host, not when it is converted; double-clicks are
// measured with it.
void AddRawInput(const host::Event& event) {
    RawInput r;
    r.event = event;
    r.time = Now();
    S().raw.push_back(r);
}

void QueueSyntheticMove() {
    auto& raw = S().raw;
    // One synthetic move at the end of the queue is enough, because its position is read only on
    // conversion.
    if (!raw.empty() && raw.back().synthetic) return;
    RawInput r;
    r.event.type = Type::MouseMove;
    r.time = Now();
    r.synthetic = true;
    raw.push_back(r);
}

void CheckUnderCursor() {
    State& s = S();
    const HWND now = WindowAt(s.cursor);
    if (now == s.underCursor) return;
    // Updated at once, so that calling this again before the move is converted doesn't queue a
    // second one.
    s.underCursor = now;
    QueueSyntheticMove();
}

bool ConvertOneInput() {
    auto& raw = S().raw;
    if (raw.empty()) return false;
    const RawInput r = raw.front();
    raw.pop_front();
    switch (r.event.type) {
        case Type::MouseMove:
        case Type::ButtonDown:
        case Type::ButtonUp:
            ConvertMouse(r);
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            ConvertKey(r);
            break;
        case Type::Char:
            ConvertChar(r);
            break;
        case Type::Close:
            ConvertClose();
            break;
        case Type::Quit:
            PostQuitMessage(0);
            break;
        case Type::WindowMoved:
            ConvertWindowMoved(r.event);
            break;
    }
    return true;
}

}  // namespace vok::user

using namespace vok::user;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    auto& pending = S().pendingChars;
    std::string chars;
    bool fromHost = false;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (SameMsg(it->msg, *msg)) {
            chars = it->chars;
            fromHost = true;
            // The erase invalidates the iterator, so the loop has to end here.
            pending.erase(it);
            break;
        }
    }
    if (!fromHost) chars = CharOfKey(msg->wParam);
    if (chars.empty()) return FALSE;
    const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    for (char c : chars) {
        // The cast to BYTE stops characters above 0x7F from being sign-extended: 0xE9 arrives as
        // 233.
        PostMessage(msg->hwnd, message, static_cast<BYTE>(c), msg->lParam);
    }
    return TRUE;
}

// A key that is down gives a negative result, which callers test with < 0: 0x81 in the table
// returns -32767. The table follows the events converted so far, not those still waiting.
int GetKeyState(int virtualKey) {
    const BYTE k = S().keys[static_cast<unsigned>(virtualKey) & 0xFF];
    return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}
