// The SDL host: the platform on a real X display. The platform's screen covers the whole X
// screen, its coordinates the screen's divided by a pixel size of 1 or more (each of its pixels
// a block of N x N on the display). Each shown platform window has an X window of its whole size
// where the platform has it; a window manager's moves of it are told to the platform. SDL makes
// the windows and brings their input; the pixels go to them on an X connection of the host's own
// (host/x11/presenter.h), only in the rectangles that changed. The desktop picture comes from the
// X server, sound goes out through SDL audio. In XScreenSaver's mode it draws into a window it is
// given and leaves input to XScreenSaver.
#pragma once

#include <signal.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/common/window_plan.h"
#include "host/sdl/pointer_hold.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/window_place.h"
#include "host/x11/x11_link.h"
#include "platform/host.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;
union _XEvent;

namespace vok::x11 {
class InputGrab;
class Presenter;
}  // namespace vok::x11

namespace vok::sdl {

struct SdlConfig {
    enum class Target {
        Screen,  // windows of our own over the X screen
        Root,    // XScreenSaver's -root: draw on the root window
        Window,  // XScreenSaver's window (-window-id, $XSCREENSAVER_WINDOW)
    };
    Target target = Target::Screen;
    x11::Xid window = 0;    // for Target::Window
    host::Picture desktop;  // a picture to show as the desktop; empty: the X server's
    std::string settingsFolder;
    // Password protection is on: the grab of keyboard and pointer is what locks the screen,
    // and failing to get it is told.
    bool lock = false;
    // The sound is on for the run; off: the sound device is never opened.
    bool sound = true;
    // Each pixel of the platform's screen shows as pixelSize x pixelSize on the display, whose
    // size divided by it is the platform's; 0: from the display's dots per inch (1 below 144).
    int pixelSize = 1;
    // The frame rate over the picture, in its bottom left corner.
    bool showFps = false;
    // Set (from a signal handler) when the program is asked to end.
    const std::atomic<bool>* closeRequested = nullptr;
    // The clock runs this many times faster than the wall clock (XScreenSaver's speed): the
    // program's timers come sooner and nothing else changes.
    int speed = 1;
    std::function<void(const std::string&)> say;  // messages for the user
    // Told of every write of the settings file: its path and whether it worked.
    std::function<void(const std::string& path, bool ok)> settingsWritten;
};

class SdlHost : public host::Host {
  public:
    // Opens the display and SDL; null with the reason when that cannot be done.
    static std::unique_ptr<SdlHost> Open(SdlConfig config, std::string* error);
    ~SdlHost() override;

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Present(const std::uint32_t* pixels, int stride, const host::Rect* rects,
                 int count) override;
    bool ScreenPixels(host::ScreenStorage* out) override;
    void ScreenWillChange() override;
    std::uint32_t Now() override;
    bool PollEvent(host::Event* event) override;
    bool WaitEvent(std::uint32_t deadline, host::Event* event) override;
    bool DesktopPicture(host::Picture* out) override;
    std::string SettingsFolder() override { return config_.settingsFolder; }
    void SettingsWritten(const std::string& path, bool ok) override {
        if (config_.settingsWritten) config_.settingsWritten(path, ok);
    }
    bool PointerPosition(int* x, int* y) override;
    void WarpCursor(int x, int y) override;
    void CursorVisible(bool visible) override;
    int AudioDevices() override { return audio_.Present() ? 1 : 0; }
    void LockAudio() override { audio_.Lock(); }
    void UnlockAudio() override { audio_.Unlock(); }
    void AudioActive(bool active) override { audio_.Active(active); }
    void WindowsChanged(const std::vector<host::TopLevelWindow>& windows) override {
        windows_ = windows;
        windowsChanged_ = true;
    }

  private:
    // An SDL window showing part of the platform's screen.
    struct Shown {
        common::Placement place;
        SDL_Window* window = nullptr;
        x11::Xid xid = 0;      // its X window, which the pixels go to
        bool foreign = false;  // given to us: never destroyed here
        bool whole = true;     // all of it must be copied again
        // A platform window's X window, which the window manager may move: kept in step.
        std::optional<WindowPlace> sync;
    };

    explicit SdlHost(SdlConfig config);
    bool Start(std::string* error);
    void Housekeeping();
    bool Readable();
    x11::Display* SdlDisplay();
    void HoldCloseSignals();
    void Fill();
    void KeepHold();
    void HideCrossings(bool sync);
    static int WatchSdl(void* self, SDL_Event* e);
    void SyncWindows();
    void ShowPlacement(const common::Placement& place, bool centre, std::vector<Shown>* next);
    void TellMoved(std::uint16_t id, host::Point xAt);
    void Restack(std::uint16_t active);
    void Release(Shown& shown);
    void CopyRects(Shown& shown, const host::Rect* rects, int count);
    void RefreshWhole();
    void CountFrame();
    void ShowFps(std::uint32_t now);
    // The pixel size, in one place: a point (or size) of the platform's screen on the display,
    // and a point of the display on the platform's screen. Window positions the window plan
    // gives, and positions the display reports, go through these.
    host::Point ToDisplay(host::Point p) const { return host::Point{p.x * scale_, p.y * scale_}; }
    host::Point FromDisplay(host::Point p) const;
    void Translate(const SDL_Event& e);
    void TranslateX(const ::_XEvent& e);
    Shown* ShownFor(std::uint32_t windowId);
    Shown* ShownForX(x11::Xid window);
    bool TakesInput() const { return config_.target == SdlConfig::Target::Screen; }
    void Say(const std::string& text) const;

    SdlConfig config_;
    x11::Connection x_;
    int width_ = 0;  // the platform's screen
    int height_ = 0;
    int scale_ = 1;
    int displayWidth_ = 0;  // the X screen, or the window given
    int displayHeight_ = 0;
    std::unique_ptr<x11::Presenter> presenter_;
    std::vector<host::Rect> merged_;   // a frame's rectangles joined, kept from frame to frame
    std::vector<host::Rect> clipped_;  // ... and clipped to one window
    std::uint32_t fpsSince_ = 0;       // the frame rate: frames since then
    int fpsFrames_ = 0;
    std::int64_t startNs_ = 0;  // the host's clock at the start
    // Milliseconds of the wall clock since the start: the host's own checks keep to it.
    std::uint32_t Elapsed() const;
    std::uint32_t ElapsedAt(std::int64_t ns) const;
    Audio audio_;
    common::WindowPlan plan_{0, 0};
    std::vector<Shown> shown_;
    std::vector<host::TopLevelWindow> windows_;  // the platform's, top first
    std::unique_ptr<x11::InputGrab> grab_;
    PointerHold hold_;  // a button down in one of our windows, kept there till it is up
    x11::Display* sdlDisplay_ = nullptr;  // SDL's X connection, waited on beside the grab's
    int sdlFd_ = -1;
    bool signalsHeld_ = false;
    sigset_t heldMask_{};   // the thread's mask before the host held the close signals
    sigset_t sleepMask_{};  // that mask, the close signals let in: while the host sleeps
    int budget_ = 0;        // X events the grab may still read before the next wait or look
    std::uint32_t readAt_ = 0;
    bool read_ = true;  // the connections may be read (not only what was read already)
    bool windowsChanged_ = false;
    std::uint16_t focused_ = 0;  // the platform window whose SDL window was given the focus
    std::vector<std::uint16_t> stacked_;     // the order the X windows were last put in, top first
    const std::uint32_t* pixels_ = nullptr;  // the platform's screen, from the last Present
    int stride_ = 0;
    std::deque<host::Event> pending_;
    bool closeDelivered_ = false;
    bool targetGone_ = false;
    std::uint32_t lastTargetCheck_ = 0;
};

}  // namespace vok::sdl
