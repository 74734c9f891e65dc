/*
 * Runs the configuration dialog and its About box. Opening it loads the strings, reads the
 * settings and sets the controls from them. The protection flag and sound level reach the settings
 * file only on OK, while Cancel closes without writing. The password dialog runs nested and stores
 * its own result, so a password changed there stays changed even if this dialog is then cancelled.
 */
#include "settings/config_dialog.h"

#include "resources/resource_ids.h"
#include "settings/settings_store.h"
#include "shell/change_password.h"
#include "shell/program.h"

namespace {

HWND OkButton;
HWND SetPasswordHandle;

// Runs a nested dialog owned by this one, then puts the focus on OK.
void RunNested(HWND dialog, LPCSTR resource, DLGPROC procedure) {
    FARPROC callable = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), ProgramInstance);
    if (callable == nullptr) return;
    DialogBox(ProgramInstance, resource, dialog, reinterpret_cast<DLGPROC>(callable));
    FreeProcInstance(callable);
    // The last argument of 1 says that the handle is the control to focus. The message also
    // updates the default-button border, which a plain SetFocus would not.
    SendMessage(dialog, WM_NEXTDLGCTL, OkButton.h, 1);
}

}  // namespace

void ShowSoundChoice(HWND dialog) {
    // Values other than 1 and 2 select the no-sound button.
    int id = IDC_NO_SOUND;
    if (SoundLevel == 1) id = IDC_FULL_SOUND;
    if (SoundLevel == 2) id = IDC_LIMITED_SOUND;
    // CheckRadioButton clears the whole range of ids before it checks one, so the three sound ids
    // must lie between the full-sound and no-sound ids.
    CheckRadioButton(dialog, IDC_FULL_SOUND, IDC_NO_SOUND, id);
}

void TakeSoundChoice(HWND dialog) {
    if (IsDlgButtonChecked(dialog, IDC_FULL_SOUND)) {
        SoundLevel = 1;
    } else if (IsDlgButtonChecked(dialog, IDC_LIMITED_SOUND)) {
        SoundLevel = 2;
    } else {
        SoundLevel = 3;
    }
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        // The strings come first because ReadSettings looks up the protection flag under
        // ProtectionKey, which this call fills.
        LoadProgramStrings();
        ReadSettings();
        SendDlgItemMessage(dialog, IDC_PROTECTED, BM_SETCHECK, static_cast<WPARAM>(ProtectionFlag),
                           0);
        SetPasswordHandle = GetDlgItem(dialog, IDC_SET_PASSWORD);
        EnableWindow(SetPasswordHandle, ProtectionFlag);
        OkButton = GetDlgItem(dialog, IDOK);
        ShowSoundChoice(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (wParam) {
        case IDOK:
            TakeSoundChoice(dialog);
            // The flag is taken from the box itself, so what is stored is what the user sees at
            // this moment.
            ProtectionFlag = static_cast<std::int16_t>(IsDlgButtonChecked(dialog, IDC_PROTECTED));
            WriteSettingInt(ProtectionKey, static_cast<UINT>(ProtectionFlag));
            WriteSound();
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_ABOUT:
            RunNested(dialog, IDD_ABOUT, AboutDialogProc);
            return FALSE;
        case IDC_PROTECTED:
            // Flips the flag between 0 and 1 and sets the box from it, so the two agree. Going
            // from 1 to 0 also disables the password button; nothing is stored before OK.
            ProtectionFlag = static_cast<std::int16_t>(ProtectionFlag ^ 1);
            CheckDlgButton(dialog, IDC_PROTECTED, static_cast<UINT>(ProtectionFlag));
            EnableWindow(SetPasswordHandle, ProtectionFlag);
            return FALSE;
        case IDC_SET_PASSWORD:
            RunNested(dialog, MAKEINTRESOURCE(IDD_CHANGE_PASSWORD), DLGCHANGEPASSWORD);
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    // The button's id becomes the dialog's result. Accepting IDCANCEL as well lets the Esc key
    // close the box.
    if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam);
    return TRUE;
}
