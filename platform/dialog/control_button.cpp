// The "BUTTON" class: push buttons, check boxes, radio buttons and group boxes. A button is
// pressed while the mouse holds it down over it or Space is held, and clicks when released
// there; automatic kinds change their own state before the parent hears BN_CLICKED.
#include <map>

#include "platform/dialog/internal.h"
#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"

namespace vok::dialog {
namespace {

// pressed is how the button looks; tracking and spaceDown record which input put it down. A
// release counts as a click only if the matching flag was set here and the button still looks
// pressed.
struct ButtonState {
    UINT check = 0;  // 0, 1, or 2 for the third state
    bool pressed = false;
    bool focused = false;
    bool tracking = false;  // the mouse went down on it and holds the capture
    bool spaceDown = false;
};

// Entries are reset in WM_CREATE and forgotten in WM_NCDESTROY.
PerWindow<ButtonState> states;

ButtonState& StateOf(HWND h) {
    return states[h];
}

constexpr int kBoxSize = 13;  // check box square and radio circle
constexpr int kTextGap = 4;   // between the box and the text

// The radio button's circle, 12 pixels across: 'o' the black ring, '.' the white inside,
// '#' the dot of a checked button (white when unchecked).
constexpr const char* kRadio[] = {
    "    oooo    ", "  oo....oo  ", " o........o ", " o...##...o ", "o...####...o", "o..######..o",
    "o..######..o", "o...####...o", " o...##...o ", " o........o ", "  oo....oo  ", "    oooo    ",
};
// Must match kRadio, which has 12 rows of 12 characters.
constexpr int kRadioSize = 12;

bool IsCheckKind(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

// No erase is asked for, because Paint fills the whole client area itself.
void Redraw(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
}

void SetPressed(HWND h, bool pressed) {
    ButtonState& s = StateOf(h);
    // Mouse moves and key repeats call this over and over; only a real change causes a repaint.
    if (s.pressed == pressed) return;
    s.pressed = pressed;
    Redraw(h);
}

std::string TextOf(HWND h) {
    const user::Window* w = user::Find(h);
    return w ? w->text : std::string();
}

// The text's box when drawn from (x, y), for the focus rectangle.
RECT TextBox(HDC dc, int x, int y, const std::string& text) {
    const SIZE size = text::MeasureMnemonicText(gdi::SelectedFontId(dc), text.c_str(), -1);
    return RECT{x, y, x + size.cx, y + size.cy};
}

RECT Inflate(const RECT& r, int d) {
    return RECT{r.left - d, r.top - d, r.right + d, r.bottom + d};
}

// An enabled button uses the colour the DC holds at the moment, so the DC must be prepared before
// the label is drawn.
COLORREF TextColour(HWND h, HDC dc) {
    return IsWindowEnabled(h) ? GetTextColor(dc) : text::kGrayTextColour;
}

void PaintPush(HWND h, HDC dc, const RECT& client, const ButtonState& s) {
    PushButtonFrame(dc, client, s.pressed, TypeOf(h) == BS_DEFPUSHBUTTON);
    const std::string label = TextOf(h);
    const int fontHeight = text::Font(gdi::SelectedFontId(dc)).height;
    // The label moves one pixel right and down while pressed, and the focus rectangle moves with
    // it because it is worked out from the same line.
    const int shift = s.pressed ? 1 : 0;
    // Centred by the font's height: in a client area 23 high with a font 13 high, the text starts
    // at 5, or at 6 when pressed.
    const RECT line{client.left + 2 + shift,
                    client.top + (client.bottom - client.top - fontHeight) / 2 + shift,
                    client.right - 2 + shift, client.bottom - 2 + shift};
    DrawControlText(dc, line, label.c_str(), TextAlign::Center, false, true, TextColour(h, dc));
    if (!s.focused || label.empty()) return;
    const SIZE size = text::MeasureMnemonicText(gdi::SelectedFontId(dc), label.c_str(), -1);
    // Repeats the centring of the label to find where its text begins: with line from 2 to 73 and
    // text 30 wide, x is 2 + 41 / 2 = 22.
    const int x = line.left + (line.right - line.left - size.cx) / 2;
    // Around the text but on the face, clear of the highlight and the shadow.
    const int heavy = TypeOf(h) == BS_DEFPUSHBUTTON ? 1 : 0;
    RECT focus = Inflate(RECT{x, line.top, x + size.cx, line.top + size.cy}, 2);
    // A long label would push the rectangle onto the frame, so it is held 3 pixels inside the
    // edges, or 4 for a default button.
    focus.left = std::max(focus.left, client.left + 3 + heavy);
    focus.top = std::max(focus.top, client.top + 3 + heavy);
    focus.right = std::min(focus.right, client.right - 3 - heavy);
    focus.bottom = std::min(focus.bottom, client.bottom - 3 - heavy);
    FocusRect(dc, focus);
}

void PaintCheckMark(HDC dc, const RECT& box, UINT check, bool pressed) {
    Fill(dc, box, kWhite);
    Frame(dc, box, kBlack);
    // Pressing thickens the border inwards by one pixel; the X starts at offset 2 and so stays
    // clear of it.
    if (pressed) Frame(dc, Inflate(box, -1), kBlack);
    if (check == 0) return;
    // The third state shows the same X in the shadow colour.
    const COLORREF ink = check == 2 ? kShadow : kBlack;
    // An X from corner to corner, as check boxes of the time show it.
    for (int i = 2; i < kBoxSize - 2; ++i) {
        // Both strokes are laid one pixel per row for i from 2 to 10. The box is 13 wide, so at i
        // = 6 they meet in its middle pixel.
        Fill(dc, RECT{box.left + i, box.top + i, box.left + i + 1, box.top + i + 1}, ink);
        const int x = box.right - 1 - i;
        Fill(dc, RECT{x, box.top + i, x + 1, box.top + i + 1}, ink);
    }
}

void PaintRadioMark(HDC dc, int left, int top, bool checked, bool pressed) {
    for (int y = 0; y < kRadioSize; ++y) {
        for (int x = 0; x < kRadioSize; ++x) {
            const char c = kRadio[y][x];
            // Blanks are left alone, so the background Paint filled in shows around the circle.
            if (c == ' ') continue;
            COLORREF colour = c == 'o' ? kBlack : kWhite;
            if (c == '#' && checked) colour = kBlack;
            if (c == '.' && pressed) colour = kFace;
            Fill(dc, RECT{left + x, top + y, left + x + 1, top + y + 1}, colour);
        }
    }
}

void PaintCheckOrRadio(HWND h, HDC dc, const RECT& client, const ButtonState& s) {
    const user::Window* w = user::Find(h);
    const bool leftText = w && (w->style & BS_LEFTTEXT);
    const bool radio = IsRadioButton(h);
    const int size = radio ? kRadioSize : kBoxSize;
    const int boxTop = client.top + (client.bottom - client.top - size) / 2;
    // With the text on the left, the mark sits at the right edge. In a client area 100 wide a
    // check box then covers 87 to 100 and the text 0 to 83; otherwise the box covers 0 to 13 and
    // the text starts at 17.
    const int boxLeft = leftText ? client.right - size : client.left;
    if (radio) {
        PaintRadioMark(dc, boxLeft, boxTop, s.check != 0, s.pressed);
    } else {
        PaintCheckMark(dc, RECT{boxLeft, boxTop, boxLeft + size, boxTop + size}, s.check,
                       s.pressed);
    }
    const std::string label = TextOf(h);
    const int fontHeight = text::Font(gdi::SelectedFontId(dc)).height;
    const int textLeft = leftText ? client.left : client.left + size + kTextGap;
    const int textTop = client.top + (client.bottom - client.top - fontHeight) / 2;
    const RECT line{textLeft, textTop, leftText ? boxLeft - kTextGap : client.right,
                    textTop + fontHeight};
    DrawControlText(dc, line, label.c_str(), TextAlign::Left, false, true, TextColour(h, dc));
    if (s.focused && !label.empty()) {
        RECT focus = Inflate(TextBox(dc, textLeft, textTop, label), 1);
        // A label longer than the control keeps its focus rectangle within the client area.
        focus.right = std::min(focus.right, client.right);
        FocusRect(dc, focus);
    }
}

// An etched frame under the text's middle, the text cut into its top edge.
void PaintGroupBox(HWND h, HDC dc, const RECT& client) {
    const std::string label = TextOf(h);
    const int fontId = gdi::SelectedFontId(dc);
    const int fontHeight = text::Font(fontId).height;
    // The frame's top runs through the middle of the text line, so it begins half a font height
    // down.
    const int lineY = client.top + fontHeight / 2;
    Frame(dc, RECT{client.left, lineY, client.right - 1, client.bottom - 1}, kShadow);
    // Drawn one pixel right of and below the shadow frame, which gives the etched look.
    Frame(dc, RECT{client.left + 1, lineY + 1, client.right, client.bottom}, kWhite);
    // The white line's inner corner pixels would show through the shadow frame.
    Fill(dc, RECT{client.right - 2, lineY + 1, client.right - 1, client.bottom - 1}, kShadow);
    // The white frame's left edge crosses the shadow's bottom row, so that row is drawn again.
    Fill(dc, RECT{client.left + 1, client.bottom - 2, client.right - 1, client.bottom - 1},
         kShadow);
    if (label.empty()) return;
    const int x = client.left + text::Font(fontId).aveCharWidth;
    const SIZE size = text::MeasureMnemonicText(fontId, label.c_str(), -1);
    // Cuts the gap for the text, 2 pixels wider on each side. It has to come after the frames and
    // before the text.
    Fill(dc, RECT{x - 2, client.top, x + size.cx + 2, client.top + fontHeight}, GetBkColor(dc));
    DrawControlText(dc, RECT{x, client.top, client.right - 2, client.top + fontHeight},
                    label.c_str(), TextAlign::Left, false, true, TextColour(h, dc));
}

// Prepares the DC, fills the background and hands over to the painter for the button's kind. The
// font is selected first because the painters measure text with the DC's font.
void Paint(HWND h) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(h, &client);
    const HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
    // Called before any drawing, since the painters take text and background colours from the DC.
    const HBRUSH background = ControlColours(h, dc, CTLCOLOR_BTN);
    const DWORD type = TypeOf(h);
    const ButtonState s = StateOf(h);
    // The controls inside a group box lie above it, so filling all of it covers only its own
    // part of the dialog.
    FillRect(dc, &client, background);
    if (type == BS_GROUPBOX) {
        PaintGroupBox(h, dc, client);
    } else if (IsCheckKind(type) || IsRadioButton(h)) {
        PaintCheckOrRadio(h, dc, client, s);
    } else {
        PaintPush(h, dc, client, s);  // kinds this platform lacks show as push buttons
    }
    // The control's font is taken out of the DC before the DC is given back.
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

// Tells the dialog code what kind of control this is. Just the two push button kinds report
// default or not default; a group box answers as static text, and check boxes as plain buttons.
UINT DialogCode(HWND h) {
    const DWORD type = TypeOf(h);
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadioButton(h)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON;
}

bool Inside(HWND h, LPARAM lParam) {
    RECT client;
    GetClientRect(h, &client);
    // While the mouse is captured it can be left of or above the button, so the halves are read as
    // signed: 0xFFFB is -5, not 65531.
    const int x = static_cast<std::int16_t>(LOWORD(lParam));
    const int y = static_cast<std::int16_t>(HIWORD(lParam));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void MouseDown(HWND h) {
    if (TypeOf(h) == BS_GROUPBOX) return;
    if (GetFocus() != h) SetFocus(h);
    // Setting the focus sends messages whose handlers may destroy the button.
    if (!IsWindow(h)) return;
    // With the capture, the release arrives here even if the mouse has left the button.
    SetCapture(h);
    StateOf(h).tracking = true;
    SetPressed(h, true);
}

void MouseUp(HWND h, LPARAM lParam) {
    ButtonState& s = StateOf(h);
    // A release whose press began elsewhere is not a click.
    if (!s.tracking) return;
    s.tracking = false;
    ReleaseCapture();
    // Must be worked out before SetPressed clears the pressed flag.
    const bool click = s.pressed && Inside(h, lParam);
    SetPressed(h, false);
    // Comes last, with the state already settled, because the parent's handler may do anything,
    // including destroying the button.
    if (click) ClickButton(h);
}

void SetCheck(HWND h, WPARAM check) {
    ButtonState& s = StateOf(h);
    const DWORD type = TypeOf(h);
    const UINT most = (type == BS_3STATE || type == BS_AUTO3STATE) ? 2 : 1;
    // Kinds without a third state take at most 1, so a 2 sent to a plain check box is stored as 1.
    const UINT value = std::min<UINT>(check, most);
    if (s.check == value) return;
    s.check = value;
    Redraw(h);
}

void SetStyle(HWND h, WPARAM style, bool redraw) {
    user::Window* w = user::Find(h);
    if (!w) return;
    // The low 16 bits hold the button's kind and options and are replaced; the high ones, such as
    // visible and disabled, are kept. 0x50010000 with style 1 becomes 0x50010001.
    w->style = (w->style & ~0xFFFFu) | (style & 0xFFFF);
    if (redraw) Redraw(h);
}

// The other radio buttons of the button's group lose their check.
void CheckOnlyInGroup(HWND h) {
    const HWND parent = GetParent(h);
    // Walks the group from h until it comes round to h again, or until there is no further
    // control.
    for (HWND other = GetNextDlgGroupItem(parent, h, FALSE); other && other != h;) {
        if (IsRadioButton(other)) SendMessage(other, BM_SETCHECK, 0, 0);
        const HWND next = GetNextDlgGroupItem(parent, other, FALSE);
        // A control that is its own successor would keep the loop running for ever.
        if (next == other) break;
        other = next;
    }
    // Set after the others are cleared, so two buttons of the group are not checked at once by
    // this walk.
    SendMessage(h, BM_SETCHECK, 1, 0);
}

LRESULT KeyMessage(HWND h, UINT message, WPARAM wParam) {
    ButtonState& s = StateOf(h);
    if (wParam != VK_SPACE || TypeOf(h) == BS_GROUPBOX) return 0;
    if (message == WM_KEYDOWN) {
        s.spaceDown = true;
        // Held keys repeat WM_KEYDOWN; the repeats change nothing, as the button is already
        // pressed.
        SetPressed(h, true);
    } else if (s.spaceDown) {
        s.spaceDown = false;
        const bool click = s.pressed;
        SetPressed(h, false);
        if (click) ClickButton(h);
    }
    return 0;
}

LRESULT FocusMessage(HWND h, bool gained) {
    ButtonState& s = StateOf(h);
    s.focused = gained;
    if (!gained) {
        // Losing the focus abandons a press in progress: with both flags cleared, the later
        // release finds nothing to finish and no click is sent.
        s.spaceDown = false;
        if (s.tracking) {
            s.tracking = false;
            ReleaseCapture();
        }
        // Set directly instead of through SetPressed, since the redraw below happens anyway.
        s.pressed = false;
    }
    Redraw(h);
    if (gained) FocusChanged(DialogOf(GetParent(h)), h);
    return 0;
}

}  // namespace

void ClickButton(HWND h) {
    // Callers may pass a window of another class, which is ignored.
    if (!IsClass(h, kButtonClass)) return;
    switch (TypeOf(h)) {
        case BS_AUTOCHECKBOX:
            // Automatic kinds update themselves here; for the others the check is left to the
            // parent that gets BN_CLICKED.
            SendMessage(h, BM_SETCHECK, StateOf(h).check ? 0 : 1, 0);
            break;
        case BS_AUTO3STATE:
            // Steps through 0, 1, 2 and back to 0.
            SendMessage(h, BM_SETCHECK, (StateOf(h).check + 1) % 3, 0);
            break;
        case BS_AUTORADIOBUTTON:
            CheckOnlyInGroup(h);
            break;
        case BS_GROUPBOX:
            // A group box does not notify its parent.
            return;
        default:
            break;
    }
    const HWND parent = GetParent(h);
    // The check messages above may have led to the button's destruction, so it is tested again
    // before the parent is told.
    if (!parent || !IsWindow(h)) return;
    // The control's id travels in wParam; lParam holds the button's handle in its low word and the
    // notification in its high word.
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(h)),
                MAKELPARAM(h.h, BN_CLICKED));
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Starts from a clear state, whatever was kept under this handle before.
            StateOf(h) = ButtonState{};
            return 0;
        case WM_NCDESTROY:
            states.Forget(h);
            SetControlFont(h, HFONT{});
            return DefWindowProc(h, message, wParam, lParam);
        case WM_PAINT:
            Paint(h);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_GETDLGCODE:
            return DialogCode(h);
        case WM_SETFONT:
            SetControlFont(h, HFONT(wParam));
            if (lParam) Redraw(h);
            return 0;
        case WM_GETFONT:
            return ControlFont(h).h;
        case WM_SETTEXT: {
            // The default handler stores the new text, so it has to run before the redraw.
            const LRESULT r = DefWindowProc(h, message, wParam, lParam);
            Redraw(h);
            return r;
        }
        case WM_ENABLE:
            Redraw(h);
            return 0;
        case WM_SETFOCUS:
            return FocusMessage(h, true);
        case WM_KILLFOCUS:
            return FocusMessage(h, false);
        case WM_LBUTTONDOWN:
        // The second press of a fast pair arrives as a double click and is treated as an ordinary
        // press, so both presses count.
        case WM_LBUTTONDBLCLK:
            MouseDown(h);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging off the button lifts it and dragging back presses it again; the capture
            // stays throughout.
            if (StateOf(h).tracking) SetPressed(h, Inside(h, lParam));
            return 0;
        case WM_LBUTTONUP:
            MouseUp(h, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (wParam == VK_SPACE) return KeyMessage(h, message, wParam);
            return DefWindowProc(h, message, wParam, lParam);
        case WM_CHAR:
            return 0;
        case BM_GETCHECK:
            return StateOf(h).check;
        case BM_SETCHECK:
            SetCheck(h, wParam);
            return 0;
        case BM_GETSTATE:
            // The check takes the low two bits, with 4 for pressed and 8 for focused: checked,
            // pressed and focused together give 13.
            return StateOf(h).check | (StateOf(h).pressed ? 0x0004 : 0) |
                   (StateOf(h).focused ? 0x0008 : 0);
        case BM_SETSTATE:
            // Changes the look alone; no click follows from it.
            SetPressed(h, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            SetStyle(h, wParam, lParam != 0);
            return 0;
        default:
            return DefWindowProc(h, message, wParam, lParam);
    }
}

}  // namespace vok::dialog
