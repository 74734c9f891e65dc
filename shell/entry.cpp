// The program's main routine: sets up the registered help message and the F1 hook, then runs
// the saver or the configuration dialog, and undoes its set-up before it returns.
#include "shell/entry.h"

#include "resources/resource_ids.h"
#include "scene/scene_window.h"
#include "settings/config_dialog.h"
#include "shell/help_hook.h"
#include "shell/program.h"

namespace {

using PenRegistration = void (*)(WORD flags, BOOL registering);

// Kept for the whole run, because unhooking needs the same address that was installed.
FARPROC HookInstance = nullptr;

// Tells the pen extension that the program starts (1) or ends (0). A null entry point means there
// is none to tell, and the call does nothing.
void RegisterWithPen(FARPROC penEntry, BOOL registering) {
    if (penEntry != nullptr) reinterpret_cast<PenRegistration>(penEntry)(1, registering);
}

}  // namespace

int CreateSaverWindow(HINSTANCE instance, HINSTANCE previous) {
    if (previous) return 0;  // a second copy never runs the saver

    WNDCLASS cls;
    cls.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    cls.lpfnWndProc = SCREENSAVERPROC;
    cls.cbClsExtra = 0;
    cls.cbWndExtra = 0;
    cls.hInstance = instance;
    cls.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_SAVER_CLASS));
    // With no class cursor, Windows does not restore a pointer shape over the saver window.
    cls.hCursor = HCURSOR{};
    cls.hbrBackground = HBRUSH{GetStockObject(BLACK_BRUSH)};
    cls.lpszMenuName = nullptr;
    cls.lpszClassName = "WindowsScreenSaverClass";
    if (!RegisterClass(&cls)) return 0;

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // WS_VISIBLE shows the window as part of its creation, so no ShowWindow call follows. The
    // popup style has no frame, and the window covers the full screen size from the corner 0, 0.
    HWND window =
        CreateWindowEx(WS_EX_TOPMOST, "WindowsScreenSaverClass", "", WS_POPUP | WS_VISIBLE, 0, 0,
                       width, height, HWND{}, HMENU{}, instance, nullptr);
    SaverWindow = window;
    return window ? 1 : 0;
}

int RunConfiguration(HINSTANCE instance, int withOwner) {
    // In 16-bit Windows a callback needs a procedure instance that sets up the program's data
    // segment. It must outlive the dialog, so it is freed only after DialogBox returns.
    FARPROC dialogInstance =
        MakeProcInstance(reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG), instance);
    if (dialogInstance == nullptr) return 0;
    // With "/c" the active window becomes the owner and stays disabled while the dialog is open;
    // otherwise the dialog stands alone.
    HWND owner = withOwner == 1 ? GetActiveWindow() : HWND{};
    SaverWindow = HWND{};
    DialogBox(instance, MAKEINTRESOURCE(IDD_CONFIGURE), owner,
              reinterpret_cast<DLGPROC>(dialogInstance));
    FreeProcInstance(dialogInstance);
    return 1;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int /*show*/) {
    ProgramInstance = instance;

    // SM_PENWINDOWS gives the module handle of the Pen Windows library, or 0 where it is not
    // installed. The entry point is kept for the matching call at the end.
    FARPROC penEntry = GetProcAddress(HMODULE{static_cast<WORD>(GetSystemMetrics(SM_PENWINDOWS))},
                                      "RegisterPenApp");
    RegisterWithPen(penEntry, 1);

    // Must precede the registration, which uses this text as the message's name; the settings
    // functions read the same buffer as their section.
    LoadString(instance, IDS_SECTION_NAME, SectionName, sizeof SectionName);
    HelpMessage = RegisterWindowMessage(SectionName);
    if (HelpMessage != 0) {
        HookInstance =
            MakeProcInstance(reinterpret_cast<FARPROC>(HELPMESSAGEFILTERHOOKFUNCTION), instance);
        // Without a callable instance there is nothing to install (F1 then does nothing).
        if (HookInstance != nullptr) {
            PreviousHook = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(HookInstance));
        }
    }

    int exitCode = 0;
    // The whole command line must match, ignoring case: "/S" runs the saver, but "/s" followed by
    // other text falls through to the configuration dialog without an owner.
    if (lstrcmpi(commandLine, "/s") == 0 || lstrcmpi(commandLine, "-s") == 0 ||
        lstrcmpi(commandLine, "s") == 0) {
        if (CreateSaverWindow(instance, previous) != 0) {
            MSG msg;
            // GetMessage returns 0 on WM_QUIT, and that message's wParam becomes the exit code. If
            // no window was created, the code stays 0.
            while (GetMessage(&msg, HWND{}, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            exitCode = msg.wParam;
        }
    } else if (lstrcmpi(commandLine, "/c") == 0 || lstrcmpi(commandLine, "-c") == 0 ||
               lstrcmpi(commandLine, "c") == 0) {
        exitCode = RunConfiguration(instance, 1);
    } else {
        exitCode = RunConfiguration(instance, 0);
    }

    RegisterWithPen(penEntry, 0);
    // Repeats the conditions of the installation. The hook is removed before its procedure
    // instance is freed, since Windows could otherwise call an address that is gone.
    if (HelpMessage != 0 && HookInstance != nullptr) {
        UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(HookInstance));
        FreeProcInstance(HookInstance);
    }
    return exitCode;
}
