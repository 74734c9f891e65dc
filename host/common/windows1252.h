// Windows-1252, the platform's character set, and Unicode: the one table the hosts, the
// platform and the font generator share. Depends on nothing.
#pragma once

#include <string>
#include <string_view>

namespace vok::charset {

// The code point of a byte; 0 for the five bytes Windows-1252 leaves unused.
char32_t FromWindows1252(unsigned char byte);
// The byte of a code point; false when Windows-1252 does not have it.
bool ToWindows1252(char32_t codePoint, unsigned char* byte);

// Text of the platform as UTF-8; unused bytes are left out.
std::string Windows1252ToUtf8(std::string_view text);

// One UTF-8 sequence of text at *at, which moves past it; false when it is malformed (also
// overlong forms and surrogates).
bool DecodeUtf8(std::string_view text, std::size_t* at, char32_t* codePoint);
void AppendUtf8(char32_t codePoint, std::string* out);

}  // namespace vok::charset
