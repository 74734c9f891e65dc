// The program's dialogs run in this process on a fake host: a settings folder of their own, keys
// and typing scripted at virtual times, probes that look in while a dialog runs, and a watchdog
// that ends whatever a broken flow leaves open, so that a fault fails the test instead of
// hanging it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/keyboard.h"
#include "platform/dialog/internal.h"
#include "platform/faults.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/win16.h"
#include "resources/resource_image.h"
#include "settings/settings_store.h"
#include "shell/program.h"
#include "tests/support/fake_host.h"
#include "tests/support/later.h"
#include "tests/support/scratch_folder.h"

namespace flows {

// ---- windows on the screen

inline std::string TextOf(HWND window) {
    char text[256] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

inline bool IsDialogWindow(HWND window) {
    char name[32] = "";
    GetClassName(window, name, sizeof name);
    return std::string_view(name) == vok::dialog::kDialogClass;
}

// The open dialogs and message boxes, topmost first.
inline std::vector<HWND> OpenDialogs() {
    std::vector<HWND> out;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (IsDialogWindow(w) && IsWindowVisible(w)) out.push_back(w);
    }
    return out;
}

inline HWND DialogTitled(std::string_view title) {
    for (HWND w : OpenDialogs()) {
        if (TextOf(w) == title) return w;
    }
    return HWND{};
}

// The message box (or dialog) showing this text in one of its static controls.
inline HWND BoxSaying(std::string_view text) {
    for (HWND box : OpenDialogs()) {
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (vok::dialog::IsClass(c, vok::dialog::kStaticClass) && TextOf(c) == text) {
                return box;
            }
        }
    }
    return HWND{};
}

// ---- the fixture

class DialogFlows : public ::testing::Test {
  protected:
    void SetUp() override {
        vok::faults::Clear();
        vok::profile::SetSettingsFolder(folder_);
        ASSERT_TRUE(vok::platform::Start(&host));
        const auto image = vok::resources::Image();
        instance = vok::kernel::RegisterModule(image.data(), image.size());
        ASSERT_TRUE(instance);
        current_ = this;
        watchdog_ = SetTimer(HWND{}, 0, 1000, Watchdog);
        ASSERT_NE(watchdog_, 0u);
    }

    void TearDown() override {
        KillTimer(HWND{}, watchdog_);
        current_ = nullptr;
        vok::test::Actions().clear();
        vok::platform::Stop();
        if (instance) vok::kernel::UnregisterModule(instance);
        vok::profile::SetSettingsFolder("");
    }

    // The state the program's dialogs rely on when the entry has not run: the instance and
    // the program's strings.
    void ProgramStarted() {
        ProgramInstance = instance;
        LoadSectionName();
        LoadProgramStrings();
    }

    // ---- the settings file
    void PutSettings(const std::string& bytes) const { scratch_.Write("control.ini", bytes); }
    std::string Settings() const {
        std::ifstream in(folder_ + "/control.ini", std::ios::binary);
        if (!in) return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void PutFile(const std::string& name, const std::string& bytes) const {
        scratch_.Write(name, bytes);
    }

    // ---- input, `at` milliseconds from now

    // A key by its launcher name: "Enter", "Alt+S", "F1".
    void Press(DWORD at, const char* key) {
        vok::headless::KeyPress press;
        ASSERT_TRUE(vok::headless::ParseKeyName(key, &press)) << key;
        for (const vok::host::Event& e : vok::headless::PressEvents(press)) {
            host.At(host.Now() + at, e);
        }
    }
    // Text in the platform's character set, typed as the keyboard types it.
    void Type(DWORD at, std::string_view text) {
        for (char c : text) {
            for (const vok::host::Event& e :
                 vok::headless::TypeEvents(static_cast<unsigned char>(c))) {
                host.At(host.Now() + at, e);
            }
        }
    }
    void Click(DWORD at, POINT p) {
        host.PressAt(host.Now() + at, p.x, p.y);
        host.ReleaseAt(host.Now() + at, p.x, p.y);
    }
    static POINT CentreOf(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return POINT{static_cast<short>((r.left + r.right) / 2),
                     static_cast<short>((r.top + r.bottom) / 2)};
    }

    // Runs `probe` `at` ms from now, inside whatever loop runs then.
    void Later(DWORD at, std::function<void()> probe) { vok::test::Later(at, std::move(probe)); }

    // A flow that has not ended by `ms` from now is stopped and fails.
    void GiveUpAfter(DWORD ms) { giveUpAt_ = host.Now() + ms; }

    int RunEntry(const char* commandLine) {
        char line[64];
        lstrcpy(line, commandLine);
        GiveUpAfter(60000);
        return WinMain(instance, HINSTANCE{}, line, SW_SHOWNORMAL);
    }

    int RunDialog(WORD resource, DLGPROC procedure, HWND owner = HWND{}) {
        GiveUpAfter(20000);
        return DialogBox(instance, MAKEINTRESOURCE(resource), owner, procedure);
    }

    // Takes what the last flow left in the queues, without letting time pass.
    static void Drain() {
        MSG m;
        while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    vok::test::FakeHost host{640, 480};
    HINSTANCE instance;

  private:
    static void Watchdog(HWND, UINT, UINT, DWORD now) {
        DialogFlows* self = current_;
        if (self == nullptr || now <= self->giveUpAt_) return;
        ADD_FAILURE() << "the flow was still running at " << now << " ms";
        self->giveUpAt_ = now + 1000;
        for (HWND d : OpenDialogs()) EndDialog(d, -9);
        if (IsWindow(SaverWindow)) DestroyWindow(SaverWindow);
    }

    inline static DialogFlows* current_ = nullptr;
    vok::test::ScratchFolder scratch_{"vok-flows"};
    const std::string folder_ = scratch_.path();
    UINT watchdog_ = 0;
    DWORD giveUpAt_ = 0xFFFFFFFFu;
};

}  // namespace flows
