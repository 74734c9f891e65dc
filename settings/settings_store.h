// The program's strings that name settings, files and messages, and the saver's own two
// settings, password protection and sound level, in the settings file.
#pragma once

#include <cstdint>

#include "platform/win16.h"

// String buffers; each size includes the terminating zero.
extern char ProtectionKey[22];             // 1000 "PWProtected"
extern char SettingsFileName[13];          // 1001 "control.ini"
extern char PasswordSection[22];           // 1002 "ScreenSaver"
extern char PasswordKey[16];               // 1003 "Password"
extern char PasswordMismatchMessage[255];  // 1004
extern char ChangePasswordCaption[30];     // 1005 "Change Password"
extern char WrongOldPasswordMessage[255];  // 1006
extern char SectionName[40];               // 1007 "ScreenSaver.Vok", loaded by the entry
extern char HelpFailedMessage[255];        // 1008
extern char HelpFileName[13];              // 1009 "control.hlp"

// The window message registered under SectionName; 0 when registration failed. Set by the entry.
extern UINT HelpMessage;
// 0 off, 1 on, as read from the settings file.
extern std::int16_t ProtectionFlag;

// Loads string 1007 into SectionName, from the program's instance.
void LoadSectionName();
// Loads every other string of the table into its buffer.
void LoadProgramStrings();
// ProtectionFlag and SoundLevel from the file; a missing sound level leaves SoundLevel as it is.
void ReadSettings();
UINT ReadSettingInt(LPCSTR key, int defaultValue);
void WriteSettingInt(LPCSTR key, UINT value);
void WriteSound();
