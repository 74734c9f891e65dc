/*
 * Translates X keysyms and pointer events by ranges and a table, with no state kept and no call to
 * the server. VirtualKeyOfKeysym and TextOfKeysym are separate paths from a keysym: the first
 * folds both cases of a letter into one key code, the second keeps the case and gives what is
 * typed. PointerEvent works on an XEvent alone and fills its output only on success.
 */
#include "host/x11/x11_keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "host/common/windows1252.h"
#include "platform/win16_user.h"

namespace vok::x11 {
namespace {

// One keysym and its virtual-key code; several keysyms may share a code, as the left and right
// Shift do.
struct KeyCode {
    unsigned long keysym;
    std::uint16_t vk;
};

// Keys whose codes do not follow from their symbol; punctuation as on the US layout, as the
// SDL path maps it.
constexpr KeyCode kKeys[] = {
    {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},     {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_space, VK_SPACE},       {XK_Delete, VK_DELETE},
    {XK_Insert, VK_INSERT},     {XK_Home, VK_HOME},
    {XK_End, VK_END},           {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},         {XK_Left, VK_LEFT},
    {XK_Right, VK_RIGHT},       {XK_Up, VK_UP},
    {XK_Down, VK_DOWN},         {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},       {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Pause, VK_PAUSE},       {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, 0x90},        {XK_Scroll_Lock, 0x91},
    {XK_Print, 0x2C},           {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},         {XK_Menu, 0x5D},
    {XK_KP_Multiply, 0x6A},     {XK_KP_Add, 0x6B},
    {XK_KP_Subtract, 0x6D},     {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},       {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},           {XK_comma, 0xBC},
    {XK_minus, 0xBD},           {XK_period, 0xBE},
    {XK_slash, 0xBF},           {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},     {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},    {XK_apostrophe, 0xDE},
};

// The keypad digits' codes run on from here: XK_KP_7 gives 0x60 + 7 = 0x67.
constexpr std::uint16_t kNumpad0 = 0x60;

}  // namespace

std::uint16_t VirtualKeyOfKeysym(unsigned long keysym) {
    // These codes follow by offset, so they need no table: XK_c is 2 past XK_a and gives 'A' + 2,
    // the letter C, and XK_C gives the same.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::uint16_t>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<std::uint16_t>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<std::uint16_t>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F12)
        return static_cast<std::uint16_t>(VK_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<std::uint16_t>(kNumpad0 + (keysym - XK_KP_0));
    for (const KeyCode& k : kKeys) {
        if (k.keysym == keysym) return k.vk;
    }
    return 0;
}

std::string TextOfKeysym(unsigned long keysym) {
    unsigned long code = 0;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        code = keysym;  // Latin-1 symbols are their own code points
    } else if ((keysym & 0xFF000000UL) == 0x01000000UL) {
        // The low 24 bits are the code point: 0x010003A9 gives 0x3A9, a capital omega.
        code = keysym & 0x00FFFFFFUL;  // the Unicode symbols
    } else if (keysym == XK_EuroSign) {
        // Neither range above covers this symbol, so it has its own case.
        code = 0x20AC;
    } else if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        code = '0' + (keysym - XK_KP_0);
    } else {
        return {};
    }
    // Matters for the Unicode symbols, whose low bits can be any number: 0x01000009 would be a tab
    // and 0x01110000 lies past the last code point, so both give no text.
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || code > 0x10FFFF) return {};
    std::string text;
    charset::AppendUtf8(static_cast<char32_t>(code), &text);
    return text;
}

bool PointerEvent(const XEvent& e, host::Event* out) {
    using Type = host::Event::Type;
    host::Event p;
    switch (e.type) {
        case MotionNotify:
            p.type = Type::MouseMove;
            // The root's coordinates; the event's plain x and y are relative to the window it was
            // reported to.
            p.x = e.xmotion.x_root;
            p.y = e.xmotion.y_root;
            break;
        case ButtonPress:
        case ButtonRelease:
            switch (e.xbutton.button) {
                case Button1:
                    p.button = host::MouseButton::Left;
                    break;
                case Button2:
                    p.button = host::MouseButton::Middle;
                    break;
                case Button3:
                    p.button = host::MouseButton::Right;
                    break;
                default:
                    return false;  // the wheel
            }
            p.type = e.type == ButtonPress ? Type::ButtonDown : Type::ButtonUp;
            p.x = e.xbutton.x_root;
            p.y = e.xbutton.y_root;
            break;
        default:
            return false;
    }
    *out = p;
    return true;
}

}  // namespace vok::x11
