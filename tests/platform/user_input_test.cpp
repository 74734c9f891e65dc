// Input: host events as mouse and keyboard messages, double-clicks, the platform's keyboard
// shortcuts, focus and activation, and the cursor.
#include <cstdio>
#include <map>
#include <string>

#include "tests/platform/user_fixture.h"

namespace vok::test {
namespace {

using Type = Event::Type;

// Plays mouse and keyboard scripts on the fake host and compares the logged messages, the focus,
// the activation and the cursor state with what is expected. Scripted events reach a window only
// once the loop runs, so a test scripts first and then calls RunUntil with a time that covers
// them. Where messages from creating the windows would get in the way, Drain and Log().clear()
// drop them beforehand. Keys turns the logged key messages into a short text, so that their order
// can be compared in one step.
class Input : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        Register("Plain", 0, Brush(WHITE_BRUSH));
        Register("Clicks", CS_DBLCLKS, Brush(WHITE_BRUSH));
    }
    // The cast to 16 signed bits keeps negative coordinates: 0xFFFF comes out as -1, not 65535.
    static POINT Point(LPARAM l) {
        return POINT{static_cast<std::int16_t>(LOWORD(l)), static_cast<std::int16_t>(HIWORD(l))};
    }
    // Keys and characters that reached `h`, as text: "d41 c61 u41" for a key-down of 'A', the
    // character 'a' and the key-up; sys messages in upper case.
    static std::string Keys(HWND h) {
        static const std::map<UINT, std::string> names = {{WM_KEYDOWN, "d"},  {WM_KEYUP, "u"},
                                                          {WM_CHAR, "c"},     {WM_SYSKEYDOWN, "D"},
                                                          {WM_SYSKEYUP, "U"}, {WM_SYSCHAR, "C"}};
        std::string out;
        for (const Seen& s : Log()) {
            const auto it = names.find(s.message);
            if (s.hwnd != h || it == names.end()) continue;
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(s.wParam));
            out += (out.empty() ? "" : " ") + it->second + hex;
        }
        return out;
    }
    std::vector<WPARAM> SystemCommands(HWND h) {
        std::vector<WPARAM> out;
        for (const Seen& s : SeenOf(h, WM_SYSCOMMAND)) out.push_back(s.wParam);
        return out;
    }
};

TEST_F(Input, MouseGoesToTheWindowUnderTheCursorInClientCoordinates) {
    const HWND a = Popup("Plain", {0, 0, 100, 100});
    const HWND b = Popup("Plain", {100, 0, 200, 100});
    Drain();
    Log().clear();
    host.MoveAt(10, 130, 40);
    RunUntil(10);
    EXPECT_EQ(MessagesOf(b, {WM_SETCURSOR, WM_MOUSEMOVE}),
              (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
    ASSERT_EQ(SeenOf(b, WM_MOUSEMOVE).size(), 1u);
    const POINT p = Point(SeenOf(b, WM_MOUSEMOVE)[0].lParam);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    // The high word of WM_SETCURSOR's lParam names the mouse message that led to it.
    EXPECT_EQ(HIWORD(SeenOf(b, WM_SETCURSOR)[0].lParam), WM_MOUSEMOVE);
    EXPECT_TRUE(SeenOf(a, WM_MOUSEMOVE).empty());
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 130);

    // With the capture, a's client coordinates wherever the cursor is.
    SetCapture(a);
    Log().clear();
    // The point lies over b and outside a, whose client x of 150 is beyond its width of 100.
    host.PressAt(20, 150, 50);
    RunUntil(20);
    ASSERT_EQ(SeenOf(a, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Point(SeenOf(a, WM_LBUTTONDOWN)[0].lParam).x, 150);
    EXPECT_EQ(SeenOf(a, WM_LBUTTONDOWN)[0].wParam, MK_LBUTTON);
    EXPECT_TRUE(SeenOf(b, WM_LBUTTONDOWN).empty());
    ReleaseCapture();
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndOnlyCloseTogether) {
    // A gap of 500 ms and a shift of 4 pixels still make a double-click; 501 ms or 5 pixels do
    // not. The class Plain lacks CS_DBLCLKS and gets an ordinary press however close the two are.
    struct Case {
        const char* cls;
        DWORD gap;
        int dx;
        UINT second;
    } cases[] = {
        {"Clicks", 500, 4, WM_LBUTTONDBLCLK},
        {"Clicks", 501, 0, WM_LBUTTONDOWN},
        {"Clicks", 100, 5, WM_LBUTTONDOWN},
        {"Plain", 100, 0, WM_LBUTTONDOWN},
    };
    DWORD t = 0;
    for (const Case& c : cases) {
        const HWND w = Popup(c.cls, {0, 0, 100, 100});
        Drain();
        Log().clear();
        // Two seconds between rounds keep the first press from pairing with the last press of the
        // round before: the first round presses at 2000 and 2500, the next at 4500 and 5001.
        t += 2000;
        host.PressAt(t, 50, 50);
        host.ReleaseAt(t, 50, 50);
        host.PressAt(t + c.gap, 50 + c.dx, 50);
        host.ReleaseAt(t + c.gap, 50 + c.dx, 50);
        t += c.gap;
        RunUntil(t);
        EXPECT_EQ(MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
                  (std::vector<UINT>{WM_LBUTTONDOWN, c.second}))
            << c.cls << " gap " << c.gap << " dx " << c.dx;
        DestroyWindow(w);
    }
}

TEST_F(Input, ThirdPressAfterADoubleClickIsAPlainPress) {
    const HWND w = Popup("Clicks", {0, 0, 100, 100});
    // The third press comes 100 ms after the second at the same point, yet it starts a new click,
    // because a press that completed a double-click does not count as a first one.
    for (DWORD t : {100u, 200u, 300u}) host.PressAt(t, 10, 10, MouseButton::Right);
    RunUntil(300);
    EXPECT_EQ(MessagesOf(w, {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}),
              (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONDOWN}));
}

TEST_F(Input, KeysGoToTheFocusWithOneCharacterEach) {
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    ASSERT_EQ(GetFocus(), w);
    host.TypeAt(10, 'A', 'a');
    host.TypeAt(20, 'B', 'B', false, true);
    RunUntil(20);
    // Shift is 10 and encloses the second key; 'B' is 42 both as a key and as a character.
    EXPECT_EQ(Keys(w), "d41 c61 u41 d10 d42 c42 u42 u10");
    EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);
}

TEST_F(Input, CharactersComeOnlyThroughTranslateMessage) {
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    host.TypeAt(10, 'A', 'a');
    // The host still plays the Char event; with TranslateMessage left out no WM_CHAR comes from
    // it.
    RunUntil(10, false);
    EXPECT_EQ(Keys(w), "d41 u41");
}

TEST_F(Input, AltMakesSystemKeysAndCharacters) {
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    host.TypeAt(10, 'P', 'p', true);
    host.TypeAt(20, VK_F10, 0);
    host.TypeAt(30, 'Q', 'q', true, false, true);  // Ctrl+Alt is no system key
    host.CharAt(40, 0xE9);                         // typed without a key
    RunUntil(40);
    // Upper case marks the system messages. Alt+P gives them for Alt, the key and the character,
    // and F10 gives them even without Alt; with Ctrl held as well all are ordinary, and E9 arrives
    // as a character alone.
    EXPECT_EQ(Keys(w), "D12 D50 C70 U50 U12 D79 U79 d11 d12 d51 c71 u51 u12 u11 ce9");
    ASSERT_EQ(SeenOf(w, WM_SYSKEYDOWN).size(), 3u);
    EXPECT_TRUE(SeenOf(w, WM_SYSKEYDOWN)[1].lParam & (1 << 29));  // Alt held
}

TEST_F(Input, AltF4ClosesTheActiveWindowThroughTheDefaultProcessing) {
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    host.TypeAt(10, VK_F4, 0, true);
    RunUntil(10);
    // No handler is set, so each message goes on to DefWindowProc: SC_CLOSE leads to WM_CLOSE, and
    // that destroys the window.
    EXPECT_EQ(SystemCommands(w), (std::vector<WPARAM>{SC_CLOSE}));
    EXPECT_EQ(SeenOf(w, WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Input, OtherShortcutsAskForSystemCommandsThatDoNothing) {
    struct Case {
        WORD vk;
        bool alt, shift, ctrl;
        WPARAM command;
    } cases[] = {
        {VK_ESCAPE, false, false, true, SC_TASKLIST},
        {VK_ESCAPE, true, false, false, SC_NEXTWINDOW},
        {VK_ESCAPE, true, true, false, SC_PREVWINDOW},
        {VK_TAB, true, false, false, SC_NEXTWINDOW},
        {VK_TAB, true, true, false, SC_PREVWINDOW},
    };
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    DWORD t = 0;
    for (const Case& c : cases) {
        // One window serves all the rounds, so the log is emptied to leave each round its own
        // command. Shift turns next into previous.
        Log().clear();
        t += 10;
        host.TypeAt(t, c.vk, 0, c.alt, c.shift, c.ctrl);
        RunUntil(t);
        EXPECT_EQ(SystemCommands(w), (std::vector<WPARAM>{c.command})) << c.vk;
    }
    EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(Input, DisabledWindowsGetNoInput) {
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    Drain();
    Log().clear();
    // EnableWindow returns whether the window was disabled before: false here, true when it is
    // enabled again below.
    EXPECT_FALSE(EnableWindow(w, FALSE));
    // The order of the filter has no effect; the expected list shows that the focus is lost before
    // WM_ENABLE arrives.
    EXPECT_EQ(MessagesOf(w, {WM_ENABLE, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_KILLFOCUS, WM_ENABLE}));
    host.MoveAt(10, 20, 20);
    host.PressAt(10, 20, 20);
    host.TypeAt(10, 'A', 'a');
    RunUntil(10);
    EXPECT_TRUE(
        MessagesOf(w, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_SETCURSOR}).empty());
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_TRUE(IsWindowEnabled(w));
}

TEST_F(Input, WindowAppearingOrLeavingUnderTheCursorGetsAMove) {
    // The cursor starts at the centre, (160, 100).
    const HWND below = Popup("Plain", {100, 50, 220, 150});
    const HWND elsewhere = Popup("Plain", {0, 0, 40, 40});
    Drain();
    // No host event was scripted: a window appearing under the resting cursor is enough for one
    // move.
    EXPECT_EQ(SeenOf(below, WM_MOUSEMOVE).size(), 1u);
    EXPECT_TRUE(SeenOf(elsewhere, WM_MOUSEMOVE).empty());

    Log().clear();
    const HWND over = Popup("Plain", {150, 90, 170, 110});
    Drain();
    ASSERT_EQ(SeenOf(over, WM_MOUSEMOVE).size(), 1u);
    const POINT p = Point(SeenOf(over, WM_MOUSEMOVE)[0].lParam);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(MessagesOf(over, {WM_SETCURSOR, WM_MOUSEMOVE}),
              (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));

    Log().clear();
    ShowWindow(over, SW_HIDE);
    Drain();
    EXPECT_EQ(SeenOf(below, WM_MOUSEMOVE).size(), 1u);

    Log().clear();
    ShowWindow(elsewhere, SW_HIDE);  // not under the cursor
    Drain();
    EXPECT_TRUE(SeenOf(below, WM_MOUSEMOVE).empty());
}

TEST_F(Input, ActivationMovesWithItsMessagesAndFocus) {
    const HWND a = Popup("Plain", {0, 0, 50, 50});
    EXPECT_EQ(MessagesOf(a, {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    // `a` refuses to be drawn inactive, and loses the activation all the same.
    TestHandler() = [a](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        // Answers only the WM_NCACTIVATE with a zero wParam, the one that asks for the inactive
        // look.
        if (h != a || m != WM_NCACTIVATE || w) return false;
        *r = 0;
        return true;
    };
    Log().clear();
    const HWND b = Popup("Plain", {60, 0, 110, 50});
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(MessagesOf(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    ASSERT_EQ(SeenOf(a, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(SeenOf(a, WM_ACTIVATE)[0].wParam, WA_INACTIVE);
    // WM_ACTIVATE names the other window in its lParam, and WM_SETFOCUS names the one that lost
    // the focus in its wParam.
    EXPECT_EQ(LOWORD(SeenOf(a, WM_ACTIVATE)[0].lParam), b.h);
    ASSERT_EQ(SeenOf(b, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(SeenOf(b, WM_SETFOCUS)[0].wParam, a.h);

    // A click activates the window clicked.
    Log().clear();
    host.PressAt(10, 20, 20);
    RunUntil(10);
    EXPECT_EQ(GetActiveWindow(), a);
    ASSERT_EQ(SeenOf(a, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(SeenOf(a, WM_ACTIVATE)[0].wParam, WA_CLICKACTIVE);
}

TEST_F(Input, ClickedWindowDecidesWhetherTheClickActivatesAndIsDelivered) {
    struct Case {
        LRESULT answer;
        bool activates;
        bool delivered;
    };
    // The two answers ending in ANDEAT swallow the press, and the two with NO leave the activation
    // where it was, so the four cover each combination.
    const Case cases[] = {
        {MA_ACTIVATE, true, true},
        {MA_ACTIVATEANDEAT, true, false},
        {MA_NOACTIVATE, false, true},
        {MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const HWND clicked = Popup("Plain", {0, 0, 50, 50});
        // Made second, so it holds the activation when the press lands on `clicked`.
        const HWND active = Popup("Plain", {60, 0, 110, 50});
        TestHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (h != clicked || m != WM_MOUSEACTIVATE) return false;
            *r = c.answer;
            return true;
        };
        Log().clear();
        host.PressAt(host.Now() + 10, 20, 20);
        RunUntil(host.Now() + 10);
        const std::vector<Seen> asked = SeenOf(clicked, WM_MOUSEACTIVATE);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].wParam, clicked.h);
        EXPECT_EQ(asked[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        EXPECT_EQ(GetActiveWindow(), c.activates ? clicked : active);
        EXPECT_EQ(SeenOf(clicked, WM_LBUTTONDOWN).size(), c.delivered ? 1u : 0u);
        // The handler refers to variables of this round, so it must go before they do.
        TestHandler() = nullptr;
        host.ReleaseAt(host.Now() + 10, 20, 20);
        RunUntil(host.Now() + 10);
        DestroyWindow(active);
        DestroyWindow(clicked);
    }
}

TEST_F(Input, KeysGoToTheActiveWindowWhenNothingHasTheFocus) {
    const HWND w = Popup("Plain", {0, 0, 50, 50});
    const HWND child = Child("Plain", w, {0, 0, 10, 10});
    SetFocus(child);
    host.TypeAt(10, 'A', 'a');
    RunUntil(10);
    EXPECT_EQ(Keys(child), "d41 c61 u41");
    // w stays the active window and gets the keys as ordinary messages, not as system ones.
    SetFocus(HWND{});
    Log().clear();
    host.TypeAt(20, 'B', 'b');
    RunUntil(20);
    EXPECT_EQ(Keys(w), "d42 c62 u42");
}

TEST_F(Input, DestroyingTheActiveWindowActivatesItsOwner) {
    const HWND owner = Popup("Plain", {0, 0, 50, 50});
    const HWND other = Popup("Plain", {60, 0, 110, 50});
    // `other` was active just before `owned` was made, yet the activation goes to the owner first,
    // and to `other` only when the owner has gone too.
    const HWND owned = Popup("Plain", {10, 10, 30, 30}, WS_VISIBLE, 0, owner);
    ASSERT_EQ(GetActiveWindow(), owned);
    DestroyWindow(owned);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    DestroyWindow(owner);
    EXPECT_EQ(GetActiveWindow(), other);
    DestroyWindow(other);
    EXPECT_EQ(GetActiveWindow(), HWND{});
    EXPECT_EQ(GetFocus(), HWND{});
}

TEST_F(Input, HostCloseAsksEveryTopLevelWindowToClose) {
    const HWND a = Popup("Plain", {0, 0, 50, 50});
    // Made without WS_VISIBLE: a hidden top-level window is closed as well.
    const HWND b = Popup("Plain", {60, 0, 110, 50}, 0);
    TestHandler() = [a](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        // Returning false lets the default processing go on after the quit message is posted.
        if (h == a && m == WM_DESTROY) PostQuitMessage(5);
        return false;
    };
    host.CloseAt(10);
    EXPECT_FALSE(RunUntil(1000));
    EXPECT_EQ(quitCode, 5);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
}

// ---- the cursor

TEST_F(Input, CursorStartsAtTheCentreAndStaysOnTheScreen) {
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 160);
    EXPECT_EQ(p.y, 100);
    struct Case {
        // The fake screen is 320 by 200, so positions are held to 0 to 319 across and 0 to 199
        // down.
        int x, y, wantX, wantY;
    } cases[] = {{-5, 10, 0, 10}, {400, 250, 319, 199}, {319, -1, 319, 0}, {12, 34, 12, 34}};
    for (const Case& c : cases) {
        SetCursorPos(c.x, c.y);
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.wantY) << c.x << "," << c.y;
        ASSERT_FALSE(host.warps.empty());
        // The host is told the corrected position, not the one asked for.
        EXPECT_EQ(host.warps.back().x, c.wantX);
    }
}

TEST_F(Input, MovingTheCursorIsAMovementForTheWindowUnderIt) {
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    Drain();
    Log().clear();
    SetCursorPos(10, 10);
    // Both moves happen before the queue is read and become one message, which carries the last
    // position.
    SetCursorPos(11, 9);
    Drain();
    ASSERT_EQ(SeenOf(w, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Point(SeenOf(w, WM_MOUSEMOVE)[0].lParam).x, 11);
}

TEST_F(Input, CursorShowsWhileTheCountIsNotNegativeAndItHasAShape) {
    EXPECT_EQ(host.cursorShown, (std::vector<bool>{true}));
    // The count starts at 0 and the host hears only of changes: -1 hides the cursor, -2 and -1
    // change nothing, and 0 shows it again.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    const HCURSOR arrow = LoadCursor(HINSTANCE{}, IDC_ARROW);
    EXPECT_TRUE(arrow);
    EXPECT_TRUE(LoadCursor(HINSTANCE{}, IDC_WAIT));
    EXPECT_NE(LoadCursor(HINSTANCE{}, IDC_WAIT), arrow);
    // SetCursor returns the cursor it replaces. The arrow was in place from the start, and taking
    // the shape away hides the cursor just as the count did.
    EXPECT_EQ(SetCursor(HCURSOR{}), arrow);
    EXPECT_EQ(SetCursor(arrow), HCURSOR{});
    EXPECT_EQ(host.cursorShown, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(Input, WindowClassCursorIsSetOverTheClientArea) {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursor(HINSTANCE{}, IDC_IBEAM);
    wc.lpszClassName = "Beam";
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND w = Popup("Beam", {0, 0, 100, 100});
    // With no cursor set, the I-beam found below can only come from the move over the window.
    SetCursor(HCURSOR{});
    host.MoveAt(10, 50, 50);
    RunUntil(10);
    EXPECT_EQ(SetCursor(HCURSOR{}), wc.hCursor);
    DestroyWindow(w);
}

}  // namespace
}  // namespace vok::test
