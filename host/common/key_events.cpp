/*
 * Turns key presses and typed text into input events. KeyEventsFor handles physical keys and adds
 * a Char event only for control characters, while TextEvents supplies the printable ones, so a
 * caller that uses both gets each character once. TextEvents cuts its input into single UTF-8
 * sequences and passes each to ToWindows1252, which decodes strictly and refuses what cannot be
 * typed.
 */
#include "host/common/key_events.h"

#include <cstdio>

#include "host/common/windows1252.h"
#include "platform/win16_user.h"

namespace vok::common {
namespace {

// The control character a key press types, 0 for none.
unsigned char ControlCharacter(std::uint16_t vk, bool ctrl) {
    // Ctrl with A to Z gives 1 to 26, so Ctrl+C gives 3. Virtual-key codes of letters are the
    // capitals, whatever Shift says.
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

// The length of the UTF-8 sequence that starts with this byte; 1 for a stray byte.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::vector<host::Event> KeyEventsFor(std::uint16_t vk, bool down, bool alt, bool shift,
                                      bool ctrl) {
    if (vk == 0) return {};
    host::Event e;
    e.type = down ? host::Event::Type::KeyDown : host::Event::Type::KeyUp;
    e.vk = vk;
    e.alt = alt;
    e.shift = shift;
    e.ctrl = ctrl;
    std::vector<host::Event> events{e};
    const unsigned char ch = ControlCharacter(vk, e.ctrl);
    // Ctrl and Alt together are how AltGr appears, and AltGr types printable characters, so no
    // control character is made for that pair. Releases type nothing. The Char event follows its
    // KeyDown.
    if (e.type == host::Event::Type::KeyDown && ch != 0 && !(e.alt && e.ctrl)) {
        host::Event c;
        c.type = host::Event::Type::Char;
        c.ch = ch;
        events.push_back(c);
    }
    return events;
}

std::vector<host::Event> TextEvents(const char* utf8) {
    std::vector<host::Event> events;
    const std::string_view text(utf8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        std::string converted, ignored;
        // Converting one sequence at a time means a bad or unavailable character drops out alone
        // instead of failing the whole text.
        if (ToWindows1252(text.substr(i, n), &converted, &ignored)) {
            for (char c : converted) {
                host::Event e;
                e.type = host::Event::Type::Char;
                e.ch = static_cast<unsigned char>(c);
                events.push_back(e);
            }
        }
        // May step past the end when the last sequence is cut short; the loop condition then ends
        // the loop, and substr has already limited itself to the bytes present.
        i += n;
    }
    return events;
}

bool ToWindows1252(std::string_view utf8, std::string* out, std::string* error) {
    out->clear();
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        if (!charset::DecodeUtf8(utf8, &at, &cp)) {
            *error = "the text is not valid UTF-8";
            return false;
        }
        unsigned char ch = 0;
        // Tab is the one control character let through, so a line break in the text is refused.
        if (!charset::ToWindows1252(cp, &ch) || (ch < 0x20 && ch != '\t') || ch == 0x7F) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            *error = std::string("character ") + code + " cannot be typed";
            // On failure out still holds the characters converted before this one.
            return false;
        }
        out->push_back(static_cast<char>(ch));
    }
    return true;
}

}  // namespace vok::common
