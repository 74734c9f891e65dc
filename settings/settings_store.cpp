// The string table's buffers and the settings of this saver's section of control.ini. Nothing
// is cached but ProtectionFlag and SoundLevel: every read and write goes to the file.
#include "settings/settings_store.h"

#include "resources/resource_ids.h"
#include "shell/program.h"

// These buffers are empty until the load functions below fill them, so loading must come before
// any use as a key, file name or message.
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
const char SaverSettingsFile[] = "control.ini";
const char SoundKey[] = "Sound";

UINT HelpMessage = 0;
std::int16_t ProtectionFlag = 0;

namespace {

// One string number with its destination. The size comes from sizeof on the buffer, so a table
// entry must name a real array; a pointer would give the pointer's size.
struct ProgramString {
    UINT number;
    char* buffer;
    int size;
};

// In the order they are loaded; IDS_SECTION_NAME is the entry's.
const ProgramString ProgramStrings[] = {
    {IDS_PROTECTION_KEY, ProtectionKey, sizeof ProtectionKey},
    {IDS_SETTINGS_FILE, SettingsFileName, sizeof SettingsFileName},
    {IDS_PASSWORD_SECTION, PasswordSection, sizeof PasswordSection},
    {IDS_PASSWORD_KEY, PasswordKey, sizeof PasswordKey},
    {IDS_PASSWORD_MISMATCH, PasswordMismatchMessage, sizeof PasswordMismatchMessage},
    {IDS_CHANGE_PASSWORD_CAPTION, ChangePasswordCaption, sizeof ChangePasswordCaption},
    {IDS_WRONG_OLD_PASSWORD, WrongOldPasswordMessage, sizeof WrongOldPasswordMessage},
    {IDS_HELP_FILE, HelpFileName, sizeof HelpFileName},
    {IDS_HELP_FAILED, HelpFailedMessage, sizeof HelpFailedMessage},
};

}  // namespace

// ReadSettingInt and WriteSettingInt look under SectionName, so it must be loaded before either
// runs.
void LoadSectionName() {
    LoadString(ProgramInstance, IDS_SECTION_NAME, SectionName, sizeof SectionName);
}

void LoadProgramStrings() {
    // LoadString cuts a text that is too long to fit and still terminates it: a 13-byte buffer
    // holds at most 12 characters.
    for (const ProgramString& s : ProgramStrings) {
        LoadString(ProgramInstance, s.number, s.buffer, s.size);
    }
}

// Needs SectionName and ProtectionKey loaded. A missing protection key turns protection off, while
// the sound level passes its current value as the default.
void ReadSettings() {
    ProtectionFlag = static_cast<std::int16_t>(ReadSettingInt(ProtectionKey, 0));
    SoundLevel = static_cast<std::int16_t>(ReadSettingInt(SoundKey, SoundLevel));
}

UINT ReadSettingInt(LPCSTR key, int defaultValue) {
    // The default stands in for a missing key only; a value that does not begin with a number
    // reads as 0.
    return GetPrivateProfileInt(SectionName, key, defaultValue, SaverSettingsFile);
}

void WriteSettingInt(LPCSTR key, UINT value) {
    // Ample room: a 32-bit unsigned value has at most 10 digits and the terminating zero.
    char text[40];
    wsprintf(text, "%u", value);
    WritePrivateProfileString(SectionName, key, text, SaverSettingsFile);
}

// The level is stored as decimal text under SoundKey, so level 2 is written as "2" and
// ReadSettings gets the same number back.
void WriteSound() {
    WriteSettingInt(SoundKey, static_cast<UINT>(SoundLevel));
}
