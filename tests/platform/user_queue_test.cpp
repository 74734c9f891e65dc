// The queue and the loop: the order messages come in, timers on the virtual clock, quitting,
// registered messages and the message-filter hook.
#include <string>

#include "platform/user/internal.h"
#include "tests/platform/user_fixture.h"

namespace vok::test {
namespace {

// The tests drive the message queue on a virtual clock, which Advance moves directly and which the
// loop carries on to the next due event when it waits. Ten minutes of timers therefore need no
// real waiting, and times can be compared exactly. The set-up drains and forgets what creating the
// window caused, so the queue starts quiet. Take collects messages in the order GetMessage gives
// them, PeekMessage looks without waiting, and RunUntil runs the loop up to a time. The hook tests
// chain plain functions through one shared variable, which has to hold what SetWindowsHook
// returned.
class Queue : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        Register("Plain", 0, Brush(WHITE_BRUSH));
        w = Popup("Plain", {0, 0, 50, 50});
        Drain();
        Log().clear();
    }
    // Takes messages with GetMessage and dispatches them until `count` came (quit included).
    std::vector<MSG> Take(int count) {
        std::vector<MSG> out;
        MSG m;
        while (static_cast<int>(out.size()) < count) {
            const BOOL more = GetMessage(&m, HWND{}, 0, 0);
            out.push_back(m);
            // GetMessage returns zero for WM_QUIT. That message is kept in the result, but the
            // loop ends, so fewer than count may come back.
            if (!more) break;
            // Dispatching is part of the check: an undispatched WM_PAINT would leave the window
            // invalid and be returned again.
            DispatchMessage(&m);
        }
        return out;
    }
    static std::vector<UINT> Ids(const std::vector<MSG>& msgs) {
        std::vector<UINT> ids;
        for (const MSG& m : msgs) ids.push_back(m.message);
        return ids;
    }
    HWND w;
    std::vector<DWORD> ticks;  // when the window's WM_TIMERs came
};

TEST_F(Queue, PostedThenInputThenPaintThenTimer) {
    // The four events are set up in the reverse of the order expected, so the order they come out
    // in is due to priority and not to arrival.
    SetTimer(w, 7, 10, nullptr);
    host.Advance(20);  // the timer is due
    InvalidateRect(w, nullptr, FALSE);
    host.MoveAt(0, 10, 10);
    PostMessage(w, WM_USER + 1, 0, 0);
    const std::vector<MSG> got = Take(4);
    EXPECT_EQ(Ids(got), (std::vector<UINT>{WM_USER + 1, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(got[3].wParam, 7);
}

TEST_F(Queue, PostedMessagesKeepTheirOrderAndPeekCanLeaveThem) {
    PostMessage(w, WM_USER + 1, 1, 10);
    PostMessage(w, WM_USER + 2, 2, 20);
    PostMessage(HWND{}, WM_USER + 3, 3, 30);
    MSG m;
    // The range skips the first message and finds the second, which PM_NOREMOVE leaves in place
    // for the later calls.
    ASSERT_TRUE(PeekMessage(&m, HWND{}, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(m.lParam, 10);
    ASSERT_TRUE(PeekMessage(&m, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u);
    // One message is still queued, but it was posted to no window, so a filter on this window does
    // not match it.
    EXPECT_FALSE(PeekMessage(&m, w, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3u);
    EXPECT_FALSE(m.hwnd);
    EXPECT_FALSE(PostMessage(HWND{0x7777}, WM_USER, 0, 0));
}

TEST_F(Queue, SendMessageCallsTheProcedureAtOnce) {
    TestHandler() = [](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
        if (m != WM_USER) return false;
        *r = wp + lp;
        return true;
    };
    EXPECT_EQ(SendMessage(w, WM_USER, 2, 40), 42);
    EXPECT_EQ(SendMessage(HWND{0x7777}, WM_USER, 2, 40), 0);
    MSG m;
    // Sending bypasses the queue, so neither call above may have left anything in it.
    EXPECT_FALSE(PeekMessage(&m, HWND{}, 0, 0, PM_NOREMOVE));
}

TEST_F(Queue, QuitComesAfterWhatWasPostedBeforeIt) {
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    // Three are asked for but two come, because Take stops at the quit.
    const std::vector<MSG> got = Take(3);
    EXPECT_EQ(Ids(got), (std::vector<UINT>{WM_USER, WM_QUIT}));
    EXPECT_EQ(got.back().wParam, 3);
}

TEST_F(Queue, TimersRunOnTheVirtualClockWithoutPilingUp) {
    SetTimer(w, 1, 100, nullptr);
    TestHandler() = [this](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_TIMER) ticks.push_back(GetTickCount());
        return false;
    };
    // 600000 / 100 gives 6000 ticks, with the one due exactly at the end included.
    RunUntil(600000);  // ten minutes
    ASSERT_EQ(ticks.size(), 6000u);
    EXPECT_EQ(ticks.front(), 100u);
    EXPECT_EQ(ticks.back(), 600000u);
    for (std::size_t i = 1; i < ticks.size(); ++i) ASSERT_EQ(ticks[i] - ticks[i - 1], 100u);
    // The loop slept until each tick was due.
    EXPECT_EQ(host.waits.front(), 100u);
}

TEST_F(Queue, SlowTickDelaysTheNextOneInsteadOfQueueingMore) {
    SetTimer(w, 1, 100, nullptr);
    TestHandler() = [this](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_TIMER) return false;
        ticks.push_back(GetTickCount());
        // Advancing the clock inside the handler stands for slow work, as the loop cannot run
        // until the handler returns.
        if (ticks.size() == 1) host.Advance(450);  // the first tick takes 450 ms
        return false;
    };
    RunUntil(800);
    // Due again at 200, taken at 550: one late tick, not the four it missed.
    EXPECT_EQ(ticks, (std::vector<DWORD>{100, 550, 650, 750}));
}

TEST_F(Queue, TimerWaitsWhileOtherMessagesArrive) {
    SetTimer(w, 1, 10, nullptr);
    // Five periods of 10 ms go by before anything is taken from the queue.
    host.Advance(50);
    for (int i = 0; i < 3; ++i) PostMessage(w, WM_USER, i, 0);
    EXPECT_EQ(Ids(Take(4)), (std::vector<UINT>{WM_USER, WM_USER, WM_USER, WM_TIMER}));
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, HWND{}, 0, 0, PM_NOREMOVE));  // one WM_TIMER, not five
}

// Ticks are logged under a null window, which keeps them apart from WM_TIMER messages that reach a
// window procedure.
void RecordTick(HWND, UINT, UINT id, DWORD time) {
    Log().push_back(Seen{HWND{}, WM_TIMER, static_cast<WPARAM>(id), static_cast<LPARAM>(time)});
}

TEST_F(Queue, TimerProceduresAreCalledByDispatchAndNothingElseIs) {
    // Without a window the id passed in is not used. A new one is returned, and KillTimer needs
    // it.
    const UINT id = SetTimer(HWND{}, 0, 30, RecordTick);
    const UINT other = SetTimer(HWND{}, 0, 40, RecordTick);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, other);
    KillTimer(HWND{}, other);
    RunUntil(95);
    const std::vector<Seen> ticks = SeenOf(HWND{}, WM_TIMER);
    // With a period of 30, the ticks before 95 fall at 30, 60 and 90.
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].wParam, id);
    EXPECT_EQ(ticks[2].lParam, 90);

    // A WM_TIMER that names an address not belonging to a timer goes to the window instead.
    Log().clear();
    MSG forged;
    forged.hwnd = w;
    forged.message = WM_TIMER;
    // No timer 5 was set for this window, so the address in lParam alone must not make
    // DispatchMessage call it.
    forged.wParam = 5;
    forged.lParam = reinterpret_cast<LPARAM>(RecordTick);
    DispatchMessage(&forged);
    EXPECT_TRUE(SeenOf(HWND{}, WM_TIMER).empty());
    EXPECT_EQ(SeenOf(w, WM_TIMER).size(), 1u);
}

TEST_F(Queue, ResettingOrKillingATimerTakesEffect) {
    EXPECT_EQ(SetTimer(w, 4, 100, nullptr), 4u);
    EXPECT_EQ(SetTimer(w, 4, 30, nullptr), 4u);  // the same timer, a new period
    // Setting the same window and id again replaces the timer, so one is live and not two.
    EXPECT_EQ(accounting::Live(accounting::Kind::Timer), 1);
    // With the new period, ticks come at 30 and 60. The old period of 100 would have given none by
    // 70.
    RunUntil(70);
    EXPECT_EQ(SeenOf(w, WM_TIMER).size(), 2u);
    EXPECT_TRUE(KillTimer(w, 4));
    EXPECT_FALSE(KillTimer(w, 4));
    RunUntil(500);
    EXPECT_EQ(SeenOf(w, WM_TIMER).size(), 2u);
    EXPECT_EQ(SetTimer(HWND{0x7777}, 1, 10, nullptr), 0u);
    EXPECT_EQ(accounting::Live(accounting::Kind::Timer), 0);
}

TEST_F(Queue, LoopEndsWhenNothingCanEverArrive) {
    host.SetHorizon(UINT32_MAX);
    MSG m;
    // No timer, input or quit is pending, so waiting could never end. GetMessage reports a quit
    // instead of hanging, and the host counts the event in starved.
    EXPECT_FALSE(GetMessage(&m, HWND{}, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(host.starved, 1);
}

TEST_F(Queue, RegisteredMessagesAreSharedByNameWhateverTheCase) {
    const UINT a = RegisterWindowMessage("ScreenSaver.Vok");
    // Registered messages take numbers from 0xC000 up, clear of the WM_USER range that programs
    // number themselves.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.VOK"), a);
    EXPECT_EQ(RegisterWindowMessage("screensaver.vok"), a);
    const UINT b = RegisterWindowMessage("Other");
    EXPECT_GE(b, 0xC000u);
    EXPECT_NE(b, a);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

// ---- the message-filter hook

std::vector<std::string>& HookCalls() {
    static std::vector<std::string> calls;
    return calls;
}
// Hook functions pass the address of this variable to DefHookProc to reach the next hook. It has
// to be set before a filter call runs the chain.
HOOKPROC g_previous = nullptr;

LRESULT HookA(int code, WPARAM w, LPARAM l) {
    HookCalls().push_back("A" + std::to_string(code));
    // As the oldest hook, HookA passes a variable that may hold HookA itself. The chain must still
    // end here, and the expected calls show it running once.
    return DefHookProc(code, w, l, &g_previous);
}
LRESULT HookB(int code, WPARAM w, LPARAM l) {
    HookCalls().push_back("B" + std::to_string(code));
    const auto* msg = reinterpret_cast<const MSG*>(l);
    // A nonzero result ends the chain, so older hooks do not see this message.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) return 1;  // consumed
    return DefHookProc(code, w, l, &g_previous);
}

TEST_F(Queue, MessageFilterHooksChainNewestFirst) {
    HookCalls().clear();
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, HookA), nullptr);
    g_previous = SetWindowsHook(WH_MSGFILTER, HookB);
    EXPECT_EQ(g_previous, HookA);
    EXPECT_EQ(accounting::Live(accounting::Kind::Hook), 2);

    MSG key;
    key.message = WM_KEYDOWN;
    key.wParam = 'A';
    EXPECT_FALSE(user::CallMsgFilter(&key, MSGF_DIALOGBOX));
    key.wParam = VK_F1;
    EXPECT_TRUE(user::CallMsgFilter(&key, MSGF_DIALOGBOX));
    // The letter A passes through both hooks, giving B0 and A0, while F1 stops at the newer one,
    // giving the last B0. The digit is MSGF_DIALOGBOX, which is 0.
    EXPECT_EQ(HookCalls(), (std::vector<std::string>{"B0", "A0", "B0"}));

    HookCalls().clear();
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, HookB));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, HookB));
    // The message still holds F1, but the hook that consumed it is gone, so it now passes the
    // filter.
    EXPECT_FALSE(user::CallMsgFilter(&key, MSGF_DIALOGBOX));
    EXPECT_EQ(HookCalls(), (std::vector<std::string>{"A0"}));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, HookA));
    EXPECT_EQ(accounting::Live(accounting::Kind::Hook), 0);
}

// This removes the next hook while the chain is running. g_previous still holds HookA, so
// DefHookProc has to notice that it is no longer installed.
LRESULT HookUnhookingItsNext(int code, WPARAM w, LPARAM l) {
    HookCalls().push_back("C");
    UnhookWindowsHook(WH_MSGFILTER, HookA);
    return DefHookProc(code, w, l, &g_previous);
}

TEST_F(Queue, HookRemovedDuringTheChainIsPassedOver) {
    HookCalls().clear();
    SetWindowsHook(WH_MSGFILTER, HookA);
    g_previous = SetWindowsHook(WH_MSGFILTER, HookUnhookingItsNext);
    MSG key;
    EXPECT_FALSE(user::CallMsgFilter(&key, MSGF_DIALOGBOX));
    EXPECT_EQ(HookCalls(), (std::vector<std::string>{"C"}));
}

}  // namespace
}  // namespace vok::test
