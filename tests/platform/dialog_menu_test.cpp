// System commands of a dialog: Alt+F4 and the system menu's Close as Cancel, greying Close,
// the procedure's refusals, window switching, and the system menu itself.
#include "platform/text/internal.h"
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

// Checks how keys, clicks and drags become system commands of a dialog, and what follows when its
// procedure refuses them or Close is greyed. RunWith installs a procedure that notes each command,
// queues the strokes and a late fallback that ends the dialog with 99, then runs it; so IDCANCEL
// means the input closed the dialog and 99 that it did not. Tests of the system menu queue their
// own keys or clicks first and pass no strokes. The last test reads the open menu's pixels off the
// screen.
struct Stroke {
    const char* name;
    WORD vk;
    bool alt;
    bool shift;
    bool ctrl;
    WPARAM command;
};

// Tests also pick rows by index: 0 for Alt+F4, 2 for Alt+Esc and 3 for Alt+Shift+Esc. Reordering
// the table would change what they press.
const Stroke kStrokes[] = {
    {"Alt+F4", VK_F4, true, false, false, SC_CLOSE},
    {"Ctrl+Esc", VK_ESCAPE, false, false, true, SC_TASKLIST},
    {"Alt+Esc", VK_ESCAPE, true, false, false, SC_NEXTWINDOW},
    {"Alt+Shift+Esc", VK_ESCAPE, true, true, false, SC_PREVWINDOW},
    {"Alt+Tab", VK_TAB, true, false, false, SC_NEXTWINDOW},
};

// A null handle means that no menu is showing, which the tests use to check that one has closed.
HWND OpenMenu() {
    for (HWND h : user::TopLevelWindows()) {
        if (dialog::IsClass(h, dialog::kMenuClass) && IsWindowVisible(h)) return h;
    }
    return HWND{};
}

class SystemCommands : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Templates({Dialog({Edit(10, 5, 5), Button("OK", IDOK, 5, 30, BS_DEFPUSHBUTTON),
                           Button("Cancel", IDCANCEL, 60, 30)})});
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Other";
        ASSERT_TRUE(RegisterClass(&wc));
        other = CreateWindowEx(0, "Other", "", WS_POPUP | WS_VISIBLE, 400, 300, 100, 100, HWND{},
                               HMENU{}, HINSTANCE{1}, nullptr);
    }
    // The procedure notes the system commands and refuses those `refuse` says; it greys Close
    // when asked. Gives the dialog's result, ended after the presses unless they ended it.
    int RunWith(const std::vector<Stroke>& strokes, bool refuse, bool greyClose = false) {
        // The flags are copied in, since the procedure is stored outside this call and must not
        // refer to its parameters.
        OnDialog() = [=, this](HWND d, UINT m, WPARAM w, LPARAM) -> BOOL {
            if (m == WM_INITDIALOG) {
                if (greyClose)
                    previousState =
                        EnableMenuItem(GetSystemMenu(d, FALSE), SC_CLOSE, MF_GRAYED | MF_DISABLED);
                return TRUE;
            }
            if (m == WM_SYSCOMMAND) {
                // The low four bits of a system command's wParam are for the system's own use and
                // must be masked off before comparing with an SC_ value.
                commands.push_back(w & 0xFFF0);
                // TRUE says the command was dealt with, so its default action does not happen.
                return refuse;
            }
            // A Close that goes through comes back as the Cancel command, and this turns it into
            // the result IDCANCEL.
            if (m == WM_COMMAND && w == IDCANCEL) {
                EndDialog(d, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        };
        DWORD at = 10;
        for (const Stroke& s : strokes) {
            Key(at, s.vk, s.alt, s.shift, s.ctrl);
            at += 10;
        }
        // One stroke goes in at 10 and leaves `at` at 20, so the fallback comes at 120; with no
        // strokes it comes at 110, after keys the test queued itself. The active window is read
        // first because ending the dialog changes it.
        Later(at + 100, [this] {
            activeAtEnd = GetActiveWindow();
            if (IsWindow(CurrentDialog())) EndDialog(CurrentDialog(), 99);
        });
        return Run(1);
    }
    HWND Popup() const { return OpenMenu(); }

    HWND other;
    HWND activeAtEnd;
    // No state and not the -1 for an unknown item, so a greying that never ran cannot pass for a
    // real answer.
    BOOL previousState = -2;
    std::vector<WPARAM> commands;
};

TEST_F(SystemCommands, KeysReachTheDialogAsSystemCommands) {
    for (const Stroke& s : kStrokes) {
        commands.clear();
        // Refusing keeps the dialog up whatever the command would have done, so every stroke ends
        // in 99.
        EXPECT_EQ(RunWith({s}, true), 99) << s.name;
        EXPECT_EQ(commands, std::vector<WPARAM>{s.command}) << s.name;
        EXPECT_EQ(activeAtEnd, CurrentDialog()) << s.name << ": refused, it stays in front";
    }
}

TEST_F(SystemCommands, AltF4IsCancelUnlessCloseIsGreyed) {
    EXPECT_EQ(RunWith({kStrokes[0]}, false), IDCANCEL);
    EXPECT_EQ(RunWith({kStrokes[0]}, false, true), 99);
    EXPECT_EQ(previousState, static_cast<BOOL>(MF_ENABLED));
}

TEST_F(SystemCommands, GreyingGivesThePreviousStateAndRevertingUndoesIt) {
    Later(10, [this] {
        const HWND d = CurrentDialog();
        const HMENU menu = GetSystemMenu(d, FALSE);
        // Asking again gives the same menu, so changes made through one handle hold for the next
        // caller.
        EXPECT_EQ(GetSystemMenu(d, FALSE), menu);
        EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
        EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
        EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_GRAYED), -1);
        EnableMenuItem(menu, SC_CLOSE, MF_GRAYED);
        EXPECT_FALSE(dialog::IsSystemCommandEnabled(d, SC_CLOSE));
        // TRUE throws the changes away and gives no handle. The Alt+F4 queued at 20 then proves
        // that Close works again.
        EXPECT_FALSE(GetSystemMenu(d, TRUE));
        EXPECT_TRUE(dialog::IsSystemCommandEnabled(d, SC_CLOSE));
    });
    Key(20, VK_F4, true);
    EXPECT_EQ(Run(1), IDCANCEL);
}

TEST_F(SystemCommands, NextAndPreviousWindowActivateAnotherWindowUnlessRefused) {
    EXPECT_EQ(RunWith({kStrokes[2]}, false), 99);
    EXPECT_EQ(activeAtEnd, other);
    // The test makes just one other window, so going back ends up in the same place as going
    // forward.
    EXPECT_EQ(RunWith({kStrokes[3]}, false), 99);
    EXPECT_EQ(activeAtEnd, other);
    EXPECT_EQ(RunWith({kStrokes[2]}, true), 99);
    EXPECT_EQ(activeAtEnd, CurrentDialog());
}

TEST_F(SystemCommands, TheSystemMenuOpensWithAltSpaceAndItsCloseIsCancel) {
    bool menuShown = false;
    Key(10, VK_SPACE, true, false, false, ' ');
    // Looks between Alt+Space at 10, which opens the menu, and C at 20, which chooses from it.
    Later(15, [&] { menuShown = Popup().h != 0; });
    Key(20, 'C', false, false, false, 'c');
    EXPECT_EQ(RunWith({}, false), IDCANCEL);
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(Popup());
}

TEST_F(SystemCommands, AGreyedCloseCannotBeChosenFromTheMenu) {
    // The counter runs on across tests, so only the difference counts.
    const int beeps = dialog::BeepCount();
    Key(10, VK_SPACE, true, false, false, ' ');
    Key(20, 'C', false, false, false, 'c');
    // The refused C leaves the menu open. Escape closes the menu alone: the dialog lives on to the
    // fallback's 99.
    Key(30, VK_ESCAPE);
    EXPECT_EQ(RunWith({}, false, true), 99);
    EXPECT_EQ(dialog::BeepCount() - beeps, 1);
    EXPECT_FALSE(Popup());
}

TEST_F(SystemCommands, ClickingTheBoxThenCloseCancels) {
    Later(10, [this] {
        const RECT box = dialog::SystemMenuBox(CurrentDialog());
        Click(0, POINT{box.left + 3, box.top + 3});
        Later(10, [this] {
            const HWND popup = Popup();
            // A failure here leaves only this callback; the fallback in RunWith still ends the
            // dialog.
            ASSERT_TRUE(popup);
            // Move, a separator, then Close.
            POINT item{20, 0};
            ClientToScreen(popup, &item);
            const int itemHeight = text::Font(gdi::kSystemFont).height + 6;
            // Aims at the middle of Close. With a font 16 high an item takes 22, so the click
            // lands 22 + 8 + 11 = 41 below the menu's client top.
            Click(0, POINT{item.x, item.y + itemHeight + 8 + itemHeight / 2});
        });
    });
    EXPECT_EQ(RunWith({}, false), IDCANCEL);
}

TEST_F(SystemCommands, TheCaptionDragsTheDialogAndMoveTakesTheArrows) {
    struct Case {
        const char* what;
        bool byMouse;
        std::vector<Press> keys;
        POINT moved;
    };
    const Press move{'M', false, false, 'm'}, right{VK_RIGHT}, down{VK_DOWN};
    // An arrow moves the dialog by 8 pixels, so two right and one down give {16, 8}.
    const Case cases[] = {
        {"dragged by the caption", true, {}, {30, 20}},
        {"Move, two steps right, one down, Enter",
         false,
         {move, right, right, down, {VK_RETURN}},
         {16, 8}},
        {"Move, a step, then Escape goes back", false, {move, right, {VK_ESCAPE}}, {0, 0}},
    };
    for (const Case& c : cases) {
        RECT before{}, after{};
        Later(10, [&] {
            const HWND d = CurrentDialog();
            before = ScreenRect(d);
            const POINT grab{(before.left + before.right) / 2, before.top + 10};
            if (c.byMouse) {
                host.PressAt(host.Now(), grab.x, grab.y);
                // A step on the way: the drag is measured from the grab point, so the end is {30,
                // 20} and not the sum of both moves.
                host.MoveAt(host.Now() + 5, grab.x + 10, grab.y + 5);
                host.MoveAt(host.Now() + 10, grab.x + c.moved.x, grab.y + c.moved.y);
                host.ReleaseAt(host.Now() + 15, grab.x + c.moved.x, grab.y + c.moved.y);
            } else {
                Key(0, VK_SPACE, true, false, false, ' ');
                DWORD at = 5;
                // Keys go in at 10, 15, 20 and so on; the longest case ends at 30, well before the
                // look at 60.
                for (const Press& p : c.keys) Key(at += 5, p.vk, p.alt, p.shift, p.ctrl, p.ch);
            }
            Later(60, [&] {
                after = ScreenRect(CurrentDialog());
                EndDialog(CurrentDialog(), 1);
            });
        });
        OnDialog() = nullptr;
        ASSERT_EQ(Run(1), 1) << c.what;
        EXPECT_EQ(after.left - before.left, c.moved.x) << c.what;
        EXPECT_EQ(after.top - before.top, c.moved.y) << c.what;
        // The same width shows that the dialog was moved, not stretched.
        EXPECT_EQ(after.right - after.left, before.right - before.left) << c.what;
    }
}

// Rows of the open menu that are a line across its whole width, from the client's top.
std::vector<int> LinesAcross(HWND popup) {
    RECT client;
    GetClientRect(popup, &client);
    POINT origin{0, 0};
    ClientToScreen(popup, &origin);
    std::vector<int> lines;
    for (int y = 0; y < client.bottom; ++y) {
        bool across = true;
        for (int x = 0; x < client.right && across; ++x) {
            // Adds the client's origin because the surface is read in screen coordinates. One
            // pixel that is not black rules the row out, so the gaps in an item's text keep it
            // from counting.
            across = gdi::Screen().Row32(origin.y + y)[origin.x + x] == 0;
        }
        if (across) lines.push_back(y);
    }
    return lines;
}

using SystemMenuLook = DialogTest;

TEST_F(SystemMenuLook, SeparatorsStandOnlyBetweenTheGroups) {
    Templates({Dialog({Button("OK", IDOK, 5, 30, BS_DEFPUSHBUTTON)}),
               Dialog({Button("OK", IDOK, 5, 30, BS_DEFPUSHBUTTON)}, 160, 100,
                      kDialogStyle | WS_THICKFRAME)});
    struct Case {
        const char* what;
        WORD dialog;
        int itemsBeforeClose;
    };
    const Case cases[] = {
        {"Move", 1, 1},
        {"Restore, Move, Size, Minimize, Maximize", 2, 5},
    };
    const int item = text::Font(gdi::kSystemFont).height + 6;
    const int separator = 8;  // its line in the middle
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> lines;
        Key(10, VK_SPACE, true, false, false, ' ');
        Later(15, [&] {
            Snapshot(std::string("system-menu-") + std::to_string(c.dialog));
            // If no menu is open, `lines` stays empty and the comparison below fails.
            if (const HWND popup = OpenMenu()) lines = LinesAcross(popup);
            EndDialog(CurrentDialog(), 1);
        });
        Key(20, VK_ESCAPE);
        EXPECT_EQ(Run(c.dialog), 1);
        // The group, a separator, Close, a separator, Switch To...
        const int first = c.itemsBeforeClose * item + separator / 2;
        // With a font 16 high an item takes 22: the first case expects lines at 26 and 56, the
        // second at 114 and 144. Comparing whole lists also catches a stray separator at the top
        // or inside the group.
        EXPECT_EQ(lines, (std::vector<int>{first, first + separator / 2 + item + separator / 2}));
    }
}

}  // namespace
}  // namespace vok::test
