// The stored form of the shared password. The vectors were worked out independently of this
// code, from the encoding's description, with the mixing constant 0x4B.
#include "shell/password_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Encoded(std::string plain) {
    char buffer[21] = {};
    plain.copy(buffer, 20);
    EncodePassword(buffer);
    return buffer;
}

TEST(PasswordEncoding, KnownVectors) {
    struct Vector {
        const char* plain;
        const char* encoded;
    };
    const Vector vectors[] = {
        {"", ""},
        {"a", "\x40"},  // one pass only: 'A' ^ 1 = '@'; '@' ^ K is a control byte, refused
        {"A", "\x40"},
        {" ", "\x6A"},
        {"ab", "\x41\x43"},
        {"vok", "\x56\x4F\x49"},
        {"password", "\x50\x41\x59\x58\x53\x4F\x52\x43"},
        {"Hello World", "\x48\x45\x4C\x4C\x4F\x59\x39\x34\x4F\x6A\x6D"},
        {"a=b[c]", "\x3B\x7A\x7B\x42\x24\x37"},
        {"\xE9t\xE9", "\xC9\x54\xCB"},  // accented letters are upper-cased too
        {"12345678901234567890",
         "\x48\x32\x7A\x77\x54\x61\x57\x60\x58\x61\x51\x60\x52\x61\x4C\x79\x4F\x78\x51\x68"},
    };
    EXPECT_EQ(PasswordMixingConstant, 0x4B);
    for (const Vector& v : vectors) EXPECT_EQ(Encoded(v.plain), v.encoded) << v.plain;
}

TEST(PasswordEncoding, AcceptableBytes) {
    for (int r = 0; r < 256; ++r) {
        const bool expected = (r >= 0x21 && r <= 0x7E && r != '=' && r != '[' && r != ']') ||
                              r == 0x91 || r == 0x92 || r >= 0xA0;
        EXPECT_EQ(IsAcceptablePasswordByte(static_cast<BYTE>(r)), expected) << r;
    }
}

TEST(PasswordEncoding, KeepsTheLengthNeverMakesAZeroAndIgnoresLetterCase) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string plain;
        const int length = static_cast<int>(random() % 21);
        for (int i = 0; i < length; ++i) plain += static_cast<char>(1 + random() % 255);
        const std::string encoded = Encoded(plain);
        ASSERT_EQ(encoded.size(), plain.size()) << round;
        std::string lower = plain;
        AnsiLower(lower.data());
        EXPECT_EQ(Encoded(lower), encoded) << round;
    }
}

}  // namespace
