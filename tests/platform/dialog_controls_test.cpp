// Buttons and statics: clicks with the mouse and Space, automatic check boxes and radio
// buttons, disabled controls, and what each kind tells the dialog manager it wants.
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

enum : int {
    kAuto = 20,
    kManual = 21,
    kThree = 22,
    kA1 = 30,
    kA2 = 31,
    kB1 = 32,
    kB2 = 33,
    kPush = 40,
    kOff = 41,
    kText = 50,
    kGroup = 51,
};

// The tests share dialog 1, built once in SetUp. Tests drive it through timed actions that run
// while Run blocks in the modal loop, then read the log in Commands() after it returns.
class Controls : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // WS_GROUP on A1 and B1 opens a radio group each, and the one on Push ends the second, so
        // the order of these entries decides which buttons clear one another.
        Templates({Dialog({
            Control("BUTTON", "&Auto", kAuto, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 5, 50, 10),
            Control("BUTTON", "&Manual", kManual, BS_CHECKBOX | WS_TABSTOP, 60, 5, 50, 10),
            Control("BUTTON", "&Three", kThree, BS_AUTO3STATE | WS_TABSTOP, 110, 5, 45, 10),
            Control("BUTTON", "A1", kA1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 20, 30, 10),
            Control("BUTTON", "A2", kA2, BS_AUTORADIOBUTTON, 40, 20, 30, 10),
            Control("BUTTON", "B1", kB1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 20, 30,
                    10),
            Control("BUTTON", "B2", kB2, BS_AUTORADIOBUTTON, 115, 20, 30, 10),
            Button("&Push", kPush, 5, 40, BS_PUSHBUTTON, WS_TABSTOP | WS_GROUP),
            Button("Off", kOff, 50, 40),
            Label("Text", kText, 5, 60),
            Control("BUTTON", "Group", kGroup, BS_GROUPBOX, 100, 55, 50, 30),
            Button("OK", IDOK, 5, 80, BS_DEFPUSHBUTTON),
        })});
        // A handler replaces the defaults of TestDialogProc, so a click on OK would not end this
        // dialog; each test has to call EndDialog itself.
        OnDialog() = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
            if (m == WM_INITDIALOG) {
                EnableWindow(GetDlgItem(d, kOff), FALSE);
                CheckDlgButton(d, kA1, 1);
                CheckDlgButton(d, kB2, 1);
            }
            return m == WM_INITDIALOG;
        };
    }
    // Clicks the controls one after another, noting `probe` after each.
    template <class Probe>
    auto Clicks(const std::vector<int>& ids, Probe probe) {
        // The call on HWND{} is never evaluated; it only gives the element type.
        std::vector<decltype(probe(HWND{}))> seen;
        // The control handles exist only once the dialog is up, so the clicks are planned from
        // inside the loop. Capturing by reference works because Run below does not return before
        // the last action ends the dialog.
        Later(10, [&, ids, probe] {
            DWORD at = 0;
            for (int id : ids) {
                Click(at, CentreOf(GetDlgItem(CurrentDialog(), id)));
                // Each probe runs 5 after its click and 5 before the next. Three ids are clicked
                // at 0, 10 and 20, probed at 5, 15 and 25, and the dialog ends at 40.
                Later(at + 5, [&seen, probe] { seen.push_back(probe(CurrentDialog())); });
                at += 10;
            }
            Later(at + 10, [] { EndDialog(CurrentDialog(), 1); });
        });
        EXPECT_EQ(Run(1), 1);
        return seen;
    }
    static std::vector<int> Clicked() {
        std::vector<int> ids;
        for (const Command& c : Commands()) {
            if (c.code == BN_CLICKED) ids.push_back(c.id);
        }
        return ids;
    }
    static UINT Checked(HWND d, int id) { return IsDlgButtonChecked(d, id); }
};

TEST_F(Controls, CheckBoxesChangeOnlyWhenAutomaticAndAlwaysNotify) {
    const auto seen = Clicks({kAuto, kAuto, kManual, kThree, kThree, kThree}, [](HWND d) {
        return std::make_tuple(Checked(d, kAuto), Checked(d, kManual), Checked(d, kThree));
    });
    using C = std::tuple<UINT, UINT, UINT>;
    // Auto goes 0, 1, 0; Manual stays 0 through its own click; Three steps 1, 2 and back to 0.
    EXPECT_EQ(seen,
              (std::vector<C>{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 0}}));
    // Manual is listed too: it reports its click and leaves changing the mark to the program.
    EXPECT_EQ(Clicked(), (std::vector<int>{kAuto, kAuto, kManual, kThree, kThree, kThree}));
}

TEST_F(Controls, ARadioButtonClearsTheOthersOfItsGroupOnly) {
    const auto seen = Clicks({kA2, kB1, kA1}, [](HWND d) {
        return std::vector<UINT>{Checked(d, kA1), Checked(d, kA2), Checked(d, kB1),
                                 Checked(d, kB2)};
    });
    // The dialog starts with A1 and B2 checked. Clicking A2 clears A1 but leaves B2, clicking B1
    // then clears B2 but leaves A2, and clicking A1 clears A2 again.
    EXPECT_EQ(seen, (std::vector<std::vector<UINT>>{{0, 1, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 0}}));
}

TEST_F(Controls, TheNotificationNamesTheControlAndBnClicked) {
    HWND push;
    // The assignment is also the probe's result, so the handle is noted while the dialog still
    // exists; later it is only compared.
    Clicks({kPush}, [&](HWND d) { return push = GetDlgItem(d, kPush); });
    const auto it = std::find_if(Commands().begin(), Commands().end(),
                                 [](const Command& c) { return c.id == kPush; });
    ASSERT_NE(it, Commands().end());
    EXPECT_EQ(it->code, BN_CLICKED);
    EXPECT_EQ(it->control, push);
}

TEST_F(Controls, APushButtonIsPressedWhileHeldAndClicksOnlyWhenReleasedOverIt) {
    std::vector<bool> pressed;
    Later(10, [&] {
        const HWND b = GetDlgItem(CurrentDialog(), kPush);
        const POINT c = CentreOf(b);
        const RECT r = ScreenRect(b);
        host.PressAt(host.Now(), c.x, c.y);
        // Bit 4 of BM_GETSTATE is the pressed look. The handle is captured by value because this
        // action runs after the enclosing lambda has returned.
        Later(5, [&, b] { pressed.push_back(SendMessage(b, BM_GETSTATE, 0, 0) & 4); });
        host.MoveAt(host.Now() + 10, r.right + 20, c.y);  // dragged off: not pressed
        Later(15, [&, b] { pressed.push_back(SendMessage(b, BM_GETSTATE, 0, 0) & 4); });
        // The button is released off the control, which must not count as a click. The full click
        // at 30 then shows that the button still works afterwards.
        host.ReleaseAt(host.Now() + 20, r.right + 20, c.y);
        Click(30, c);
        Later(40, [] { EndDialog(CurrentDialog(), 1); });
    });
    Run(1);
    EXPECT_EQ(pressed, (std::vector<bool>{true, false}));
    // Exactly one entry: none from the drag, one from the click.
    EXPECT_EQ(Clicked(), std::vector<int>{kPush});
}

TEST_F(Controls, SpaceClicksTheFocusedButtonWhenReleased) {
    std::vector<bool> pressedAfterDown;
    // This replaces the handler from SetUp, so no radio button starts checked. Returning FALSE
    // keeps the focus set here.
    OnDialog() = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) SetFocus(GetDlgItem(d, kAuto));
        return FALSE;
    };
    host.KeyAt(10, T::KeyDown, VK_SPACE);
    Later(15, [&] {
        // At 15 the key is down but not yet up: the box looks pressed and its mark is still
        // unchanged. The release at 20 toggles it, which the reading at 25 sees.
        pressedAfterDown.push_back(SendDlgItemMessage(CurrentDialog(), kAuto, BM_GETSTATE, 0, 0) &
                                   4);
        pressedAfterDown.push_back(Checked(CurrentDialog(), kAuto) != 0);
    });
    host.CharAt(10, ' ');
    host.KeyAt(20, T::KeyUp, VK_SPACE);
    UINT after = 0;
    Later(25, [&] {
        after = Checked(CurrentDialog(), kAuto);
        EndDialog(CurrentDialog(), 1);
    });
    Run(1);
    EXPECT_EQ(pressedAfterDown, (std::vector<bool>{true, false}));
    EXPECT_EQ(after, 1u);
}

TEST_F(Controls, DisabledControlsTakeNoClicks) {
    // The SetUp handler disabled this button. The probe's value is unused; only the command log
    // matters.
    Clicks({kOff}, [](HWND) { return 0; });
    EXPECT_TRUE(Clicked().empty());
}

TEST_F(Controls, EachKindSaysWhatItWants) {
    struct Case {
        int id;
        UINT code;
    };
    // The group box is of class BUTTON yet must answer as a static, since it takes no input. The
    // two push buttons differ only in whether they are the default one.
    const Case cases[] = {
        {kAuto, DLGC_BUTTON},
        {kA1, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {kPush, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {IDOK, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {kText, DLGC_STATIC},
        {kGroup, DLGC_STATIC},
    };
    Later(10, [&] {
        for (const Case& c : cases) {
            EXPECT_EQ(SendDlgItemMessage(CurrentDialog(), c.id, WM_GETDLGCODE, 0, 0), c.code)
                << c.id;
        }
        EndDialog(CurrentDialog(), 1);
    });
    Run(1);
}

TEST_F(Controls, ClassNamesIgnoreLetterCase) {
    // The windows are made directly, without a dialog, so only the class lookup is tested;
    // WS_POPUP lets them do without a parent.
    for (const char* name : {"button", "Static", "eDiT"}) {
        const HWND h = CreateWindowEx(0, name, "x", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{},
                                      HINSTANCE{}, nullptr);
        EXPECT_TRUE(h) << name;
        DestroyWindow(h);
    }
}

}  // namespace
}  // namespace vok::test
