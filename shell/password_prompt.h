// The password prompt that a protected saver shows before it closes, and the wrong-password
// notice.
#pragma once

#include "platform/win16.h"

extern WORD NoticeShowing;
extern WORD NoticeDismissed;

// Non-zero when the saver may close, 0 when it must keep running.
int VerifyPasswordToClose(HWND saverWindow);

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
