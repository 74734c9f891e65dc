// Letter case in the platform's character set, Windows-1252: ASCII letters, the accented
// letters 0xC0-0xDE / 0xE0-0xFE (0xD7 and 0xF7 are signs), and four pairs elsewhere.
#pragma once

namespace vok::kernel {

constexpr unsigned char UpperChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A:
            return 0x8A;
        case 0x9C:
            return 0x8C;
        case 0x9E:
            return 0x8E;
        case 0xFF:
            return 0x9F;
        default:
            return c;
    }
}

constexpr unsigned char LowerChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

// Compares as lstrcmpi does: both texts folded to upper case, bytes unsigned.
inline int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int x = UpperChar(static_cast<unsigned char>(*a));
        const int y = UpperChar(static_cast<unsigned char>(*b));
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

}  // namespace vok::kernel
