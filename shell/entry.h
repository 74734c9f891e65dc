// The program's entry and its module description.
#pragma once

#include "platform/win16.h"

// The program file's module description, by which savers are recognised and listed.
extern const char ModuleDescription[];

// Registers "WindowsScreenSaverClass" and creates the full-screen topmost saver window; 1 when
// the window exists, else 0.
int CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
// Runs the configuration dialog; 1 after it has run, 0 when its procedure instance fails.
int RunConfiguration(HINSTANCE instance, int withOwner);
