// For the window system's tests: the platform started on a fake host, a window procedure that
// logs every message and lets a test answer some of them, and a message loop run up to a time.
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
#include "tests/support/fake_host.h"

namespace vok::test {

// ---- logging window procedure

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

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
        return CreateWindowEx(ex, cls, "", WS_POPUP | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, owner, HMENU{}, HINSTANCE{1}, nullptr);
    }
    static HWND Child(const char* cls, HWND parent, RECT r, WORD id = 0, DWORD style = WS_VISIBLE) {
        return CreateWindowEx(0, cls, "", WS_CHILD | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, HMENU{id}, HINSTANCE{1}, nullptr);
    }

    // Runs the message loop until the clock reaches `until`; false when the quit message came.
    bool RunUntil(DWORD until, bool translate = true) {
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
