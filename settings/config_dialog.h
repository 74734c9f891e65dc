// The configuration dialog: password protection, the password, the sound level, About.
#pragma once

#include "platform/win16.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void ShowSoundChoice(HWND dialog);
void TakeSoundChoice(HWND dialog);
