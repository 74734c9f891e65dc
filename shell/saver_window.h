// The default behaviour of the saver window: when the running saver ends.
#pragma once

#include "platform/win16.h"

extern WORD MouseLatched;
extern POINT LatchedCursor;
extern WORD ClosingAttempt;

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
