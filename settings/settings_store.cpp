// The string table's buffers and the settings of this saver's section of control.ini. Nothing
// is cached but ProtectionFlag and SoundLevel: every read and write goes to the file.
#include "settings/settings_store.h"

#include "shell/program.h"

char ProtectionKey[22];
char SettingsFileName[13];
char PasswordSection[22];
char PasswordKey[16];
char PasswordMismatchMessage[255];
char ChangePasswordCaption[30];
char WrongOldPasswordMessage[255];
char SectionName[40];
char HelpFailedMessage[255];
char HelpFileName[13];

UINT HelpMessage = 0;
std::int16_t ProtectionFlag = 0;

namespace {

struct ProgramString {
    UINT number;
    char* buffer;
    int size;
};

// In the order they are loaded; 1007 is the entry's.
const ProgramString ProgramStrings[] = {
    {1000, ProtectionKey, sizeof ProtectionKey},
    {1001, SettingsFileName, sizeof SettingsFileName},
    {1002, PasswordSection, sizeof PasswordSection},
    {1003, PasswordKey, sizeof PasswordKey},
    {1004, PasswordMismatchMessage, sizeof PasswordMismatchMessage},
    {1005, ChangePasswordCaption, sizeof ChangePasswordCaption},
    {1006, WrongOldPasswordMessage, sizeof WrongOldPasswordMessage},
    {1009, HelpFileName, sizeof HelpFileName},
    {1008, HelpFailedMessage, sizeof HelpFailedMessage},
};

}  // namespace

void LoadSectionName() {
    LoadString(ProgramInstance, 1007, SectionName, sizeof SectionName);
}

void LoadProgramStrings() {
    for (const ProgramString& s : ProgramStrings) {
        LoadString(ProgramInstance, s.number, s.buffer, s.size);
    }
}

void ReadSettings() {
    ProtectionFlag = static_cast<std::int16_t>(ReadSettingInt(ProtectionKey, 0));
    SoundLevel = static_cast<std::int16_t>(ReadSettingInt("Sound", SoundLevel));
}

UINT ReadSettingInt(LPCSTR key, int defaultValue) {
    return GetPrivateProfileInt(SectionName, key, defaultValue, "control.ini");
}

void WriteSettingInt(LPCSTR key, UINT value) {
    char text[40];
    wsprintf(text, "%u", value);
    WritePrivateProfileString(SectionName, key, text, "control.ini");
}

void WriteSound() {
    WriteSettingInt("Sound", static_cast<UINT>(SoundLevel));
}
