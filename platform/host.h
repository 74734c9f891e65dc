// What the platform asks of its host: a screen to present changed rectangles on, a clock and a
// way to wait, input events, the sound device, the desktop picture and a settings folder.
// Everything above this interface is the same on every host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win16_types.h"

namespace vok::host {

enum class MouseButton { Left, Right, Middle };

struct Event {
    enum class Type {
        MouseMove,   // x, y: absolute screen position
        ButtonDown,  // x, y, button
        ButtonUp,    // x, y, button
        KeyDown,     // vk, with the modifiers held (alt makes it a system key)
        KeyUp,       // vk
        Char,        // ch: a typed character in the platform's character set (Windows-1252)
        Close,       // the host wants the program to end (window closed, SIGTERM)
    };
    Type type = Type::MouseMove;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    WORD vk = 0;
    bool alt = false;
    bool shift = false;
    bool ctrl = false;
    unsigned char ch = 0;
};

// A picture in the display format: 0x00RRGGBB per pixel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class Host {
public:
    virtual ~Host() = default;

    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    // The screen changed in these rectangles since the last call; pixels is the whole screen,
    // stride in pixels. Called by the platform before it waits for input or time.
    virtual void Present(const std::uint32_t* pixels, int stride, const RECT* rects,
                         int count) = 0;

    // Milliseconds since the host started.
    virtual DWORD Now() = 0;
    // Takes the next input event if one is waiting.
    virtual bool PollEvent(Event* event) = 0;
    // Waits until an input event arrives (gives true and the event) or the clock reaches
    // deadline (gives false). deadline UINT32_MAX: no deadline. The headless host's clock jumps.
    virtual bool WaitEvent(DWORD deadline, Event* event) = 0;

    // The picture the desktop shows behind all windows; false when the host has none.
    virtual bool DesktopPicture(Picture* out) = 0;
    // Folder holding control.ini.
    virtual std::string SettingsFolder() = 0;

    // Where the host's pointer is when the platform starts; false when the host has none of its
    // own, and the platform then puts its cursor at the centre of the screen.
    virtual bool PointerPosition(int* /*x*/, int* /*y*/) { return false; }
    // The platform moved or hid the cursor.
    virtual void WarpCursor(int /*x*/, int /*y*/) {}
    virtual void CursorVisible(bool /*visible*/) {}

    // Number of wave output devices; the host pulls sound from the platform's mixer
    // (vok::mixer::Render) at a rate of its own.
    virtual int AudioDevices() { return 0; }
    // Serialises the platform's mixer state with a host's audio thread.
    virtual void LockAudio() {}
    virtual void UnlockAudio() {}

    // Top-level windows of the platform were created, shown, hidden, moved or destroyed.
    virtual void WindowsChanged() {}
};

// The host the platform runs on; set by the launcher (or a test) before the program starts.
void SetHost(Host* host);
Host* CurrentHost();

}  // namespace vok::host
