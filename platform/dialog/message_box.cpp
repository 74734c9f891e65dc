// Message boxes: a modal dialog the platform builds itself in the system font, the text
// word-wrapped and the box sized to fit it, the stock icon at its left, the buttons centred
// under it, the whole box centred on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog/internal.h"
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"

namespace vok::dialog {
namespace {

// Puts up a modal box and returns the id of the button that ended it, or 0 on failure. The type
// flags pick a button list and an icon, LayOut turns the measured text into client rectangles, and
// Build creates the window and its controls from them. Build also stores the flags in DWL_USER,
// where MessageBoxProc reads them back on each message to find the default button and judge
// commands. Build and MessageBoxProc both call ButtonsOf, so its order fixes the row on screen and
// the meaning of the default index.
struct ButtonSpec {
    int id;
    const char* text;
};

// The buttons of each kind, left to right.
std::vector<ButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        // MB_OK and any unlisted kind end up here, so the list is never empty and index 0 is
        // always valid.
        default:
            return {{IDOK, "OK"}};
    }
}

LPCSTR IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

// Line breaks at the very end show no empty line.
std::string Trimmed(const char* text) {
    // A null text counts as empty.
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Rectangles are in client coordinates, with the buttons in the order of ButtonsOf. The icon
// rectangle is filled in even when there is no icon.
struct Layout {
    SIZE client;
    RECT icon;
    RECT text;
    std::vector<RECT> buttons;
};

Layout LayOut(const std::string& text, const std::string& caption, bool hasIcon, int buttonCount,
              int widestLabel) {
    const int font = gdi::kSystemFont;
    const SIZE u = BaseUnits(font);
    const int margin = u.cx * 2, gap = u.cx * 2;
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int iconSpace = hasIcon ? iconSize + gap : 0;
    // The text may take five eighths of the screen less the icon's space, but no less than 16
    // units. On a 640 pixel screen with a 32 pixel icon and u.cx of 8, that is 400 - 48 = 352.
    const int maxText = std::max(u.cx * 16, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 - iconSpace);
    int textWidth = 0;
    const std::vector<text::TextLine> lines =
        text::WrapText(font, text.c_str(), static_cast<int>(text.size()), maxText);
    for (const text::TextLine& l : lines) textWidth = std::max(textWidth, l.width);
    // Text that wraps to no lines still takes one row.
    const int textHeight = static_cast<int>(std::max<std::size_t>(lines.size(), 1)) * u.cy;

    Layout out;
    const int contentHeight = std::max(textHeight, hasIcon ? iconSize : 0);
    out.icon = RECT{margin, margin, margin + iconSize, margin + iconSize};
    // Text shorter than the icon is centred beside it; taller text starts at the margin, level
    // with the icon's top.
    const int textTop = margin + (contentHeight - textHeight) / 2;
    out.text =
        RECT{margin + iconSpace, textTop, margin + iconSpace + textWidth, textTop + textHeight};

    // All buttons share one width, set by the widest label. With u.cx of 8, a 50 pixel label gives
    // 74, and short labels give the minimum of 64.
    const int bw = std::max(u.cx * 8, widestLabel + u.cx * 3);
    const int bh = u.cy * 3 / 2 + 2;
    const int bgap = u.cx * 3 / 2;
    const int rowWidth = buttonCount * bw + (buttonCount - 1) * bgap;
    const int captionWidth =
        text::MeasureText(font, caption.c_str(), -1).cx + GetSystemMetrics(SM_CYCAPTION) + 2 * u.cx;
    // The widest of text, button row and caption decides. Only the button row is then centred;
    // icon and text stay at the left.
    out.client.cx = std::max({out.text.right + margin, rowWidth + 2 * margin, captionWidth});
    const int rowTop = margin + contentHeight + u.cy * 3 / 4;
    int x = (out.client.cx - rowWidth) / 2;
    for (int i = 0; i < buttonCount; ++i, x += bw + bgap)
        out.buttons.push_back(RECT{x, rowTop, x + bw, rowTop + bh});
    out.client.cy = rowTop + bh + u.cy * 3 / 4;
    return out;
}

int DefaultIndex(UINT type, int count) {
    // The default button sits in bits 8 to 11: MB_DEFBUTTON3 is 0x200, giving index 2. A Yes/No
    // box has no third button, so it falls back to the first.
    const int index = static_cast<int>((type & MB_DEFMASK) >> 8);
    return index < count ? index : 0;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    const UINT type = static_cast<UINT>(GetWindowLong(box, DWL_USER));
    if (message == WM_INITDIALOG) {
        const std::vector<ButtonSpec> buttons = ButtonsOf(type);
        const ButtonSpec& def =
            buttons[static_cast<std::size_t>(DefaultIndex(type, static_cast<int>(buttons.size())))];
        SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(def.id), 0);
        FocusControl(box, GetDlgItem(box, def.id), false);
        // FALSE tells the dialog manager that the focus is already set.
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    // The icon and text controls have id -1, which arrives as 0xFFFF; the signed cast restores it
    // so that the next test can reject it.
    const int id = static_cast<std::int16_t>(wParam);
    // Only an id that has a control ends the box, so IDCANCEL from Escape or Close is ignored in a
    // Yes/No box.
    if (GetDlgItem(box, id) && id != -1) {
        EndDialog(box, id);
    } else if (id == IDCANCEL && (type & MB_TYPEMASK) == MB_OK) {
        EndDialog(box, IDOK);  // Escape closes a box that has only OK
    }
    return TRUE;
}

// Without a Cancel button Escape and Close do nothing, except in a box that has only OK.
bool CloseAllowed(UINT type) {
    const UINT kind = type & MB_TYPEMASK;
    return kind == MB_OK || kind == MB_OKCANCEL || kind == MB_YESNOCANCEL || kind == MB_RETRYCANCEL;
}

HWND Build(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    const std::vector<ButtonSpec> buttons = ButtonsOf(type);
    int widest = 0;
    for (const ButtonSpec& b : buttons)
        widest = std::max(widest, text::MeasureMnemonicText(gdi::kSystemFont, b.text, -1).cx);
    const LPCSTR iconName = IconOf(type);
    // If the stock icon fails to load, the box is laid out without one.
    const HICON icon = iconName ? LoadIcon(HINSTANCE{}, iconName) : HICON{};
    const Layout l = LayOut(text, caption, icon.h != 0, static_cast<int>(buttons.size()), widest);

    DialogLayout layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    layout.caption = caption;
    layout.fontId = gdi::kSystemFont;
    layout.font = HFONT(GetStockObject(SYSTEM_FONT));
    layout.client = l.client;
    const RECT in = FrameInsets(layout.style, WS_EX_DLGMODALFRAME);
    // The layout covers the client area alone, so the frame is added before centring.
    const SIZE window{l.client.cx + in.left + in.right, l.client.cy + in.top + in.bottom};
    layout.where = POINT{(GetSystemMetrics(SM_CXSCREEN) - window.cx) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - window.cy) / 2};
    const HWND box =
        CreateDialogWindow(layout, IsWindow(owner) ? owner : HWND{}, HINSTANCE{}, MessageBoxProc);
    if (!box) return HWND{};
    SetWindowLong(box, DWL_USER, static_cast<LONG>(type));
    const DWORD child = WS_CHILD | WS_VISIBLE;
    bool ok = true;
    if (icon) {
        const HWND i = AddControl(box, HINSTANCE{}, kStaticClass, "", child | SS_ICON, -1, l.icon);
        if (i) SendMessage(i, STM_SETICON, icon.h, 0);
        ok = i.h != 0;
    }
    // SS_NOPREFIX shows an ampersand in the message as it is, whereas in button labels it marks
    // the mnemonic.
    ok = ok && AddControl(box, HINSTANCE{}, kStaticClass, text.c_str(),
                          child | SS_LEFT | SS_NOPREFIX, -1, l.text)
                       .h != 0;
    for (std::size_t i = 0; ok && i < buttons.size(); ++i) {
        const DWORD kind =
            static_cast<int>(i) == DefaultIndex(type, static_cast<int>(buttons.size()))
                ? BS_DEFPUSHBUTTON
                : BS_PUSHBUTTON;
        ok = AddControl(box, HINSTANCE{}, kButtonClass, buttons[i].text,
                        child | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | kind, buttons[i].id,
                        l.buttons[i])
                 .h != 0;
    }
    // One failed control discards the whole box, so a partly built one is never shown to the user.
    if (!ok) {
        DestroyWindow(box);
        return HWND{};
    }
    // SystemCommand checks this item and drops SC_CLOSE while it is greyed.
    if (!CloseAllowed(type)) EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_GRAYED);
    return box;
}

}  // namespace

}  // namespace vok::dialog

using namespace vok::dialog;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (vok::faults::ShouldFail("MessageBox")) return 0;
    InstallDialogManager();
    const HWND box = Build(owner, Trimmed(text), caption ? caption : "Error", type);
    if (!box) return 0;
    // The beep comes after Build, so a box that could not be made stays silent.
    MessageBeep(type & MB_ICONMASK);
    const int result = RunModal(box, true, 0, MSGF_MESSAGEBOX);
    // Negative results become 0, the same failure value as above.
    return result > 0 ? result : 0;
}
