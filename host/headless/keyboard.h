// Keys and typed text as the host's input events, as a keyboard with the US layout makes them:
// modifiers go down first and up last, each key press gives its character when it has one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vok::headless {

struct KeyPress {
    std::uint16_t vk = 0;
    bool alt = false;
    bool shift = false;
    bool ctrl = false;
};

// "F4", "Enter", "a", "Alt+F4", "Ctrl+Shift+Tab": letter case ignored. False for an unknown name.
bool ParseKeyName(std::string_view name, KeyPress* press);

// Key downs, the character (if the key gives one) and key ups of one press.
std::vector<host::Event> PressEvents(const KeyPress& press);

// The events that type one character of the platform's character set (Windows-1252). A
// character with no key of its own on the layout comes as the character alone.
std::vector<host::Event> TypeEvents(unsigned char ch);

}  // namespace vok::headless
