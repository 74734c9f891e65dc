// Window classes: registered by name (letter case ignored), found by name or by atom.
#include <algorithm>
#include <cstring>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/user/internal.h"

namespace vok::user {

// A value that fits in a resource number is compared as an atom, anything else as a name. The
// pointer returned still belongs to the class list; it survives later registrations, since the
// list holds pointers, but not the erase in UnregisterClass.
WindowClass* FindClass(LPCSTR nameOrAtom) {
    if (!nameOrAtom) return nullptr;
    for (auto& c : S().classes) {
        if (IS_INTRESOURCE(nameOrAtom)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom)))
                return c.get();
        } else if (SameName(c->name, nameOrAtom)) {
            return c.get();
        }
    }
    return nullptr;
}

void ClearClasses() {
    S().classes.clear();
}

}  // namespace vok::user

using namespace vok::user;

ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (vok::faults::ShouldFail("RegisterClass")) return 0;
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IS_INTRESOURCE(windowClass->lpszClassName) || !*windowClass->lpszClassName)
        return 0;
    if (windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0) return 0;
    // A name differing only in letter case counts as taken.
    if (FindClass(windowClass->lpszClassName)) return 0;
    if (S().nextAtom == 0) return 0;  // every atom handed out

    auto c = std::make_unique<WindowClass>();
    // Atoms run from 0xC000 to 0xFFFF; the next increment wraps to 0, which the check above
    // refuses.
    c->atom = S().nextAtom++;
    c->name = windowClass->lpszClassName;
    // This copies the caller's pointers too. The string names are redirected to the class's own
    // copies below, while a numeric menu name stays as it is.
    c->wc = *windowClass;
    if (windowClass->lpszMenuName && !IS_INTRESOURCE(windowClass->lpszMenuName)) {
        c->menuName = windowClass->lpszMenuName;
        c->wc.lpszMenuName = c->menuName.c_str();
    }
    c->wc.lpszClassName = c->name.c_str();
    // Read now because the move below empties c.
    const ATOM atom = c->atom;
    S().classes.push_back(std::move(c));
    return atom;
}

// A class that still has windows stays registered, as on the platform.
BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* c = FindClass(className);
    if (!c || c->windows > 0) return FALSE;
    auto& all = S().classes;
    all.erase(std::find_if(all.begin(), all.end(), [c](const auto& p) { return p.get() == c; }));
    return TRUE;
}

// The size includes the terminator: "Button" with size 4 gives "But" and returns 3.
int GetClassName(HWND window, LPSTR buffer, int size) {
    Window* w = Find(window);
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (!w || !w->cls) return 0;
    const int n = std::min<int>(static_cast<int>(w->cls->name.size()), size - 1);
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = 0;
    return n;
}
