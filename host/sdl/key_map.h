// SDL's keyboard events as the platform's: keys as virtual-key codes with the modifiers held
// (Alt makes a system key). SDL's typed text becomes characters through common::TextEvents.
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

}  // namespace vok::sdl
