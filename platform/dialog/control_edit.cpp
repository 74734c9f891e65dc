// The "EDIT" class, one line: typing, Backspace and Delete, Home, End and the arrows (with
// Shift to select), the mouse, a text limit, password masking and horizontal scrolling when
// asked for. Without ES_AUTOHSCROLL a character that would not fit is refused, as is one beyond
// the limit: the control beeps and tells its parent EN_MAXTEXT.
#include <map>

#include "platform/dialog/control_edit_text.h"
#include "platform/dialog/internal.h"
#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"
#include "platform/win16_kernel.h"

namespace vok::dialog {
namespace {

// Text is laid out from this margin in three places that must agree: Paint draws from it,
// PositionAt measures mouse hits from it, and VisibleWidth subtracts it twice to decide what fits.
// Messages enter through EditProc, which changes the window's EditState and then calls Changed for
// new text or Moved for a new insertion point or selection; both scroll and ask for a repaint.
constexpr int kMargin = 2;  // between the client edge and the text, left and right

// One control's state besides its font, which is kept by SetControlFont. The flag focused decides
// whether the selection and insertion point are drawn, and tracking is true while a mouse drag
// holds the capture.
struct EditState {
    EditText text;
    char passwordChar = 0;
    int first = 0;  // the first character shown, when the text scrolls
    bool focused = false;
    bool tracking = false;
};

PerWindow<EditState> states;

// The reference is good only while the window lives, because WM_NCDESTROY forgets the entry. Code
// that has sent a message to the parent must check IsWindow before using the state again.
EditState& StateOf(HWND h) {
    return states[h];
}

// An unknown window has style 0, so each style test on it fails.
DWORD StyleOf(HWND h) {
    const user::Window* w = user::Find(h);
    return w ? w->style : 0;
}

int FontIdOf(HWND h) {
    return gdi::FontIdOf(ControlFont(h));
}

// What the user sees: the text, or as many password characters.
std::string Shown(const EditState& s, const std::string& text) {
    // One mask character stands for each real one, so positions in the text are also valid in the
    // shown string.
    return s.passwordChar ? std::string(text.size(), s.passwordChar) : text;
}

// The range is half open, from included and to excluded. An empty or reversed range has width 0
// and is not measured.
int WidthOf(HWND h, const std::string& shown, int from, int to) {
    if (to <= from) return 0;
    return text::MeasureText(FontIdOf(h), shown.c_str() + from, to - from).cx;
}

int VisibleWidth(HWND h) {
    RECT client;
    GetClientRect(h, &client);
    return std::max(0, client.right - 2 * kMargin);
}

// Keeps the insertion point in view of a scrolling control.
void ScrollToCaret(HWND h, EditState& s) {
    // Text that cannot scroll is shown from its first character.
    if (!(StyleOf(h) & ES_AUTOHSCROLL)) {
        s.first = 0;
        return;
    }
    const std::string shown = Shown(s, s.text.Text());
    const int caret = s.text.Caret();
    const int width = VisibleWidth(h);
    // Moving left of the view brings the insertion point to the left edge. Moving right drops
    // characters from the left until the rest fits: with characters 8 wide, room for 40 and the
    // insertion point at 7, first goes from 0 to 2.
    if (caret < s.first) s.first = caret;
    while (s.first < caret && WidthOf(h, shown, s.first, caret) > width) ++s.first;
    s.first = std::min(s.first, s.text.Length());
}

void Notify(HWND h, WORD code) {
    const HWND parent = GetParent(h);
    if (parent) {
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(h)),
                    MAKELPARAM(h.h, code));
    }
}

void Redraw(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
}

// EN_UPDATE goes out before the repaint is requested and EN_CHANGE after it. The parent may
// destroy the control while handling the first, hence the check between them.
void Changed(HWND h) {
    EditState& s = StateOf(h);
    ScrollToCaret(h, s);
    Notify(h, EN_UPDATE);
    if (!IsWindow(h)) return;
    Redraw(h);
    Notify(h, EN_CHANGE);
}

void Moved(HWND h) {
    ScrollToCaret(h, StateOf(h));
    Redraw(h);
}

void Refuse(HWND h) {
    MessageBeep(0);
    Notify(h, EN_MAXTEXT);
}

std::string Cased(HWND h, std::string chars) {
    const DWORD style = StyleOf(h);
    // The strings are changed in place, so their length stays the same. With both styles set,
    // lower case wins because it runs last.
    if (style & ES_UPPERCASE) AnsiUpper(chars.data());
    if (style & ES_LOWERCASE) AnsiLower(chars.data());
    return chars;
}

// Typed or pasted characters in place of the selection, within the limit and, without
// horizontal scrolling, within the control's width.
bool Insert(HWND h, const std::string& typed) {
    EditState& s = StateOf(h);
    const std::string chars = Cased(h, typed);
    // Insertion is all or nothing: if the whole string does not fit, the text and selection stay
    // as they were and the caller decides whether to beep.
    if (!s.text.WithinLimit(chars)) return false;
    if (!(StyleOf(h) & ES_AUTOHSCROLL)) {
        // The width test uses the whole resulting text as displayed, so a password is measured by
        // its mask characters.
        const std::string after = Shown(s, s.text.WithReplaced(chars));
        if (WidthOf(h, after, 0, static_cast<int>(after.size())) > VisibleWidth(h)) return false;
    }
    s.text.Replace(chars);
    Changed(h);
    return true;
}

void TypeChar(HWND h, unsigned char c) {
    if (!IsWindowEnabled(h)) return;
    EditState& s = StateOf(h);
    // Backspace is handled ahead of the control character test, which would otherwise discard it.
    // At the start of the text it does nothing and does not beep.
    if (c == '\b') {
        if (s.text.DeleteBack()) Changed(h);
        return;
    }
    // The character is unsigned, so codes from 0x80 up are not negative here and count as text.
    if (c < 0x20 || c == 0x7F) return;  // other control characters are not text
    if (!Insert(h, std::string(1, static_cast<char>(c)))) Refuse(h);
}

// False for keys the edit leaves to the default processing.
bool KeyDown(HWND h, WPARAM vk) {
    EditState& s = StateOf(h);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int caret = s.text.Caret();
    switch (vk) {
        case VK_LEFT:
            // Without Shift, a selection collapses to its start first.
            if (!shift && s.text.HasSelection()) {
                s.text.MoveTo(s.text.SelStart(), false);
            } else {
                // At position 0 this asks for -1, which MoveTo clamps back to 0; the right arrow
                // relies on the same clamp at the end.
                s.text.MoveTo(caret - 1, shift);
            }
            break;
        case VK_RIGHT:
            if (!shift && s.text.HasSelection()) {
                s.text.MoveTo(s.text.SelEnd(), false);
            } else {
                s.text.MoveTo(caret + 1, shift);
            }
            break;
        case VK_HOME:
            s.text.MoveTo(0, shift);
            break;
        case VK_END:
            s.text.MoveTo(s.text.Length(), shift);
            break;
        case VK_DELETE:
            // Changed already scrolls and redraws, so this case returns without Moved. The key
            // counts as handled even when there was nothing to delete.
            if (s.text.DeleteForward()) Changed(h);
            return true;
        default:
            return false;
    }
    Moved(h);
    return true;
}

// The character boundary nearest to a client x.
int PositionAt(HWND h, int x) {
    const EditState& s = StateOf(h);
    const std::string shown = Shown(s, s.text.Text());
    int left = kMargin;
    for (int i = s.first; i < s.text.Length(); ++i) {
        const int w = WidthOf(h, shown, i, i + 1);
        // The left half of a character belongs to the boundary before it and the right half to the
        // one after. For a first character 8 wide starting at 2, x = 5 gives its own index and x =
        // 6 the next.
        if (x < left + w / 2) return i;
        left += w;
    }
    return s.text.Length();
}

int ClientX(LPARAM lParam) {
    // The coordinate is signed: with the mouse captured it can lie left of the control, and 0xFFFB
    // must be read as -5, not 65531.
    return static_cast<std::int16_t>(LOWORD(lParam));
}

void MouseDown(HWND h, LPARAM lParam, bool dbl) {
    if (GetFocus() != h) SetFocus(h);
    // Focus handlers run inside SetFocus and may destroy the control or move the focus elsewhere,
    // so the click goes on only if the control still has it.
    if (!IsWindow(h) || GetFocus() != h) return;
    EditState& s = StateOf(h);
    const int at = PositionAt(h, ClientX(lParam));
    if (dbl) {
        s.text.SelectWordAt(at);
    } else {
        // The press sets the anchor, unless Shift keeps the old one, and later moves extend from
        // there. A double click selects a word and starts no drag.
        s.text.MoveTo(at, GetKeyState(VK_SHIFT) < 0);
        SetCapture(h);
        s.tracking = true;
    }
    Moved(h);
}

void MouseMove(HWND h, LPARAM lParam) {
    EditState& s = StateOf(h);
    if (!s.tracking) return;
    const int at = PositionAt(h, ClientX(lParam));
    // Movement within the same character boundary needs no repaint.
    if (at == s.text.Caret()) return;
    s.text.MoveTo(at, true);
    Moved(h);
}

void MouseUp(HWND h) {
    EditState& s = StateOf(h);
    if (!s.tracking) return;
    s.tracking = false;
    ReleaseCapture();
}

// A half-open run of characters drawn in one style.
struct Segment {
    int from;
    int to;
    bool selected;
};

// Draws one run at x and moves x past it, so consecutive runs join without a gap. A selected run
// also fills its own box, in white on black.
void DrawSegment(HWND h, HDC dc, const RECT& client, const std::string& shown, int top, int* x,
                 const Segment& seg, COLORREF ink) {
    if (seg.to <= seg.from) return;
    const int width = WidthOf(h, shown, seg.from, seg.to);
    const int height = text::Font(FontIdOf(h)).height;
    text::LineRequest line;
    line.x = *x;
    line.y = top;
    line.text = shown.c_str() + seg.from;
    line.count = seg.to - seg.from;
    const RECT box{*x, top, *x + width, top + height};
    line.clip = &client;
    if (seg.selected) {
        line.opaque = &box;
        line.backgroundColour = kBlack;
        line.textColour = kWhite;
    } else {
        line.textColour = ink;
    }
    text::DrawLine(dc, line);
    *x += width;
}

void Paint(HWND h) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(h, &client);
    const HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
    // ControlColours must run before the text colour is read below, since the parent may set it on
    // this dc.
    FillRect(dc, &client, ControlColours(h, dc, CTLCOLOR_EDIT));
    const EditState& s = StateOf(h);
    const bool enabled = IsWindowEnabled(h);
    const COLORREF ink = enabled ? GetTextColor(dc) : text::kGrayTextColour;
    const std::string shown = Shown(s, s.text.Text());
    const int height = text::Font(FontIdOf(h)).height;
    const int top = std::max(0, (client.bottom - height) / 2);
    const bool showSelection = s.focused && enabled && s.text.HasSelection();
    // Both ends are limited to the visible part. With first at 5 and a selection from 2 to 8, the
    // three runs are 5 to 5, which is empty, 5 to 8 selected, and 8 to the end.
    const int selStart = std::max(s.first, s.text.SelStart());
    const int selEnd = std::max(s.first, s.text.SelEnd());
    const RECT textArea{kMargin, 0, client.right - kMargin, client.bottom};
    int x = kMargin;
    const int end = s.text.Length();
    if (showSelection) {
        DrawSegment(h, dc, textArea, shown, top, &x, {s.first, selStart, false}, ink);
        DrawSegment(h, dc, textArea, shown, top, &x, {selStart, selEnd, true}, ink);
        DrawSegment(h, dc, textArea, shown, top, &x, {selEnd, end, false}, ink);
    } else {
        DrawSegment(h, dc, textArea, shown, top, &x, {s.first, end, false}, ink);
    }
    if (s.focused && enabled && !s.text.HasSelection()) {
        const int cx = kMargin + WidthOf(h, shown, s.first, s.text.Caret());
        // The insertion point: a steady line the height of the text.
        if (cx < client.right) Fill(dc, RECT{cx, top, cx + 1, top + height}, kBlack);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

LRESULT GetText(HWND h, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    const std::string& text = StateOf(h).text.Text();
    // The size includes the terminating zero: "abcdef" into a buffer of 5 gives "abcd" and returns
    // 4. The real text is copied, not the mask.
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1u);
    std::copy_n(text.data(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

void SetText(HWND h, LPARAM lParam) {
    const auto* text = reinterpret_cast<const char*>(lParam);
    EditState& s = StateOf(h);
    // Null clears the text. The parent gets EN_UPDATE and EN_CHANGE here too, just as for typing.
    s.text.SetText(text ? text : "");
    s.first = 0;
    Changed(h);
}

// EM_SETSEL: start 0 and end -1 select everything; a start of -1 only drops the selection.
void SetSel(HWND h, LPARAM lParam) {
    EditState& s = StateOf(h);
    const WORD start = LOWORD(lParam), end = HIWORD(lParam);
    if (start == 0xFFFF) {
        s.text.MoveTo(s.text.Caret(), false);
    } else {
        s.text.Select(start, end);
    }
    Moved(h);
}

LRESULT Create(HWND h, LPARAM lParam) {
    EditState& s = StateOf(h);
    // Starts from a fresh state, whatever the entry for this handle held before. The initial text
    // is set directly, so the parent is not notified during creation.
    s = EditState{};
    if (StyleOf(h) & ES_PASSWORD) s.passwordChar = '*';
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // A name that is a resource number is not a pointer to text and must not be read as one.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s.text.SetText(cs->lpszName);
    return 0;
}

LRESULT Focus(HWND h, bool gained) {
    EditState& s = StateOf(h);
    s.focused = gained;
    // Losing the focus in the middle of a drag ends it; otherwise later mouse moves would go on
    // selecting.
    if (!gained && s.tracking) {
        s.tracking = false;
        ReleaseCapture();
    }
    Redraw(h);
    Notify(h, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    // The parent has just handled a notification and may have destroyed the control, so the dialog
    // is told only if it still exists.
    if (gained && IsWindow(h)) FocusChanged(DialogOf(GetParent(h)), h);
    return 0;
}

LRESULT ReplaceSel(HWND h, LPARAM lParam) {
    const auto* text = reinterpret_cast<const char*>(lParam);
    // Follows the same limit, case and width rules as typing. Null acts as an empty string, which
    // removes the selection.
    if (!Insert(h, text ? text : "")) Refuse(h);
    return 0;
}

}  // namespace

LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return Create(h, lParam);
        case WM_NCDESTROY:
            // The state and the font are both keyed by the window handle and must go with the
            // window, or a later window with the same handle could pick them up.
            states.Forget(h);
            SetControlFont(h, HFONT{});
            return DefWindowProc(h, message, wParam, lParam);
        case WM_PAINT:
            Paint(h);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFONT:
            SetControlFont(h, HFONT(wParam));
            if (lParam) Redraw(h);
            return 0;
        case WM_GETFONT:
            return ControlFont(h).h;
        case WM_SETTEXT:
            SetText(h, lParam);
            return TRUE;
        case WM_GETTEXT:
            return GetText(h, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return StateOf(h).text.Length();
        case WM_ENABLE:
            Redraw(h);
            return 0;
        case WM_SETFOCUS:
            return Focus(h, true);
        case WM_KILLFOCUS:
            return Focus(h, false);
        case WM_CHAR:
            TypeChar(h, static_cast<unsigned char>(wParam));
            return 0;
        case WM_KEYDOWN:
            if (KeyDown(h, wParam)) return 0;
            return DefWindowProc(h, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            MouseDown(h, lParam, false);
            return 0;
        case WM_LBUTTONDBLCLK:
            MouseDown(h, lParam, true);
            return 0;
        case WM_MOUSEMOVE:
            MouseMove(h, lParam);
            return 0;
        case WM_LBUTTONUP:
            MouseUp(h);
            return 0;
        case EM_GETSEL: {
            const EditState& s = StateOf(h);
            // The lower position is in the low word, whichever way the selection was made.
            return MAKELONG(static_cast<WORD>(s.text.SelStart()),
                            static_cast<WORD>(s.text.SelEnd()));
        }
        case EM_SETSEL:
            SetSel(h, lParam);
            return 0;
        case EM_LIMITTEXT:
            // Zero means the largest limit, 65535. Text already longer than a new limit is not
            // cut.
            StateOf(h).text.SetLimit(wParam);
            return 0;
        case EM_REPLACESEL:
            return ReplaceSel(h, lParam);
        case EM_SETPASSWORDCHAR:
            StateOf(h).passwordChar = static_cast<char>(wParam);
            // The mask changes character widths, so the scroll position is worked out again. A
            // zero character shows the real text.
            Moved(h);
            return 0;
        default:
            return DefWindowProc(h, message, wParam, lParam);
    }
}

}  // namespace vok::dialog
