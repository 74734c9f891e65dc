// Calls that can fail do fail on demand, without leaving anything behind, and everything the
// window system makes is counted and released again.
#include "tests/platform/user_fixture.h"

namespace vok::test {
namespace {

// Checks through the fault and accounting modules that a call made to fail returns zero and leaves
// the live counts alone, and that destroying a window or stopping the platform brings the total
// back to zero. Each test starts with the class Plain registered, because its windows need it.
class Faults : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        Register("Plain", 0, Brush(WHITE_BRUSH));
    }
};

TEST_F(Faults, EachFailingCallGivesZeroAndMakesNothing) {
    const HWND w = Popup("Plain", {0, 0, 10, 10});
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Another";
    struct Case {
        const char* call;
        std::function<bool()> succeeded;
    } cases[] = {
        {"RegisterClass", [&] { return RegisterClass(&wc) != 0; }},
        {"CreateWindowEx",
         [] {
             return static_cast<bool>(Popup("Plain", {0, 0, 5, 5}));
         }},
        {"CreateWindow",
         [] {
             return static_cast<bool>(CreateWindow("Plain", "", WS_POPUP, 0, 0, 5, 5, HWND{},
                                                   HMENU{}, HINSTANCE{1}, nullptr));
         }},
        {"RegisterWindowMessage", [] { return RegisterWindowMessage("Name") != 0; }},
        {"GetDC", [w] { return static_cast<bool>(GetDC(w)); }},
        {"SetTimer", [w] { return SetTimer(w, 1, 100, nullptr) != 0; }},
    };
    for (const Case& c : cases) {
        // Read afresh for each case, because the second, successful call of the case before may
        // have left an object alive.
        const int before = accounting::LiveTotal();
        // The fault hits the first call only: the first run of c.succeeded() must fail and the
        // second must go through.
        faults::FailNth(c.call, 1);
        EXPECT_FALSE(c.succeeded()) << c.call;
        EXPECT_EQ(accounting::LiveTotal(), before) << c.call;
        EXPECT_TRUE(c.succeeded()) << c.call << " fails only once";
        faults::Clear();
    }
}

TEST_F(Faults, EverythingMadeIsReleasedWithItsWindow) {
    const HWND parent = Popup("Plain", {0, 0, 100, 100});
    const HWND child = Child("Plain", parent, {0, 0, 10, 10});
    SetTimer(parent, 1, 10, nullptr);
    SetTimer(child, 1, 10, nullptr);
    const HDC dc = GetDC(child);
    EXPECT_EQ(accounting::Live(accounting::Kind::Window), 2);
    EXPECT_EQ(accounting::Live(accounting::Kind::Timer), 2);
    EXPECT_EQ(accounting::Live(accounting::Kind::DC), 1);
    ReleaseDC(child, dc);
    RunUntil(100);  // ticks and paints make nothing that stays
    // Only the parent is destroyed here; the child and both timers must go with it. The class
    // Plain is still registered when the total is expected to be zero.
    DestroyWindow(parent);
    EXPECT_EQ(accounting::LiveTotal(), 0);
}

LRESULT IgnoreHook(int, WPARAM, LPARAM) {
    return 0;
}

TEST_F(Faults, StoppingThePlatformReleasesWhatTheProgramLeft) {
    const HWND w = Popup("Plain", {0, 0, 100, 100});
    SetTimer(w, 1, 10, nullptr);
    // A timer that belongs to no window, so destroying w cannot release it.
    SetTimer(HWND{}, 0, 10, nullptr);
    GetDC(w);  // never released
    SetWindowsHook(WH_MSGFILTER, IgnoreHook);
    platform::Stop();
    EXPECT_EQ(accounting::LiveTotal(), 0);
    // The log belongs to the tests, so it can still be read after Stop.
    EXPECT_EQ(MessagesOf(w, {WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(w));
    // Register below needs a running platform, and TearDown then stops it again.
    ASSERT_TRUE(platform::Start(&host));
    EXPECT_TRUE(Register("Plain"));  // classes went too
}

}  // namespace
}  // namespace vok::test
