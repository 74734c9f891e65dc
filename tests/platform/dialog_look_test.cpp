// How dialogs and their controls look: the 3-D push buttons and the default one's heavy border,
// the focus rectangle, grey text of disabled controls, the caption when active and inactive,
// the edit's selection, a message box, the help viewer and the system menu. With VOK_LOOK_DIR
// set, each picture is also written there as a PNG to be looked at.
#include "platform/dialog/help_file.h"
#include "platform/text/internal.h"
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

// Colours are written as 0xRRGGBB, the form in which ScreenAt's pixels are compared; navy
// therefore has its 0x80 in the last byte, which is blue.
constexpr std::uint32_t kBlackPixel = 0x000000;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kFacePixel = 0xC0C0C0;
constexpr std::uint32_t kShadowPixel = 0x808080;
constexpr std::uint32_t kNavyPixel = 0x000080;

// Numbering starts at 10 to stay clear of the standard button ids such as IDOK, which is 1, and
// IDNO, which is 7.
enum : int {
    kPush = 10,
    kPressed,
    kGreyed,
    kFocused,
    kCheck,
    kCheckOn,
    kThird,
    kCheckOff,
    kRadio,
    kRadioOn,
    kGroup,
    kLeftText,
    kCentred,
    kRight,
    kIcon,
    kFrame,
    kGreyRect,
    kEdit,
    kPassword,
    kEditOff,
    kSelected,
};

// One dialog with a control for each look under test, so a single picture shows them side by side.
// The pictured states, such as pressed, checked or greyed, are not in the template but are set
// when the dialog starts.
DialogTemplate Gallery() {
    return Dialog(
        {
            Button("OK", IDOK, 5, 5, BS_DEFPUSHBUTTON),
            Button("&Push", kPush, 50, 5),
            Button("Pressed", kPressed, 95, 5),
            Button("&Greyed", kGreyed, 140, 5),
            Button("&Focused", kFocused, 185, 5),
            Control("BUTTON", "&Check box", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 25, 60, 10),
            Control("BUTTON", "Checked", kCheckOn, BS_AUTOCHECKBOX, 70, 25, 50, 10),
            Control("BUTTON", "Third state", kThird, BS_AUTO3STATE, 125, 25, 55, 10),
            Control("BUTTON", "Greyed", kCheckOff, BS_AUTOCHECKBOX, 185, 25, 50, 10),
            Control("BUTTON", "&Radio", kRadio, BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 45, 10),
            Control("BUTTON", "Chosen", kRadioOn, BS_AUTORADIOBUTTON, 60, 50, 45, 10),
            Control("BUTTON", "Group &box", kGroup, BS_GROUPBOX, 5, 40, 110, 25),
            Label("Left text that wraps onto a second line, &mnemonic", kLeftText, 120, 40, 110,
                  20),
            Label("Centred", kCentred, 120, 62, 50, 10, SS_CENTER),
            Label("Right", kRight, 180, 62, 50, 10, SS_RIGHT),
            Control("STATIC", "", kIcon, SS_ICON, 5, 70, 0, 0),
            Control("STATIC", "", kFrame, SS_BLACKFRAME, 40, 70, 30, 20),
            Control("STATIC", "", kGreyRect, SS_GRAYRECT, 75, 70, 30, 20),
            Edit(kEdit, 5, 95, 0, 70),
            Edit(kPassword, 80, 95, ES_PASSWORD, 70),
            Edit(kEditOff, 155, 95, 0, 70),
            Edit(kSelected, 5, 115, 0, 70),
        },
        240, 135);
}

// Puts the gallery into its fixed states and lets tests read pixels back from the screen.
// WithGallery runs the dialog, and the static helpers sample a row or count a colour in a
// rectangle.
class Looks : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Templates({Gallery()});
        OnDialog() = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
            if (m != WM_INITDIALOG) return FALSE;
            // Gives the button its pressed look without any mouse input, so it stays down for the
            // whole run.
            SendDlgItemMessage(d, kPressed, BM_SETSTATE, TRUE, 0);
            EnableWindow(GetDlgItem(d, kGreyed), FALSE);
            EnableWindow(GetDlgItem(d, kCheckOff), FALSE);
            EnableWindow(GetDlgItem(d, kEditOff), FALSE);
            CheckDlgButton(d, kCheckOn, 1);
            // 2 is the third, undetermined state, which needs the BS_AUTO3STATE style this control
            // has.
            CheckDlgButton(d, kThird, 2);
            CheckDlgButton(d, kRadioOn, 1);
            SendDlgItemMessage(d, kIcon, STM_SETICON, LoadIcon(HINSTANCE{}, IDI_ASTERISK).h, 0);
            SetDlgItemText(d, kEdit, "Plain text");
            SetDlgItemText(d, kPassword, "secret");
            SetDlgItemText(d, kEditOff, "Greyed");
            SetDlgItemText(d, kSelected, "Selected");
            SetFocus(GetDlgItem(d, kSelected));
            // The low word is the start and the high word the end, which is not included: 2 to 6
            // selects "lect" in "Selected". This leaves unselected text on both sides of the
            // block.
            SendDlgItemMessage(d, kSelected, EM_SETSEL, 0, MAKELPARAM(2, 6));
            // Keeps the focus on the edit chosen above; TRUE would let the dialog manager move it
            // to the first tab stop.
            return FALSE;
        };
    }
    // Runs the gallery; `look` sees it once it has been painted.
    void WithGallery(const std::function<void(HWND)>& look) {
        // The delay leaves time for painting, and also for a change that a test has scheduled at
        // 10 to come first.
        Later(20, [&] {
            look(CurrentDialog());
            EndDialog(CurrentDialog(), 1);
        });
        ASSERT_EQ(Run(1), 1);
    }
    // Pixels of a row of a control, from its left edge.
    static std::vector<std::uint32_t> Row(HWND control, int y, int count) {
        const RECT r = ScreenRect(control);
        std::vector<std::uint32_t> out;
        for (int x = 0; x < count; ++x) out.push_back(ScreenAt(r.left + x, r.top + y));
        return out;
    }
    static int CountIn(const RECT& r, std::uint32_t colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            // The comparison adds 1 for each matching pixel. The right and bottom edges are
            // excluded, as usual for a RECT.
            for (int x = r.left; x < r.right; ++x) n += ScreenAt(x, y) == colour;
        }
        return n;
    }
};

TEST_F(Looks, PushButtonsDefaultBorderPressedAndGreyed) {
    WithGallery([](HWND d) {
        Snapshot("gallery");
        // A row well below the rounded corners, so that it crosses the left border where it is
        // straight. The default button shows one more black pixel there than the plain one before
        // its highlight.
        const int mid = 10;
        // outline, highlight / heavy border, face
        EXPECT_EQ(Row(GetDlgItem(d, kPush), mid, 3),
                  (std::vector<std::uint32_t>{kBlackPixel, kWhitePixel, kFacePixel}));
        EXPECT_EQ(Row(GetDlgItem(d, IDOK), mid, 4),
                  (std::vector<std::uint32_t>{kBlackPixel, kBlackPixel, kWhitePixel, kFacePixel}));
        // pressed: the shadow where the highlight was
        EXPECT_EQ(Row(GetDlgItem(d, kPressed), mid, 3),
                  (std::vector<std::uint32_t>{kBlackPixel, kShadowPixel, kFacePixel}));
        // the corners are left to the dialog's face
        EXPECT_EQ(Row(GetDlgItem(d, kPush), 0, 2),
                  (std::vector<std::uint32_t>{kFacePixel, kBlackPixel}));
        // greyed text: grey ink and no black inside the frame
        RECT r = ScreenRect(GetDlgItem(d, kGreyed));
        // Three pixels in from each side leaves out the black outline, so any black that remains
        // would have to come from the text.
        const RECT inside{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        // The bottom row may still hold some of the button's own shadow. Requiring over 10 shadow
        // pixels more than that row has proves that grey text was drawn.
        EXPECT_GT(CountIn(inside, kShadowPixel),
                  CountIn(RECT{inside.left, inside.bottom - 1, inside.right, inside.bottom},
                          kShadowPixel) +
                      10);
        EXPECT_EQ(CountIn(inside, kBlackPixel), 0);
    });
}

TEST_F(Looks, TheFocusRectangleIsDottedAroundTheFocusedButtonsText) {
    // Set before the dialog runs and due at 10, so the focus has moved from the edit to the button
    // before the look at 20.
    Later(10, [] { SetFocus(GetDlgItem(CurrentDialog(), kFocused)); });
    WithGallery([](HWND d) {
        const HWND b = GetDlgItem(d, kFocused);
        const RECT r = ScreenRect(b);
        // Some row above the text holds black and face pixels one after another.
        bool dotted = false;
        for (int y = r.top + 1; y < r.top + 8 && !dotted; ++y) {
            int alternations = 0;
            for (int x = r.left + 10; x < r.right - 10; ++x) {
                const bool a = ScreenAt(x, y) == kBlackPixel, c = ScreenAt(x + 1, y) == kFacePixel;
                // Counts places where a black pixel is followed directly by a face one. A solid
                // line would have one at most, at its end, so more than 8 in a row of pixels means
                // dots.
                alternations += a && c;
            }
            dotted = alternations > 8;
        }
        EXPECT_TRUE(dotted);
        Snapshot("focused_button", RECT{r.left - 4, r.top - 4, r.right + 4, r.bottom + 4});
    });
}

TEST_F(Looks, TheSelectionIsInvertedAndTheEditsAreWhite) {
    WithGallery([](HWND d) {
        const RECT sel = ScreenRect(GetDlgItem(d, kSelected));
        const RECT plain = ScreenRect(GetDlgItem(d, kEdit));
        // Leaves out the edit's one-pixel border, which would otherwise add to the black count.
        const RECT inner{sel.left + 1, sel.top + 1, sel.right - 1, sel.bottom - 1};
        EXPECT_GT(CountIn(inner, kBlackPixel), 60);  // the selected block
        EXPECT_GT(CountIn(inner, kWhitePixel), 60);  // background and its text
        const RECT off = ScreenRect(GetDlgItem(d, kEditOff));
        EXPECT_EQ(
            CountIn(RECT{off.left + 1, off.top + 1, off.right - 1, off.bottom - 1}, kBlackPixel),
            0);  // greyed text, no caret
        // Asks for more white than four full rows of the control, so a few stray white pixels
        // cannot pass for a white background.
        EXPECT_GT(CountIn(RECT{plain.left + 1, plain.top + 1, plain.right - 1, plain.bottom - 1},
                          kWhitePixel),
                  (plain.right - plain.left) * 4);
        // Spans both rows of edits: the top comes from the plain one, the right edge from the
        // greyed one, and the left and bottom from the selected one below them.
        Snapshot("edits", RECT{sel.left - 4, plain.top - 4, off.right + 4, sel.bottom + 4});
    });
}

TEST_F(Looks, TheCaptionIsNavyWhenActiveAndWhiteWhenNot) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Other";
    ASSERT_TRUE(RegisterClass(&wc));
    std::uint32_t active = 0, inactive = 0;
    WithGallery([&](HWND d) {
        const RECT r = ScreenRect(d);
        // Sixty pixels right of the middle, to hit the caption's background and not its text.
        const POINT inCaption{(r.left + r.right) / 2 + 60, r.top + 8};
        active = ScreenAt(inCaption.x, inCaption.y);
        const HWND other = CreateWindowEx(0, "Other", "", WS_POPUP | WS_VISIBLE, 600, 400, 20, 20,
                                          HWND{}, HMENU{}, HINSTANCE{1}, nullptr);
        SetActiveWindow(other);
        // Read straight after the activation, with no message loop in between, so the caption has
        // to be repainted within SetActiveWindow itself.
        inactive = ScreenAt(inCaption.x, inCaption.y);
        Snapshot("inactive", RECT{r.left, r.top, r.right, r.top + 40});
        // Makes the dialog active again before WithGallery ends it.
        SetActiveWindow(d);
    });
    EXPECT_EQ(active, kNavyPixel);
    EXPECT_EQ(inactive, kWhitePixel);
}

TEST_F(Looks, AMessageBoxHasTheIconTextAndCentredButtons) {
    RECT box{};
    // Scheduled beforehand because MessageBox does not return until the box is closed; this runs
    // from inside its loop, where the box is the active window.
    Later(10, [&] {
        const HWND b = GetActiveWindow();
        box = ScreenRect(b);
        Snapshot("message_box", box);
        const HWND yes = GetDlgItem(b, IDYES), no = GetDlgItem(b, IDNO);
        RECT client;
        GetClientRect(b, &client);
        POINT o{0, 0};
        ClientToScreen(b, &o);
        // The space left of Yes and right of No, both within the client area. They may differ by
        // one pixel, since an odd remainder cannot be halved.
        const int left = ScreenRect(yes).left - o.x,
                  right = o.x + client.right - ScreenRect(no).right;
        EXPECT_NEAR(left, right, 1);
        // The result given here is what MessageBox returns, which the check below relies on.
        EndDialog(b, IDNO);
    });
    EXPECT_EQ(
        MessageBox(HWND{}, "The values for New Password and Retype New Password do not match\n",
                   "Change Password", MB_YESNO | MB_ICONQUESTION),
        IDNO);
}

TEST_F(Looks, TheHelpViewerAndTheSystemMenu) {
    ASSERT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
    const HWND viewer = dialog::HelpWindow();
    const RECT r = ScreenRect(viewer);
    // The viewer runs no loop of its own, so its paint messages have to be dispatched here before
    // any pixel is read.
    MSG m;
    while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) DispatchMessage(&m);  // its painting
    Snapshot("help", r);
    // The page is white and its title black.
    EXPECT_GT(CountIn(RECT{r.left + 10, r.top + 30, r.right - 10, r.top + 60}, kBlackPixel), 50);
    WinHelp(HWND{}, "control.hlp", HELP_QUIT, 0);

    Later(10, [&] {
        // Greyed before the menu opens, so that the picture includes a disabled Close item.
        EnableMenuItem(GetSystemMenu(CurrentDialog(), FALSE), SC_CLOSE, MF_GRAYED);
        // Alt+Space opens the system menu. The nested Later then inspects it while it is open,
        // since the key has to be handled first.
        Key(0, VK_SPACE, true, false, false, ' ');
        Later(10, [&] {
            const RECT d = ScreenRect(CurrentDialog());
            Snapshot("system_menu", RECT{d.left, d.top, d.left + 200, d.top + 120});
            HWND popup;
            // The menu is a top-level window of its own and not a child of the dialog, so it is
            // found by its class.
            for (HWND h : user::TopLevelWindows()) {
                if (dialog::IsClass(h, dialog::kMenuClass)) popup = h;
            }
            ASSERT_TRUE(popup);
            const RECT p = ScreenRect(popup);
            // Move and Close are grey, the first item (selected) white on navy.
            EXPECT_GT(CountIn(p, kShadowPixel), 20);
            EXPECT_GT(CountIn(p, kNavyPixel), 100);
            // Escape closes only the menu. The dialog is ended in a further delayed step, once
            // that key has been handled.
            Key(0, VK_ESCAPE);
            Later(10, [] { EndDialog(CurrentDialog(), 1); });
        });
    });
    EXPECT_EQ(Run(1), 1);
}

}  // namespace
}  // namespace vok::test
