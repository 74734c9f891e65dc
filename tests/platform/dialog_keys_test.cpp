// The dialog keyboard: Tab order, Enter and the default button, Escape, mnemonics and the
// arrows in a group of radio buttons.
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

// The three radio ids must stay consecutive: CheckRadioButton gets them as the range kRed to
// kBlue, and the arrow test loops over the same range.
enum : int {
    kNameLabel = 100,
    kName = 101,
    kCheck = 102,
    kDisabled = 103,
    kHidden = 104,
    kRed = 110,
    kGreen = 111,
    kBlue = 112,
};

// The order of the controls is the Tab order that the tests spell out. The radio group begins at
// Red and ends before OK, since both carry WS_GROUP, and only Red in it is a tab stop.
DialogTemplate Form() {
    DialogControl hidden = Button("Hidden", kHidden, 60, 20);
    // Hidden so that the Tab tests can show it being passed over.
    hidden.style &= ~WS_VISIBLE;
    return Dialog({
        Label("&Name:", kNameLabel, 5, 5, 30),
        Edit(kName, 40, 5),
        Control("BUTTON", "&Check", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 50, 10),
        Button("Disabled", kDisabled, 60, 20),
        hidden,
        Control("BUTTON", "&Red", kRed, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 35, 40, 10),
        Control("BUTTON", "&Green", kGreen, BS_AUTORADIOBUTTON, 50, 35, 40, 10),
        Control("BUTTON", "Blue", kBlue, BS_AUTORADIOBUTTON, 95, 35, 40, 10),
        Button("&OK", IDOK, 5, 60, BS_DEFPUSHBUTTON, WS_TABSTOP | WS_GROUP),
        Button("Cancel", IDCANCEL, 60, 60),
    });
}

// Runs the form with a procedure that leaves it open on OK and Cancel, so one run can take several
// key presses. Tests change the starting state through `setUp` and read the outcome from the
// focus, the recorded commands or the controls.
class Keys : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Templates({Form()});
        // The form's procedure: the first tab stop gets the focus, one button is disabled, the
        // red radio button is checked; OK and Cancel do not end it.
        OnDialog() = [this](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
            if (m != WM_INITDIALOG) return FALSE;
            EnableWindow(GetDlgItem(d, kDisabled), FALSE);
            CheckRadioButton(d, kRed, kBlue, kRed);
            // Runs after the fixed set-up, so a test can override any of it, the focus included.
            if (setUp) setUp(d);
            // A set-up that placed the focus keeps it.
            return GetFocus() && IsChild(d, GetFocus()) ? FALSE : TRUE;
        };
    }
    // Ignores its argument and takes it only to fit the signature Presses expects of a probe.
    static int FocusId(HWND) { return GetDlgCtrlID(GetFocus()); }
    // Keeps only click notifications, in the order they arrived. The command record carries over
    // from one run to the next, so tests with several runs clear it in between.
    static std::vector<int> Clicked() {
        std::vector<int> ids;
        for (const Command& c : Commands()) {
            if (c.code == BN_CLICKED) ids.push_back(c.id);
        }
        return ids;
    }
    // Read when the dialog starts, so it has to be assigned before Presses is called. Empty means
    // the plain form with the focus in the edit.
    std::function<void(HWND)> setUp;
};

TEST_F(Keys, TabVisitsTheEnabledShownTabStopsInTemplateOrderAndWraps) {
    // Six presses for five stops: from the edit to the check box, Red, OK and Cancel, back to the
    // edit, and on to the check box again, which shows the wrap.
    const std::vector<Press> tabs(6, Press{VK_TAB});
    EXPECT_EQ(Presses(tabs, FocusId),
              (std::vector<int>{kCheck, kRed, IDOK, IDCANCEL, kName, kCheck}));
}

TEST_F(Keys, ShiftTabGoesBack) {
    // The flags after the key are Alt and Shift. Going back from the edit, the first stop, wraps
    // to Cancel at once.
    const std::vector<Press> tabs(3, Press{VK_TAB, false, true});
    EXPECT_EQ(Presses(tabs, FocusId), (std::vector<int>{IDCANCEL, IDOK, kRed}));
}

TEST_F(Keys, TabbingIntoAnEditSelectsItsText) {
    // The text is set without a selection, and the focus then leaves the edit and comes back, so
    // the selection read at the end is made by tabbing in. EM_GETSEL packs the start in the low
    // word and the end in the high word: 0 and 3 for "abc".
    setUp = [](HWND d) { SetDlgItemText(d, kName, "abc"); };
    const auto sel = Presses({{VK_TAB}, {VK_TAB, false, true}},
                             [](HWND d) { return SendDlgItemMessage(d, kName, EM_GETSEL, 0, 0); });
    EXPECT_EQ(sel.back(), MAKELONG(0, 3));
}

TEST_F(Keys, EnterClicksTheFocusedPushButtonElseTheDefaultOne) {
    struct Case {
        const char* what;
        std::function<void(HWND)> setUp;
        std::vector<int> clicked;
        int beeps;
    };
    // A focused push button wins over the default one, and DM_SETDEFID changes which one is the
    // default. With the default button greyed, Enter does not move on to another button: nothing
    // is clicked and there is one beep.
    const Case cases[] = {
        {"focus in the edit: the default button", nullptr, {IDOK}, 0},
        {"focus on Cancel", [](HWND d) { SetFocus(GetDlgItem(d, IDCANCEL)); }, {IDCANCEL}, 0},
        {"another default id",
         [](HWND d) { SendMessage(d, DM_SETDEFID, IDCANCEL, 0); },
         {IDCANCEL},
         0},
        {"the default button greyed",
         [](HWND d) { EnableWindow(GetDlgItem(d, IDOK), FALSE); },
         {},
         1},
    };
    for (const Case& c : cases) {
        Commands().clear();
        setUp = c.setUp;
        // The count keeps running across cases, so only the difference belongs to this one.
        const int beeps = dialog::BeepCount();
        Presses({{VK_RETURN}}, FocusId);
        EXPECT_EQ(Clicked(), c.clicked) << c.what;
        EXPECT_EQ(dialog::BeepCount() - beeps, c.beeps) << c.what;
    }
}

TEST_F(Keys, EscapeIsCancelEvenWithoutACancelButtonButNotWhenCancelIsGreyed) {
    Presses({{VK_ESCAPE}}, FocusId);
    EXPECT_EQ(Clicked(), std::vector<int>{IDCANCEL});

    Commands().clear();
    setUp = [](HWND d) { EnableWindow(GetDlgItem(d, IDCANCEL), FALSE); };
    Presses({{VK_ESCAPE}}, FocusId);
    EXPECT_TRUE(Clicked().empty());

    Commands().clear();
    // With no Cancel button at all, Escape still sends IDCANCEL, whereas a greyed one blocks it.
    // Procedures must therefore cope with an IDCANCEL command that has no control handle.
    setUp = [](HWND d) { DestroyWindow(GetDlgItem(d, IDCANCEL)); };
    Presses({{VK_ESCAPE}}, FocusId);
    ASSERT_EQ(Clicked(), std::vector<int>{IDCANCEL});
    for (const Command& c : Commands()) {
        if (c.code == BN_CLICKED) {
            EXPECT_FALSE(c.control);  // there is no control to name
        }
    }
}

TEST_F(Keys, TheDefaultButtonsHeavyBorderFollowsTheFocusAndTheDefaultId) {
    // Gives two flags, whether OK and whether Cancel has the default style now. On the edit, check
    // box and radio button OK keeps it; tabbing to Cancel moves it there, and tabbing on to the
    // edit gives it back to OK.
    const auto look = [](HWND d) {
        return std::make_pair(dialog::TypeOf(GetDlgItem(d, IDOK)) == BS_DEFPUSHBUTTON,
                              dialog::TypeOf(GetDlgItem(d, IDCANCEL)) == BS_DEFPUSHBUTTON);
    };
    using P = std::pair<bool, bool>;
    // edit -> check -> red -> OK -> Cancel -> edit
    EXPECT_EQ(Presses(std::vector<Press>(5, Press{VK_TAB}), look),
              (std::vector<P>{
                  {true, false}, {true, false}, {true, false}, {false, true}, {true, false}}));
    setUp = [](HWND d) { SendMessage(d, DM_SETDEFID, IDCANCEL, 0); };
    const auto defId = Presses({{VK_TAB}}, [&](HWND d) {
        return std::make_pair(look(d), SendMessage(d, DM_GETDEFID, 0, 0));
    });
    EXPECT_EQ(defId[0].first, (P{false, true}));
    // The low word holds the default id and the high word DC_HASDEFID, which tells a real id from
    // no answer.
    EXPECT_EQ(defId[0].second, MAKELONG(IDCANCEL, DC_HASDEFID));
}

TEST_F(Keys, MnemonicsWithAltAndPlainLettersWhereTheFocusTakesNoCharacters) {
    struct Case {
        const char* what;
        std::function<void(HWND)> setUp;
        Press press;
        int focus;
        bool checked;
        std::string name;
    };
    const auto onOk = [](HWND d) { SetFocus(GetDlgItem(d, IDOK)); };
    // A label cannot take the focus, so its mnemonic goes to the next control, the edit. Without
    // Alt, a letter is a mnemonic only while the focus is on a control that takes no characters:
    // on OK the C clicks the check box, in the edit it is typed.
    const Case cases[] = {
        {"Alt+C clicks the check box", nullptr, {'C', true, false, 'c'}, kCheck, true, ""},
        {"Alt+N: the label gives the edit the focus",
         onOk,
         {'N', true, false, 'n'},
         kName,
         false,
         ""},
        {"C alone on a button clicks the check box",
         onOk,
         {'C', false, false, 'c'},
         kCheck,
         true,
         ""},
        {"C alone in the edit is typed", nullptr, {'C', false, false, 'c'}, kName, false, "c"},
        {"Alt+G checks the green radio button",
         nullptr,
         {'G', true, false, 'g'},
         kGreen,
         false,
         ""},
    };
    for (const Case& c : cases) {
        setUp = c.setUp;
        const auto seen = Presses({c.press}, [](HWND d) {
            char name[8];
            GetDlgItemText(d, kName, name, sizeof name);
            return std::make_tuple(GetDlgCtrlID(GetFocus()), IsDlgButtonChecked(d, kCheck) != 0,
                                   std::string(name), IsDlgButtonChecked(d, kGreen) != 0);
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(std::get<0>(seen[0]), c.focus) << c.what;
        EXPECT_EQ(std::get<1>(seen[0]), c.checked) << c.what;
        EXPECT_EQ(std::get<2>(seen[0]), c.name) << c.what;
        // Only the Alt+G case ends on Green, so this also checks that the other cases leave Green
        // unchecked.
        EXPECT_EQ(std::get<3>(seen[0]), c.focus == kGreen) << c.what;
    }
}

TEST_F(Keys, ArrowsMoveWithinTheGroupAndCheckAutomaticRadioButtons) {
    setUp = [](HWND d) { SetFocus(GetDlgItem(d, kRed)); };
    const auto seen = Presses({{VK_DOWN}, {VK_RIGHT}, {VK_DOWN}, {VK_UP}}, [](HWND d) {
        int checked = 0;
        for (int id = kRed; id <= kBlue; ++id) {
            // Folds the checked buttons into one number so that a double check shows up: Green
            // alone gives 111, Red and Green together 110111, and none gives 0.
            if (IsDlgButtonChecked(d, id)) checked = checked * 1000 + id;
        }
        return std::make_pair(GetDlgCtrlID(GetFocus()), checked);
    });
    using P = std::pair<int, int>;
    // Down and Right both go forward and Up goes back. From Blue, Down wraps to Red, and from Red,
    // Up wraps to Blue, so the arrows never leave the group.
    EXPECT_EQ(seen,
              (std::vector<P>{{kGreen, kGreen}, {kBlue, kBlue}, {kRed, kRed}, {kBlue, kBlue}}));
    EXPECT_EQ(Clicked(), (std::vector<int>{kGreen, kBlue, kRed, kBlue}));
}

TEST_F(Keys, NextDialogControlByHandleOrByDirection) {
    // Sent from inside the loop, as programs do after a nested dialog.
    std::vector<int> focus;
    // Replaces the fixture's procedure, so here Red is not checked at the start and no button is
    // disabled.
    OnDialog() = [&](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            // Runs after WM_INITDIALOG has returned, so the dialog handle is captured by value.
            // The list can be captured by reference because Run returns only after EndDialog.
            Later(10, [&, d] {
                // With a nonzero last argument the second one is a control handle. With zero it is
                // a direction: 0 goes to the next tab stop, 1 to the previous. So OK is focused by
                // handle, then Cancel, and two steps back from Cancel pass OK and end on Red.
                SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, IDOK).h, 1);
                focus.push_back(FocusId(d));
                SendMessage(d, WM_NEXTDLGCTL, 0, 0);
                focus.push_back(FocusId(d));
                SendMessage(d, WM_NEXTDLGCTL, 1, 0);
                SendMessage(d, WM_NEXTDLGCTL, 1, 0);
                focus.push_back(FocusId(d));
                EndDialog(d, 1);
            });
            return TRUE;
        }
        return FALSE;
    };
    Run(1);
    EXPECT_EQ(focus, (std::vector<int>{IDOK, IDCANCEL, kRed}));
}

}  // namespace
}  // namespace vok::test
