#include "settings/config_dialog.h"

#include "settings/settings_store.h"
#include "shell/change_password.h"
#include "shell/program.h"

namespace {

constexpr int ProtectedBox = 201;
constexpr int SetPasswordButton = 202;
constexpr int FullSound = 101;
constexpr int LimitedSound = 102;
constexpr int NoSound = 103;
constexpr int AboutButton = 3;

HWND OkButton;
HWND SetPasswordHandle;

// Runs a nested dialog owned by this one, then puts the focus on OK.
void RunNested(HWND dialog, LPCSTR resource, DLGPROC procedure) {
    FARPROC callable = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), ProgramInstance);
    if (callable == nullptr) return;
    DialogBox(ProgramInstance, resource, dialog, reinterpret_cast<DLGPROC>(callable));
    FreeProcInstance(callable);
    SendMessage(dialog, WM_NEXTDLGCTL, OkButton.h, 1);
}

}  // namespace

void ShowSoundChoice(HWND dialog) {
    int id = NoSound;
    if (SoundLevel == 1) id = FullSound;
    if (SoundLevel == 2) id = LimitedSound;
    CheckRadioButton(dialog, FullSound, NoSound, id);
}

void TakeSoundChoice(HWND dialog) {
    if (IsDlgButtonChecked(dialog, FullSound)) {
        SoundLevel = 1;
    } else if (IsDlgButtonChecked(dialog, LimitedSound)) {
        SoundLevel = 2;
    } else {
        SoundLevel = 3;
    }
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        LoadProgramStrings();
        ReadSettings();
        SendDlgItemMessage(dialog, ProtectedBox, BM_SETCHECK, static_cast<WPARAM>(ProtectionFlag),
                           0);
        SetPasswordHandle = GetDlgItem(dialog, SetPasswordButton);
        EnableWindow(SetPasswordHandle, ProtectionFlag);
        OkButton = GetDlgItem(dialog, IDOK);
        ShowSoundChoice(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (wParam) {
        case IDOK:
            TakeSoundChoice(dialog);
            ProtectionFlag = static_cast<std::int16_t>(IsDlgButtonChecked(dialog, ProtectedBox));
            WriteSettingInt(ProtectionKey, static_cast<UINT>(ProtectionFlag));
            WriteSound();
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case AboutButton:
            RunNested(dialog, "About", AboutDialogProc);
            return FALSE;
        case ProtectedBox:
            ProtectionFlag = static_cast<std::int16_t>(ProtectionFlag ^ 1);
            CheckDlgButton(dialog, ProtectedBox, static_cast<UINT>(ProtectionFlag));
            EnableWindow(SetPasswordHandle, ProtectionFlag);
            return FALSE;
        case SetPasswordButton:
            RunNested(dialog, MAKEINTRESOURCE(2000), DLGCHANGEPASSWORD);
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam);
    return TRUE;
}
