// KERNEL's string calls, in the platform's character set (Windows-1252). A null text reads as
// the empty one, where the platform would fault.
#include <cstdint>

#include "platform/kernel/charset.h"
#include "platform/win16_kernel.h"

namespace {

const char* OrEmpty(LPCSTR text) {
    return text ? text : "";
}

// As on the platform, a "text" whose address fits in 16 bits is one character in its low byte;
// the changed character is given back the same way.
bool IsSingleCharacter(LPSTR text) {
    return reinterpret_cast<std::uintptr_t>(text) <= 0xFFFF;
}

template <class Fold>
LPSTR FoldText(LPSTR text, Fold fold) {
    if (IsSingleCharacter(text)) {
        const auto c = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(fold(c)));
    }
    for (char* p = text; *p; ++p) *p = static_cast<char>(fold(static_cast<unsigned char>(*p)));
    return text;
}

}  // namespace

int lstrcmpi(LPCSTR a, LPCSTR b) {
    return vok::kernel::CompareNoCase(OrEmpty(a), OrEmpty(b));
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    const auto* x = reinterpret_cast<const unsigned char*>(OrEmpty(a));
    const auto* y = reinterpret_cast<const unsigned char*>(OrEmpty(b));
    for (; *x == *y; ++x, ++y)
        if (*x == 0) return 0;
    return *x < *y ? -1 : 1;
}

int lstrlen(LPCSTR text) {
    int n = 0;
    for (const char* p = OrEmpty(text); *p; ++p) ++n;
    return n;
}

LPSTR lstrcpy(LPSTR target, LPCSTR source) {
    if (target == nullptr) return nullptr;
    const char* s = OrEmpty(source);
    char* t = target;
    while ((*t++ = *s++) != 0) {
    }
    return target;
}

LPSTR AnsiUpper(LPSTR text) {
    return FoldText(text, vok::kernel::UpperChar);
}
LPSTR AnsiLower(LPSTR text) {
    return FoldText(text, vok::kernel::LowerChar);
}
