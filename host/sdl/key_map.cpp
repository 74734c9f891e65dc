/*
 * Translates SDL key symbols to virtual-key codes and hands them, with press or release and the
 * modifiers, to common::KeyEventsFor, which makes the events. VirtualKey computes the codes of
 * runs that are consecutive on both sides and searches kKeys for the rest. Several SDL keys may
 * share one code, so left and right Shift cannot be told apart afterwards.
 */
#include "host/sdl/key_map.h"

#include "host/common/key_events.h"
#include "platform/win16_user.h"

namespace vok::sdl {
namespace {

struct KeyCode {
    SDL_Keycode key;
    std::uint16_t vk;
};

// Keys whose codes do not follow from their symbol; punctuation as on the US layout.
constexpr KeyCode kKeys[] = {
    {SDLK_RETURN, VK_RETURN},  {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},         {SDLK_SPACE, VK_SPACE},
    {SDLK_DELETE, VK_DELETE},  {SDLK_INSERT, VK_INSERT},   {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},        {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_LEFT, VK_LEFT},      {SDLK_RIGHT, VK_RIGHT},     {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},      {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},  {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},      {SDLK_PAUSE, VK_PAUSE},     {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},    {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},          {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},       {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E},    {SDLK_KP_DIVIDE, 0x6F},     {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},         {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},         {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},     {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

// Keypad digits have codes apart from the digit row: 5 on the keypad gives 0x65, 5 in the row
// gives 0x35.
constexpr std::uint16_t kNumpad0 = 0x60;

}  // namespace

std::uint16_t VirtualKey(SDL_Keycode key) {
    // SDL names a letter key by its small letter, the platform by its capital: SDLK_c gives 'A' +
    // 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<std::uint16_t>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<std::uint16_t>(kNumpad0 + 1 + (key - SDLK_KP_1));
    // SDL numbers keypad 0 after keypad 9, so it cannot join the range above.
    if (key == SDLK_KP_0) return kNumpad0;
    // A key in neither the ranges nor the table, such as F13, ends as 0.
    for (const KeyCode& k : kKeys) {
        if (k.key == key) return k.vk;
    }
    return 0;
}

std::vector<host::Event> KeyEvents(const SDL_KeyboardEvent& key) {
    // The modifiers come with the event, so no state is kept here. Each mask covers both the left
    // and the right key.
    const Uint16 mod = key.keysym.mod;
    return common::KeyEventsFor(VirtualKey(key.keysym.sym), key.type == SDL_KEYDOWN,
                                (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0,
                                (mod & KMOD_CTRL) != 0);
}

}  // namespace vok::sdl
