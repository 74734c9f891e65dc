/*
 * Turns key names and single characters into the press, character and release events of a US
 * keyboard. ParseKeyName strips modifier prefixes and looks up what is left, giving a KeyPress,
 * and PressEvents expands a KeyPress into events. TypeEvents finds the KeyPress for a character
 * and goes through PressEvents too, or sends the character alone. The punctuation and digit tables
 * are read both ways, from character to key and from key to character, so a changed entry affects
 * both. Nothing is kept between calls.
 */
#include "host/headless/keyboard.h"

#include <cctype>

#include "platform/win16_user.h"

namespace vok::headless {
namespace {

// Two names may share a key, as Enter and Return do. KeyCharacter takes the first entry with the
// key's code, so such entries must agree on ch.
struct NamedKey {
    const char* name;
    std::uint16_t vk;
    unsigned char ch;  // the character it types, 0 for none
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", VK_RETURN, '\r'},
    {"Return", VK_RETURN, '\r'},
    {"Escape", VK_ESCAPE, 0x1B},
    {"Esc", VK_ESCAPE, 0x1B},
    {"Tab", VK_TAB, '\t'},
    {"Space", VK_SPACE, ' '},
    {"Backspace", VK_BACK, 0x08},
    {"Delete", VK_DELETE, 0},
    {"Del", VK_DELETE, 0},
    {"Insert", VK_INSERT, 0},
    {"Home", VK_HOME, 0},
    {"End", VK_END, 0},
    {"PageUp", VK_PRIOR, 0},
    {"PageDown", VK_NEXT, 0},
    {"Left", VK_LEFT, 0},
    {"Right", VK_RIGHT, 0},
    {"Up", VK_UP, 0},
    {"Down", VK_DOWN, 0},
    {"Alt", VK_MENU, 0},
    {"Shift", VK_SHIFT, 0},
    {"Ctrl", VK_CONTROL, 0},
};

// Punctuation of the US layout: the key and whether Shift is held for the character.
struct Punctuation {
    unsigned char ch;
    std::uint16_t vk;
    bool shift;
};
constexpr Punctuation kPunctuation[] = {
    {'`', 0xC0, false}, {'~', 0xC0, true}, {'-', 0xBD, false},     {'_', 0xBD, true},
    {'=', 0xBB, false}, {'+', 0xBB, true}, {'[', 0xDB, false},     {'{', 0xDB, true},
    {']', 0xDD, false}, {'}', 0xDD, true}, {'\\', 0xDC, false},    {'|', 0xDC, true},
    {';', 0xBA, false}, {':', 0xBA, true}, {'\'', 0xDE, false},    {'"', 0xDE, true},
    {',', 0xBC, false}, {'<', 0xBC, true}, {'.', 0xBE, false},     {'>', 0xBE, true},
    {'/', 0xBF, false}, {'?', 0xBF, true}, {' ', VK_SPACE, false}, {'\t', VK_TAB, false},
};
// Indexed by the digit: Shift+1 gives kShiftedDigits[1], which is '!'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A single letter or digit in upper case is its own key code, so "f" alone is the letter and never
// reaches the function key test. *vk is written only on success.
bool KeyByName(std::string_view name, std::uint16_t* vk) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        *vk = static_cast<std::uint16_t>(std::toupper(static_cast<unsigned char>(name[0])));
        return true;
    }
    for (const NamedKey& key : kNamedKeys) {
        if (SameName(name, key.name)) {
            *vk = key.vk;
            return true;
        }
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            // Testing n before the next digit is added keeps a long name from overflowing it:
            // F1234 fails at the 4, when n is 123.
            if (!std::isdigit(static_cast<unsigned char>(c)) || n > 12) return false;
            n = n * 10 + (c - '0');
        }
        // F12 gives VK_F1 + 11. F0 and F13 fail the range, and the test of name[1] turns away a
        // leading zero such as F01.
        if (n >= 1 && n <= 12 && name[1] != '0') {
            *vk = static_cast<std::uint16_t>(VK_F1 + n - 1);
            return true;
        }
    }
    return false;
}

// The character a key gives with the modifiers held; 0 for none.
unsigned char KeyCharacter(const KeyPress& p) {
    // Must come before the letters, where Ctrl would otherwise make a control character of
    // Ctrl+Alt+A.
    if (p.alt && p.ctrl) return 0;
    if (p.vk >= 'A' && p.vk <= 'Z') {
        // Ctrl+C gives 'C' - 'A' + 1 = 3.
        if (p.ctrl) return static_cast<unsigned char>(p.vk - 'A' + 1);
        return static_cast<unsigned char>(p.shift ? p.vk : p.vk - 'A' + 'a');
    }
    if (p.ctrl) return 0;
    if (p.vk >= '0' && p.vk <= '9') {
        return static_cast<unsigned char>(p.shift ? kShiftedDigits[p.vk - '0'] : p.vk);
    }
    for (const Punctuation& key : kPunctuation) {
        if (key.vk == p.vk && key.shift == p.shift) return key.ch;
    }
    // Reached by keys with no punctuation entry for this Shift state: Shift+Tab still gives a tab,
    // while Delete gives 0.
    for (const NamedKey& key : kNamedKeys) {
        if (key.vk == p.vk) return key.ch;
    }
    return 0;
}

host::Event KeyEvent(host::Event::Type type, std::uint16_t vk, bool alt, bool shift, bool ctrl) {
    host::Event e;
    e.type = type;
    e.vk = vk;
    e.alt = alt;
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
}

// Where a character of the layout is: its key and Shift; false when no key types it.
bool KeyOf(unsigned char ch, KeyPress* press) {
    // isalpha depends on the locale and may accept bytes from 0x80 up, which have no key in these
    // tables.
    if (std::isalpha(ch) && ch < 0x80) {
        *press = {static_cast<std::uint16_t>(std::toupper(ch)), false, std::isupper(ch) != 0,
                  false};
        return true;
    }
    if (ch >= '0' && ch <= '9') {
        *press = {ch, false, false, false};
        return true;
    }
    // Stops at ten, so that the string's closing NUL is not matched and character 0 gets no key.
    for (int d = 0; d < 10; ++d) {
        if (kShiftedDigits[d] == ch) {
            *press = {static_cast<std::uint16_t>('0' + d), false, true, false};
            return true;
        }
    }
    for (const Punctuation& p : kPunctuation) {
        if (p.ch == ch) {
            *press = {p.vk, false, p.shift, false};
            return true;
        }
    }
    return false;
}

}  // namespace

// "Ctrl+Shift+Tab" loses one prefix a round until "Tab" is left. An empty part, as in "Alt+" or
// "Alt++", matches no name and fails, so the plus key cannot be named here. *press changes only on
// success.
bool ParseKeyName(std::string_view name, KeyPress* press) {
    KeyPress p;
    for (;;) {
        const std::size_t plus = name.find('+');
        if (plus == std::string_view::npos) break;
        const std::string_view modifier = name.substr(0, plus);
        if (SameName(modifier, "Alt")) {
            p.alt = true;
        } else if (SameName(modifier, "Shift")) {
            p.shift = true;
        } else if (SameName(modifier, "Ctrl") || SameName(modifier, "Control")) {
            p.ctrl = true;
        } else {
            return false;
        }
        name.remove_prefix(plus + 1);
    }
    if (!KeyByName(name, &p.vk)) return false;
    *press = p;
    return true;
}

std::vector<host::Event> PressEvents(const KeyPress& original) {
    using Type = host::Event::Type;
    KeyPress press = original;
    // A modifier pressed on its own is held while it is down, and only then.
    const bool selfAlt = press.vk == VK_MENU, selfShift = press.vk == VK_SHIFT,
               selfCtrl = press.vk == VK_CONTROL;
    // Without this, Alt+Alt would press and release Alt twice.
    press.alt &= !selfAlt, press.shift &= !selfShift, press.ctrl &= !selfCtrl;

    std::vector<host::Event> events;
    // The modifiers held so far. An assignment inside a call below sets the flag for that event
    // and the later ones, so a modifier's own press already shows it held and its own release
    // shows it up. Alt+F4 gives Alt down, F4 down, F4 up, Alt up, the first three with alt set.
    bool ctrl = false, alt = false, shift = false;
    if (press.ctrl) events.push_back(KeyEvent(Type::KeyDown, VK_CONTROL, alt, shift, ctrl = true));
    if (press.alt) events.push_back(KeyEvent(Type::KeyDown, VK_MENU, alt = true, shift, ctrl));
    if (press.shift) events.push_back(KeyEvent(Type::KeyDown, VK_SHIFT, alt, shift = true, ctrl));
    events.push_back(
        KeyEvent(Type::KeyDown, press.vk, alt || selfAlt, shift || selfShift, ctrl || selfCtrl));
    if (const unsigned char ch = KeyCharacter(press)) {
        host::Event typed = KeyEvent(Type::Char, 0, alt, shift, ctrl);
        typed.ch = ch;
        events.push_back(typed);
    }
    events.push_back(KeyEvent(Type::KeyUp, press.vk, alt, shift, ctrl));
    if (press.shift) events.push_back(KeyEvent(Type::KeyUp, VK_SHIFT, alt, shift = false, ctrl));
    if (press.alt) events.push_back(KeyEvent(Type::KeyUp, VK_MENU, alt = false, shift, ctrl));
    if (press.ctrl) events.push_back(KeyEvent(Type::KeyUp, VK_CONTROL, alt, shift, ctrl = false));
    return events;
}

// 'A' becomes Shift down, A down, the character, A up, Shift up. KeyOf finds no key for 0xE9 or a
// carriage return, so each of these comes as one Char event without modifiers.
std::vector<host::Event> TypeEvents(unsigned char ch) {
    KeyPress press;
    if (KeyOf(ch, &press)) return PressEvents(press);
    host::Event typed;
    typed.type = host::Event::Type::Char;
    typed.ch = ch;
    return {typed};
}

}  // namespace vok::headless
