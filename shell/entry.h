// The program's entry, and what its launcher reads of it: the module description and where the
// saver's own settings are.
#pragma once

#include "platform/win16.h"

// The program file's module description, by which savers are recognised and listed.
extern const char ModuleDescription[];
// The strings of the string table that name the saver's settings section and its protection
// flag's key: with SaverSettingsFile and SoundKey (shell/program.h), what a launcher sets for a
// run with settings of its own choosing (XScreenSaver locks the screen itself and picks the
// sound).
extern const UINT SectionNameString;
extern const UINT ProtectionKeyString;

// Registers "WindowsScreenSaverClass" and creates the full-screen topmost saver window; 1 when
// the window exists, else 0.
int CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
// Runs the configuration dialog; 1 after it has run, 0 when its procedure instance fails.
int RunConfiguration(HINSTANCE instance, int withOwner);
