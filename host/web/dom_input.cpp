/*
 * Turns browser input into the platform's events and describes the platform's windows back to the
 * page. A key record goes through KeyEvents, which asks VirtualKey for the key's number and then
 * works out separately which character, if any, the press types. Mouse buttons are mapped on their
 * own. ShownPart and WindowsJson go the other way, reducing the window list to a bounding
 * rectangle and to JSON text. Nothing is kept between calls, so each result depends on the
 * arguments alone.
 */
#include "host/web/dom_input.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/common/windows1252.h"
#include "platform/win16_user.h"

namespace vok::web {
namespace {

struct CodeKey {
    std::string_view code;
    std::uint16_t vk;
};

// Keys by their place; punctuation as on the US layout, as the other hosts give it.
constexpr CodeKey kCodes[] = {
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Space", VK_SPACE},
    {"Delete", VK_DELETE},
    {"Insert", VK_INSERT},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"ArrowLeft", VK_LEFT},
    {"ArrowRight", VK_RIGHT},
    {"ArrowUp", VK_UP},
    {"ArrowDown", VK_DOWN},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"NumLock", 0x90},
    {"ScrollLock", 0x91},
    {"PrintScreen", 0x2C},
    {"MetaLeft", 0x5B},
    {"MetaRight", 0x5C},
    {"ContextMenu", 0x5D},
    {"NumpadMultiply", 0x6A},
    {"NumpadAdd", 0x6B},
    {"NumpadSubtract", 0x6D},
    {"NumpadDecimal", 0x6E},
    {"NumpadDivide", 0x6F},
    {"Semicolon", 0xBA},
    {"Equal", 0xBB},
    {"Comma", 0xBC},
    {"Minus", 0xBD},
    {"Period", 0xBE},
    {"Slash", 0xBF},
    {"Backquote", 0xC0},
    {"BracketLeft", 0xDB},
    {"Backslash", 0xDC},
    {"BracketRight", 0xDD},
    {"Quote", 0xDE},
};

constexpr std::uint16_t kNumpad0 = 0x60;

// A number after a prefix of the code ("F12", "Numpad7"); -1 when it is not one.
int NumberAfter(std::string_view code, std::string_view prefix) {
    // A bare prefix is refused, so "F" alone does not read as 0. A tail that is not all digits is
    // refused too: "NumpadEnter" gives -1 here and is found in kCodes instead.
    if (!code.starts_with(prefix) || code.size() == prefix.size()) return -1;
    int n = 0;
    for (char c : code.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

unsigned char ControlCharacter(std::uint16_t vk, bool ctrl) {
    // Ctrl with a letter gives 1 to 26: Ctrl+C is 'C' - 'A' + 1 = 3. The test relies on vk being
    // the upper case letter, as VirtualKey returns it.
    if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<unsigned char>(vk - 'A' + 1);
    switch (vk) {
        case VK_RETURN:
            return '\r';
        case VK_TAB:
            return '\t';
        case VK_BACK:
            return 0x08;
        case VK_ESCAPE:
            return 0x1B;
        default:
            return 0;
    }
}

// The one character a printable `key` is ("a", "é", "€"); false for names such as "Enter".
bool PrintableCharacter(std::string_view key, unsigned char* byte) {
    std::size_t at = 0;
    char32_t cp = 0;
    // The whole string must be one code point. "Enter" decodes its 'E' but leaves at = 1 of 5, so
    // it is no character.
    if (!charset::DecodeUtf8(key, &at, &cp) || at != key.size() || cp < 0x20 || cp == 0x7F) {
        return false;
    }
    return charset::ToWindows1252(cp, byte);
}

}  // namespace

// The order of the tests matters. The keypad goes first because "Numpad7" also types "7", which
// would otherwise become the digit row's key; it gives 0x60 + 7 = 0x67. An unknown key gives 0.
std::uint16_t VirtualKey(std::string_view code, std::string_view key) {
    // The keypad's digits have codes of their own, whatever they type.
    if (const int n = NumberAfter(code, "Numpad"); n >= 0 && n <= 9) {
        return static_cast<std::uint16_t>(kNumpad0 + n);
    }
    // Letters and digits follow what the key types, so on a French layout the key coded "KeyQ"
    // that types "a" gives 'A'. The size is in bytes: "é" takes two in UTF-8 and is left to the
    // tests by place below.
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint16_t>(c);
    }
    // Reached when the key types no plain Latin letter or digit, as on a Cyrillic layout; the
    // place then decides.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<std::uint16_t>(code[3]);
    }
    // Shift+1 types "!" on a US layout, yet its code "Digit1" still gives '1'.
    if (const int n = NumberAfter(code, "Digit"); n >= 0 && n <= 9) {
        return static_cast<std::uint16_t>('0' + n);
    }
    if (const int n = NumberAfter(code, "F"); n >= 1 && n <= 24) {
        return static_cast<std::uint16_t>(VK_F1 + n - 1);
    }
    for (const CodeKey& k : kCodes) {
        if (k.code == code) return k.vk;
    }
    return 0;
}

// A press gives KeyDown and then Char, in that order; a release gives no Char. A printable
// character whose key has no number still gives its Char alone.
std::vector<host::Event> KeyEvents(const DomKey& key) {
    std::vector<host::Event> events;
    const std::uint16_t vk = VirtualKey(key.code, key.key);
    if (vk != 0) {
        host::Event e;
        e.type = key.down ? host::Event::Type::KeyDown : host::Event::Type::KeyUp;
        e.vk = vk;
        e.alt = key.alt;
        e.shift = key.shift;
        e.ctrl = key.ctrl;
        events.push_back(e);
    }
    if (!key.down) return events;
    // As a keyboard types: nothing with Ctrl and Alt, only a letter's control character with
    // Ctrl; with Alt the key's own character, which the platform makes a system character.
    unsigned char ch = 0;
    if (key.ctrl && key.alt) {
        ch = 0;
    } else if (key.ctrl) {
        ch = vk >= 'A' && vk <= 'Z' ? ControlCharacter(vk, true) : 0;
    } else if (!PrintableCharacter(key.key, &ch)) {
        // Enter, Tab, Backspace and Escape have names for `key`, so their characters come from the
        // key number. Other keys get 0 here and send no Char.
        ch = ControlCharacter(vk, false);
    }
    if (ch != 0) {
        host::Event c;
        c.type = host::Event::Type::Char;
        c.ch = ch;
        c.alt = key.alt;
        c.shift = key.shift;
        events.push_back(c);
    }
    return events;
}

// The DOM numbers the middle button 1 and the right one 2. For other buttons the result is false
// and *button is left as it was.
bool MouseButtonOf(int domButton, host::MouseButton* button) {
    switch (domButton) {
        case 0:
            *button = host::MouseButton::Left;
            return true;
        case 1:
            *button = host::MouseButton::Middle;
            return true;
        case 2:
            *button = host::MouseButton::Right;
            return true;
        default:
            return false;
    }
}

// The smallest rectangle around the visible windows, gaps between them included, with edges cut to
// the screen. On 800 by 600, windows (-10, 20, 300, 200) and (250, 100, 900, 400) give (0, 20,
// 800, 400).
host::Rect ShownPart(const std::vector<host::TopLevelWindow>& windows, int width, int height) {
    // Starts inside out, so the first visible window sets every edge. With none visible it stays
    // so, and the test after the loop returns a default Rect.
    host::Rect part{width, height, 0, 0};
    for (const host::TopLevelWindow& w : windows) {
        if (!w.visible) continue;
        part.left = std::min(part.left, std::max(w.rect.left, 0));
        part.top = std::min(part.top, std::max(w.rect.top, 0));
        part.right = std::max(part.right, std::min(w.rect.right, width));
        part.bottom = std::max(part.bottom, std::min(w.rect.bottom, height));
    }
    if (part.left >= part.right || part.top >= part.bottom) return host::Rect{};
    return part;
}

std::string WindowsJson(const std::vector<host::TopLevelWindow>& windows) {
    std::string out = "[";
    for (const host::TopLevelWindow& w : windows) {
        // Only the opening bracket is there before the first window, so no comma precedes it; an
        // empty list gives "[]".
        if (out.size() > 1) out += ',';
        out += "{\"id\":" + std::to_string(w.id) + ",\"title\":\"";
        for (const char c : w.title) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
        out += "\",\"left\":" + std::to_string(w.rect.left) +
               ",\"top\":" + std::to_string(w.rect.top) +
               ",\"right\":" + std::to_string(w.rect.right) +
               ",\"bottom\":" + std::to_string(w.rect.bottom) +
               ",\"visible\":" + (w.visible ? "true" : "false") +
               ",\"active\":" + (w.active ? "true" : "false") + "}";
    }
    return out + "]";
}

}  // namespace vok::web
