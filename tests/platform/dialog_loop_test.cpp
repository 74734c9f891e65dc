// The modal loop: what runs behind a dialog, the hook, the owner, WM_INITDIALOG and its focus
// rule, ending, and the system commands that reach a dialog.
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

// Puts dialogs through the modal loop and checks what the loop does with timers, the filter hook,
// the owner, the focus and nested dialogs. Run blocks until its dialog is over, so input and
// observations are queued beforehand with Key and Later, and their callbacks act from inside the
// loop. What they see lands in locals captured by reference, which are checked once Run has
// returned. The shared template puts edit 10 first, and the focus tests lean on that.
class ModalLoop : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Templates({Dialog({Edit(10, 5, 5), Button("OK", IDOK, 5, 30, BS_DEFPUSHBUTTON),
                           Button("Cancel", IDCANCEL, 60, 30)})});
        WNDCLASS wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Plain";
        ASSERT_TRUE(RegisterClass(&wc));
        Log().clear();
    }
    static HWND Window(RECT r = {300, 300, 400, 400}) {
        return CreateWindowEx(0, "Plain", "", WS_POPUP | WS_VISIBLE, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, HWND{}, HMENU{}, HINSTANCE{1},
                              nullptr);
    }
};

TEST_F(ModalLoop, OtherWindowsTimersTickBehindTheDialog) {
    const HWND other = Window();
    SetTimer(other, 5, 100, nullptr);
    Later(1050, [] { EndDialog(CurrentDialog(), 7); });
    EXPECT_EQ(Run(1), 7);
    // Ticks fall at 100, 200 and so on to 1000. Ending at 1050, halfway to the eleventh, keeps the
    // count from hanging on which of two simultaneous events runs first.
    EXPECT_EQ(SeenOf(other, WM_TIMER).size(), 10u);
}

// The hook is a plain function and cannot capture, so it shares this list with the test. The list
// outlives a test, which is why the test clears it first.
std::vector<std::pair<int, UINT>>& Filtered() {
    static std::vector<std::pair<int, UINT>> seen;
    return seen;
}
// Swallows Escape, so that the dialog never sees it.
LRESULT FilterHook(int code, WPARAM, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    Filtered().push_back({code, msg->message});
    // Nonzero means handled and stops the message here; zero lets it go on to the dialog.
    return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}

TEST_F(ModalLoop, EveryMessageGoesToTheFilterHookFirstAndItCanSwallowOne) {
    Filtered().clear();
    SetWindowsHook(WH_MSGFILTER, FilterHook);
    Key(10, VK_ESCAPE);
    Key(20, VK_RETURN);
    EXPECT_EQ(Run(1), IDOK);
    UnhookWindowsHook(WH_MSGFILTER, FilterHook);
    std::vector<int> clicked;
    for (const Command& c : Commands()) {
        if (c.code == BN_CLICKED) clicked.push_back(c.id);
    }
    // Had the Escape at 10 got through, it would have cancelled the dialog before Return at 20
    // could press OK.
    EXPECT_EQ(clicked, std::vector<int>{IDOK});
    int keyDowns = 0;
    for (const auto& [code, message] : Filtered()) {
        EXPECT_EQ(code, MSGF_DIALOGBOX);
        keyDowns += message == WM_KEYDOWN;
    }
    // Both keys count, since the hook records a message before deciding to swallow it.
    EXPECT_EQ(keyDowns, 2);
}

TEST_F(ModalLoop, OwnerIsDisabledWhileTheDialogRunsThenEnabledAndActiveAgain) {
    const HWND owner = Window();
    SetActiveWindow(owner);
    ASSERT_EQ(GetActiveWindow(), owner);
    bool disabledDuring = false;
    HWND activeDuring;
    Later(50, [&] {
        disabledDuring = !IsWindowEnabled(owner);
        activeDuring = GetActiveWindow();
        EndDialog(CurrentDialog(), 1);
    });
    EXPECT_EQ(Run(1, owner), 1);
    EXPECT_TRUE(disabledDuring);
    EXPECT_EQ(activeDuring, CurrentDialog());
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // CurrentDialog() still gives the old handle after the dialog has ended, so this checks that
    // the window itself is gone.
    EXPECT_FALSE(IsWindow(CurrentDialog()));
}

TEST_F(ModalLoop, ADialogDestroyedInsteadOfEndedStillGivesTheOwnerBack) {
    const HWND owner = Window();
    SetActiveWindow(owner);
    Later(50, [] { DestroyWindow(CurrentDialog()); });
    // Nobody called EndDialog, so there is no result to hand back and Run gives 0, not the -1 of a
    // dialog that could not be made.
    EXPECT_EQ(Run(1, owner), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(ModalLoop, AnOwnerDisabledBeforeStaysDisabled) {
    const HWND owner = Window();
    EnableWindow(owner, FALSE);
    Later(50, [] { EndDialog(CurrentDialog(), 1); });
    Run(1, owner);
    // The owner gets back the state it had before, which is not the same as being enabled.
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(ModalLoop, InitDialogGetsTheParameterAndItsResultDecidesTheFocus) {
    struct Case {
        BOOL result;
        bool procedureFocusesCancel;
        int expectFocusId;
    };
    // TRUE asks the dialog to set the focus itself, so it goes to edit 10 even when the procedure
    // had moved it to Cancel. FALSE leaves the focus where the procedure put it.
    const Case cases[] = {{TRUE, false, 10}, {FALSE, true, IDCANCEL}, {TRUE, true, 10}};
    for (const Case& c : cases) {
        LPARAM seenParam = 0;
        int focusId = 0;
        OnDialog() = [&](HWND d, UINT m, WPARAM, LPARAM l) -> BOOL {
            if (m != WM_INITDIALOG) return FALSE;
            seenParam = l;
            if (c.procedureFocusesCancel) SetFocus(GetDlgItem(d, IDCANCEL));
            return c.result;
        };
        // Looks only once the loop is running, because the focus is settled after WM_INITDIALOG
        // returns.
        Later(20, [&] {
            focusId = GetDlgCtrlID(GetFocus());
            EndDialog(CurrentDialog(), 1);
        });
        EXPECT_EQ(Run(1, HWND{}, 0x12345678), 1);
        EXPECT_EQ(seenParam, 0x12345678);
        EXPECT_EQ(focusId, c.expectFocusId)
            << "result " << c.result << ", procedure focuses Cancel " << c.procedureFocusesCancel;
    }
}

TEST_F(ModalLoop, ShownWhenTheLoopStartsUnlessEndedInInitDialog) {
    bool visible = false;
    Later(20, [&] {
        visible = IsWindowVisible(CurrentDialog()) != 0;
        EndDialog(CurrentDialog(), 3);
    });
    EXPECT_EQ(Run(1), 3);
    EXPECT_TRUE(visible);

    bool shown = false;
    OnDialog() = [&](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) EndDialog(d, 4);
        if (m == WM_SHOWWINDOW) shown = true;
        return FALSE;
    };
    // The result given during WM_INITDIALOG must survive although the dialog is never shown.
    EXPECT_EQ(Run(1), 4);
    EXPECT_FALSE(shown);
}

TEST_F(ModalLoop, FailuresGiveMinusOne) {
    EXPECT_EQ(DialogBox(instance, MAKEINTRESOURCE(99), HWND{}, TestDialogProc), -1);
    EXPECT_EQ(DialogBox(HINSTANCE{}, MAKEINTRESOURCE(1), HWND{}, TestDialogProc), -1);
    // The count starts from now, so it is the next DialogBox that fails, however many ran before.
    faults::FailNth("DialogBox", 1);
    EXPECT_EQ(Run(1), -1);
    // A control of a class nobody registered fails the whole dialog, and nothing is left.
    Templates(
        {Dialog({Button("OK", IDOK, 5, 5), Control("NoSuchClass", "", 3, 0, 5, 30, 10, 10)})});
    EXPECT_EQ(Run(1), -1);
    EXPECT_EQ(accounting::Live(accounting::Kind::Window), 0);
    EXPECT_EQ(accounting::LiveGdiObjects(), 0);
}

TEST_F(ModalLoop, TheQuitMessageEndsTheDialogAndIsPostedAgain) {
    Later(20, [] { PostQuitMessage(9); });
    EXPECT_EQ(Run(1), 0);
    MSG m;
    // The dialog takes WM_QUIT out of the queue to end itself, so it must post it again, exit code
    // 9 included, or an outer message loop would never stop.
    ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 9);
}

TEST_F(ModalLoop, NestedDialogsEndInnerFirst) {
    std::vector<int> order;
    int depth = 0;
    OnDialog() = [&](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            if (++depth == 1) {
                // The inner DialogBox runs inside this callback, on top of the outer loop, and
                // returns 6 before EndDialog(d, 5) is reached; that gives the order 6, 5. The
                // handle is captured by value because the procedure call that received it is over
                // by then.
                Later(20, [&, d] {
                    order.push_back(DialogBox(instance, MAKEINTRESOURCE(1), d, TestDialogProc));
                    EndDialog(d, 5);
                });
            } else {
                Later(20, [d] { EndDialog(d, 6); });
            }
            return TRUE;
        }
        return FALSE;
    };
    order.push_back(Run(1));
    EXPECT_EQ(order, (std::vector<int>{6, 5}));
}

}  // namespace
}  // namespace vok::test
