// Message boxes: their buttons and results, the keys, their size and place, the icon, the
// owner and the hook.
#include "platform/kernel/icons.h"
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

// Opens message boxes and checks the result for each set of buttons and keys, then the layout, the
// owner and the hook. MessageBox blocks, so Show queues the presses and a fallback before calling
// it. The fallback ends a box that is still up with this value, which no button gives, so a test
// can tell that the keys did nothing.
constexpr int kLeftUp = 1234;

class Boxes : public DialogTest {
  protected:
    // Presses the keys while the box is up; a box they left up is ended with kLeftUp.
    int Show(UINT type, const std::vector<Press>& presses, HWND owner = HWND{},
             const char* text = "Hello") {
        DWORD at = 10;
        for (const Press& p : presses) {
            Key(at, p.vk, p.alt, p.shift, p.ctrl, p.ch);
            at += 10;
        }
        // One press goes in at 10, and the fallback then comes at 30. It ends whichever window is
        // active at that moment.
        const UINT end = Later(at + 10, [] { EndDialog(GetActiveWindow(), kLeftUp); });
        const int result = MessageBox(owner, text, "Caption", type);
        // Without this, the fallback of a box closed by its keys would stay queued and could end
        // the next box.
        Cancel(end);
        return result;
    }
};

TEST_F(Boxes, ButtonsKeysAndResults) {
    struct Case {
        const char* what;
        UINT type;
        std::vector<Press> presses;
        int result;
    };
    const Press enter{VK_RETURN}, escape{VK_ESCAPE}, tab{VK_TAB};
    // A box with only OK takes Escape as OK, and one with Cancel takes it as Cancel. Yes No has no
    // button that means cancel, so Escape and Alt+F4 leave it up. Letters work with or without
    // Alt.
    const Case cases[] = {
        {"OK: Enter", MB_OK, {enter}, IDOK},
        {"OK: Escape", MB_OK | MB_ICONHAND, {escape}, IDOK},
        {"OK Cancel: Escape", MB_OKCANCEL, {escape}, IDCANCEL},
        {"OK Cancel: Tab, Enter", MB_OKCANCEL, {tab, enter}, IDCANCEL},
        {"Yes No: N", MB_YESNO | MB_ICONQUESTION, {{'N', false, false, 'n'}}, IDNO},
        {"Yes No: Alt+Y", MB_YESNO, {{'Y', true, false, 'y'}}, IDYES},
        {"Yes No: Escape does nothing", MB_YESNO, {escape}, kLeftUp},
        {"Yes No: Alt+F4 does nothing", MB_YESNO, {{VK_F4, true}}, kLeftUp},
        {"Yes No, second default: Enter", MB_YESNO | MB_DEFBUTTON2, {enter}, IDNO},
        {"Yes No Cancel: Alt+F4", MB_YESNOCANCEL, {{VK_F4, true}}, IDCANCEL},
        {"Retry Cancel: R", MB_RETRYCANCEL, {{'R', false, false, 'r'}}, IDRETRY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(c.type, c.presses), c.result) << c.what;
    }
}

TEST_F(Boxes, AFailedBoxGivesZeroAndMakesNothing) {
    faults::FailNth("MessageBox", 1);
    // Failure is 0 here, unlike the -1 of DialogBox.
    EXPECT_EQ(MessageBox(HWND{}, "x", "y", MB_OK), 0);
    EXPECT_EQ(accounting::Live(accounting::Kind::Window), 0);
}

TEST_F(Boxes, CentredSizedToTheWrappedTextWithTheIconAndCaption) {
    std::string text = "Short first line\n";
    // 30 times 5 characters make a line of 150, too long for the width allowed below, so it has to
    // wrap.
    for (int i = 0; i < 30; ++i) text += "word ";
    RECT box{}, client{};
    std::string caption;
    bool iconShown = false;
    Later(10, [&] {
        const HWND b = GetActiveWindow();
        box = ScreenRect(b);
        GetClientRect(b, &client);
        caption = TextOf(b);
        // The hand icon's red shows at the box's top left.
        const kernel::IconImage* icon = kernel::IconImageOf(LoadIcon(HINSTANCE{}, IDI_HAND));
        ASSERT_TRUE(icon);
        for (int y = box.top; y < box.top + 80; ++y) {
            for (int x = box.left; x < box.left + 80; ++x) {
                // Takes the colour of the icon's pixel at row 16, column 16, and looks for it
                // anywhere in the corner, so the test does not depend on the icon's exact place.
                iconShown = iconShown || ScreenAt(x, y) == icon->colour[16 * 32 + 16];
            }
        }
        PostMessage(b, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(MessageBox(HWND{}, text.c_str(), nullptr, MB_OK | MB_ICONHAND), IDOK);
    // A null caption is replaced by "Error".
    EXPECT_EQ(caption, "Error");
    EXPECT_TRUE(iconShown);
    // The centre of a 640 by 480 screen; the tolerance of 1 allows for odd sizes.
    EXPECT_NEAR((box.left + box.right) / 2, 320, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, 240, 1);
    EXPECT_LE(client.right, 640 * 5 / 8 + 100);  // wrapped, not one long line
    EXPECT_GT(client.bottom, 3 * 16);            // at least three lines and the buttons
}

TEST_F(Boxes, TheOwnerIsDisabledMeanwhileAndTheHookSeesMessageBoxMessages) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND owner = CreateWindowEx(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND{},
                                      HMENU{}, HINSTANCE{1}, nullptr);
    // Static because a lambda used as a HOOKPROC cannot capture. It keeps its contents between
    // runs, hence the clear.
    static std::vector<int> codes;
    codes.clear();
    const HOOKPROC hook = [](int code, WPARAM, LPARAM) -> LRESULT {
        codes.push_back(code);
        return 0;
    };
    SetWindowsHook(WH_MSGFILTER, hook);
    bool disabled = false;
    // Runs at 5, before the Return that Show queues at 10 closes the box.
    Later(5, [&] { disabled = !IsWindowEnabled(owner); });
    EXPECT_EQ(Show(MB_OK, {{VK_RETURN}}, owner), IDOK);
    UnhookWindowsHook(WH_MSGFILTER, hook);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // Needed before the loop, which would pass without checking anything if the hook had never
    // been called.
    ASSERT_FALSE(codes.empty());
    for (int c : codes) EXPECT_EQ(c, MSGF_MESSAGEBOX);
}

}  // namespace
}  // namespace vok::test
