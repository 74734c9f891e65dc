#include "shell/help_hook.h"

#include "shell/program.h"

HOOKPROC PreviousHook = nullptr;

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return DefHookProc(code, wParam, lParam, &PreviousHook);
    if (code > 0) return 0;  // menus and other contexts that are no dialog box

    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_F1) {
        return DefHookProc(code, wParam, lParam, &PreviousHook);
    }
    // A key with no window gives the walk nowhere to start: let it pass.
    if (!msg->hwnd) return DefHookProc(code, wParam, lParam, &PreviousHook);

    HWND window = msg->hwnd;
    while (GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) {
        HWND parent{GetWindowWord(window, GWW_HWNDPARENT)};
        if (!parent) break;
        window = parent;
    }
    PostMessage(window, HelpMessage, 0, 0);
    return 1;
}
