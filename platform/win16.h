// The one header the program includes: our own implementation of the Win16 subset that Vok
// is written against. See the per-area headers for the calls.
#pragma once

#include "platform/win16_types.h"
#include "platform/win16_gdi.h"
#include "platform/win16_kernel.h"
#include "platform/win16_mmsystem.h"
#include "platform/win16_user.h"

// The program's entry, called by the launcher as the platform's loader would. The previous
// instance is non-zero when another copy of the program is running.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
