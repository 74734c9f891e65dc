// Hosts that tests put the platform on instead of a real screen.
//
// BareHost: a screen and nothing else (no input, no desktop picture, a clock the test sets),
// for tests of the parts that need a host but not its input or output.
//
// FakeHost: scripted input at virtual times, a virtual clock that jumps to the next deadline
// (never past the horizon a test sets), a desktop picture with a pattern, and records of
// presents, cursor moves and cursor visibility.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/win16.h"

namespace vok::test {

using host::Event;
using host::MouseButton;

// Both classes implement the platform's host interface in memory, so a test decides what time it
// is and what input arrives. In FakeHost the scripting calls build events and hand them to At,
// which keeps one queue in time order. PollEvent gives out the front event once the virtual clock
// has reached it, and WaitEvent moves that clock forward to the next event or deadline instead of
// sleeping. What the platform does in return is appended to public vectors, which the test reads
// afterwards. A script can be extended at any time, since the queue is sorted on every insertion.
class BareHost : public host::Host {
  public:
    explicit BareHost(int width = 64, int height = 64, std::string folder = ".")
        : width_(width), height_(height), folder_(std::move(folder)) {}
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Present(const std::uint32_t*, int, const host::Rect*, int) override {}
    DWORD Now() override { return now; }
    bool PollEvent(Event*) override { return false; }
    // Returns at once and leaves `now` alone, so a loop that waits here for a deadline gets no
    // nearer to it; the test has to move `now` itself.
    bool WaitEvent(DWORD, Event*) override { return false; }
    bool DesktopPicture(host::Picture*) override { return false; }
    std::string SettingsFolder() override { return folder_; }
    void SettingsWritten(const std::string& path, bool ok) override {
        written.push_back((ok ? "ok " : "failed ") + path);
    }

    DWORD now = 0;
    std::vector<std::string> written;  // what SettingsWritten told

  private:
    int width_;
    int height_;
    std::string folder_;
};

// Red grows with x and green with y, both modulo 256, and blue is fixed: (1, 2) gives 0x071A5A,
// (40, 0) gives 0x18005A because 280 wraps to 24. As 7 and 13 are odd, no two positions within a
// 256 x 256 area share a colour, so a misplaced copy shows.
inline std::uint32_t DesktopPixel(int x, int y) {
    return static_cast<std::uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 13) & 0xFF) << 8 | 0x5A);
}

class FakeHost : public host::Host {
  public:
    explicit FakeHost(int width = 320, int height = 200) : width_(width), height_(height) {
        picture_.width = width;
        picture_.height = height;
        // Row by row from y = 0, so the pixel at (x, y) lies at index y * width + x.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) picture_.pixels.push_back(DesktopPixel(x, y));
        }
    }

    // ---- scripting
    void At(DWORD time, const Event& e) {
        // upper_bound lands after the events already set for the same time, so equal times keep
        // the order in which they were added. TypeAt depends on this: it gives a whole key
        // sequence one time.
        auto it = std::upper_bound(script_.begin(), script_.end(), time,
                                   [](DWORD t, const Timed& s) { return t < s.time; });
        script_.insert(it, Timed{time, e});
    }
    void MoveAt(DWORD time, int x, int y) { At(time, Mouse(Event::Type::MouseMove, x, y)); }
    void PressAt(DWORD time, int x, int y, MouseButton b = MouseButton::Left) {
        Event e = Mouse(Event::Type::ButtonDown, x, y);
        e.button = b;
        At(time, e);
    }
    void ReleaseAt(DWORD time, int x, int y, MouseButton b = MouseButton::Left) {
        Event e = Mouse(Event::Type::ButtonUp, x, y);
        e.button = b;
        At(time, e);
    }
    void KeyAt(DWORD time, Event::Type type, WORD vk, bool alt = false, bool shift = false,
               bool ctrl = false) {
        Event e;
        e.type = type;
        e.vk = vk;
        e.alt = alt;
        e.shift = shift;
        e.ctrl = ctrl;
        At(time, e);
    }
    void CharAt(DWORD time, unsigned char ch, bool alt = false) {
        Event e;
        e.type = Event::Type::Char;
        e.ch = ch;
        e.alt = alt;
        At(time, e);
    }
    void QuitAt(DWORD time) {
        Event e;
        e.type = Event::Type::Quit;
        At(time, e);
    }
    void CloseAt(DWORD time) {
        Event e;
        e.type = Event::Type::Close;
        At(time, e);
    }
    // A key as a keyboard gives it: modifiers down, the key, its character, and all up again.
    void TypeAt(DWORD time, WORD vk, unsigned char ch, bool alt = false, bool shift = false,
                bool ctrl = false) {
        using T = Event::Type;
        // Each modifier event carries the state that holds after it. For Ctrl+Shift, Ctrl goes
        // down with ctrl alone, Shift with both; on release Shift goes up with only ctrl left and
        // Ctrl with none. Modifiers come up in the reverse of the order they went down.
        if (ctrl) KeyAt(time, T::KeyDown, VK_CONTROL, false, false, true);
        if (alt) KeyAt(time, T::KeyDown, VK_MENU, true, false, ctrl);
        if (shift) KeyAt(time, T::KeyDown, VK_SHIFT, alt, true, ctrl);
        KeyAt(time, T::KeyDown, vk, alt, shift, ctrl);
        // A ch of 0 means a key without a character, so no Char event is made.
        if (ch) CharAt(time, ch, alt);
        KeyAt(time, T::KeyUp, vk, alt, shift, ctrl);
        if (shift) KeyAt(time, T::KeyUp, VK_SHIFT, alt, false, ctrl);
        if (alt) KeyAt(time, T::KeyUp, VK_MENU, false, false, ctrl);
        if (ctrl) KeyAt(time, T::KeyUp, VK_CONTROL, false, false, false);
    }

    // Caps how far WaitEvent moves the clock; an event later than this stays in the queue during a
    // wait. The default, UINT32_MAX, sets no cap.
    void SetHorizon(DWORD time) { horizon_ = time; }
    void Advance(DWORD ms) { clock_ += ms; }  // a program that works for a while
    void SetDesktop(bool has) { hasDesktop_ = has; }
    void SetDesktopPicture(host::Picture picture) { picture_ = std::move(picture); }

    // ---- records
    struct PresentRecord {
        DWORD time;
        std::vector<RECT> rects;
    };
    std::vector<PresentRecord> presents;
    // Recorded as the platform passed them, before the horizon shortens them.
    std::vector<DWORD> waits;  // deadlines the platform waited for
    std::vector<POINT> warps;
    std::vector<bool> cursorShown;
    std::vector<std::vector<host::TopLevelWindow>> windowLists;  // what WindowsChanged told
    int starved = 0;  // waits with neither a deadline nor input left

    // ---- host::Host
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    // Keeps the time and copies of the rectangles, so a record outlives the call; the pixels are
    // ignored.
    void Present(const std::uint32_t*, int, const vok::host::Rect* rects, int count) override {
        std::vector<RECT> shown;
        for (int i = 0; i < count; ++i)
            shown.push_back(RECT{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
        presents.push_back(PresentRecord{clock_, shown});
    }
    DWORD Now() override { return clock_; }
    bool PollEvent(Event* event) override {
        if (script_.empty() || script_.front().time > clock_) return false;
        *event = script_.front().event;
        script_.pop_front();
        return true;
    }
    bool WaitEvent(DWORD deadline, Event* event) override {
        waits.push_back(deadline);
        // With the clock at 100, an event at 150 and a deadline of 200, the clock goes to 150 and
        // the event is delivered. With the horizon at 120 the clock stops at 120 and the call
        // returns false.
        const DWORD limit = std::min(deadline, horizon_);
        if (!script_.empty() && script_.front().time <= limit) {
            // The maximum keeps the clock from running backwards when Advance has already passed
            // the event's time. Afterwards the front event is due, so PollEvent surely delivers
            // it.
            clock_ = std::max(clock_, script_.front().time);
            return PollEvent(event);
        }
        // Reached only when deadline and horizon are both UINT32_MAX. The clock stays where it is,
        // as a jump there would put it at the end of its range.
        if (limit == UINT32_MAX) {
            ++starved;
            return false;
        }
        clock_ = std::max(clock_, limit);
        return false;
    }
    // Without a desktop `*out` is left untouched.
    bool DesktopPicture(host::Picture* out) override {
        if (hasDesktop_) *out = picture_;
        return hasDesktop_;
    }
    std::string SettingsFolder() override { return "."; }
    void WarpCursor(int x, int y) override { warps.push_back(POINT{x, y}); }
    void CursorVisible(bool visible) override { cursorShown.push_back(visible); }
    void WindowsChanged(const std::vector<host::TopLevelWindow>& windows) override {
        windowLists.push_back(windows);
    }

  private:
    struct Timed {
        DWORD time;
        Event event;
    };
    // Leaves the button at the event's default; PressAt and ReleaseAt set it afterwards.
    static Event Mouse(Event::Type type, int x, int y) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        return e;
    }

    int width_;
    int height_;
    host::Picture picture_;
    bool hasDesktop_ = true;
    // Sorted by time, the next event in front.
    std::deque<Timed> script_;
    DWORD clock_ = 0;
    DWORD horizon_ = UINT32_MAX;
};

}  // namespace vok::test
