/*
 * Converts between Windows-1252 bytes, code points and UTF-8. One table covers the 32 bytes that
 * differ from Latin-1 and serves both directions, looked up by index one way and searched the
 * other. Windows1252ToUtf8 chains the byte lookup with AppendUtf8, and DecodeUtf8 is the strict
 * reverse of AppendUtf8.
 */
#include "host/common/windows1252.h"

namespace vok::charset {
namespace {

// 0x80..0x9F; the rest of the bytes are Latin-1's code points.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t FromWindows1252(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

bool ToWindows1252(char32_t codePoint, unsigned char* byte) {
    // Code points 0x80 to 0x9F are left out here on purpose: in Unicode they are control
    // characters, and the bytes of that range mean what the table says.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        *byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == codePoint) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // The euro sign, 0x20AC, takes this branch and becomes E2 82 AC.
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string utf8;
    for (const char c : text) {
        // A zero byte also maps to code 0, so it is dropped along with the unused ones.
        if (const char32_t code = FromWindows1252(static_cast<unsigned char>(c))) {
            AppendUtf8(code, &utf8);
        }
    }
    return utf8;
}

bool DecodeUtf8(std::string_view text, std::size_t* at, char32_t* cp) {
    // *at must be below text.size(). On failure neither *at nor *cp is changed, so skipping the
    // bad byte is up to the caller.
    const auto lead = static_cast<unsigned char>(text[*at]);
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x6  ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    // Refuses stray continuation bytes and a sequence that the text ends in the middle of, before
    // any following byte is read.
    if (extra < 0 || text.size() - *at <= static_cast<std::size_t>(extra)) return false;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[*at + i]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Each length has a smallest value it may carry: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    *at += extra + 1;
    *cp = value;
    return true;
}

}  // namespace vok::charset
