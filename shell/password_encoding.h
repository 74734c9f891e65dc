// The stored form of the screen-saver password shared by all savers: upper-cased, then
// scrambled in two passes.
#pragma once

#include "platform/win16.h"

// The 8-bit mixing constant of the scrambling. Savers that share the "Password" key accept
// each other's passwords only when they use the same constant.
constexpr BYTE PasswordMixingConstant = 0x4B;

// Encodes a zero-terminated text of at most 20 bytes in place (21-byte buffer).
void EncodePassword(char* text);
void ScramblePassword(char* text);
void XorIfAcceptable(BYTE& c, WORD v);
bool IsAcceptablePasswordByte(BYTE r);
