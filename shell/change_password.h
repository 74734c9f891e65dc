// The change-password dialog: sets a first password or replaces the stored one.
#pragma once

#include <cstdint>

#include "platform/win16.h"

extern char StoredPassword[21];
// Result of the latest help request; carries over to later openings in the same run.
extern std::int16_t HelpStarted;

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
