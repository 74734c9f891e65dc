// What every control shares: its class, its kind, its font, and the sound of a refusal.
#include <map>

#include "platform/dialog/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"

namespace vok::dialog {
namespace {

std::map<WORD, HFONT>& Fonts() {
    static auto* fonts = new std::map<WORD, HFONT>;
    return *fonts;
}

int& Beeps() {
    static int beeps = 0;
    return beeps;
}

}  // namespace

bool IsClass(HWND window, const char* className) {
    const user::Window* w = user::Find(window);
    return w && w->cls && user::SameName(w->cls->name, className);
}

DWORD TypeOf(HWND window) {
    const user::Window* w = user::Find(window);
    return w ? (w->style & 0x0F) : 0;
}

bool IsPushButton(HWND window) {
    if (!IsClass(window, kButtonClass)) return false;
    const DWORD type = TypeOf(window);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsRadioButton(HWND window) {
    if (!IsClass(window, kButtonClass)) return false;
    const DWORD type = TypeOf(window);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Controls draw in the system font until they are given another one.
HFONT ControlFont(HWND window) {
    const auto it = Fonts().find(window.h);
    return it == Fonts().end() ? HFONT(GetStockObject(SYSTEM_FONT)) : it->second;
}

void SetControlFont(HWND window, HFONT font) {
    if (font) {
        Fonts()[window.h] = font;
    } else {
        Fonts().erase(window.h);
    }
}

int BeepCount() {
    return Beeps();
}

}  // namespace vok::dialog

// Nothing is played: the refusal is only counted.
void MessageBeep(UINT) {
    ++vok::dialog::Beeps();
}
