// Keys and typed text as the platform's input events, for the hosts that read a real keyboard
// (through SDL, or on their own X connection while they hold the keyboard): a key's press or
// release by its virtual-key code, and typed UTF-8 text as characters of the platform's
// character set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vok::common {

// A key press or release by its code and the modifiers held after it, and after a press the
// control character the key types (Enter, Tab, Backspace, Escape, Ctrl with a letter), for
// which no text comes. Nothing for code 0.
std::vector<host::Event> KeyEventsFor(std::uint16_t vk, bool down, bool alt, bool shift, bool ctrl);

// The characters of typed UTF-8 text; those that Windows-1252 does not have are left out.
std::vector<host::Event> TextEvents(const char* utf8);

// UTF-8 text in the platform's character set; false (with the reason) for text that is not
// UTF-8 or holds a character Windows-1252 does not have or that cannot be typed (a control
// character other than Tab).
bool ToWindows1252(std::string_view utf8, std::string* out, std::string* error);

}  // namespace vok::common
