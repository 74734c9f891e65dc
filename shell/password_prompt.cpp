/*
 * Decides whether the saver may close. VerifyPasswordToClose agrees at once when protection is
 * off, and otherwise runs the modal prompt, whose OK handler encodes the typed text and compares
 * it with the stored form. A wrong password shows the notice and then ends the prompt too, so each
 * attempt to close allows one try. NoticeShowing and NoticeDismissed tell the two dialog
 * procedures when they may lose the activation.
 */
#include "shell/password_prompt.h"

#include "resources/resource_ids.h"
#include "shell/password_encoding.h"
#include "shell/program.h"

const char DialogTitle[] = "Vok";
WORD NoticeShowing = 0;
WORD NoticeDismissed = 0;

namespace {

constexpr WPARAM SC_HOTKEY_COMMAND = 0xF150;

void ShowStockIcon(HWND dialog, LPCSTR icon) {
    // A null instance makes LoadIcon take one of the system's own icons instead of a resource of
    // this program.
    HICON handle = LoadIcon(HINSTANCE{}, icon);
    SendDlgItemMessage(dialog, IDC_NOTICE_ICON, STM_SETICON, handle.h, 0);
}

// Runs a dialog of this program modally with the given owner; gives its end value, or -1 when
// the procedure instance or the dialog cannot be made.
int RunDialog(HINSTANCE instance, WORD resource, HWND owner, DLGPROC procedure) {
    FARPROC callable = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), instance);
    if (callable == nullptr) return -1;
    const int result =
        DialogBox(instance, MAKEINTRESOURCE(resource), owner, reinterpret_cast<DLGPROC>(callable));
    FreeProcInstance(callable);
    return result;
}

void CentreOnScreen(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    // The size differences are passed as negative numbers, so adding their half moves the dialog
    // back from the middle: a screen 640 wide and a dialog 200 wide give 320 + (-100) = 220.
    const auto half = [](int v) { return static_cast<int>(static_cast<short>(v) / 2); };
    const int left = half(GetSystemMetrics(SM_CXSCREEN)) + half(r.left - r.right);
    const int top = half(GetSystemMetrics(SM_CYSCREEN)) + half(r.top - r.bottom);
    MoveWindow(dialog, left, top, r.right - r.left, r.bottom - r.top, FALSE);
}

// Whether a window-menu command is refused (non-zero) by the prompt or the notice.
BOOL RefusedCommand(WPARAM command, bool prompt) {
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // the comparison.
    switch (command & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            // The prompt refuses a window switch only while the notice is down; the notice itself
            // refuses it throughout.
            return prompt ? NoticeShowing == 0 : TRUE;
        case SC_CLOSE:
            return prompt ? TRUE : FALSE;
        case SC_TASKLIST:
        case SC_HOTKEY_COMMAND:
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL PromptOk(HWND dialog) {
    char typed[21];
    char stored[21];
    GetDlgItemText(dialog, IDC_PASSWORD, typed, sizeof typed);
    GetPrivateProfileString(PasswordSection, PasswordKey, "", stored, sizeof stored,
                            SettingsFileName);
    // The stored text is never decoded; the typed one is brought into the same form instead.
    EncodePassword(typed);
    if (lstrcmpi(typed, stored) == 0) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    // Raised before the notice opens and lowered after it closes, because the prompt's procedure
    // otherwise refuses to give up the activation that the notice needs.
    NoticeShowing = 1;
    HINSTANCE instance{GetWindowWord(dialog, GWW_HINSTANCE)};
    RunDialog(instance, IDD_WRONG_PASSWORD, dialog, DLGINVALIDPASSWORD);
    NoticeShowing = 0;
    EndDialog(dialog, 0);
    return TRUE;
}

}  // namespace

int VerifyPasswordToClose(HWND saverWindow) {
    HINSTANCE instance{GetWindowWord(saverWindow, GWW_HINSTANCE)};
    // Reads the file at each attempt instead of using ProtectionFlag, which ReadSettings fills for
    // the configuration dialog. A missing key counts as protection off.
    if (GetPrivateProfileInt(SectionName, ProtectionKey, 0, SettingsFileName) == 0) return 1;
    // Only a result of 1 permits closing. RunDialog's -1 for a dialog that could not be made
    // becomes 0, so the saver then keeps running.
    return RunDialog(instance, IDD_PASSWORD_PROMPT, saverWindow, DLGGETPASSWORD) == 1 ? 1 : 0;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            ShowStockIcon(dialog, IDI_EXCLAMATION);
            SetWindowText(dialog, DialogTitle);
            CentreOnScreen(dialog);
            PostMessage(GetDlgItem(dialog, IDC_PASSWORD), EM_LIMITTEXT, 20, 0);
            ShowWindow(dialog, SW_SHOWNORMAL);
            // Greys the Close entry in this dialog's own copy of the window menu; RefusedCommand
            // also rejects the command if it arrives another way.
            EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE,
                           MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) return PromptOk(dialog);
            if (wParam == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            // Keep the activation while the notice is not up.
            return wParam == 0 && NoticeShowing == 0 ? TRUE : FALSE;
        case WM_SYSCOMMAND:
            return RefusedCommand(wParam, true);
        default:
            return FALSE;
    }
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            // Clears the mark left by an earlier notice, so that this one holds its activation
            // until it is dismissed.
            NoticeDismissed = 0;
            ShowStockIcon(dialog, IDI_HAND);
            ShowWindow(dialog, SW_SHOWNORMAL);
            SetWindowText(dialog, DialogTitle);
            return TRUE;
        case WM_COMMAND:
            // Set before EndDialog, so that the deactivation that comes with closing is no longer
            // refused. Every command ends the notice, whichever control sent it.
            NoticeDismissed = 1;
            EndDialog(dialog, 1);
            return TRUE;
        case WM_NCACTIVATE:
            return wParam == 0 && NoticeDismissed == 0 ? TRUE : FALSE;
        case WM_SYSCOMMAND:
            return RefusedCommand(wParam, false);
        default:
            return FALSE;
    }
}
