// The web host: the platform in a page. The screen is a canvas the page's size (divided by a
// pixel size the page picks); what changed is put into it with putImageData, only the part of
// the screen that holds visible windows, so that a dialog shows in a canvas of its size over
// the page. Time is the page's clock, input comes from DOM events, sound is pulled from the
// platform's mixer by the page's audio, and the settings folder lives in memory, each file
// the platform writes handed to the page to keep.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vok::web {

struct WebConfig {
    int width = 640;
    int height = 480;
    host::Picture desktop;  // fitted to the screen; empty: the built-in desktop
    std::string settingsFolder = "/settings";
    // The pointer's place on the screen when it is known (the press that started the program).
    bool pointerKnown = false;
    host::Point pointer;
};

class WebHost : public host::Host {
  public:
    explicit WebHost(WebConfig config);

    // Input from the page, taken in order by the platform.
    void Push(const host::Event& event);

    int ScreenWidth() const override { return config_.width; }
    int ScreenHeight() const override { return config_.height; }
    void Present(const std::uint32_t* pixels, int stride, const host::Rect* rects,
                 int count) override;
    std::uint32_t Now() override;
    bool PollEvent(host::Event* event) override;
    bool WaitEvent(std::uint32_t deadline, host::Event* event) override;
    bool DesktopPicture(host::Picture* out) override;
    std::string SettingsFolder() override { return config_.settingsFolder; }
    void SettingsWritten(const std::string& path, bool ok) override;
    bool PointerPosition(int* x, int* y) override;
    void CursorVisible(bool visible) override;
    int AudioDevices() override { return 1; }
    void WindowsChanged(const std::vector<host::TopLevelWindow>& windows) override;

  private:
    void Put(const host::Rect& rect);

    WebConfig config_;
    double start_ = 0;
    std::deque<host::Event> queue_;
    host::Rect shown_;     // the screen's part the canvas shows
    bool reshow_ = false;  // the canvas moved: all of it is put again
    const std::uint32_t* pixels_ = nullptr;
    int stride_ = 0;
    std::vector<std::uint32_t> rgba_;  // a rectangle's pixels as the canvas takes them
};

// The host of the run, for the page's input; null between runs.
WebHost* CurrentWebHost();
void SetCurrentWebHost(WebHost* host);

}  // namespace vok::web
