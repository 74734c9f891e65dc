// The X server's keys and pointer as the platform's: the virtual-key code of a key's unshifted
// symbol, the text a symbol types, and pointer events. Used where the host reads input from the
// X events themselves (while it holds the keyboard for the saver, or for the pointer in screen
// coordinates) instead of through SDL.
#pragma once

#include <string>

#include "platform/host.h"

union _XEvent;

namespace vok::x11 {

// The virtual-key code of a keysym (the key's first, unshifted symbol); 0 for none.
std::uint16_t VirtualKeyOfKeysym(unsigned long keysym);

// The UTF-8 text a keysym (as shifted) types; empty for keys that type no printable character.
std::string TextOfKeysym(unsigned long keysym);

// A pointer move or a press or release of the left, middle or right button as the platform's
// event, at the pointer's place on the X screen (the root window's coordinates); false for any
// other event (the wheel's buttons among them).
bool PointerEvent(const _XEvent& e, host::Event* out);

}  // namespace vok::x11
