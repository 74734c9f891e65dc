// The X server's keys as the platform's: the virtual-key code of a key's unshifted symbol, and
// the text a symbol types. Used where the host reads the keyboard on its own connection (while
// it holds the keyboard for the saver) instead of through SDL.
#pragma once

#include <string>

#include "platform/host.h"

namespace vok::x11 {

// The virtual-key code of a keysym (the key's first, unshifted symbol); 0 for none.
std::uint16_t VirtualKeyOfKeysym(unsigned long keysym);

// The UTF-8 text a keysym (as shifted) types; empty for keys that type no printable character.
std::string TextOfKeysym(unsigned long keysym);

}  // namespace vok::x11
