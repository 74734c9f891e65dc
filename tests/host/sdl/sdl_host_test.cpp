// The display host in this process, on a private X server, without the platform: the screen's
// storage it lends where the server shares memory, what it shows of it, and the frame rate it
// writes over the window and never into that storage.
#include "host/sdl/sdl_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/host/sdl/pictures.h"
#include "tests/host/sdl/x_server.h"

// SDL's start keeps a D-Bus connection for the process's life (libdbus's own allocation): not a
// leak of ours, for the sanitizers' build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace xtest {
namespace {

using vok::host::Picture;

constexpr int kW = 320, kH = 240;

// The display host on this server with the case's settings, silent, its settings file in the
// scratch folder.
std::unique_ptr<vok::sdl::SdlHost> OpenHost(const XServer& server, const Scratch& scratch,
                                            vok::sdl::SdlConfig config, std::string* error) {
    setenv("DISPLAY", server.name().c_str(), 1);
    config.sound = false;
    config.settingsFolder = scratch.File("windir");
    return vok::sdl::SdlHost::Open(config, error);
}

TEST(SdlHostOnX, TheFrameRateIsWrittenOverThePresentedPixelsAndNeverIntoTheScreen) {
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    for (const bool shared : {true, false}) {
        XServer server(kW, kH, 24,
                       shared ? std::vector<std::string>{}
                              : std::vector<std::string>{"-extension", "MIT-SHM"});
        Scratch scratch;
        std::string error;
        vok::sdl::SdlConfig config;
        config.showFps = true;
        std::unique_ptr<vok::sdl::SdlHost> host = OpenHost(server, scratch, config, &error);
        ASSERT_TRUE(host) << error;

        // With shared memory the screen is the host's; else the platform keeps its own.
        vok::host::ScreenStorage lent;
        std::vector<std::uint32_t> own(kW * kH);
        ASSERT_EQ(host->ScreenPixels(&lent), shared);
        if (!shared) lent = vok::host::ScreenStorage{own.data(), kW};
        ASSERT_GE(lent.stride, kW);
        const Picture desktop = Desktop(kW, kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x)
                lent.pixels[y * lent.stride + x] = desktop.pixels[y * kW + x];
        }
        const std::vector<std::uint32_t> drawn(lent.pixels, lent.pixels + lent.stride * kH);

        // One window covering the screen: the saver's cover.
        host->WindowsChanged({vok::host::TopLevelWindow{1, {0, 0, kW, kH}, true, true, 0, "Vok"}});
        const vok::host::Rect whole{0, 0, kW, kH};
        host->Present(lent.pixels, lent.stride, &whole, 1);
        Picture shot;
        EXPECT_TRUE(Eventually([&] {
            vok::host::Event e;
            host->WaitEvent(host->Now() + 20, &e);  // the count comes once a second
            shot = server.Screenshot();
            if (shot.width != kW) return false;
            const Comparison above =
                Compare(Picture{kW, kH - 20,
                                std::vector<std::uint32_t>(shot.pixels.begin(),
                                                           shot.pixels.begin() + kW * (kH - 20))},
                        desktop);
            const Corner corner = BottomLeft(shot);
            return above.same == kW * (kH - 20) && corner.white > 20 && corner.black > 100;
        })) << (shared ? "shared" : "not shared");
        EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), lent.pixels))
            << "the frame rate was written into the screen's pixels";
        host.reset();
    }
}

// A platform window that grows: its X window takes the new size at the pixel size and shows the
// platform's pixels there, each a block, the new part too.
TEST(SdlHostOnX, APlatformWindowsXWindowTakesEachOfItsSizesAtThePixelSize) {
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    for (const int scale : {1, 2}) {
        XServer server(kW, kH);
        Scratch scratch;
        std::string error;
        vok::sdl::SdlConfig config;
        config.pixelSize = scale;
        std::unique_ptr<vok::sdl::SdlHost> host = OpenHost(server, scratch, config, &error);
        ASSERT_TRUE(host) << error;
        const int w = host->ScreenWidth(), h = host->ScreenHeight();
        ASSERT_EQ(w, kW / scale);
        const Picture screen = Desktop(w, h);
        const vok::host::Rect whole{0, 0, w, h};

        const vok::host::Rect sizes[] = {{10, 10, 60, 50}, {10, 10, 110, 90}};
        for (const vok::host::Rect& r : sizes) {
            const std::string what = "scale " + std::to_string(scale) + ", " +
                                     std::to_string(r.right - r.left) + "x" +
                                     std::to_string(r.bottom - r.top);
            host->WindowsChanged({vok::host::TopLevelWindow{2, r, true, true, 0, "Vok"}});
            host->Present(screen.pixels.data(), w, &whole, 1);
            const int width = (r.right - r.left) * scale, height = (r.bottom - r.top) * scale;
            Window window = 0;
            Picture shot;
            EXPECT_TRUE(Eventually([&] {
                vok::host::Event e;
                host->WaitEvent(host->Now() + 20, &e);
                const std::vector<Window> shown = server.ShownWindows();
                if (shown.size() != 1) return false;
                window = shown[0];
                shot = server.Screenshot(std::to_string(window));
                return shot.width == width && shot.height == height;
            })) << what
                << ": " << shot.width << "x" << shot.height;
            int wrong = 0;
            for (int y = 0; y < shot.height && shot.width == width; ++y) {
                for (int x = 0; x < shot.width; ++x) {
                    const std::uint32_t want =
                        screen.pixels[(r.top + y / scale) * w + r.left + x / scale];
                    if ((shot.pixels[y * shot.width + x] & 0xFFFFFF) != want) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << what;
        }
        host.reset();
    }
}

}  // namespace
}  // namespace xtest
