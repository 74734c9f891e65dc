// SDL's keyboard events as the platform's: keys as virtual-key codes with the modifiers held
// (Alt makes a system key), typed text as characters of the platform's character set.
#pragma once

#include <SDL2/SDL_events.h>

#include <vector>

#include "platform/host.h"

namespace vok::sdl {

// The virtual-key code of a key, 0 for a key the platform has no code for.
std::uint16_t VirtualKey(SDL_Keycode key);

// A key press or release, and after a press the control character the key types (Enter,
// Tab, Backspace, Escape, Ctrl with a letter), which SDL gives no text for. Nothing for a key
// without a code.
std::vector<host::Event> KeyEvents(const SDL_KeyboardEvent& key);
// The same for a key known by its code and the modifiers held after the press or release.
std::vector<host::Event> KeyEventsFor(std::uint16_t vk, bool down, bool alt, bool shift, bool ctrl);

// The characters of typed UTF-8 text, which SDL gives after the key's press; those that
// Windows-1252 does not have are left out.
std::vector<host::Event> TextEvents(const char* utf8);

}  // namespace vok::sdl
