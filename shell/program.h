// The values the whole program shares, each existing once for the run. Every part of the
// program reads some of them, so they are declared here, below all the parts, and a part needs
// no other part's header for them. Each is defined beside the code that owns it.
#pragma once

#include <cstdint>

#include "platform/win16.h"

// The program's instance, stored first of all by the entry; every resource, procedure instance
// and window of the program belongs to it.
extern HINSTANCE ProgramInstance;

// The full-screen saver window; 0 in configure mode. Set by the scene's window procedure when
// the window is created and by the entry from the result of creation.
extern HWND SaverWindow;

// Title of the password dialogs and caption of the help-failure message.
extern const char DialogTitle[];

// The program's strings, loaded from its string table; each size includes the terminating zero.
extern char ProtectionKey[22];             // "PWProtected"
extern char SettingsFileName[13];          // "control.ini"
extern char PasswordSection[22];           // "ScreenSaver"
extern char PasswordKey[16];               // "Password"
extern char PasswordMismatchMessage[255];  // the new password retyped differently
extern char ChangePasswordCaption[30];     // "Change Password"
extern char WrongOldPasswordMessage[255];  // the old password is not the stored one
extern char SectionName[40];               // "ScreenSaver.Vok", loaded by the entry
extern char HelpFailedMessage[255];        // the help viewer did not start
extern char HelpFileName[13];              // "control.hlp"
// The saver's own settings file and its sound level's key, which have no string in the table.
extern const char SaverSettingsFile[];  // "control.ini"
extern const char SoundKey[];           // "Sound"

// The window message registered under SectionName; 0 when registration failed. Set by the entry.
extern UINT HelpMessage;
// Password protection: 0 off, 1 on, as read from the settings file.
extern std::int16_t ProtectionFlag;
// 1 "Full Sound", 2 "Limited Sound", 3 "No Sound"; any other value plays like 1.
extern std::int16_t SoundLevel;
