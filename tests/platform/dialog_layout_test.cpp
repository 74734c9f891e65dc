// Dialogs laid out from their templates: dialog units of the template's font, the client area's
// size, the place relative to the owner or the screen, and icon controls that size themselves.
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

// Helpers for measuring a dialog while it is on the screen: WhileUp runs it and hands it to a
// probe, and InClient turns screen positions into client ones for comparison with the template.
class Layout : public DialogTest {
  protected:
    // Runs dialog 1 and gives what `probe` found while it was up.
    template <class Probe>
    void WhileUp(HWND owner, Probe probe) {
        // Capturing by reference works because Run does not return before this has ended the
        // dialog. The result 1 checked below shows that the dialog was ended from here.
        Later(10, [&] {
            probe(CurrentDialog());
            EndDialog(CurrentDialog(), 1);
        });
        ASSERT_EQ(Run(1, owner), 1);
    }
    // A control's rectangle in its dialog's client coordinates.
    static RECT InClient(HWND dialog, HWND control) {
        RECT r = ScreenRect(control);
        // The client area's origin on the screen; subtracting it takes frame and caption out of
        // the result.
        POINT o{0, 0};
        ClientToScreen(dialog, &o);
        return RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
    }
};

// Uses EXPECT for each edge, so one failure still reports the other three.
void ExpectRect(const RECT& got, const RECT& want, const char* what) {
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
}

// These sizes are the factors for the conversions in the tests below: a horizontal unit is a
// quarter of the width, a vertical one an eighth of the height.
TEST_F(Layout, BaseUnitsOfTheDialogFontAndTheSystemFont) {
    const SIZE dialogFont = dialog::BaseUnits(gdi::kDialogFont);
    const SIZE systemFont = dialog::BaseUnits(gdi::kSystemFont);
    EXPECT_EQ(dialogFont.cx, 6);
    EXPECT_EQ(dialogFont.cy, 13);
    EXPECT_EQ(systemFont.cx, 8);
    EXPECT_EQ(systemFont.cy, 16);
}

TEST_F(Layout, ControlsAndClientAreaInDialogUnitsOfTheTemplatesFont) {
    struct Case {
        bool dialogFont;
        // The RECT is borrowed for four numbers: `right` and `bottom` hold width and height here,
        // while in `pixels` they are true edges.
        RECT control;  // dialog units: x, y, width, height
        RECT pixels;   // in the client area
        SIZE client;
    };
    // Dialog font 6 x 13: x * 6 / 4, y * 13 / 8; system font 8 x 16: x * 2, y * 2.
    const Case cases[] = {
        {true, {10, 16, 40, 24}, {15, 26, 75, 65}, {240, 162}},
        {true, {3, 3, 31, 9}, {4, 4, 50, 18}, {240, 162}},
        {false, {10, 16, 40, 24}, {20, 32, 100, 80}, {320, 200}},
    };
    for (const Case& c : cases) {
        Templates({Dialog({Button("X", 7, c.control.left, c.control.top, BS_PUSHBUTTON, WS_TABSTOP,
                                  c.control.right, c.control.bottom)},
                          160, 100, kDialogStyle, c.dialogFont)});
        WhileUp(HWND{}, [&](HWND d) {
            RECT client;
            GetClientRect(d, &client);
            EXPECT_EQ(client.right, c.client.cx);
            EXPECT_EQ(client.bottom, c.client.cy);
            ExpectRect(InClient(d, GetDlgItem(d, 7)), c.pixels,
                       c.dialogFont ? "dialog font" : "system font");
            RECT mapped{c.control.left, c.control.top, c.control.left + c.control.right,
                        c.control.top + c.control.bottom};
            MapDialogRect(d, &mapped);
            // Only the left and top are compared, since edges mapped directly can differ by a
            // pixel from position plus scaled size, as in the second case.
            EXPECT_EQ(mapped.left, c.pixels.left);
            EXPECT_EQ(mapped.top, c.pixels.top);
        });
        // Drops this round's module before the next round calls Templates again with another
        // layout.
        kernel::UnregisterModule(instance);
    }
}

TEST_F(Layout, PlacedFromTheOwnersClientOriginOrTheScreenAndKeptOnTheScreen) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    ASSERT_TRUE(RegisterClass(&wc));
    // A plain popup has no frame or caption, so its client origin is its window position, 100, 50.
    const HWND owner = CreateWindowEx(0, "Owner", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 200,
                                      HWND{}, HMENU{}, HINSTANCE{1}, nullptr);
    struct Case {
        HWND owner;
        POINT units;   // the template's x, y
        POINT expect;  // the window's top left on the screen
    };
    // 20, 16 units are 30, 26 pixels, and the owner's origin added to that gives 130, 76. The last
    // two are moved back onto the 640 x 480 screen: -75 becomes 0, and a window of 250 x 191 can
    // start no further than 390, 289.
    const Case cases[] = {
        {HWND{}, {20, 16}, {30, 26}},
        {owner, {20, 16}, {130, 76}},
        {HWND{}, {-50, -50}, {0, 0}},                 // off the top left
        {owner, {600, 600}, {640 - 250, 480 - 191}},  // off the bottom right
    };
    for (const Case& c : cases) {
        Templates({Dialog({Button("OK", IDOK, 5, 5)}, 160, 100, kDialogStyle, true, c.units.x,
                          c.units.y)});
        WhileUp(c.owner, [&](HWND d) {
            const RECT r = ScreenRect(d);
            EXPECT_EQ(r.left, c.expect.x) << c.units.x;
            EXPECT_EQ(r.top, c.expect.y) << c.units.y;
        });
        kernel::UnregisterModule(instance);
    }
}

TEST_F(Layout, TheModalFrameAndCaptionSurroundTheClientArea) {
    Templates({Dialog({Button("OK", IDOK, 5, 5)})});
    WhileUp(HWND{}, [&](HWND d) {
        RECT window = ScreenRect(d), client;
        GetClientRect(d, &client);
        POINT o{0, 0};
        ClientToScreen(d, &o);
        // The width expected at the left, right and bottom. The top has the caption as well, less
        // one pixel.
        const int frame = GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
        EXPECT_EQ(o.x - window.left, frame);
        EXPECT_EQ(o.y - window.top, frame - 1 + GetSystemMetrics(SM_CYCAPTION));
        EXPECT_EQ(window.right - (o.x + client.right), frame);
        EXPECT_EQ(window.bottom - (o.y + client.bottom), frame);
        char caption[16];
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Test");
    });
}

TEST_F(Layout, AnIconControlTakesTheIconsSize) {
    // One control starts with no size and the other at 40 x 40 units, so the test sees the icon
    // both enlarge and shrink a control.
    Templates(
        {Dialog({Control("STATIC", "", 108, SS_ICON, 3, 3, 0, 0),
                 Control("STATIC", "", 109, SS_ICON, 40, 3, 40, 40), Button("OK", IDOK, 5, 60)})});
    WhileUp(HWND{}, [&](HWND d) {
        const HWND empty = GetDlgItem(d, 108), big = GetDlgItem(d, 109);
        EXPECT_EQ(ScreenRect(empty).right - ScreenRect(empty).left, 0);
        const HICON hand = LoadIcon(HINSTANCE{}, IDI_HAND);
        const HICON question = LoadIcon(HINSTANCE{}, IDI_QUESTION);
        // STM_SETICON returns the icon it replaces: 0 for the first one, then the hand when the
        // question mark takes its place.
        EXPECT_EQ(SendMessage(empty, STM_SETICON, hand.h, 0), 0);
        EXPECT_EQ(SendMessage(empty, STM_SETICON, question.h, 0), hand.h);
        EXPECT_EQ(SendMessage(empty, STM_GETICON, 0, 0), question.h);
        SendMessage(big, STM_SETICON, hand.h, 0);
        // Both controls end at 32 x 32 whatever size the template gave them.
        for (HWND h : {empty, big}) {
            const RECT r = ScreenRect(h);
            EXPECT_EQ(r.right - r.left, 32);
            EXPECT_EQ(r.bottom - r.top, 32);
        }
    });
}

}  // namespace
}  // namespace vok::test
