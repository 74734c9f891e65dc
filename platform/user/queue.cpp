// The message queue and the loop: posted messages first, then the quit message, then input,
// then WM_PAINT for windows with an update region, then WM_TIMER for due timers. With nothing
// to do, the screen's changes go to the host and the platform waits for input or the next
// timer.
#include <algorithm>

#include "platform/faults.h"
#include "platform/user/internal.h"

namespace vok::user {
namespace {

constexpr std::size_t kMaxPosted = 4096;
constexpr UINT kFirstRegistered = 0xC000;

bool Take(std::deque<MSG>& queue, MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    const auto it = std::find_if(queue.begin(), queue.end(),
                                 [&](const MSG& m) { return Matches(m, filter, first, last); });
    if (it == queue.end()) return false;
    *msg = *it;
    if (remove) queue.erase(it);
    return true;
}

bool RangeHas(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

MSG MakeMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    m.pt = S().cursor;
    return m;
}

bool FindMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    State& s = S();
    PumpHost();
    for (;;) {
        if (Take(s.posted, msg, filter, first, last, remove)) return true;
        if (s.quit && RangeHas(WM_QUIT, first, last)) {
            *msg = MakeMsg(HWND{}, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
            if (remove) s.quit = false;
            return true;
        }
        if (Take(s.input, msg, filter, first, last, remove)) return true;
        if (!ConvertOneInput()) break;
    }
    PresentDamage();
    if (RangeHas(WM_PAINT, first, last)) {
        if (const HWND h = WindowNeedingPaint(filter)) {
            *msg = MakeMsg(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    return RangeHas(WM_TIMER, first, last) && TakeDueTimer(msg, filter, remove);
}

// Waits once for input or the next timer; false when nothing can ever come.
bool WaitOnce(HWND filter) {
    DWORD due = 0;
    const bool timed = NextTimerDue(filter, &due);
    if (host::Host* h = Host()) {
        host::Event e;
        if (h->WaitEvent(timed ? due : host::kNoDeadline, &e)) {
            AddRawInput(e);
            return true;
        }
        return timed;
    }
    if (!timed) return false;
    if (static_cast<std::int32_t>(due - S().clock) > 0) S().clock = due;
    return true;
}

}  // namespace

bool Matches(const MSG& msg, HWND filter, UINT first, UINT last) {
    return (!filter || msg.hwnd == filter) && RangeHas(msg.message, first, last);
}

void PresentDamage() {
    std::vector<RECT>& damage = S().damage;
    gdi::TakeScreenDamage(&damage);
    host::Host* h = Host();
    const gdi::Surface& screen = gdi::Screen();
    if (!h || damage.empty() || screen.height == 0) return;
    // The host's own rectangle type, in storage kept from frame to frame.
    std::vector<host::Rect>& rects = S().presented;
    rects.clear();
    for (const RECT& r : damage) rects.push_back(host::Rect{r.left, r.top, r.right, r.bottom});
    h->Present(screen.Row32(0), screen.stride / 4, rects.data(), static_cast<int>(rects.size()));
    gdi::ScreenPresented();
}

void PurgeMessages(HWND window) {
    State& s = S();
    const auto mine = [window](const MSG& m) { return m.hwnd == window; };
    std::erase_if(s.posted, mine);
    std::erase_if(s.input, mine);
    std::erase_if(s.pendingChars, [window](const PendingChars& p) { return p.msg.hwnd == window; });
}

void ClearQueue() {
    State& s = S();
    s.posted.clear();
    s.input.clear();
    s.raw.clear();
    s.pendingChars.clear();
    s.quit = false;
}

}  // namespace vok::user

using namespace vok::user;

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
    MSG local;
    if (!msg) msg = &local;
    for (;;) {
        if (FindMessage(msg, window, first, last, true)) return msg->message != WM_QUIT;
        if (!WaitOnce(window)) {
            // Nothing can ever arrive: end the loop rather than wait forever.
            *msg = MakeMsg(HWND{}, WM_QUIT, 0, 0);
            return FALSE;
        }
    }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    MSG local;
    return FindMessage(msg ? msg : &local, window, first, last, (remove & PM_REMOVE) != 0);
}

// Returns once a message is waiting, or after one wait for input or the next timer.
BOOL WaitMessage() {
    MSG m;
    if (FindMessage(&m, HWND{}, 0, 0, false)) return TRUE;
    return WaitOnce(HWND{}) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a timer's own procedure is called: a posted WM_TIMER cannot make the platform
        // call an arbitrary address.
        const auto procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (IsLiveTimerProc(msg->hwnd, msg->wParam, procedure)) {
            procedure(msg->hwnd, WM_TIMER, msg->wParam, Now());
            return 0;
        }
    }
    Window* w = Find(msg->hwnd);
    if (!w) return 0;
    return CallProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = S();
    if (window == HWND_BROADCAST) {
        for (HWND h : TopLevelWindows()) PostMessage(h, message, wParam, lParam);
        return TRUE;
    }
    if (window && !Find(window)) return FALSE;
    if (s.posted.size() >= kMaxPosted) return FALSE;
    s.posted.push_back(MakeMsg(window, message, wParam, lParam));
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        for (HWND h : TopLevelWindows()) SendMessage(h, message, wParam, lParam);
        return 0;
    }
    Window* w = Find(window);
    if (!w) return 0;
    return CallProc(w->proc, window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    S().quit = true;
    S().quitCode = exitCode;
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (vok::faults::ShouldFail("RegisterWindowMessage")) return 0;
    if (!name || !*name) return 0;
    auto& names = S().registeredMessages;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameName(names[i], name)) return static_cast<UINT>(kFirstRegistered + i);
    }
    if (names.size() >= 0x10000 - kFirstRegistered) return 0;
    names.emplace_back(name);
    return static_cast<UINT>(kFirstRegistered + names.size() - 1);
}
