/*
 * Turns a password into its stored form in place, keeping its length. Each XOR step takes effect
 * only if it gives an acceptable byte, so encoding never introduces a zero, which would end the
 * text early, or one of the characters = [ ] that structure a settings file.
 */
#include "shell/password_encoding.h"

bool IsAcceptablePasswordByte(BYTE r) {
    if (r >= 0x21 && r <= 0x7E) return r != 0x3D && r != 0x5B && r != 0x5D;  // not = [ ]
    return r == 0x91 || r == 0x92 || r >= 0xA0;
}

// For v = 4, 0x41 becomes 0x45, but 0x39 would become 0x3D, an excluded byte, and so stays 0x39.
void XorIfAcceptable(BYTE& c, WORD v) {
    const BYTE r = static_cast<BYTE>(c ^ (v & 0xFF));
    if (IsAcceptablePasswordByte(r)) c = r;
}

void ScramblePassword(char* text) {
    const int n = lstrlen(text);
    const int passes = n < 2 ? n : 2;
    auto* bytes = reinterpret_cast<BYTE*>(text);
    for (int pass = 1; pass <= passes; ++pass) {
        // Pass 1 runs forwards and pass 2 backwards: for n = 3 the indexes are 0, 1, 2 and then 2,
        // 1, 0. After the first byte of a pass, bytes[i - step] is the neighbour that this pass
        // has just changed, so the order matters. One character gets a single pass and an empty
        // text none.
        const int first = pass == 1 ? 0 : n - 1;
        const int step = pass == 1 ? 1 : -1;
        for (int k = 0; k < n; ++k) {
            const int i = first + k * step;
            BYTE c = bytes[i];
            XorIfAcceptable(c, static_cast<WORD>(n));
            if (k == 0) {
                XorIfAcceptable(c, PasswordMixingConstant);
            } else {
                XorIfAcceptable(c, static_cast<WORD>(i));
                XorIfAcceptable(c, bytes[i - step]);
            }
            bytes[i] = c;
        }
    }
}

void EncodePassword(char* text) {
    AnsiUpper(text);
    ScramblePassword(text);
}
