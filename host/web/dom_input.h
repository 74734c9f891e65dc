// The page's keyboard as the platform's: a DOM key event (its `code`, the physical key, and its
// `key`, what the layout makes of it) as virtual-key codes with the modifiers held, and the
// character it types in the platform's character set (Windows-1252).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vok::web {

// The virtual-key code of a DOM key; 0 for one the platform has no code for. A letter or a
// digit follows the layout (the `key`), other keys their place on the keyboard (the `code`).
std::uint16_t VirtualKey(std::string_view code, std::string_view key);

struct DomKey {
    std::string_view code;
    std::string_view key;
    bool down = true;
    bool alt = false;
    bool shift = false;
    bool ctrl = false;
};

// The key's press or release; after a press, the character it types: a printable `key` that
// Windows-1252 has, or the control character of Enter, Tab, Backspace and Escape; with Ctrl
// only a letter's control character, with Ctrl and Alt none. Nothing for a key without a code
// and no character.
std::vector<host::Event> KeyEvents(const DomKey& key);

// A DOM mouse button (0 left, 1 middle, 2 right); false for the others (back, forward).
bool MouseButtonOf(int domButton, host::MouseButton* button);

// The part of the screen the page shows: the rectangle around the visible top-level windows,
// so that a dialog shows in a canvas of its size and the saver in one over the whole page.
// Empty when none is visible.
host::Rect ShownPart(const std::vector<host::TopLevelWindow>& windows, int width, int height);

// The windows as JSON for the page: [{"id", "title", "left", "top", "right", "bottom",
// "visible", "active"}, ...], top first.
std::string WindowsJson(const std::vector<host::TopLevelWindow>& windows);

}  // namespace vok::web
