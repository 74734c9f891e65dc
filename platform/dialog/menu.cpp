// System menus: one per window, made with the window's default items when first asked for; a
// program may grey items in it (Close greyed also makes Alt+F4 do nothing) and revert it.
#include <algorithm>
#include <map>

#include "platform/dialog/internal.h"
#include "platform/user/internal.h"

namespace vok::dialog {
namespace {

struct SystemMenu {
    HMENU handle;
    std::vector<MenuItem> items;
};

struct Menus {
    std::map<WORD, SystemMenu> byWindow;
    std::map<WORD, WORD> windowOf;  // menu handle to window
    WORD next = 0x2000;
};

Menus& All() {
    static auto* menus = new Menus;
    return *menus;
}

constexpr UINT kOff = MF_GRAYED | MF_DISABLED;

// What the platform offers: a dialog moves and closes; other windows also size, minimise and
// maximise. Commands this platform has no use for show greyed.
std::vector<MenuItem> DefaultItems(HWND window) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    const bool sizable = (style & WS_THICKFRAME) != 0;
    // The platform's own windows can be moved; a program's window moves if its procedure does it.
    const bool movable = FindDialog(window) || IsClass(window, kHelpClass);
    std::vector<MenuItem> items;
    if (sizable) items.push_back({SC_RESTORE, "&Restore", MF_GRAYED});
    items.push_back({SC_MOVE, "&Move", static_cast<UINT>(movable ? 0 : MF_GRAYED)});
    if (sizable) {
        items.push_back({SC_SIZE, "&Size", MF_GRAYED});
        items.push_back({SC_MINIMIZE, "Mi&nimize", MF_GRAYED});
        items.push_back({SC_MAXIMIZE, "Ma&ximize", MF_GRAYED});
    }
    items.push_back({0, "", 0});
    items.push_back({SC_CLOSE, "&Close\tAlt+F4", 0});
    items.push_back({0, "", 0});
    items.push_back({SC_TASKLIST, "Sw&itch To...\tCtrl+Esc", MF_GRAYED});
    return items;
}

// Menus of windows that are gone are dropped before a new one is made, so a later window
// with a reused handle starts with the defaults.
void Sweep() {
    Menus& m = All();
    for (auto it = m.byWindow.begin(); it != m.byWindow.end();) {
        if (IsWindow(HWND(it->first))) {
            ++it;
        } else {
            m.windowOf.erase(it->second.handle.h);
            it = m.byWindow.erase(it);
        }
    }
}

SystemMenu& MenuOf(HWND window) {
    Menus& m = All();
    auto it = m.byWindow.find(window.h);
    if (it != m.byWindow.end()) return it->second;
    Sweep();
    while (m.windowOf.count(m.next) || m.next == 0) ++m.next;
    SystemMenu& menu = m.byWindow[window.h];
    menu.handle = HMENU(m.next++);
    menu.items = DefaultItems(window);
    m.windowOf[menu.handle.h] = window.h;
    return menu;
}

MenuItem* FindItem(std::vector<MenuItem>& items, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) return item < items.size() ? &items[item] : nullptr;
    for (MenuItem& i : items) {
        if (i.command != 0 && i.command == item) return &i;
    }
    return nullptr;
}

}  // namespace

std::vector<MenuItem>& SystemMenuItems(HWND window) {
    return MenuOf(window).items;
}

bool IsSystemCommandEnabled(HWND window, UINT command) {
    const auto it = All().byWindow.find(window.h);
    if (it == All().byWindow.end()) return true;
    for (const MenuItem& i : it->second.items) {
        if (i.command == command) return (i.state & kOff) == 0;
    }
    return true;
}

void ForgetSystemMenu(HWND window) {
    Menus& m = All();
    const auto it = m.byWindow.find(window.h);
    if (it == m.byWindow.end()) return;
    m.windowOf.erase(it->second.handle.h);
    m.byWindow.erase(it);
}

}  // namespace vok::dialog

using namespace vok::dialog;

// With revert, the window's menu goes back to its default items and nothing is given.
HMENU GetSystemMenu(HWND window, BOOL revert) {
    if (!IsWindow(window) || window == GetDesktopWindow()) return HMENU{};
    SystemMenu& menu = MenuOf(window);
    if (revert) {
        menu.items = DefaultItems(window);
        return HMENU{};
    }
    return menu.handle;
}

// Gives the item's previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), -1 when the menu or
// the item does not exist.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Menus& m = All();
    const auto owner = m.windowOf.find(menu.h);
    if (owner == m.windowOf.end()) return -1;
    std::vector<MenuItem>& items = m.byWindow[owner->second].items;
    MenuItem* i = FindItem(items, item, flags);
    if (!i || i->command == 0) return -1;
    const UINT previous = i->state & kOff;
    i->state = flags & kOff;
    return static_cast<BOOL>(previous);
}
