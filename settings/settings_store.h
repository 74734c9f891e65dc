// The program's strings that name settings, files and messages, and the saver's own two
// settings, password protection and sound level, in the settings file. The buffers and the two
// settings are in shell/program.h.
#pragma once

#include "platform/win16.h"

// Loads IDS_SECTION_NAME into SectionName, from the program's instance.
void LoadSectionName();
// Loads every other string of the table into its buffer.
void LoadProgramStrings();
// ProtectionFlag and SoundLevel from the file; a missing sound level leaves SoundLevel as it is.
void ReadSettings();
UINT ReadSettingInt(LPCSTR key, int defaultValue);
void WriteSettingInt(LPCSTR key, UINT value);
void WriteSound();
