/*
 * Sets a first password or replaces the stored one. Opening the dialog reads the encoded password
 * into StoredPassword, and whether that is empty decides which fields are enabled and which checks
 * apply. The field handlers then enable further controls as the user types. OK checks the old
 * password in encoded form, compares the two new entries as typed, and only then encodes and
 * writes the new one. Both ways of closing also shut the help viewer if it was started.
 */
#include "shell/change_password.h"

#include <initializer_list>

#include "resources/resource_ids.h"
#include "shell/password_encoding.h"
#include "shell/program.h"

char StoredPassword[21];
std::int16_t HelpStarted = 0;

namespace {

constexpr DWORD PasswordHelpContext = 9000;

struct Controls {
    HWND oldField, newField, retypeField, ok, oldLabel, newLabel, retypeLabel;
} controls;

// True while no password is stored. Encoding replaces a byte only with an acceptable, non-zero
// one, so a non-empty password never has an empty stored form.
bool SetMode() {
    return StoredPassword[0] == '\0';
}

void EnableNewFields(BOOL enable) {
    EnableWindow(controls.newField, enable);
    EnableWindow(controls.newLabel, enable);
    EnableWindow(controls.retypeField, enable);
    EnableWindow(controls.retypeLabel, enable);
}

void QuitHelpIfStarted(HWND dialog) {
    if (HelpStarted != 0) WinHelp(dialog, HelpFileName, HELP_QUIT, 0);
}

BOOL InitDialog(HWND dialog) {
    // The order must match the fields of Controls, since the handles are assigned by position.
    controls = {GetDlgItem(dialog, IDC_OLD_PASSWORD),    GetDlgItem(dialog, IDC_NEW_PASSWORD),
                GetDlgItem(dialog, IDC_RETYPE_PASSWORD), GetDlgItem(dialog, IDOK),
                GetDlgItem(dialog, IDC_OLD_LABEL),       GetDlgItem(dialog, IDC_NEW_LABEL),
                GetDlgItem(dialog, IDC_RETYPE_LABEL)};
    for (HWND field : {controls.oldField, controls.newField, controls.retypeField}) {
        // 20 characters and the terminating zero fill the 21-byte buffers that the handlers and Ok
        // read into.
        PostMessage(field, EM_LIMITTEXT, 20, 0);
    }
    GetPrivateProfileString(PasswordSection, PasswordKey, "", StoredPassword, sizeof StoredPassword,
                            SettingsFileName);
    if (!SetMode()) {
        EnableNewFields(FALSE);
        SetFocus(controls.oldField);
    } else {
        EnableWindow(controls.oldField, FALSE);
        EnableWindow(controls.oldLabel, FALSE);
        // Cancel becomes the default button before OK is disabled, so that Enter does not point at
        // a disabled button.
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(controls.ok, FALSE);
        SetFocus(controls.newField);
    }
    return FALSE;  // the focus has been placed
}

// Runs for every notification of the field, not just for changes, so it decides from the current
// text. Emptying the old field disables the new fields again.
void OldFieldChanged(HWND dialog) {
    char text[21];
    GetDlgItemText(dialog, IDC_OLD_PASSWORD, text, sizeof text);
    EnableNewFields(text[0] != '\0');
}

void NewFieldChanged(HWND dialog) {
    char text[21];
    GetDlgItemText(dialog, IDC_NEW_PASSWORD, text, sizeof text);
    const bool filled = text[0] != '\0';
    // When replacing, OK is enabled even if the new field is empty. An empty new password is
    // stored as an empty string, and the next opening then starts in the first-password mode.
    if (!SetMode()) {
        EnableWindow(controls.ok, TRUE);
        return;
    }
    SendMessage(dialog, DM_SETDEFID, filled ? IDOK : IDCANCEL, 0);
    EnableWindow(controls.ok, filled);
}

BOOL Ok(HWND dialog) {
    char oldText[21];
    char newText[21];
    char retypeText[21];
    GetDlgItemText(dialog, IDC_OLD_PASSWORD, oldText, sizeof oldText);
    EncodePassword(oldText);
    GetDlgItemText(dialog, IDC_NEW_PASSWORD, newText, sizeof newText);
    GetDlgItemText(dialog, IDC_RETYPE_PASSWORD, retypeText, sizeof retypeText);

    // oldText is already encoded here, so both sides are in the stored form. With no stored
    // password there is nothing to compare and the check is skipped.
    if (!SetMode() && lstrcmpi(oldText, StoredPassword) != 0) {
        MessageBox(dialog, WrongOldPasswordMessage, ChangePasswordCaption, MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
        SetDlgItemText(dialog, IDC_RETYPE_PASSWORD, "");
        SetDlgItemText(dialog, IDC_OLD_PASSWORD, "");
        SetFocus(controls.oldField);
        return FALSE;
    }
    // Compares the texts as typed, ignoring case, which loses nothing because encoding upper-cases
    // them. It must come before EncodePassword, which overwrites newText but not retypeText.
    if (lstrcmpi(newText, retypeText) != 0) {
        MessageBox(dialog, PasswordMismatchMessage, ChangePasswordCaption, MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
        SetDlgItemText(dialog, IDC_RETYPE_PASSWORD, "");
        SetFocus(controls.newField);
        return FALSE;
    }
    // EndDialog only marks the dialog to close once this procedure returns, so the write and the
    // help call below still run with a valid handle.
    EndDialog(dialog, 1);
    EncodePassword(newText);
    WritePrivateProfileString(PasswordSection, PasswordKey, newText, SettingsFileName);
    QuitHelpIfStarted(dialog);
    return TRUE;
}

void Help(HWND dialog) {
    HelpStarted = static_cast<std::int16_t>(
        WinHelp(dialog, HelpFileName, HELP_CONTEXT, PasswordHelpContext) != 0);
    if (HelpStarted == 0) MessageBox(dialog, HelpFailedMessage, DialogTitle, MB_OK);
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) return InitDialog(dialog);
    // The number is assigned at run time, so it cannot be a case label. The test for 0 matters
    // because message 0 is WM_NULL, which would otherwise count as a help request after a failed
    // registration.
    if (HelpMessage != 0 && message == HelpMessage) {
        Help(dialog);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (wParam) {
        case IDC_OLD_PASSWORD:
            OldFieldChanged(dialog);
            break;
        case IDC_NEW_PASSWORD:
            NewFieldChanged(dialog);
            break;
        case IDOK:
            return Ok(dialog);
        case IDCANCEL:
            EndDialog(dialog, 0);
            QuitHelpIfStarted(dialog);
            break;
        case IDC_HELP_BUTTON:
            Help(dialog);
            break;
        default:
            break;
    }
    return FALSE;
}
