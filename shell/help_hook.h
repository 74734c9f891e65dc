// F1 in any of the program's dialog boxes becomes a help request to that dialog.
#pragma once

#include "platform/win16.h"

// What SetWindowsHook returned when the hook was installed; handed back on every pass-on.
extern HOOKPROC PreviousHook;

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam);
