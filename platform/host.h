// What the platform asks of its host, and what it tells it. Self-contained: only this file's
// own neutral types, so that a host can include it beside its system's headers (which have a
// RECT and a DWORD of their own). Everything above this interface is the same on every host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vok::host {

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    std::int32_t x = 0, y = 0;
};

// WaitEvent's deadline when no timer is due.
constexpr std::uint32_t kNoDeadline = 0xFFFFFFFF;

enum class MouseButton { Left, Right, Middle };

struct Event {
    enum class Type {
        MouseMove,   // x, y: absolute screen position
        ButtonDown,  // x, y, button
        ButtonUp,    // x, y, button
        KeyDown,     // vk (a virtual-key code), with the modifiers held (alt: a system key)
        KeyUp,       // vk
        Char,        // ch: a typed character in the platform's character set (Windows-1252)
        Close,       // the host wants the program to end (window closed, SIGTERM)
        Quit,        // the host ends the run: the program's message loops end (WM_QUIT)
        // The window system moved top-level window `window` (a window manager, or the host
        // placing it): x, y its new top left. The platform moves it as a user's drag would.
        WindowMoved,
    };
    Type type = Type::MouseMove;
    std::int32_t x = 0;
    std::int32_t y = 0;
    MouseButton button = MouseButton::Left;
    std::uint16_t vk = 0;
    bool alt = false;
    bool shift = false;
    bool ctrl = false;
    std::uint8_t ch = 0;
    std::uint16_t window = 0;  // WindowMoved: the window's handle
};

// A picture in the display format: 0x00RRGGBB per pixel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A top-level window of the platform, as a host shows it.
struct TopLevelWindow {
    std::uint16_t id = 0;  // the window's handle
    Rect rect;             // screen coordinates
    bool visible = false;
    bool active = false;
    std::uint16_t owner = 0;  // the top-level window that owns it; 0 for none
    std::string title;        // UTF-8
};

// Storage a host lends for the screen: stride pixels a row (at least the screen's width), rows
// top to bottom, as many as the screen has.
struct ScreenStorage {
    std::uint32_t* pixels = nullptr;
    int stride = 0;
};

class Host {
  public:
    virtual ~Host() = default;

    // The screen's size, read once when the platform starts: a host picks it then (the
    // display's, a window's, a page's, divided by a pixel size).
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The screen changed in these rectangles; pixels: the whole screen, stride in pixels.
    // Called before the platform waits, and valid until the next call.
    virtual void Present(const std::uint32_t* pixels, int stride, const Rect* rects, int count) = 0;

    // Asked once at start, after the size: true to have the platform draw its screen straight
    // into the host's storage (the display reads it from there, no copy made), valid until the
    // platform stops; false: the platform keeps storage of its own.
    virtual bool ScreenPixels(ScreenStorage* /*out*/) { return false; }
    // The platform is about to draw into lent storage that it presented since it last drew:
    // returns once nothing the host handed it to still reads it.
    virtual void ScreenWillChange() {}

    // Milliseconds since the host started.
    virtual std::uint32_t Now() = 0;
    // Takes the next input event if one is waiting.
    virtual bool PollEvent(Event* event) = 0;
    // Waits for an input event (true) or until the clock reaches deadline (false);
    // kNoDeadline: no deadline. The headless host's clock jumps instead of waiting.
    virtual bool WaitEvent(std::uint32_t deadline, Event* event) = 0;

    // The picture the desktop shows behind all windows; false when the host has none. Asked
    // once as the platform starts, which keeps what it is given: a host keeps no copy.
    virtual bool DesktopPicture(Picture* out) = 0;
    // The folder holding control.ini.
    virtual std::string SettingsFolder() = 0;
    // The settings file was written (ok) or could not be (!ok), at this path.
    virtual void SettingsWritten(const std::string& /*path*/, bool /*ok*/) {}

    // The pointer's position when the platform starts; false: the cursor starts at the centre.
    virtual bool PointerPosition(int* /*x*/, int* /*y*/) { return false; }
    // The platform moved or hid the cursor.
    virtual void WarpCursor(int /*x*/, int /*y*/) {}
    virtual void CursorVisible(bool /*visible*/) {}

    // Wave output devices; the host pulls sound from the platform's mixer (mixer::Render).
    virtual int AudioDevices() { return 0; }
    // Serialise the mixer's state with a host's audio thread.
    virtual void LockAudio() {}
    virtual void UnlockAudio() {}
    // A clip started (true) or nothing plays any more (false): the first voice started, the
    // last one ended or was stopped. A host with an audio thread keeps its device running only
    // while something plays. Called on the program's thread, or with the audio lock held on
    // the host's audio thread when a clip runs out while it renders.
    virtual void AudioActive(bool /*active*/) {}

    // The top-level windows changed (created, shown, hidden, moved, activated, destroyed):
    // all of them now, top first.
    virtual void WindowsChanged(const std::vector<TopLevelWindow>& /*windows*/) {}
};

// The host the platform runs on; set by platform::Start.
void SetHost(Host* host);
Host* CurrentHost();

}  // namespace vok::host
