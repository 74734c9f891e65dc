/*
 * Reads the window list, the active window and the titles through the platform's own window calls
 * and returns them as plain values. Nothing is cached, so each result shows only the moment of its
 * call.
 */
#include "host/sdl/platform_windows.h"

#include "platform/win16.h"

namespace vok::sdl {
namespace {

// Windows-1252's characters 0x80 to 0x9F; 0 where it has none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Makes one to three bytes, which is enough up to 0xFFFF; a larger code must not be passed. 0xE9
// gives C3 A9.
void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::vector<PlatformWindow> TopLevelWindows() {
    std::vector<PlatformWindow> windows;
    // Hidden windows are listed too, with visible false.
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        PlatformWindow w;
        w.id = h.h;
        GetWindowRect(h, &w.rect);
        w.visible = IsWindowVisible(h) != FALSE;
        windows.push_back(w);
    }
    return windows;
}

WORD ActiveWindow() {
    return GetActiveWindow().h;
}

std::string WindowTitle(WORD window) {
    // Room for 127 characters and the NUL. Zero-filled, so a buffer left unwritten reads as an
    // empty title.
    char title[128] = {};
    GetWindowText(HWND(window), title, sizeof title);
    std::string utf8;
    for (const char* p = title; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // From 0xA0 up a byte equals its Unicode code, so only 0x80 to 0x9F need the table: 0x80
        // becomes 0x20AC, written as E2 82 AC. Bytes whose entry is 0 are left out.
        const char32_t code = c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c;
        if (code != 0) AppendUtf8(code, &utf8);
    }
    return utf8;
}

}  // namespace vok::sdl
