// Starting and stopping the window system: the screen, the desktop window and the cursor.
#include "platform/user/internal.h"

namespace vok::user {
namespace {

constexpr WORD kDesktopHandle = 0x0010;

// The desktop is painted by the platform itself, at once, wherever it shows.
LRESULT DesktopProc(HWND, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
            return TRUE;
        case WM_ERASEBKGND:
            return 1;
        default:
            return 0;
    }
}

void MakeDesktop() {
    State& s = S();
    const gdi::Surface& screen = gdi::Screen();
    auto d = std::make_unique<Window>();
    d->handle = HWND(kDesktopHandle);
    d->proc = DesktopProc;
    d->style = WS_VISIBLE | WS_CLIPCHILDREN;
    d->rect = RECT{0, 0, screen.width, screen.height};
    s.desktop = d->handle;
    s.windows.Add(kDesktopHandle, std::move(d));
    s.underCursor = s.desktop;
    s.visible = ComputeVisibility();
    PaintDesktop(s.visible.desktop);
}

}  // namespace

void EnsureDesktop() {
    if (!S().desktop) MakeDesktop();
}

bool StartWindowSystem(host::Host* host) {
    StopWindowSystem();
    if (!host || host->ScreenWidth() <= 0 || host->ScreenHeight() <= 0) return false;
    host::SetHost(host);
    gdi::InitScreen(host->ScreenWidth(), host->ScreenHeight(), host);
    State& s = S();
    s = State{};
    s.started = true;
    host::Picture picture;
    if (host->DesktopPicture(&picture)) s.desktopPicture.Set(std::move(picture));
    MakeDesktop();
    return true;
}

void PlaceCursor(host::Host* host) {
    State& s = S();
    const gdi::Surface& screen = gdi::Screen();
    // A real pointer stays where the user left it; a virtual one starts at the centre.
    int x = 0, y = 0;
    if (host->PointerPosition(&x, &y)) {
        s.cursor = ClampToScreen(x, y);
    } else {
        s.cursor = POINT{screen.width / 2, screen.height / 2};
        host->WarpCursor(s.cursor.x, s.cursor.y);
    }
    s.cursorShape = LoadCursor(HINSTANCE{}, IDC_ARROW);
    TellCursorVisibility();
}

void StopWindowSystem() {
    State& s = S();
    if (s.started || s.desktop) {
        // Windows made while others are destroyed are destroyed too.
        for (int round = 0; round < 8 && !TopLevelWindows().empty(); ++round) {
            for (HWND h : TopLevelWindows()) DestroyWindow(h);
        }
        KillAllTimers();
        RemoveAllHooks();
        ReleaseAllDCs();
        ClearQueue();
        ClearClasses();
    }
    const bool wasStarted = s.started;
    s = State{};
    gdi::ReleaseScreen();  // lent storage goes with its host
    if (wasStarted) host::SetHost(nullptr);
}

}  // namespace vok::user
