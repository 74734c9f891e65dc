// The dialog class's window procedure: the dialog procedure first, then, for what it did not
// handle, the default dialog processing: the grey background, the focus kept on a control
// across activation, the default button id, WM_NEXTDLGCTL, Close as Cancel, and switching to
// the next or previous window.
#include "platform/dialog/internal.h"
#include "platform/user/internal.h"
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

bool Usable(HWND h) {
    return h && IsWindow(h) && (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(h);
}

// The focus goes back where it was, or to the first tab stop.
void RestoreFocus(HWND dialog) {
    DialogInfo* info = FindDialog(dialog);
    if (!info) return;
    HWND target = info->lastFocus;
    if (!Usable(target) || !IsChild(dialog, target))
        target = GetNextDlgTabItem(dialog, HWND{}, FALSE);
    if (target) {
        FocusControl(dialog, target, false);
    }
}

void Activated(HWND dialog, WPARAM how) {
    DialogInfo* info = FindDialog(dialog);
    if (!info) return;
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
    const bool white = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
    SetTextColor(dc, kBlack);
    SetBkColor(dc, white ? kWhite : kFace);
    return GetStockObject(white ? WHITE_BRUSH : LTGRAY_BRUSH).h;
}

LRESULT EraseBackground(HWND dialog, HDC dc) {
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
    if (cancel && !IsWindowEnabled(cancel)) return MessageBeep(0);
    PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.h, BN_CLICKED));
}

LRESULT SetDefId(HWND dialog, WPARAM id) {
    DialogInfo* info = FindDialog(dialog);
    if (!info) return FALSE;
    info->defId = static_cast<std::int16_t>(id);
    FocusChanged(dialog, GetFocus());
    return TRUE;
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    if (LOWORD(lParam)) {
        target = HWND(wParam);
        if (!IsChild(dialog, target)) return;
    } else {
        HWND from = GetFocus();
        if (from && !IsChild(dialog, from)) from = HWND{};
        while (from && GetParent(from) != dialog) from = GetParent(from);
        target = GetNextDlgTabItem(dialog, from, wParam != 0);
    }
    if (target) FocusControl(dialog, target, true);
}

LRESULT DefaultProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogInfo* info = FindDialog(dialog);
    switch (message) {
        case WM_ERASEBKGND:
            return EraseBackground(dialog, HDC(wParam));
        case WM_CTLCOLOR:
            return Colours(wParam, lParam);
        case WM_ACTIVATE:
            Activated(dialog, wParam);
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(dialog);
            return 0;
        case WM_CLOSE:
            Close(dialog);
            return 0;
        case WM_SYSCOMMAND:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            if (FrameMessage(dialog, message, wParam, lParam)) return 0;
            break;
        case DM_GETDEFID:
            return info && info->defId ? MAKELONG(static_cast<WORD>(info->defId), DC_HASDEFID) : 0;
        case DM_SETDEFID:
            return SetDefId(dialog, wParam);
        case WM_NEXTDLGCTL:
            NextControl(dialog, wParam, lParam);
            return 0;
        case WM_GETFONT:
            return info ? info->font.h : 0;
        case WM_NCDESTROY:
            ForgetSystemMenu(dialog);
            ForgetDialog(dialog);
            break;
        default:
            break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

}  // namespace

}  // namespace vok::dialog

using namespace vok::dialog;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(dialog)) return 0;
    if (const DLGPROC proc = ProcOf(dialog); proc && FindDialog(dialog)) {
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        const BOOL handled = proc(dialog, message, wParam, lParam);
        if (!IsWindow(dialog)) return handled;
        if (handled) {
            return ResultIsReturned(message) ? handled : GetWindowLong(dialog, DWL_MSGRESULT);
        }
    }
    return DefaultProcessing(dialog, message, wParam, lParam);
}
