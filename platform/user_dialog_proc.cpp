// The dialog class's window procedure: the dialog procedure first, then, for what it did not
// handle, the default dialog processing: the grey background, the focus kept on a control
// across activation, the default button id, WM_NEXTDLGCTL, Close as Cancel, and switching to
// the next or previous window.
#include "platform/dialog_internal.h"
#include "platform/user_internal.h"
#include "platform/win16_gdi.h"

namespace vok::dialog {
namespace {

DLGPROC ProcOf(HWND dialog) {
    return reinterpret_cast<DLGPROC>(user::LongToProc(GetWindowLong(dialog, DWL_DLGPROC)));
}

// For these the dialog procedure's own result is the message's result; for the others it is
// what the procedure put in DWL_MSGRESULT.
bool ResultIsReturned(UINT message) {
    return message == WM_INITDIALOG || message == WM_CTLCOLOR;
}

// Tests the control's own visible bit and not its ancestors, so a control in a dialog that is
// still hidden can be chosen for the focus.
bool Usable(HWND h) {
    return h && IsWindow(h) && (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(h);
}

// The focus goes back where it was, or to the first tab stop.
void RestoreFocus(HWND dialog) {
    DialogInfo* info = FindDialog(dialog);
    if (!info) return;
    HWND target = info->lastFocus;
    // The remembered control may have been hidden, disabled or destroyed since, or its handle may
    // now name a window elsewhere, so it is checked again before use.
    if (!Usable(target) || !IsChild(dialog, target)) target = GetNextDlgTabItem(dialog, HWND{}, FALSE);
    if (target) {
        FocusControl(dialog, target, false);
    }
}

void Activated(HWND dialog, WPARAM how) {
    DialogInfo* info = FindDialog(dialog);
    if (!info) return;
    // Losing activation stores the focused control if it lies in this dialog; gaining it leads to
    // RestoreFocus, which reads that value back.
    if (LOWORD(how) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) info->lastFocus = focus;
        return;
    }
    RestoreFocus(dialog);
}

LRESULT Colours(WPARAM wParam, LPARAM lParam) {
    const HDC dc(wParam);
    const WORD kind = HIWORD(lParam);
    // Edit fields and list boxes get white; other kinds, the dialog itself among them, get the
    // grey face. The brush handle returned is what EraseBackground paints with.
    const bool white = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
    SetTextColor(dc, kBlack);
    SetBkColor(dc, white ? kWhite : kFace);
    return GetStockObject(white ? WHITE_BRUSH : LTGRAY_BRUSH).h;
}

LRESULT EraseBackground(HWND dialog, HDC dc) {
    // Asks by message instead of calling Colours directly, so the dialog procedure can supply its
    // own brush. If there is no brush or FillRect fails, the plain face colour is used.
    const LRESULT brush =
        SendMessage(dialog, WM_CTLCOLOR, dc.h, MAKELPARAM(dialog.h, CTLCOLOR_DLG));
    RECT client;
    GetClientRect(dialog, &client);
    if (!brush || !FillRect(dc, &client, HBRUSH(static_cast<WORD>(brush)))) Fill(dc, client, kFace);
    return 1;
}

// WM_CLOSE is the Cancel button, unless that is greyed.
void Close(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // A dialog without a Cancel button passes this test and still gets the IDCANCEL command, with
    // a zero handle in it.
    if (cancel && !IsWindowEnabled(cancel)) return MessageBeep(0);
    // Posted, not sent, so the command is handled after the current message has returned.
    PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.h, BN_CLICKED));
}

bool IsDesktopWindow(HWND h) { return h == GetDesktopWindow(); }

// Alt+Esc and Alt+Tab: the next shown, enabled top-level window below this one (wrapping
// round); with Shift the bottom one.
void SwitchWindow(HWND from, bool previous) {
    const std::vector<HWND> tops = user::TopLevelWindows();
    const int n = static_cast<int>(tops.size());
    // If the window is not in the list, the search starts as though it were the first.
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (tops[static_cast<std::size_t>(i)] == from) at = i;
    }
    for (int step = 1; step < n; ++step) {
        // With four windows and this one at index 2, the forward search tries 3, 0, 1. The
        // backward search ignores the position and tries 3, 2, 1, from the bottom up.
        const int i = previous ? n - step : (at + step) % n;
        const HWND h = tops[static_cast<std::size_t>(i)];
        if (h != from && IsWindowVisible(h) && IsWindowEnabled(h) && !IsDesktopWindow(h)) {
            SetActiveWindow(h);
            return;
        }
    }
}

LRESULT SystemCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
    // The low four bits of a system command are reserved for the system and must be masked off:
    // 0xF063 is still SC_CLOSE, 0xF060.
    switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            if (!IsSystemCommandEnabled(dialog, SC_CLOSE)) return 0;
            // Goes through WM_CLOSE, so the dialog procedure can deal with it before Close does.
            SendMessage(dialog, WM_CLOSE, 0, 0);
            return 0;
        case SC_NEXTWINDOW: SwitchWindow(dialog, false); return 0;
        case SC_PREVWINDOW: SwitchWindow(dialog, true); return 0;
        case SC_KEYMENU:
            // The space character is Alt+Space, which opens the system menu; other keys are
            // swallowed.
            if (lParam == ' ') TrackSystemMenu(dialog);
            return 0;
        case SC_TASKLIST:
        case SC_HOTKEY: return 0;  // no task list and no hot keys on this platform
        default: return DefWindowProc(dialog, WM_SYSCOMMAND, wParam, lParam);
    }
}

POINT ScreenPoint(LPARAM lParam) {
    // The halves are signed, as a dialog may hang off the left or top of the screen: 0xFFFE is -2,
    // not 65534.
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                 static_cast<std::int16_t>(HIWORD(lParam))};
}

bool InSystemBox(HWND dialog, LPARAM lParam) {
    const RECT box = SystemMenuBox(dialog);
    const POINT p = ScreenPoint(lParam);
    // The right and bottom edges are outside the box, as usual for a RECT.
    return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

LRESULT SetDefId(HWND dialog, WPARAM id) {
    DialogInfo* info = FindDialog(dialog);
    if (!info) return FALSE;
    info->defId = static_cast<std::int16_t>(id);
    // Called after the new id is stored, so that it works with the new default and the present
    // focus.
    FocusChanged(dialog, GetFocus());
    return TRUE;
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    // A nonzero low word means wParam is the handle of the control to go to. Otherwise wParam is a
    // direction: zero for the next tab stop, nonzero for the previous one.
    if (LOWORD(lParam)) {
        target = HWND(wParam);
        if (!IsChild(dialog, target)) return;
    } else {
        HWND from = GetFocus();
        // A focus outside the dialog counts as none. One deeper inside, such as an edit field
        // within another control, is traced up to the dialog's direct child, where the tab search
        // begins.
        if (from && !IsChild(dialog, from)) from = HWND{};
        while (from && GetParent(from) != dialog) from = GetParent(from);
        target = GetNextDlgTabItem(dialog, from, wParam != 0);
    }
    if (target) FocusControl(dialog, target, true);
}

LRESULT DefaultProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // May be null when the dialog has no record, so the cases that use it test it first.
    DialogInfo* info = FindDialog(dialog);
    switch (message) {
        case WM_ERASEBKGND: return EraseBackground(dialog, HDC(wParam));
        case WM_CTLCOLOR: return Colours(wParam, lParam);
        case WM_ACTIVATE: Activated(dialog, wParam); return 0;
        case WM_SETFOCUS: RestoreFocus(dialog); return 0;
        case WM_CLOSE: Close(dialog); return 0;
        case WM_SYSCOMMAND: return SystemCommand(dialog, wParam, lParam);
        case WM_NCLBUTTONDOWN:
            if (InSystemBox(dialog, lParam)) {
                TrackSystemMenu(dialog);
                return 0;
            }
            break;
        case WM_NCLBUTTONDBLCLK:
            if (InSystemBox(dialog, lParam)) {
                // Sent as a system command and not as WM_CLOSE, so a disabled Close item stops the
                // double click too.
                SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, lParam);
                return 0;
            }
            break;
        case DM_GETDEFID:
            // The id is in the low word and the marker DC_HASDEFID in the high word, so a caller
            // can tell an id from the plain 0 that means there is no default button.
            return info && info->defId ? MAKELONG(static_cast<WORD>(info->defId), DC_HASDEFID)
                                       : 0;
        case DM_SETDEFID: return SetDefId(dialog, wParam);
        case WM_NEXTDLGCTL: NextControl(dialog, wParam, lParam); return 0;
        case WM_GETFONT: return info ? info->font.h : 0;
        case WM_NCDESTROY:
            ForgetSystemMenu(dialog);
            ForgetDialog(dialog);
            break;
        default: break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

}  // namespace

}  // namespace vok::dialog

using namespace vok::dialog;

// Offers the message to the dialog procedure first and falls back to DefaultProcessing if that
// returns zero. A dialog with no procedure or no record yet goes straight to the defaults.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(dialog)) return 0;
    if (const DLGPROC proc = ProcOf(dialog); proc && FindDialog(dialog)) {
        // Cleared before the call, so a result left by an earlier message is not returned for this
        // one.
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        const BOOL handled = proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and then DWL_MSGRESULT can no longer be
        // read.
        if (!IsWindow(dialog)) return handled;
        if (handled) {
            // If the procedure stores 5 in DWL_MSGRESULT and returns TRUE, the sender gets 5; for
            // WM_CTLCOLOR the sender gets the returned brush itself.
            return ResultIsReturned(message) ? handled : GetWindowLong(dialog, DWL_MSGRESULT);
        }
    }
    return DefaultProcessing(dialog, message, wParam, lParam);
}
