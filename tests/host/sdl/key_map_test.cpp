// SDL's keys and text as the platform's input events.
#include "host/sdl/key_map.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "host/common/key_events.h"
#include "host/x11/x11_keys.h"
#include "platform/win16_user.h"

namespace vok::sdl {
namespace {

using Type = host::Event::Type;

// Everything not set here stays zero. The state is derived from the type, so a press and its state
// cannot disagree.
SDL_KeyboardEvent Key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_KeyboardEvent k{};
    k.type = type;
    k.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    k.keysym.sym = sym;
    k.keysym.mod = mod;
    return k;
}

// A key press gives a KeyDown, followed by a Char only for control characters. Printable text
// reaches the program as SDL's separate text events, so a Char for Q here would type it twice.
// With Ctrl a letter becomes its place in the alphabet: A gives 0x01. Left and right modifiers
// count alike.
TEST(KeyMap, KeysBecomeVirtualKeysWithTheirModifiersAndControlCharacters) {
    const struct {
        const char* name;
        SDL_KeyboardEvent key;
        std::uint16_t vk;
        bool alt, shift, ctrl;
        int ch;  // the control character that follows, -1 for none
    } cases[] = {
        {"a letter: its text comes from SDL", Key(SDL_KEYDOWN, SDLK_q, 0), 'Q', false, false, false,
         -1},
        {"Alt+F4 is a system key", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), VK_F4, true, false, false,
         -1},
        {"right Alt counts as Alt", Key(SDL_KEYDOWN, SDLK_p, KMOD_RALT), 'P', true, false, false,
         -1},
        {"Enter types a carriage return", Key(SDL_KEYDOWN, SDLK_RETURN, 0), VK_RETURN, false, false,
         false, '\r'},
        {"keypad Enter too", Key(SDL_KEYDOWN, SDLK_KP_ENTER, 0), VK_RETURN, false, false, false,
         '\r'},
        {"Shift+Tab", Key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT), VK_TAB, false, true, false, '\t'},
        {"Backspace", Key(SDL_KEYDOWN, SDLK_BACKSPACE, 0), VK_BACK, false, false, false, 0x08},
        {"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE, 0), VK_ESCAPE, false, false, false, 0x1B},
        {"Ctrl+A", Key(SDL_KEYDOWN, SDLK_a, KMOD_RCTRL), 'A', false, false, true, 0x01},
        {"a release types nothing", Key(SDL_KEYUP, SDLK_RETURN, 0), VK_RETURN, false, false, false,
         -1},
        {"the Alt key itself", Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), VK_MENU, true, false, false,
         -1},
        {"keypad 7", Key(SDL_KEYDOWN, SDLK_KP_7, 0), 0x67, false, false, false, -1},
        {"F12", Key(SDL_KEYDOWN, SDLK_F12, 0), VK_F12, false, false, false, -1},
    };
    for (const auto& c : cases) {
        const auto events = KeyEvents(c.key);
        // This must be an assertion that stops the test, because events[1] is read below when a
        // character is expected. A ch of -1 means one event, any other value two.
        ASSERT_EQ(events.size(), c.ch < 0 ? 1u : 2u) << c.name;
        const host::Event& k = events[0];
        EXPECT_EQ(k.type, c.key.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp) << c.name;
        EXPECT_EQ(k.vk, c.vk) << c.name;
        EXPECT_EQ(k.alt, c.alt) << c.name;
        EXPECT_EQ(k.shift, c.shift) << c.name;
        EXPECT_EQ(k.ctrl, c.ctrl) << c.name;
        if (c.ch >= 0) {
            EXPECT_EQ(events[1].type, Type::Char) << c.name;
            EXPECT_EQ(events[1].ch, c.ch) << c.name;
        }
    }
}

// A key without a virtual key code gives no event at all, rather than one with code 0.
TEST(KeyMap, KeysWithoutACodeGiveNothing) {
    EXPECT_TRUE(KeyEvents(Key(SDL_KEYDOWN, SDLK_AUDIOPLAY, 0)).empty());
    EXPECT_TRUE(KeyEvents(Key(SDL_KEYDOWN, SDLK_UNKNOWN, 0)).empty());
}

}  // namespace
}  // namespace vok::sdl

namespace vok::x11 {
namespace {

// The keys read on the host's own X connection while it holds the keyboard: the same codes and
// characters as through SDL.
TEST(XKeyMap, KeysymsBecomeTheCodesAndCharactersTheSdlPathGives) {
    // Enter, Tab, Escape and Backspace have codes but no characters in this table, since their
    // control characters come with the key event. Listing them as text as well would type them
    // twice.
    const struct {
        const char* name;
        // X writes a Unicode symbol as 0x1000000 plus its code point, so 0x1000153 is U+0153 and
        // 0x10065E5 is U+65E5.
        unsigned long keysym;
        // 0 means that the symbol has no virtual key. It may still type something, as the e acute
        // does. Both cases of a letter share one code, so q and Q differ only in their character.
        std::uint16_t vk;
        // Characters are Windows-1252 bytes, so the euro sign is 0x80 and not its Unicode number.
        // A symbol outside that set gives an empty list.
        std::vector<int> chars;  // what the symbol types, as the platform's characters
    } cases[] = {
        {"a letter", XK_q, 'Q', {'q'}},
        {"a shifted letter", XK_Q, 'Q', {'Q'}},
        {"a digit", XK_7, '7', {'7'}},
        {"F4", XK_F4, VK_F4, {}},
        {"Enter types through its key event", XK_Return, VK_RETURN, {}},
        {"keypad Enter", XK_KP_Enter, VK_RETURN, {}},
        {"Shift+Tab's symbol", XK_ISO_Left_Tab, VK_TAB, {}},
        {"Escape", XK_Escape, VK_ESCAPE, {}},
        {"Backspace", XK_BackSpace, VK_BACK, {}},
        {"left Alt", XK_Alt_L, VK_MENU, {}},
        {"keypad 5", XK_KP_5, 0x65, {'5'}},
        {"punctuation", XK_semicolon, 0xBA, {';'}},
        {"e acute", XK_eacute, 0, {0xE9}},
        {"the euro sign", XK_EuroSign, 0, {0x80}},
        {"a Unicode symbol Windows-1252 has", 0x1000153, 0, {0x9C}},  // oe ligature
        {"one it lacks", 0x10065E5, 0, {}},
    };
    for (const auto& c : cases) {
        // Code and text come from two separate functions, so each is checked even when the other
        // has nothing to give.
        EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.vk) << c.name;
        std::vector<int> chars;
        const std::string text = TextOfKeysym(c.keysym);
        // The symbol's text goes through the shared TextEvents, so the comparison covers the final
        // characters and not just the string in between.
        for (const host::Event& e : common::TextEvents(text.c_str())) chars.push_back(e.ch);
        EXPECT_EQ(chars, c.chars) << c.name;
    }
}

}  // namespace
}  // namespace vok::x11
