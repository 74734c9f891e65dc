// KERNEL strings in Windows-1252 and the platform's formatter.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "platform/win16.h"

namespace {

// Checks the string calls and wsprintf against tables of inputs and expected results, with text
// given as Windows-1252 bytes. Comparison results pass through Sign, which reduces them to -1, 0
// or 1, so the tests rely on the order and not on the size of the number returned. Case changes
// are made on a local copy because they happen in place. The formatter is checked for both its
// text and the length it returns.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(KernelStrings, CompareIgnoringCaseFoldsAccentedLetters) {
    struct Case {
        const char* a;
        const char* b;
        int caseless;
        int exact;
    };
    // Ignoring case, "a" sorts before "B", but by exact bytes 97 is above 66, so the two columns
    // differ. Read as a signed char, 0x80 would be negative and sort below "a".
    const Case cases[] = {
        {"/s", "/S", 0, 1},
        {"ScreenSaver.Vok", "SCREENSAVER.VOK", 0, 1},
        {"\xE9t\xE9", "\xC9T\xC9", 0, 1},  // été / ÉTÉ
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", 0, 1},
        {"\xF7", "\xD7", 1, 1},   // ÷ and × are no letters
        {"\xDF", "\xFF", 1, -1},  // ß has no capital; ÿ folds to 0x9F, below it
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"", "", 0, 0},
        {"a", "B", -1, 1},
        {"\x80", "a", 1, 1},  // bytes compare unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.caseless) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign, which catches a fold applied to one side
        // only.
        EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.caseless) << c.b << " / " << c.a;
        EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.exact) << c.a << " / " << c.b;
    }
    EXPECT_EQ(lstrcmpi(nullptr, ""), 0);
}

TEST(KernelStrings, UpperAndLowerCaseInPlace) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"password", "PASSWORD"},
        {"\xE0\xE7\xF1\xF6\xF8\xFE", "\xC0\xC7\xD1\xD6\xD8\xDE"},
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},
        {"1=[]\xF7\xD7\xDF\xB5", "1=[]\xF7\xD7\xDF\xB5"},  // unchanged either way
    };
    // Upper and then lower case run on the same buffer, so every row has to survive the round
    // trip. The returned pointer must be the buffer itself.
    for (const Case& c : cases) {
        char text[32];
        lstrcpy(text, c.lower);
        EXPECT_EQ(AnsiUpper(text), text);
        EXPECT_STREQ(text, c.upper);
        EXPECT_EQ(AnsiLower(text), text);
        EXPECT_STREQ(text, c.lower);
    }
    // A value below 0x10000 in place of an address is one character.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(0xE9))), 0xC9u);
    // The converted character comes back inside the pointer as well, so it is compared as a number
    // and not read through.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>('Q'))),
              static_cast<std::uintptr_t>('q'));
}

TEST(KernelStrings, LengthAndCopy) {
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    // "abc" and its zero fill bytes 0 to 3; byte 4 shows that nothing more was written.
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(lstrlen(buffer), 3);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(Wsprintf, FormatsAsThePlatformDoes) {
    struct Case {
        std::string got;
        const char* expected;
    };
    char b[64];
    // All rows share b, so each result is copied out before the next wsprintf overwrites it. The
    // list is evaluated in order, one row at a time.
    auto f = [&](int n) {
        EXPECT_EQ(n, static_cast<int>(std::string(b).size()));
        return std::string(b);
    };
    // Without an l, integers are 16 bits wide: 65535 under %d prints as -1, and -1 under %u as
    // 65535. Zero padding goes after the sign, precision 0 prints nothing for 0, and an unknown or
    // unfinished % sequence is copied as it stands.
    const Case cases[] = {
        {f(wsprintf(b, "VOK_%02d", 0)), "VOK_00"},
        {f(wsprintf(b, "Z_VOK_%02d", 9)), "Z_VOK_09"},
        {f(wsprintf(b, "SOUND_%02d", 1)), "SOUND_01"},
        {f(wsprintf(b, "%u", 3)), "3"},
        {f(wsprintf(b, "%u", static_cast<WORD>(65535))), "65535"},
        {f(wsprintf(b, "%u", static_cast<std::int16_t>(-1))), "65535"},
        {f(wsprintf(b, "%d", static_cast<WORD>(65535))), "-1"},
        {f(wsprintf(b, "%d", -32768)), "-32768"},
        {f(wsprintf(b, "%i|%5d|%-5d|%05d", 7, -42, 42, -42)), "7|  -42|42   |-0042"},
        {f(wsprintf(b, "%.3d|%6.3d|%.0d", 5, -5, 0)), "005|  -005|"},
        {f(wsprintf(b, "%x %X %04x %#x", 0xBEEF, 0xBEEF, 0xA, 255)), "beef BEEF 000a 0xff"},
        {f(wsprintf(b, "%ld %lu %lx", LONG{-100000}, DWORD{4000000000u}, DWORD{0xDEADBEEF})),
         "-100000 4000000000 deadbeef"},
        {f(wsprintf(b, "%ld", LONG{INT32_MIN})), "-2147483648"},
        {f(wsprintf(b, "[%s|%6s|%-6s|%.2s]", "Vok", "Vok", "Vok", "Vok")),
         "[Vok|   Vok|Vok   |Vo]"},
        {f(wsprintf(b, "%s", static_cast<const char*>(nullptr))), "(null)"},
        {f(wsprintf(b, "%c%c|%3c", 'O', 'K', '!')), "OK|  !"},
        {f(wsprintf(b, "100%% %q %")), "100% %q %"},
        {f(wsprintf(b, "")), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Wsprintf, StopsAt1023CharactersAndAZero) {
    std::string big(3000, 'a');
    std::string out(2048, 'x');
    // The limit leaves 1023 characters plus the zero at index 1023, so index 1024 keeps its 'x'.
    EXPECT_EQ(wsprintf(out.data(), "%s%s", big.c_str(), "tail"), 1023);
    EXPECT_EQ(out.find('\0'), 1023u);
    EXPECT_EQ(out[1024], 'x');
    // The limit also holds inside padding: the field is cut among its leading spaces, before the
    // digit is reached.
    EXPECT_EQ(wsprintf(out.data(), "%2000d|", 1), 1023);
    EXPECT_EQ(out[1022], ' ');
}

}  // namespace
