// Timers. WM_TIMER is made on demand when the queue is empty and a timer is due, so a timer
// never has more than one waiting; its next due time is set when its WM_TIMER is taken, so a
// slow tick delays the next one instead of piling them up.
#include <algorithm>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/user/internal.h"

namespace vok::user {
namespace {

bool IsDue(const Timer& t, DWORD now) {
    return static_cast<std::int32_t>(now - t.due) >= 0;
}

bool Earlier(const Timer& a, const Timer& b) {
    const auto d = static_cast<std::int32_t>(a.due - b.due);
    return d < 0 || (d == 0 && a.order < b.order);
}

Timer* FindTimer(HWND window, UINT id) {
    for (Timer& t : S().timers) {
        if (t.window == window && t.id == id) return &t;
    }
    return nullptr;
}

bool IdInUse(UINT id) {
    return FindTimer(HWND{}, id) != nullptr;
}

void Remove(std::vector<Timer>::iterator it) {
    S().timers.erase(it);
    vok::accounting::Released(vok::accounting::Kind::Timer);
}

}  // namespace

bool TakeDueTimer(MSG* msg, HWND filter, bool remove) {
    const DWORD now = Now();
    Timer* best = nullptr;
    for (Timer& t : S().timers) {
        if ((filter && t.window != filter) || !IsDue(t, now)) continue;
        if (!best || Earlier(t, *best)) best = &t;
    }
    if (!best) return false;
    msg->hwnd = best->window;
    msg->message = WM_TIMER;
    msg->wParam = static_cast<WPARAM>(best->id);
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = now;
    msg->pt = S().cursor;
    if (remove) best->due = now + best->period;
    return true;
}

bool NextTimerDue(HWND filter, DWORD* due) {
    const Timer* best = nullptr;
    for (const Timer& t : S().timers) {
        if (filter && t.window != filter) continue;
        if (!best || Earlier(t, *best)) best = &t;
    }
    if (best) *due = best->due;
    return best != nullptr;
}

bool IsLiveTimerProc(HWND window, UINT id, TIMERPROC procedure) {
    const Timer* t = FindTimer(window, id);
    return t && t->proc == procedure;
}

void KillWindowTimers(HWND window) {
    auto& all = S().timers;
    for (auto it = all.begin(); it != all.end();) {
        if (it->window == window) {
            Remove(it);
            it = all.begin();
        } else {
            ++it;
        }
    }
}

void KillAllTimers() {
    while (!S().timers.empty()) Remove(S().timers.begin());
}

}  // namespace vok::user

using namespace vok::user;

// A period of 0 counts as 1 ms, so that time moves on between ticks.
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure) {
    if (vok::faults::ShouldFail("SetTimer")) return 0;
    if (window && (!Find(window) || IsDesktop(window))) return 0;
    State& s = S();
    const UINT period = std::max<UINT>(milliseconds, 1);
    if (!window) {
        // Timers without a window get an identifier of the platform's choosing.
        int tries = 0;
        while ((s.nextTimerId == 0 || IdInUse(s.nextTimerId)) && tries++ < 0x10000) ++s.nextTimerId;
        if (tries >= 0x10000) return 0;
        id = s.nextTimerId++;
    }
    if (Timer* t = FindTimer(window, id)) {
        t->period = period;
        t->proc = procedure;
        t->due = Now() + period;
        return window ? std::max<UINT>(id, 1) : id;
    }
    Timer t;
    t.window = window;
    t.id = id;
    t.period = period;
    t.proc = procedure;
    t.due = Now() + period;
    t.order = s.timerOrder++;
    s.timers.push_back(t);
    vok::accounting::Created(vok::accounting::Kind::Timer);
    return window ? std::max<UINT>(id, 1) : id;
}

BOOL KillTimer(HWND window, UINT id) {
    auto& all = S().timers;
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == all.end()) return FALSE;
    Remove(it);
    return TRUE;
}

DWORD GetCurrentTime() {
    return Now();
}
DWORD GetTickCount() {
    return Now();
}
