// Reading settings files: values as the platform gives them, letter case, lists, and files
// that are damaged or are no files at all.
#include <sys/stat.h>

#include <cstring>

#include "platform/faults.h"
#include "tests/platform/profile_fixture.h"

namespace {

using namespace std::string_literals;

using ProfileRead = ProfileFolder;

struct ValueCase {
    const char* line;      // the key's line in section [s]
    const char* expected;  // what GetPrivateProfileString gives
};

TEST_F(ProfileRead, ValuesAreTrimmedAndLoseOneEnclosingPairOfQuotes) {
    // Blanks and tabs go first, then one pair of quotes, and nothing is trimmed after that. So `
    // "a"  ` gives a, `" abc "` keeps its inner blanks, and `""x""` keeps its inner pair. A quote
    // without a partner, at either end or alone, is part of the value.
    const ValueCase cases[] = {
        {"k=abc", "abc"},         {"  k  =   abc def  ", "abc def"},
        {"k=\tabc\t", "abc"},     {"k=\"abc\"", "abc"},
        {"k=\" abc \"", " abc "}, {"k=  \"a\"  ", "a"},
        {"k=\"\"x\"\"", "\"x\""}, {"k=\"abc", "\"abc"},
        {"k=abc\"", "abc\""},     {"k=\"", "\""},
        {"k=\"\"", ""},           {"k=", ""},
        {"k=a=b=c", "a=b=c"},     {"k=[x] ;y", "[x] ;y"},
        {"k=caf\xe9", "caf\xe9"},
    };
    for (const ValueCase& c : cases) {
        Put("control.ini", std::string("[s]\r\n") + c.line + "\r\n");
        EXPECT_EQ(Get("s", "k"), c.expected) << c.line;
    }
}

struct IntCase {
    const char* value;
    UINT expected;
};

TEST_F(ProfileRead, IntegersAreTheLeadingDecimalNumberIn16Bits) {
    // The value is read as a text first, quotes taken off, so `"5"` gives 5. Leading blanks are
    // skipped and digits are taken up to the first other character. A sign is such a character,
    // which makes -1 and +5 give 0. What remains is the number modulo 65536: 70000 - 65536 = 4464.
    const IntCase cases[] = {
        {"7", 7},     {"  42", 42},    {"12abc", 12},     {"abc", 0},    {"-1", 0},
        {"+5", 0},    {"0x10", 0},     {"\"5\"", 5},      {"\" 9\"", 9}, {"65535", 65535},
        {"65536", 0}, {"70000", 4464}, {"4294967303", 7},  // 2^32 + 7: no overflow trap, still the
                                                           // low 16 bits
    };
    for (const IntCase& c : cases) {
        Put("control.ini", std::string("[s]\nk=") + c.value + "\n");
        // The default 99 is none of the expected numbers, so a key that was not found cannot pass
        // for one that was read as 0.
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 99, "control.ini"), c.expected) << c.value;
    }
}

TEST_F(ProfileRead, MissingFileSectionKeyOrEmptyValueGiveTheDefault) {
    // Nothing has been put in the folder yet: these three reads meet no file at all.
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 5, "control.ini"), 5u);
    EXPECT_EQ(Get("s", "k", "dflt"), "dflt");
    EXPECT_EQ(Get("s", "k", nullptr), "");

    // The key k stands in [other] alone, so a search that ran past the end of a section would show
    // here as 1.
    Put("control.ini", "[other]\nk=1\n[s]\nj=2\nempty=\nblank=   \n");
    EXPECT_EQ(GetPrivateProfileInt("none", "k", 5, "control.ini"), 5u);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 5, "control.ini"), 5u);
    // An integer read treats an empty or blank value like a missing key and gives the default,
    // unlike the string read at the end of this test.
    EXPECT_EQ(GetPrivateProfileInt("s", "empty", 5, "control.ini"), 5u);
    EXPECT_EQ(GetPrivateProfileInt("s", "blank", 5, "control.ini"), 5u);
    // The default passes through the same 16 bits as a value does: -1 comes back as 65535.
    EXPECT_EQ(GetPrivateProfileInt("s", "k", -1, "control.ini"), 65535u);
    // A key that is there with no value is an empty text, not the default.
    EXPECT_EQ(Get("s", "empty", "dflt"), "");
}

TEST_F(ProfileRead, CopiesAtMostSizeLessOneCharactersAndCountsThem) {
    Put("control.ini", "[s]\nk=abcdef\n");
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, 4, "control.ini"), 3);
    EXPECT_STREQ(buffer, "abc");
    // With size 4 the text takes buffer[0] to buffer[2] and the ending zero buffer[3]. Index 4 is
    // the first byte beyond the size given and must keep its fill.
    EXPECT_EQ(buffer[4], 'X');
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, 1, "control.ini"), 0);
    EXPECT_EQ(buffer[0], '\0');
    // The default is cut by the same rule as a value: size 5 leaves room for four characters and
    // the zero.
    EXPECT_EQ(GetPrivateProfileString("s", "missing", "defaults", buffer, 5, "control.ini"), 4);
    EXPECT_STREQ(buffer, "defa");
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", nullptr, 8, "control.ini"), 0);
}

TEST_F(ProfileRead, NamesIgnoreLetterCaseOfFileSectionAndKey) {
    // In the platform's Western character set 0xC9 and 0xE9 are the upper and lower case of one
    // letter. The section is stored with the upper one and the key with the lower one, and the
    // lookup below swaps both.
    Put("CONTROL.INI", "[ScreenSaver.Vok]\r\nPWPROTECTED=1\r\n[\xc9tat]\r\nCl\xe9=2\r\n");
    EXPECT_EQ(GetPrivateProfileInt("screensaver.vok", "PWProtected", 0, "control.ini"), 1u);
    EXPECT_EQ(GetPrivateProfileInt("SCREENSAVER.VOK", "pwprotected", 0, "Control.Ini"), 1u);
    // Accented letters of the platform's character set have their case too.
    EXPECT_EQ(GetPrivateProfileInt("\xe9tat", "CL\xc9", 0, "control.ini"), 2u);
}

TEST_F(ProfileRead, ExactFileNameWinsOverOtherSpellings) {
    // Both files stand side by side, which needs a file system that tells letter case apart.
    Put("CONTROL.INI", "[s]\nk=upper\n");
    Put("Control.ini", "[s]\nk=mixed\n");
    EXPECT_EQ(Get("s", "k", "", "Control.ini"), "mixed");
    EXPECT_EQ(Get("s", "k", "", "CONTROL.INI"), "upper");
    // Without an exact match, the same one of the spellings every time.
    EXPECT_EQ(Get("s", "k", "", "control.ini"), "upper");
}

TEST_F(ProfileRead, FirstOfRepeatedSectionsAndKeysCounts) {
    // [s] and [S] are one section in two parts. The search for a stops at the first a=1, while b
    // is not in the first part and is found in the second, past the b=9 of [t].
    Put("control.ini", "[s]\na=1\na=2\n[t]\nb=9\n[S]\na=3\nb=4\n");
    EXPECT_EQ(Get("s", "a"), "1");
    EXPECT_EQ(Get("s", "b"), "4");  // a later section of the same name is searched too
    EXPECT_EQ(Get("t", "b"), "9");
}

// Names separated by zeros; the list ends with two zeros.
std::string List(const char* section, int size, int* count) {
    char buffer[64];
    std::memset(buffer, 'X', sizeof buffer);
    *count = GetPrivateProfileString(section, nullptr, "ignored", buffer, size, "control.ini");
    // The whole area of the given size is returned, zeros and untouched X bytes included, so that
    // a test sees exactly what was written. The size must not exceed the 64 bytes of the buffer.
    return std::string(buffer, static_cast<std::size_t>(size));
}

TEST_F(ProfileRead, NullKeyListsKeysAndNullSectionListsSections) {
    // The comment line is no key, ALPHA repeats Alpha and is left out, and gamma comes from the
    // second part of the section though its value is empty.
    Put("control.ini", "[s]\nAlpha=1\n;c=1\nbeta=2\nALPHA=3\n[t]\nx=1\n[S]\ngamma=\n");
    int count = 0;
    EXPECT_EQ(List("s", 20, &count), std::string("Alpha\0beta\0gamma\0\0XX", 20));
    // The count takes in the zero after each name but not the one that closes the list: 6 + 5 + 6
    // = 17.
    EXPECT_EQ(count, 17);
    // Cut short: the last name is truncated and still followed by two zeros.
    EXPECT_EQ(List("s", 10, &count), std::string("Alpha\0be\0\0", 10));
    // A list that is cut counts size less two: eight characters, then both zeros.
    EXPECT_EQ(count, 8);
    EXPECT_EQ(List(nullptr, 10, &count), std::string("s\0t\0\0XXXXX", 10));
    EXPECT_EQ(count, 4);
    // A section that is not there gives an empty list of two zeros. The default text is not used
    // for lists.
    EXPECT_EQ(List("none", 4, &count), std::string("\0\0XX", 4));
    EXPECT_EQ(count, 0);
}

struct DamagedCase {
    const char* what;
    std::string bytes;
};

TEST_F(ProfileRead, DamagedFilesGiveWhatTheyStillHold) {
    const std::string longLine(3 << 20, 'x');
    // In each case k=42 in [s] must still be found, whatever surrounds it. Texts with a NUL inside
    // need the s suffix, since a plain literal would end at the first NUL when made into a string.
    // In the CR case the value is 42, a CR and j=1, and the number ends at the CR.
    const DamagedCase cases[] = {
        {"garbage lines", "garbage\n[unclosed\n=nokey\n\x01\x02\n[s]\nnoise\nk=42\n"},
        {"no final newline", "[s]\nk=42"},
        {"NUL bytes", "\0\0[junk\0]\n[s]\nbin=\0\0\nk=42\n"s},
        {"bytes outside ASCII", "\xff\xfe\x80[\xe9]\n\xe9=\xe9\n[s]\n\x9f\x90\nk=42\n"},
        {"a very long line", "[s]\n" + longLine + "\nlong=" + longLine + "\nk=42\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF[s]\r\nk=42\r\n"},
        {"CR only line breaks stay in the line", "[s]\nk=42\rj=1\n"},
        {"DOS end-of-file mark", "[s]\r\nk=42\r\n\x1a"},
        {"keys before any section", "k=1\n[s]\nk=42\n"},
        {"spaced header", "  [  s  ]  trailing\n  k = 42\n"},
    };
    for (const DamagedCase& c : cases) {
        Put("control.ini", c.bytes);
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 0, "control.ini"), 42u) << c.what;
    }
    // A NUL ends a value for a program that reads it as a text.
    Put("control.ini", "[s]\nk=ab\0cd\n"s);
    EXPECT_EQ(Get("s", "k"), "ab");
}

TEST_F(ProfileRead, NonFilesInTheFilesPlaceReadAsMissing) {
    std::filesystem::create_directories(PathOf("control.ini"));
    EXPECT_EQ(Get("s", "k", "dflt"), "dflt");
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here. A reader that opens it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(PathOf("pipe.ini").c_str(), 0600), 0);
    // Must not block waiting for a writer.
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 3, "pipe.ini"), 3u);
}

TEST_F(ProfileRead, NamesThatLeaveTheFolderAreNotRead) {
    std::filesystem::create_directories(folder + "/sub");
    // The files named below really exist and hold k=1, so an answer of 7 means that the name was
    // refused and not that nothing was found.
    std::ofstream(root + "/outside.ini") << "[s]\nk=1\n";
    std::ofstream(folder + "/sub/inner.ini") << "[s]\nk=1\n";
    Put(".hidden.ini", "[s]\nk=1\n");
    Put("a..b", "[s]\nk=1\n");
    // The backslash counts as a separator as well as the slash. A leading dot and two dots in a
    // row are refused even where the name stays inside the folder.
    const char* refused[] = {"../outside.ini",
                             "sub/inner.ini",
                             "sub\\inner.ini",
                             root.c_str(),
                             ".hidden.ini",
                             "a..b",
                             "",
                             nullptr};
    for (const char* name : refused) {
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, name), 7u) << (name ? name : "null");
    }
}

TEST_F(ProfileRead, ReadFaultGivesTheDefault) {
    Put("control.ini", "[s]\nk=1\n");
    // The fault hits the next call of the named function and is then used up, so the second read
    // gets the real value.
    vok::faults::FailNth("GetPrivateProfileInt", 1);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, "control.ini"), 7u);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, "control.ini"), 1u);
    vok::faults::FailNth("GetPrivateProfileString", 1);
    EXPECT_EQ(Get("s", "k", "dflt"), "dflt");
}

}  // namespace
