// The program's strings and its two settings, through the program's resource image and a real
// settings file.
#include "settings/settings_store.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/module.h"
#include "resources/resource_image.h"
#include "shell/entry.h"
#include "shell/program.h"
#include "tests/platform/profile_fixture.h"

namespace {

// One string resource and the global it lands in. The number only labels a failed check, and size
// is the whole buffer with its terminating zero, so at most size - 1 characters of text fit.
struct StringBuffer {
    UINT number;
    const char* buffer;
    std::size_t size;
    const char* text;
};

// Every buffer that LoadProgramStrings fills, in its loading order.
const StringBuffer Loaded[] = {
    {1000, ProtectionKey, sizeof ProtectionKey, "PWProtected"},
    {1001, SettingsFileName, sizeof SettingsFileName, "control.ini"},
    {1002, PasswordSection, sizeof PasswordSection, "ScreenSaver"},
    {1003, PasswordKey, sizeof PasswordKey, "Password"},
    {1004, PasswordMismatchMessage, sizeof PasswordMismatchMessage,
     "The values for New Password and Retype New Password do not match\n"},
    {1005, ChangePasswordCaption, sizeof ChangePasswordCaption, "Change Password"},
    {1006, WrongOldPasswordMessage, sizeof WrongOldPasswordMessage,
     "The value for Old Password is not correct.\n"},
    {1009, HelpFileName, sizeof HelpFileName, "control.hlp"},
    {1008, HelpFailedMessage, sizeof HelpFailedMessage, "Not enough memory to start help.\n"},
};

// Each test starts with the program's own image registered as ProgramInstance, the module
// LoadString takes the strings from. A test that needs other strings calls UseImage again.
class SettingsStore : public ProfileFolder {
  protected:
    void SetUp() override {
        ProfileFolder::SetUp();
        UseImage(vok::resources::Image());
    }
    void TearDown() override {
        vok::kernel::UnregisterModule(ProgramInstance);
        ProfileFolder::TearDown();
    }
    void UseImage(std::span<const std::uint8_t> image) {
        // Releases the module registered before, since ProgramInstance is its one handle here and
        // is overwritten next.
        if (ProgramInstance) vok::kernel::UnregisterModule(ProgramInstance);
        ProgramInstance = vok::kernel::RegisterModule(image.data(), image.size());
        ASSERT_TRUE(ProgramInstance);
    }
};

TEST_F(SettingsStore, StringsLoadIntoTheirBuffers) {
    // A marker that must survive LoadProgramStrings; only LoadSectionName may replace it.
    std::strcpy(SectionName, "kept");
    LoadProgramStrings();
    for (const StringBuffer& s : Loaded) EXPECT_STREQ(s.buffer, s.text) << s.number;
    EXPECT_STREQ(SectionName, "kept") << "string 1007 is the entry's to load";
    LoadSectionName();
    EXPECT_STREQ(SectionName, "ScreenSaver.Vok");
}

TEST_F(SettingsStore, LongStringsAreCutToTheirBuffers) {
    vok::kernel::ResourceImageBuilder builder;
    const auto image = vok::resources::Image();
    ASSERT_TRUE(builder.Load(image.data(), image.size()));
    // 400 characters have to exceed the room in every buffer, or the checks for size - 1
    // characters would fail.
    const std::vector<std::uint8_t> longText(400, 'x');
    // The range takes in 1007, which is not in Loaded; its buffer, SectionName, is checked
    // separately at the end.
    for (UINT number = 1000; number <= 1009; ++number) {
        ASSERT_TRUE(builder.Replace(RT_STRING, MAKEINTRESOURCE(number), longText));
    }
    const std::vector<std::uint8_t> modified = builder.Build();
    UseImage(modified);
    LoadProgramStrings();
    LoadSectionName();
    for (const StringBuffer& s : Loaded) {
        // A full buffer still ends in a zero: one of 32 bytes would hold 31 characters.
        EXPECT_EQ(std::string(s.buffer), std::string(s.size - 1, 'x')) << s.number;
    }
    EXPECT_EQ(std::string(SectionName), std::string(sizeof SectionName - 1, 'x'));
}

// Finds the order by failing one LoadString call per round: the buffer left empty shows which
// string that call was for. With failing = 7 the eighth call fails, so HelpFileName (1009) must be
// empty while 1008, loaded after it, is filled.
TEST_F(SettingsStore, StringsLoadInTheirOrder) {
    for (std::size_t failing = 0; failing < std::size(Loaded); ++failing) {
        // Wipes the text of the previous round, which could otherwise pass for a successful load.
        // The table holds const pointers to writable buffers, hence the cast.
        for (const StringBuffer& s : Loaded) std::memset(const_cast<char*>(s.buffer), 0, s.size);
        vok::faults::Clear();
        // FailNth counts calls from 1, the table index from 0.
        vok::faults::FailNth("LoadString", static_cast<int>(failing) + 1);
        LoadProgramStrings();
        for (std::size_t i = 0; i < std::size(Loaded); ++i) {
            EXPECT_STREQ(Loaded[i].buffer, i == failing ? "" : Loaded[i].text)
                << "call " << failing + 1 << " should load " << Loaded[failing].number;
        }
    }
}

struct ReadCase {
    const char* what;
    const char* file;  // null: no file
    // SoundLevel before the read, which is also the expected result when the file has no Sound
    // key: 3 stays 3. Text that is no number gives 0 instead.
    std::int16_t soundBefore;
    std::int16_t protection;
    std::int16_t sound;
};

TEST_F(SettingsStore, SettingsComeFromTheFileWithTheirDefaults) {
    const ReadCase cases[] = {
        {"no file", nullptr, 1, 0, 1},
        {"no section of ours", "[ScreenSaver]\r\nPassword=ABC\r\n", 1, 0, 1},
        {"both stored", "[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=2\r\n", 1, 1, 2},
        {"out of range level kept as it is", "[ScreenSaver.Vok]\r\nSound=7\r\n", 1, 0, 7},
        {"no sound key leaves the level", "[ScreenSaver.Vok]\r\nPWProtected=1\r\n", 3, 1, 3},
        {"not numbers read as 0", "[ScreenSaver.Vok]\r\nPWProtected=on\r\nSound=full\r\n", 1, 0, 0},
        {"letter case of names", "[SCREENSAVER.VOK]\npwprotected=1\nSOUND=3\n", 1, 1, 3},
    };
    LoadSectionName();
    LoadProgramStrings();
    for (const ReadCase& c : cases) {
        // No case may inherit the file of the one before. Removing a file that does not exist is
        // no error.
        std::filesystem::remove(PathOf("control.ini"));
        if (c.file != nullptr) Put("control.ini", c.file);
        // 5 is no expected result, so a 0 for a missing key must have been set by ReadSettings and
        // not left over.
        ProtectionFlag = 5;
        SoundLevel = c.soundBefore;
        ReadSettings();
        EXPECT_EQ(ProtectionFlag, c.protection) << c.what;
        EXPECT_EQ(SoundLevel, c.sound) << c.what;
    }
}

// Values kept from the first read would show here as 1 and 2.
TEST_F(SettingsStore, SettingsAreReadAnewEachTime) {
    LoadSectionName();
    LoadProgramStrings();
    Put("control.ini", "[ScreenSaver.Vok]\nPWProtected=1\nSound=2\n");
    ReadSettings();
    Put("control.ini", "[ScreenSaver.Vok]\nPWProtected=0\nSound=3\n");
    ReadSettings();
    EXPECT_EQ(ProtectionFlag, 0);
    EXPECT_EQ(SoundLevel, 3);
}

TEST_F(SettingsStore, WritesStoreUnsignedDecimalTextAndKeepTheRest) {
    LoadSectionName();
    LoadProgramStrings();
    // Another section stands in the file first, to show that writes leave it unchanged and add the
    // new section after a blank line.
    Put("control.ini", "[ScreenSaver]\r\nPassword=ABC\r\n");
    WriteSettingInt(ProtectionKey, 1);
    SoundLevel = 3;
    // WriteSound takes its value from the global SoundLevel, unlike WriteSettingInt, which is
    // given one.
    WriteSound();
    EXPECT_EQ(Bytes(),
              "[ScreenSaver]\r\nPassword=ABC\r\n\r\n"
              "[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=3\r\n");

    // Both keys exist by now, so their values are replaced in place, with no second line for
    // either.
    WriteSettingInt(ProtectionKey, 0);
    // The largest 16-bit value: written as signed it would come out as -1.
    WriteSettingInt("Sound", 65535);
    EXPECT_EQ(Bytes(),
              "[ScreenSaver]\r\nPassword=ABC\r\n\r\n"
              "[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=65535\r\n");
    EXPECT_EQ(ReadSettingInt("Sound", 1), 65535u);
}

// The names the program gives its launcher (for XScreenSaver's mode, which sets protection off
// and its own sound level) are those of the settings the saver reads and writes.
TEST_F(SettingsStore, TheSettingsTheProgramNamesForItsLauncherAreTheOnesItUses) {
    char section[64], protectionKey[64];
    // LoadString gives the number of characters copied, so 0 means the string is missing. The
    // names are read straight from the resources here, not from the buffers the program fills.
    ASSERT_GT(LoadString(ProgramInstance, SectionNameString, section, sizeof section), 0);
    ASSERT_GT(LoadString(ProgramInstance, ProtectionKeyString, protectionKey, sizeof protectionKey),
              0);
    LoadSectionName();
    LoadProgramStrings();
    for (const char* protection : {"1", "0"}) {
        // The level changes on every pass (3, 2, 3, 2), so a value left from the previous pass
        // cannot match.
        for (const char* level : {"3", "2"}) {
            ASSERT_TRUE(Set(section, protectionKey, protection, SaverSettingsFile));
            ASSERT_TRUE(Set(section, SoundKey, level, SaverSettingsFile));
            ReadSettings();
            EXPECT_EQ(ProtectionFlag, std::atoi(protection));
            EXPECT_EQ(SoundLevel, std::atoi(level));
        }
    }
    // 1 differs from the 2 last stored and from the default of 0 in the check below, so only a
    // write under the same names can produce it.
    SoundLevel = 1;
    WriteSound();
    EXPECT_EQ(GetPrivateProfileInt(section, SoundKey, 0, SaverSettingsFile), 1u);
}

}  // namespace
