// The modal loop: the owner is disabled while the dialog runs, every message of the program is
// dispatched (other windows' timers go on behind the dialog), the message-filter hook sees each
// message first and the dialog keyboard is handled. At the end the owner is enabled again and,
// as the dialog goes, takes the activation back.
#include "platform/dialog/internal.h"
#include "platform/user/internal.h"

namespace vok::dialog {
namespace {

bool Ended(HWND dialog) {
    const DialogInfo* info = FindDialog(dialog);
    return !info || info->ended;
}

// False when the quit message came: it is posted again for the loop outside.
bool RunOne(HWND dialog, int filterCode) {
    MSG msg;
    if (!GetMessage(&msg, HWND{}, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    if (user::CallMsgFilter(&msg, filterCode)) return true;
    if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

}  // namespace

bool InitDialog(HWND dialog, LPARAM param) {
    const HWND first = GetNextDlgTabItem(dialog, HWND{}, FALSE);
    const LRESULT placeFocus = SendMessage(dialog, WM_INITDIALOG, first.h, param);
    if (!IsWindow(dialog)) return false;
    if (placeFocus) {
        // The procedure may have disabled or hidden the control it was offered.
        const HWND now = GetNextDlgTabItem(dialog, HWND{}, FALSE);
        if (now) FocusControl(dialog, now, true);
    }
    if (DialogInfo* info = FindDialog(dialog)) {
        const HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) info->lastFocus = focus;
    }
    return true;
}

int RunModal(HWND dialog, bool visible, LPARAM initParam, int filterCode) {
    const HWND owner = GetWindow(dialog, GW_OWNER);
    if (!InitDialog(dialog, initParam)) return -1;
    if (visible && !Ended(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    const bool disabledOwner = owner && IsWindow(owner) && !EnableWindow(owner, FALSE);
    if (!Ended(dialog) && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    while (!Ended(dialog) && RunOne(dialog, filterCode)) {
    }
    const DialogInfo* info = FindDialog(dialog);
    const int result = info && info->ended ? info->result : 0;
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    // A dialog destroyed while its owner was still disabled left the activation to nobody.
    if (IsWindow(owner) && !GetActiveWindow() && IsWindowVisible(owner) && IsWindowEnabled(owner))
        SetActiveWindow(owner);
    return result;
}

}  // namespace vok::dialog

void EndDialog(HWND dialog, int result) {
    vok::dialog::DialogInfo* info = vok::dialog::FindDialog(dialog);
    if (!info) return;
    info->ended = true;
    info->result = result;
}
