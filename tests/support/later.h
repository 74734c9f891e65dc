// Actions at virtual times: each run once by a timer of the platform's, inside whatever message
// loop runs then (a dialog's, a message box's, the program's own), so that a test can look in on
// a modal loop or act in it. Header only: it needs the platform's window system, which only
// the tests that start it link.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "platform/win16.h"

namespace vok::test {

// The actions waiting for their timers, by timer id.
inline std::map<UINT, std::function<void()>>& Actions() {
    static std::map<UINT, std::function<void()>> actions;
    return actions;
}

inline void RunAction(HWND, UINT, UINT id, DWORD) {
    KillTimer(HWND{}, id);
    const auto it = Actions().find(id);
    if (it == Actions().end()) return;
    const std::function<void()> action = std::move(it->second);
    Actions().erase(it);
    action();
}

// Runs `action` `ms` from now; gives what Cancel takes.
inline UINT Later(UINT ms, std::function<void()> action) {
    const UINT id = SetTimer(HWND{}, 0, ms, RunAction);
    EXPECT_NE(id, 0u);
    Actions()[id] = std::move(action);
    return id;
}

inline void Cancel(UINT later) {
    KillTimer(HWND{}, later);
    Actions().erase(later);
}

}  // namespace vok::test
