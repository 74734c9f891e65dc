// The platform's formatter. Integers are 16 bits unless 'l' makes them 32: a 16-bit value
// arrives promoted to int and is cut back to 16 bits, so (WORD)65535 and (short)-1 print alike
// as the platform prints them ("%u" gives 65535, "%d" gives -1). 'l' reads a 32-bit value
// (LONG, DWORD). Supports %d %i %u %x %X %c %s %% with the flags '-', '0' and '#' (0x before
// hexadecimal), a width and a precision; other sequences are copied as they are. Output stops at
// 1023 characters and a terminating zero.
#include <cstdarg>
#include <cstdint>
#include <initializer_list>

#include "platform/win16_kernel.h"

namespace {

constexpr int kLimit = 1024;  // bytes, the terminating zero included

class Output {
  public:
    explicit Output(char* buffer) : buffer_(buffer) {}
    void Put(char c) {
        if (length_ < kLimit - 1) buffer_[length_++] = c;
    }
    void Repeat(char c, int n) {
        for (int i = 0; i < n; ++i) Put(c);
    }
    int Finish() {
        buffer_[length_] = 0;
        return length_;
    }

  private:
    char* buffer_;
    int length_ = 0;
};

struct Field {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    bool isLong = false;
    char conversion = 0;
};

// Reads the flags, width, precision and size after '%'; false when the format ends first.
bool ReadField(const char*& p, Field* s) {
    for (;; ++p) {
        if (*p == '-') {
            s->left = true;
        } else if (*p == '0') {
            s->zero = true;
        } else if (*p == '#') {
            s->alternate = true;
        } else {
            break;
        }
    }
    for (; *p >= '0' && *p <= '9'; ++p)
        s->width = s->width < kLimit ? s->width * 10 + (*p - '0') : kLimit;
    if (*p == '.') {
        s->precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p)
            s->precision = s->precision < kLimit ? s->precision * 10 + (*p - '0') : kLimit;
    }
    if (*p == 'l') {
        s->isLong = true;
        ++p;
    }
    s->conversion = *p;
    return *p != 0;
}

// Writes body (with its sign or prefix) padded to the field's width.
void Pad(Output& out, const Field& s, const char* prefix, const char* digits, int count) {
    int prefixLength = 0;
    while (prefix[prefixLength]) ++prefixLength;
    const int zeros = s.precision > count ? s.precision - count : 0;
    const int length = prefixLength + zeros + count;
    const int fill = s.width > length ? s.width - length : 0;
    const bool zeroFill = s.zero && !s.left && s.precision < 0;
    if (!s.left && !zeroFill) out.Repeat(' ', fill);
    for (const char* q = prefix; *q; ++q) out.Put(*q);
    if (zeroFill) out.Repeat('0', fill);
    out.Repeat('0', zeros);
    for (int i = 0; i < count; ++i) out.Put(digits[i]);
    if (s.left) out.Repeat(' ', fill);
}

void Integer(Output& out, const Field& s, std::uint32_t magnitude, bool negative, int base,
             bool upper) {
    char digits[16];
    int count = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[16];
    do {
        reversed[count++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    // A precision of 0 prints nothing for the value 0, as C's formatter does.
    if (s.precision == 0 && count == 1 && digits[0] == '0') count = 0;
    const char* prefix = negative ? "-" : "";
    if (base == 16 && s.alternate) prefix = upper ? "0X" : "0x";
    Pad(out, s, prefix, digits, count);
}

void Convert(Output& out, const Field& s, va_list& args) {
    switch (s.conversion) {
        case 'd':
        case 'i': {
            const std::int32_t v = s.isLong ? va_arg(args, std::int32_t)
                                            : static_cast<std::int16_t>(va_arg(args, int));
            const std::uint32_t magnitude =
                v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
            Integer(out, s, magnitude, v < 0, 10, false);
            return;
        }
        case 'u':
        case 'x':
        case 'X': {
            const std::uint32_t v = s.isLong ? va_arg(args, std::uint32_t)
                                             : static_cast<std::uint16_t>(va_arg(args, int));
            Integer(out, s, v, false, s.conversion == 'u' ? 10 : 16, s.conversion == 'X');
            return;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            Field plain = s;
            plain.precision = -1;
            Pad(out, plain, "", &c, 1);
            return;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (text == nullptr) text = "(null)";
            int count = 0;
            while (text[count] && (s.precision < 0 || count < s.precision)) ++count;
            Field plain = s;
            plain.precision = -1;
            Pad(out, plain, "", text, count);
            return;
        }
        default:
            return;
    }
}

bool Known(char c) {
    for (char k : {'d', 'i', 'u', 'x', 'X', 'c', 's'})
        if (c == k) return true;
    return false;
}

}  // namespace

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    if (buffer == nullptr) return 0;
    Output out(buffer);
    if (format == nullptr) return out.Finish();
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out.Put('%');
            ++p;
            continue;
        }
        Field s;
        const bool complete = ReadField(p, &s);
        if (complete && Known(s.conversion)) {
            Convert(out, s, args);
            ++p;
            continue;
        }
        // Not a conversion we know: copy it, so the mistake shows in the text.
        if (complete) ++p;
        for (const char* q = start; q < p; ++q) out.Put(*q);
    }
    va_end(args);
    return out.Finish();
}
