// The whole saver program run in this process on a headless screen: the real WinMain with "/s",
// a desktop picture of its own, no settings folder (so every setting has its default and nothing
// is written), and a probe that looks in while it runs.
//
// The probe is a timer of the test's, set before WinMain, called every 50 ms of virtual time.
// The saver's window is made at time 0, so its ticks come at every multiple of 100 ms; at those
// times the probe runs first (its timer is older), so every probe sees the saver between two
// ticks. A probe at an odd multiple of 50 ms is half-way between ticks: whatever it causes (a
// paint) is handled before the next tick, and the next probe sees the result before that tick.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/common/picture_fit.h"
#include "host/headless/headless_host.h"
#include "host/headless/input_script.h"
#include "platform/accounting.h"
#include "platform/gdi_internal.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/win16.h"
#include "resources/resource_image.h"
#include "shell/program.h"
#include "tests/support/live_objects.h"

namespace scenetest {

constexpr DWORD kTickMs = 100;
constexpr DWORD kProbeMs = 50;

// Saver ticks handled before a probe at time `now`.
inline int TicksDone(DWORD now) {
    return static_cast<int>((now - 1) / kTickMs);
}
// A probe half-way between two ticks.
inline bool BetweenTicks(DWORD now) {
    return now % kTickMs == kProbeMs;
}

using vok::test::LiveObjects;

// A desktop with no black and no white pixel, different in every neighbourhood, so that a cut,
// a hole, a copy from the wrong place or a missed rectangle shows.
inline vok::host::Picture PatternDesktop(int width, int height) {
    vok::host::Picture p{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = (x * 73856093u) ^ (y * 19349663u);
            v ^= v >> 13;
            v *= 2654435761u;
            // Each component in 0x20..0x9F.
            p.pixels[std::size_t(y) * width + x] = (v & 0x7F7F7F) + 0x202020;
        }
    }
    return p;
}

// The screen as a picture.
inline vok::host::Picture ScreenPicture() {
    const vok::gdi::Surface& s = vok::gdi::Screen();
    vok::host::Picture p{s.width, s.height,
                         std::vector<std::uint32_t>(std::size_t(s.width) * s.height)};
    for (int y = 0; y < s.height; ++y) {
        std::copy_n(s.Row32(y), s.width, p.pixels.begin() + std::size_t(y) * s.width);
    }
    return p;
}

// Smallest rectangle (right and bottom excluded) holding every pixel where keep(x, y) holds;
// empty (left >= right) when there is none.
template <class Keep>
RECT BoundsWhere(int width, int height, Keep keep) {
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!keep(x, y)) continue;
            r.left = std::min<int>(r.left, x);
            r.top = std::min<int>(r.top, y);
            r.right = std::max<int>(r.right, x + 1);
            r.bottom = std::max<int>(r.bottom, y + 1);
        }
    }
    return r;
}

inline bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

inline RECT DifferenceBounds(const vok::host::Picture& a, const vok::host::Picture& b) {
    return BoundsWhere(a.width, a.height, [&](int x, int y) {
        const std::size_t i = std::size_t(y) * a.width + x;
        return a.pixels[i] != b.pixels[i];
    });
}

class SaverRun : public ::testing::Test {
  protected:
    struct Result {
        int exitCode = -1;
        LiveObjects before;    // just before the program started
        LiveObjects after;     // after it returned
        LiveObjects unloaded;  // after its module was unloaded, as at the end of a program
    };

    // Runs the saver on a width x height screen; Space is pressed at keyAt ms of virtual time.
    // `arm` runs just before WinMain (to set up faults); `probe` is called with the time at
    // every probe. A run that has not ended a minute after the key fails and is stopped.
    Result Run(int width, int height, DWORD keyAt, std::function<void(DWORD now)> probe,
               std::function<void()> arm = {}) {
        vok::headless::HeadlessConfig config;
        config.width = width;
        config.height = height;
        config.desktop = PatternDesktop(width, height);
        vok::headless::ScriptError error;
        char key[40];
        std::snprintf(key, sizeof key, "%u.%03u key Space\n", unsigned(keyAt / 1000),
                      unsigned(keyAt % 1000));
        EXPECT_TRUE(vok::headless::ParseInputScript(key, width, height, &config.input, &error))
            << error.message;
        // The host hands its picture to the platform and keeps none: the picture as shown.
        desktop_ = vok::common::FitPicture(config.desktop, width, height);
        host_ = std::make_unique<vok::headless::HeadlessHost>(std::move(config));

        Result result;
        if (!vok::platform::Start(host_.get())) {
            ADD_FAILURE() << "the platform does not start";
            return result;
        }
        const auto image = vok::resources::Image();
        const HINSTANCE instance = vok::kernel::RegisterModule(image.data(), image.size());
        EXPECT_TRUE(instance);

        probe_ = std::move(probe);
        giveUpAt_ = keyAt + 60000;
        current_ = this;
        if (arm) arm();
        result.before = LiveObjects::Now();
        const UINT timer = SetTimer(HWND{}, 0, kProbeMs, Probe);
        EXPECT_NE(timer, 0u);
        char commandLine[] = "/s";
        result.exitCode = WinMain(instance, HINSTANCE{}, commandLine, SW_SHOWNORMAL);
        KillTimer(HWND{}, timer);
        result.after = LiveObjects::Now();
        current_ = nullptr;
        EXPECT_TRUE(vok::kernel::UnregisterModule(instance));
        result.unloaded = LiveObjects::Now();
        return result;
    }

    // Everything the program made is released when it returns, but for the two sound clips:
    // they stay loaded until the end of the program, when unloading its module frees them.
    static void ExpectAllReleased(const Result& r) {
        LiveObjects expected = r.before;
        expected.live[static_cast<int>(vok::accounting::Kind::Resource)] += 2;
        EXPECT_EQ(r.after, expected);
        EXPECT_EQ(r.unloaded, r.before);
    }

    void TearDown() override { vok::platform::Stop(); }

    // The desktop picture the host shows behind all windows.
    const vok::host::Picture& Desktop() const { return desktop_; }

  private:
    static void Probe(HWND, UINT, UINT, DWORD now) {
        SaverRun* run = current_;
        if (run == nullptr) return;
        if (now > run->giveUpAt_) {
            ADD_FAILURE() << "the saver did not end on the key";
            run->giveUpAt_ = UINT32_MAX;
            DestroyWindow(SaverWindow);
            return;
        }
        if (run->probe_) run->probe_(now);
    }

    inline static SaverRun* current_ = nullptr;
    std::unique_ptr<vok::headless::HeadlessHost> host_;
    vok::host::Picture desktop_;
    std::function<void(DWORD)> probe_;
    DWORD giveUpAt_ = 0;
};

}  // namespace scenetest
