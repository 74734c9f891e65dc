// Classes and windows: registration, creation and destruction with their messages, what a
// window's words, longs and text hold, and the system metrics and colours.
#include <utility>

#include "tests/platform/user_fixture.h"

namespace vok::test {
namespace {

// Exercises the window calls against the class "Plain", registered anew for each test, and judges
// them by return values and by the messages the window procedure logged. Popup and Child make the
// windows; MessagesOf and SeenOf pick one window's entries out of Log in order of arrival. A test
// that cares about one action only clears Log just before it. TestHandler sees a message first:
// returning true makes its result the answer, returning false lets normal handling go on. Live
// counts and the host's recorded window lists show effects that no return value reveals.
class Windows : public UserTest {
  protected:
    void SetUp() override {
        // An override replaces the base version, so the fixture's own setup runs only because it
        // is called here.
        UserTest::SetUp();
        // The 12 is the class's window extra bytes; WordsAndLongsDescribeTheWindow depends on
        // exactly that size.
        Register("Plain", 0, Brush(WHITE_BRUSH), 12);
    }
};

TEST_F(Windows, RegisterClassRefusesIncompleteAndDuplicateClasses) {
    // The rows run in order in one test: the first registers "New", which makes "NEW" a duplicate.
    // Rows with other defects use a name that no accepted row takes, so the defect itself is what
    // gets them refused.
    struct Case {
        const char* what;
        WNDPROC proc;
        const char* name;
        int extra;
        bool ok;
    } cases[] = {
        {"complete", RecordingProc, "New", 0, true},
        {"same name in other case", RecordingProc, "NEW", 0, false},
        {"no procedure", nullptr, "Other", 0, false},
        {"no name", RecordingProc, nullptr, 0, false},
        {"empty name", RecordingProc, "", 0, false},
        {"negative extra bytes", RecordingProc, "Other", -1, false},
    };
    for (const Case& c : cases) {
        WNDCLASS wc;
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        wc.cbWndExtra = c.extra;
        EXPECT_EQ(RegisterClass(&wc) != 0, c.ok) << c.what;
    }
    EXPECT_EQ(RegisterClass(nullptr), 0);
}

TEST_F(Windows, ClassWithWindowsStaysRegistered) {
    const HWND w = Popup("plain", {0, 0, 10, 10});  // class names ignore case
    ASSERT_TRUE(w);
    // Four bytes hold three characters and the terminator, so "Plain" comes back as "Pla" with a
    // count of 3. The capital shows that the registered spelling is reported, not the "plain" used
    // to create the window.
    char name[4];
    EXPECT_EQ(GetClassName(w, name, sizeof name), 3);
    EXPECT_STREQ(name, "Pla");
    // One live window is enough to block this. The same request succeeds below once the window is
    // gone, after which creation fails and the name is free to register again.
    EXPECT_FALSE(UnregisterClass("Plain", HINSTANCE{1}));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("PLAIN", HINSTANCE{1}));
    EXPECT_FALSE(Popup("Plain", {0, 0, 10, 10}));
    EXPECT_TRUE(Register("Plain"));
}

TEST_F(Windows, CreationMessagesArriveBeforeCreateWindowReturns) {
    const HWND w = CreateWindowEx(0, "Plain", "Title", WS_POPUP, 5, 6, 70, 80, HWND{}, HMENU{},
                                  HINSTANCE{1}, nullptr);
    ASSERT_TRUE(w);
    // This compares order as well as presence, so a WM_SIZE that came before WM_CREATE would fail
    // too.
    EXPECT_EQ(MessagesOf(w, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // The width is in the low word and the height in the high word: 80 * 65536 + 70.
    EXPECT_EQ(SeenOf(w, WM_SIZE)[0].lParam, MAKELPARAM(70, 80));
    char title[16];
    EXPECT_EQ(GetWindowText(w, title, sizeof title), 5);
    EXPECT_STREQ(title, "Title");
    EXPECT_FALSE(IsWindowVisible(w));  // no WS_VISIBLE
    EXPECT_TRUE(MessagesOf(w, {WM_ERASEBKGND, WM_SHOWWINDOW}).empty());
}

TEST_F(Windows, CreateWindowGivesTheCreationDataToTheProcedure) {
    int param = 7;
    void* seen = nullptr;
    // The handler only looks. Returning false leaves WM_CREATE to the normal handling, so the
    // window is still created.
    TestHandler() = [&seen](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_CREATE) seen = reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams;
        return false;
    };
    ASSERT_TRUE(
        CreateWindow("Plain", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{1}, &param));
    EXPECT_EQ(seen, &param);
}

TEST_F(Windows, FailedCreationLeavesNothingBehind) {
    // A result of -1 for WM_CREATE refuses the window; returning true is what makes that result
    // count.
    TestHandler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE) return false;
        *r = -1;
        return true;
    };
    EXPECT_FALSE(Popup("Plain", {0, 0, 10, 10}));
    ASSERT_EQ(Log().size() > 0, true);
    // The caller got no handle back, so the log is the only place to learn which window was
    // refused.
    const HWND refused = Log().front().hwnd;
    EXPECT_EQ(MessagesOf(refused, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(refused));
    EXPECT_EQ(accounting::Live(accounting::Kind::Window), 0);

    // The refusing handler has to go, or the failures below could be its doing and not that of the
    // missing class or parent.
    TestHandler() = nullptr;
    EXPECT_FALSE(Popup("Missing", {0, 0, 10, 10}));
    EXPECT_FALSE(Child("Plain", HWND{}, {0, 0, 10, 10}));        // a child needs a parent
    EXPECT_FALSE(Child("Plain", HWND{0x7777}, {0, 0, 10, 10}));  // that exists
}

TEST_F(Windows, DestroyingAWindowTakesItsChildrenOwnedWindowsTimersAndMessages) {
    const HWND parent = Popup("Plain", {0, 0, 100, 100});
    const HWND child = Child("Plain", parent, {0, 0, 10, 10}, 3);
    const HWND owned = Popup("Plain", {10, 10, 50, 50}, WS_VISIBLE, 0, parent);
    // Parent and child each get a timer, so the count at the end also shows that a child's timer
    // goes when only its parent is destroyed by name.
    SetTimer(parent, 1, 10, nullptr);
    SetTimer(child, 2, 10, nullptr);
    PostMessage(child, WM_USER, 0, 0);
    // The posted WM_USER is still waiting in the queue; clearing the log drops only what was
    // already delivered.
    Log().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : Log()) {
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY)
            order.push_back({s.hwnd, s.message});
    }
    // Owned windows go first; the parent hears WM_DESTROY while its children still exist, and
    // WM_NCDESTROY after they are gone.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                         {owned, WM_NCDESTROY},
                                                         {parent, WM_DESTROY},
                                                         {child, WM_DESTROY},
                                                         {child, WM_NCDESTROY},
                                                         {parent, WM_NCDESTROY}}));
    for (HWND h : {parent, child, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(accounting::Live(accounting::Kind::Timer), 0);
    EXPECT_EQ(accounting::Live(accounting::Kind::Window), 0);
    MSG m;
    // The filter admits WM_USER alone, so only the message posted to the child could turn up here.
    EXPECT_FALSE(PeekMessage(&m, HWND{}, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(DestroyWindow(parent));
}

// Windows are found by handle through a table: a destroyed window's handle finds nothing, a
// handle comes back only after the rest of the range was handed out, and then finds the new
// window; a handle still in use is passed over.
TEST_F(Windows, AStaleHandleFindsNothingUntilTheRangeComesRoundToIt) {
    const HWND kept = Popup("Plain", {0, 0, 10, 10}, 0);
    SetWindowText(kept, "kept");
    const HWND gone = Popup("Plain", {0, 0, 10, 10}, 0);
    SetWindowText(gone, "gone");
    ASSERT_TRUE(DestroyWindow(gone));
    EXPECT_FALSE(IsWindow(gone));
    // A live window from Popup gives 1 here, so 0 means that the handle found no window.
    EXPECT_EQ(GetWindowWord(gone, GWW_HINSTANCE), 0);
    char text[8] = "";
    EXPECT_EQ(GetWindowText(gone, text, sizeof text), 0);

    int made = 0;
    bool keptSeen = false;
    HWND again;
    // The bound is the number of 16-bit values, so the loop ends even if the handle never returns.
    for (; made < 0x10000; ++made) {
        const HWND h = Popup("Plain", {0, 0, 10, 10}, 0);
        ASSERT_TRUE(h);
        if (h == kept) keptSeen = true;
        if (h == gone) {
            again = h;
            // Leaving before DestroyWindow keeps the matching window alive for the checks below.
            break;
        }
        DestroyWindow(h);
    }
    ASSERT_TRUE(again) << "the handle never came back";
    // The count is of windows made before the match. 0xFE00 is 65024, so at least 65021 others
    // must have come first.
    EXPECT_GT(made, 0xFE00 - 4) << "a freed handle came back before the range was used";
    EXPECT_FALSE(keptSeen) << "a live window's handle was handed out again";
    EXPECT_EQ(GetWindowText(again, text, sizeof text), 0);  // the new window, not the old one
    SetWindowText(again, "new");
    EXPECT_EQ(GetWindowText(kept, text, sizeof text), 4);
    EXPECT_STREQ(text, "kept");
    DestroyWindow(again);
    EXPECT_FALSE(IsWindow(again));
    EXPECT_TRUE(IsWindow(kept));
    DestroyWindow(kept);
    EXPECT_EQ(accounting::Live(accounting::Kind::Window), 0);
}

TEST_F(Windows, ChildStillExistsWhenItsParentHearsOfItsDestruction) {
    const HWND parent = Popup("Plain", {0, 0, 100, 100});
    const HWND child = Child("Plain", parent, {0, 0, 10, 10});
    SetWindowText(child, "kept");
    char seen[8] = "";
    TestHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        // The child's own messages pass through here too, hence the test on the parent's handle.
        // Were the child already gone, the buffer would stay empty.
        if (h == parent && m == WM_DESTROY) GetWindowText(child, seen, sizeof seen);
        return false;
    };
    DestroyWindow(parent);
    EXPECT_STREQ(seen, "kept");
}

TEST_F(Windows, WordsAndLongsDescribeTheWindow) {
    const HWND owner = Popup("Plain", {0, 0, 100, 100});
    const HWND popup = Popup("Plain", {0, 0, 10, 10}, 0, 0, owner);
    const HWND child = Child("Plain", owner, {0, 0, 10, 10}, 104);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 104);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), owner.h);
    // The same word names the parent of a child and the owner of a popup. IsChild below tells them
    // apart: an owned popup is not a child.
    EXPECT_EQ(GetWindowWord(popup, GWW_HWNDPARENT), owner.h);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindowWord(owner, GWW_HINSTANCE), 1);
    EXPECT_EQ(GetWindowLong(child, GWL_STYLE), static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    EXPECT_TRUE(IsChild(owner, child));
    EXPECT_FALSE(IsChild(owner, popup));
    EXPECT_EQ(GetWindow(owner, GW_CHILD), child);

    // Window extra bytes: 12 of them in this class.
    EXPECT_EQ(SetWindowLong(owner, 8, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(owner, 8), 0x12345678);
    // The long at 8 is stored low word first, so bytes 8 and 9 hold 0x5678 and bytes 10 and 11
    // hold 0x1234.
    EXPECT_EQ(GetWindowWord(owner, 10), 0x1234);
    // A long at 9 needs bytes 9 to 12, but the last one is 11. Bytes 9 to 11 are not zero by now,
    // so a 0 from this call and the next means refusal and not an old value.
    EXPECT_EQ(SetWindowLong(owner, 9, 1), 0);  // past the end
    EXPECT_EQ(GetWindowLong(owner, 9), 0);
    EXPECT_EQ(GetWindowLong(HWND{0x7777}, GWL_STYLE), 0);
}

// Answers WM_USER itself and hands other messages to the stored procedure. WM_NULL is reserved for
// storing that procedure and is not passed on. The value is static, so every window using this
// procedure shares it, and it must be set before the first such window is created.
LRESULT Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
    static LONG previous = 0;
    if (m == WM_NULL) {
        previous = static_cast<LONG>(l);
        return 0;
    }
    if (m == WM_USER) return 99;
    return CallWindowProc(reinterpret_cast<WNDPROC>(static_cast<std::intptr_t>(previous)), h, m, w,
                          l);
}

TEST_F(Windows, WindowProcedureCanBeReplacedAndCalledOnThroughItsLong) {
    const HWND w = Popup("Plain", {0, 0, 10, 10});
    const LONG original = SetWindowLong(w, GWL_WNDPROC, 0);
    EXPECT_EQ(original, 0);  // not a procedure: refused
    const LONG old = GetWindowLong(w, GWL_WNDPROC);
    ASSERT_NE(old, 0);
    // A direct call, not a sent message. It must precede the "Carrier" window, whose creation
    // messages already go through Subclass and on to the stored procedure.
    Subclass(w, WM_NULL, 0, old);
    // Procedures travel as the 32-bit values GetWindowLong gives, which is how the subclass
    // gets its own.
    WNDCLASS wc;
    wc.lpfnWndProc = Subclass;
    wc.lpszClassName = "Carrier";
    RegisterClass(&wc);
    // This window exists only so that GetWindowLong can give Subclass as a 32-bit value.
    const HWND carrier = Popup("Carrier", {0, 0, 1, 1}, 0);
    const LONG subclass = GetWindowLong(carrier, GWL_WNDPROC);
    EXPECT_EQ(SetWindowLong(w, GWL_WNDPROC, subclass), old);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 99);
    // MessagesOf is used without a filter below, so the creation messages have to be gone.
    Log().clear();
    SendMessage(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(MessagesOf(w), (std::vector<UINT>{WM_USER + 1}));  // passed on to the original
}

TEST_F(Windows, TextIsCutToTheBuffer) {
    const HWND w = Popup("Plain", {0, 0, 10, 10});
    SetWindowText(w, "Screen saver");
    // Room for six characters and the terminator: "Screen saver" is cut to "Screen", while
    // WM_GETTEXTLENGTH still reports all 12.
    char buffer[7];
    EXPECT_EQ(GetWindowText(w, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "Screen");
    EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 12);
    EXPECT_EQ(GetWindowText(HWND{0x7777}, buffer, sizeof buffer), 0);
    // The buffer held "Screen" until now, so the failed call must have written an empty string.
    EXPECT_STREQ(buffer, "");
}

TEST_F(Windows, SystemMetricsAndColoursAreTheClassicOnes) {
    struct Metric {
        int index, value;
    } metrics[] = {{SM_CXSCREEN, 320}, {SM_CYSCREEN, 200},  {SM_PENWINDOWS, 0},
                   {SM_CYCAPTION, 20}, {SM_CXBORDER, 1},    {SM_CXDLGFRAME, 4},
                   {SM_CXICON, 32},    {SM_MOUSEPRESENT, 1}};
    for (const Metric& m : metrics) EXPECT_EQ(GetSystemMetrics(m.index), m.value) << m.index;
    struct Colour {
        int index;
        COLORREF value;
    } colours[] = {{COLOR_BTNFACE, RGB(192, 192, 192)},      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                   {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_WINDOW, RGB(255, 255, 255)},
                   {COLOR_WINDOWTEXT, RGB(0, 0, 0)},         {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                   {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},  {COLOR_GRAYTEXT, RGB(128, 128, 128)}};
    // RGB puts red in the lowest byte, so RGB(0, 0, 128) is 0x800000. Values repeat in the table,
    // so the index is printed to identify a failing row.
    for (const Colour& c : colours) EXPECT_EQ(GetSysColor(c.index), c.value) << c.index;
}

}  // namespace
}  // namespace vok::test

namespace vok::test {
namespace {

// The host shows the top-level windows from what the platform tells it: top first, where they
// are, whether shown and active, their titles in UTF-8; told again only when that changes, and
// without the program's procedures hearing of it.
TEST_F(Windows, TheHostIsToldTheTopLevelWindowsWhenWhatItShowsOfThemChanges) {
    const HWND back = Popup("Plain", RECT{0, 0, 50, 40});
    const HWND front = CreateWindowEx(0, "Plain", "Caf\xE9 \x80", WS_POPUP | WS_VISIBLE, 10, 20, 30,
                                      40, HWND{}, HMENU{}, HINSTANCE{1}, nullptr);
    SetActiveWindow(front);
    ASSERT_FALSE(host.windowLists.empty());
    // This refers into the host's recorded lists, so it is read only before the calls below that
    // can add another.
    const auto& told = host.windowLists.back();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].id, front.h);
    // The title is given in the Windows ANSI code page: 0xE9 becomes U+00E9, two bytes in UTF-8,
    // and 0x80 becomes the euro sign U+20AC, three bytes.
    EXPECT_EQ(told[0].title, "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_TRUE(told[0].visible);
    EXPECT_TRUE(told[0].active);
    EXPECT_EQ(told[0].rect.left, 10);
    // The rectangle holds edges, not sizes: top 20 plus height 40.
    EXPECT_EQ(told[0].rect.bottom, 60);
    EXPECT_EQ(told[1].id, back.h);
    EXPECT_FALSE(told[1].active);

    const std::size_t before = host.windowLists.size();
    Log().clear();
    InvalidateRect(back, nullptr, TRUE);  // nothing the host shows of them changes
    UpdateWindow(back);
    EXPECT_EQ(host.windowLists.size(), before);
    SetWindowText(front, "Other");
    // One change of text brings exactly one new list.
    ASSERT_EQ(host.windowLists.size(), before + 1);
    EXPECT_EQ(host.windowLists.back()[0].title, "Other");
    ShowWindow(back, SW_HIDE);
    // A hidden window keeps its place in the list and is only marked as not visible.
    EXPECT_FALSE(host.windowLists.back()[1].visible);
    EXPECT_TRUE(MessagesOf(front, {WM_GETTEXT, WM_GETTEXTLENGTH}).empty());
}

TEST_F(Windows, TheHostsQuitEndsTheMessageLoop) {
    host.QuitAt(100);
    MSG msg;
    // The test makes no windows and posts nothing, so GetMessage has to wait until the host's quit
    // ends it.
    EXPECT_FALSE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(host.starved, 0) << "waited past the quit";
}

}  // namespace
}  // namespace vok::test
