// A host for the window system's tests: scripted input at virtual times, a virtual clock that
// jumps to the next deadline (never past the horizon a test sets), a desktop picture with a
// pattern, and records of presents, cursor moves and cursor visibility. Also a window
// procedure that logs every message and lets a test answer some of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/win16.h"

namespace vok::test {

using host::Event;
using host::MouseButton;

// Lets a test script input against a virtual clock and read back what the window system did with
// it. At and its helpers keep events sorted by time, WaitEvent moves the clock to the next event
// or deadline, and PollEvent hands over what is due. UserTest starts the platform on its own host,
// and RunUntil sets the horizon, then dispatches messages and waits. Windows of a class made by
// Register log through RecordingProc, which then asks TestHandler. The log and the handler outlive
// a test, so SetUp resets both.
inline std::uint32_t DesktopPixel(int x, int y) {
    // At (1, 2) this gives 0x071A5A: 7 in bits 16 to 23 and 26 in bits 8 to 15. The masks make
    // each byte wrap, so x = 37 gives 259 & 0xFF = 3.
    return static_cast<std::uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 13) & 0xFF) << 8 | 0x5A);
}

class FakeHost : public host::Host {
  public:
    explicit FakeHost(int width = 320, int height = 200) : width_(width), height_(height) {
        picture_.width = width;
        picture_.height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) picture_.pixels.push_back(DesktopPixel(x, y));
        }
    }

    // ---- scripting
    void At(DWORD time, const Event& e) {
        // upper_bound puts a new event after those with the same time, so events scripted for one
        // moment arrive in the order they were added. TypeAt depends on this, and PollEvent on the
        // front being the earliest.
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
    // The flags give the modifiers as they stand after this event: TypeAt passes alt as true for
    // Alt going down and as false for Alt coming up.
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
    void CloseAt(DWORD time) {
        Event e;
        e.type = Event::Type::Close;
        At(time, e);
    }
    // A key as a keyboard gives it: modifiers down, the key, its character, and all up again.
    void TypeAt(DWORD time, WORD vk, unsigned char ch, bool alt = false, bool shift = false,
                bool ctrl = false) {
        using T = Event::Type;
        if (ctrl) KeyAt(time, T::KeyDown, VK_CONTROL, false, false, true);
        if (alt) KeyAt(time, T::KeyDown, VK_MENU, true, false, ctrl);
        if (shift) KeyAt(time, T::KeyDown, VK_SHIFT, alt, true, ctrl);
        KeyAt(time, T::KeyDown, vk, alt, shift, ctrl);
        if (ch) CharAt(time, ch, alt);
        KeyAt(time, T::KeyUp, vk, alt, shift, ctrl);
        if (shift) KeyAt(time, T::KeyUp, VK_SHIFT, alt, false, ctrl);
        if (alt) KeyAt(time, T::KeyUp, VK_MENU, false, false, ctrl);
        if (ctrl) KeyAt(time, T::KeyUp, VK_CONTROL, false, false, false);
    }

    // An absolute time, not a span. Once the clock has reached it, a wait can no longer move time
    // on until it is raised.
    void SetHorizon(DWORD time) { horizon_ = time; }
    void Advance(DWORD ms) { clock_ += ms; }  // a program that works for a while
    void SetDesktop(bool has) { hasDesktop_ = has; }

    // ---- records
    struct PresentRecord {
        DWORD time;
        std::vector<RECT> rects;
    };
    std::vector<PresentRecord> presents;
    std::vector<DWORD> waits;  // deadlines the platform waited for
    std::vector<POINT> warps;
    std::vector<bool> cursorShown;
    // Counts only while the horizon too is UINT32_MAX; under a finite horizon the clock moves
    // there instead.
    int starved = 0;  // waits with neither a deadline nor input left

    // ---- host::Host
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    // Copies the rectangles, so a record outlives the caller's array, and ignores the pixels;
    // ScreenAt reads those from gdi::Screen.
    void Present(const std::uint32_t*, int, const RECT* rects, int count) override {
        presents.push_back(PresentRecord{clock_, std::vector<RECT>(rects, rects + count)});
    }
    DWORD Now() override { return clock_; }
    bool PollEvent(Event* event) override {
        if (script_.empty() || script_.front().time > clock_) return false;
        *event = script_.front().event;
        script_.pop_front();
        return true;
    }
    // With the clock at 10, a deadline of 50 and a horizon of 100, an event at 30 sets the clock
    // to 30 and is returned; with no event up to 50 the clock goes to 50 and the result is false.
    bool WaitEvent(DWORD deadline, Event* event) override {
        waits.push_back(deadline);
        const DWORD limit = std::min(deadline, horizon_);
        if (!script_.empty() && script_.front().time <= limit) {
            // An event may lie in the past after Advance, and max keeps the clock from going back
            // to it. Either way the event is now due, so PollEvent succeeds.
            clock_ = std::max(clock_, script_.front().time);
            return PollEvent(event);
        }
        // There is no time to jump to, so the clock stays where it is; moving it to UINT32_MAX
        // would leave no room for later events.
        if (limit == UINT32_MAX) {
            ++starved;
            return false;
        }
        clock_ = std::max(clock_, limit);
        return false;
    }
    bool DesktopPicture(host::Picture* out) override {
        if (hasDesktop_) *out = picture_;
        return hasDesktop_;
    }
    std::string SettingsFolder() override { return "."; }
    void WarpCursor(int x, int y) override { warps.push_back(POINT{x, y}); }
    void CursorVisible(bool visible) override { cursorShown.push_back(visible); }

  private:
    struct Timed {
        DWORD time;
        Event event;
    };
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
    std::deque<Timed> script_;
    DWORD clock_ = 0;
    DWORD horizon_ = UINT32_MAX;
};

// ---- logging window procedure

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A new message can move the vector's storage, so no reference or iterator into it may be held
// across a call that sends messages. SeenOf and MessagesOf return copies.
inline std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

// Answers a message instead of the default processing when it returns true.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Handler& TestHandler() {
    static Handler handler;
    return handler;
}

inline LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log().push_back(Seen{h, m, w, l});
    LRESULT result = 0;
    // An empty handler tests false and falls through to DefWindowProc. A handler that returns true
    // without writing the result answers 0.
    if (TestHandler() && TestHandler()(h, m, w, l, &result)) return result;
    return DefWindowProc(h, m, w, l);
}

// The messages of one window from the log, keeping only those asked for (all when empty).
inline std::vector<UINT> MessagesOf(HWND h, std::initializer_list<UINT> only = {}) {
    std::vector<UINT> out;
    for (const Seen& s : Log()) {
        if (s.hwnd != h) continue;
        if (only.size() && std::find(only.begin(), only.end(), s.message) == only.end()) continue;
        out.push_back(s.message);
    }
    return out;
}

inline std::vector<Seen> SeenOf(HWND h, UINT message) {
    std::vector<Seen> out;
    for (const Seen& s : Log()) {
        if (s.hwnd == h && s.message == message) out.push_back(s);
    }
    return out;
}

// ---- fixture

class UserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        faults::Clear();
        Log().clear();
        TestHandler() = nullptr;
        ASSERT_TRUE(platform::Start(&host));
    }
    void TearDown() override {
        // Stopping destroys the windows still open, and their last messages go through
        // RecordingProc, so the handler stays set until that is done.
        platform::Stop();
        TestHandler() = nullptr;
    }

    // A class whose windows log their messages.
    static ATOM Register(const char* name, UINT style = 0, HBRUSH brush = HBRUSH{},
                         int windowExtra = 0) {
        WNDCLASS wc;
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.cbWndExtra = windowExtra;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        return RegisterClass(&wc);
    }
    static HBRUSH Brush(int stock) { return HBRUSH(GetStockObject(stock)); }

    static HWND Popup(const char* cls, RECT r, DWORD style = WS_VISIBLE, DWORD ex = 0,
                      HWND owner = HWND{}) {
        // The rectangle holds edges while CreateWindowEx wants a size: {100, 0, 200, 100} becomes
        // 100 by 100 at (100, 0).
        return CreateWindowEx(ex, cls, "", WS_POPUP | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, owner, HMENU{}, HINSTANCE{1}, nullptr);
    }
    static HWND Child(const char* cls, HWND parent, RECT r, WORD id = 0, DWORD style = WS_VISIBLE) {
        return CreateWindowEx(0, cls, "", WS_CHILD | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, HMENU{id}, HINSTANCE{1}, nullptr);
    }

    // Runs the message loop until the clock reaches `until`; false when the quit message came.
    bool RunUntil(DWORD until, bool translate = true) {
        // Keeps a wait for a later deadline or event from carrying the clock past `until`.
        host.SetHorizon(until);
        for (int guard = 0; guard < 1000000; ++guard) {
            MSG m;
            while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
                if (m.message == WM_QUIT) {
                    quitCode = m.wParam;
                    return false;
                }
                if (translate) TranslateMessage(&m);
                DispatchMessage(&m);
            }
            // Tested only after the queue is empty, so input due exactly at `until` is still
            // dispatched. With `until` equal to the present time, as in Drain, the loop ends here
            // without waiting.
            if (host.Now() >= until) return true;
            WaitMessage();
        }
        ADD_FAILURE() << "the loop did not reach " << until;
        return true;
    }
    // Runs what is waiting now without letting time pass.
    void Drain() { RunUntil(host.Now()); }

    static std::uint32_t ScreenAt(int x, int y) { return gdi::Screen().Row32(y)[x]; }

    FakeHost host;
    WPARAM quitCode = 0;
};

}  // namespace vok::test
