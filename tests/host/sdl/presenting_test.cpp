// How the display host's pixels reach the X server, on X servers that make it take each of its
// ways (the shared screen, XPutImage from the screen, a shared band, a band; 24 and 16 bits a
// pixel), at pixel sizes 1 and 2; the pixel size's input mapped back; the dialog's scale from the
// display's dots per inch; the frame rate drawn over the picture and never into the screen.
#include <X11/Xatom.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/host/sdl/pictures.h"
#include "tests/host/sdl/x_server.h"

namespace xtest {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using vok::host::Picture;

const std::vector<std::string> kNoSharedMemory = {"-extension", "MIT-SHM"};

bool Skip() {
    return !XvfbInstalled();
}

// Every block of size x size pixels from the top left is one colour, and what lies right of
// and below the last whole blocks is black.
bool InBlocks(const Picture& shot, int size) {
    const int w = shot.width / size * size, h = shot.height / size * size;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.pixels[y * shot.width + x];
            if (x >= w || y >= h) {
                if (p != kBlack) return false;
            } else if (p != shot.pixels[(y / size * size) * shot.width + x / size * size]) {
                return false;
            }
        }
    }
    return true;
}

int Xdotool(const XServer& server, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"xdotool"};
    words.insert(words.end(), args.begin(), args.end());
    return server.Run(words);
}

TEST(Presenting, EachWayShowsTheCuttingOverTheDesktopInBlocksOfThePixelSize) {
    if (Skip()) GTEST_SKIP() << "Xvfb is not installed";
    // Not a multiple of 2: a strip on the right and at the bottom shows no pixel of the saver's.
    constexpr int kW = 641, kH = 481;
    const struct {
        int depth;
        bool shared;
        int pixelSize;
        const char* way;
    } cases[] = {
        {24, true, 1, "the shared screen"}, {24, false, 1, "XPutImage from the screen"},
        {24, true, 2, "a shared band"},     {24, false, 2, "XPutImage through a band"},
        {16, true, 1, "a shared band"},     {16, false, 2, "XPutImage through a band"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.way) + ", " + std::to_string(c.depth) +
                                 " bits, pixel size " + std::to_string(c.pixelSize);
        XServer server(kW, kH, c.depth, c.shared ? std::vector<std::string>{} : kNoSharedMemory);
        const Picture desktop = Desktop(kW, kH);
        server.SetRootPicture(desktop);
        Scratch scratch;
        Vok vok(server, scratch, {"--pixel-size", std::to_string(c.pixelSize), "/s"},
                {"VOK_SAY_PRESENTING=1"});
        // 16 bits a pixel keep the top 5, 6 and 5 bits of each channel.
        const std::uint32_t mask = c.depth == 16 ? 0xF8FCF8 : 0xFFFFFF;
        Picture shot;
        EXPECT_TRUE(Eventually([&] {
            shot = server.Screenshot();
            return shot.width == kW &&
                   ShowsTheCutting(Compare(shot, desktop, 0, 0, mask), kW * kH) &&
                   InBlocks(shot, c.pixelSize);
        })) << name
            << "\n"
            << vok.Errors();
        EXPECT_THAT(vok.Errors(), HasSubstr(std::string("presenting through ") + c.way +
                                            " at pixel size " + std::to_string(c.pixelSize)))
            << name;
        vok.Signal(SIGTERM);
        EXPECT_EQ(vok.WaitForExit(10s), 0) << name << "\n" << vok.Errors();
    }
}

TEST(Presenting, AtPixelSize2PointerMovesCountInBlocksAndAClickLandsWhereItShows) {
    if (Skip()) GTEST_SKIP() << "Xvfb is not installed";
    XServer server(800, 600);
    const Picture desktop = Desktop(800, 600);
    server.SetRootPicture(desktop);
    Scratch scratch;
    {
        ASSERT_EQ(Xdotool(server, {"mousemove", "100", "100"}), 0);
        Vok saver(server, scratch, {"--pixel-size", "2", "/s"});
        ASSERT_TRUE(Eventually([&] {
            const Picture shot = server.Screenshot();
            return shot.width == 800 && ShowsTheCutting(Compare(shot, desktop), 800 * 600);
        })) << saver.Errors();
        // 4 display pixels are 2 of the saver's: jitter; 8 are 4, which end it.
        ASSERT_EQ(Xdotool(server, {"mousemove", "104", "100"}), 0);
        EXPECT_EQ(saver.WaitForExit(1s), -1) << "a move by 2 of the saver's pixels ended it";
        ASSERT_EQ(Xdotool(server, {"mousemove", "108", "100"}), 0);
        EXPECT_EQ(saver.WaitForExit(10s), 0) << saver.Errors();
    }
    // The dialog twice as large; a click on its "No Sound" button, which sits at (216, 121) of
    // the dialog at pixel size 1, chooses it.
    Vok dialog(server, scratch, {"--pixel-size", "2", "/c"});
    Window shown = 0;
    XWindowAttributes a{};
    ASSERT_TRUE(Eventually([&] {
        for (Window w : server.ShownWindows()) {
            if (XGetWindowAttributes(server.x(), w, &a) && a.width < 800) shown = w;
        }
        return shown != 0;
    })) << dialog.Errors();
    EXPECT_EQ(a.width % 2, 0);
    EXPECT_EQ(a.height % 2, 0);
    ASSERT_TRUE(Eventually([&] {
        const Picture shot = server.Screenshot(std::to_string(shown));
        return shot.width == a.width && shot.pixels[(a.height - 16) * a.width + a.width / 2] ==
                                            0xC0C0C0;  // its grey face is drawn
    }));
    ASSERT_EQ(Xdotool(server, {"mousemove", std::to_string(a.x + 2 * 216 + 1),
                               std::to_string(a.y + 2 * 121 + 1), "click", "1"}),
              0);
    ASSERT_EQ(Xdotool(server, {"key", "Return"}), 0);
    EXPECT_EQ(dialog.WaitForExit(10s), 1) << dialog.Errors();
    EXPECT_THAT(scratch.Read("windir/control.ini"), HasSubstr("Sound=3"));
}

TEST(Presenting, InXScreenSaversWindowThePixelSizeDividesTheWindow) {
    if (Skip()) GTEST_SKIP() << "Xvfb is not installed";
    XServer server(640, 480);
    const Picture desktop = Desktop(640, 480);
    server.SetRootPicture(desktop);
    Scratch scratch;
    // XScreenSaver's helper hands out the desktop only when the user allows it.
    scratch.Write("home/.xscreensaver", "grabDesktopImages: True\nchooseRandomImages: False\n");
    constexpr int kX = 100, kY = 60, kWinW = 320, kWinH = 240;
    const Window window = XCreateSimpleWindow(server.x(), DefaultRootWindow(server.x()), kX, kY,
                                              kWinW, kWinH, 0, 0, 0x00FF00);
    XMapWindow(server.x(), window);
    XSync(server.x(), False);
    const std::string id = std::to_string(window);
    Vok vok(server, scratch, {"--pixel-size", "2", "-window-id", id}, {"VOK_SAY_PRESENTING=1"});
    EXPECT_TRUE(Eventually([&] {
        const Picture shot = server.Screenshot(id);
        return shot.width == kWinW &&
               ShowsTheCutting(Compare(shot, desktop, kX, kY), kWinW * kWinH) && InBlocks(shot, 2);
    })) << vok.Errors();
    EXPECT_THAT(vok.Errors(), HasSubstr("at pixel size 2"));
    vok.Signal(SIGTERM);
    EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
    XDestroyWindow(server.x(), window);
    XSync(server.x(), False);
}

// Xft.dpi as desktops set it, in the root window's resources.
void SetResources(const XServer& server, const std::string& text) {
    XChangeProperty(server.x(), DefaultRootWindow(server.x()), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XSync(server.x(), False);
}

TEST(Presenting, TheDialogTakesThePixelSizeTheDotsPerInchAskForAndTheSaverStaysAt1) {
    if (Skip()) GTEST_SKIP() << "Xvfb is not installed";
    const struct {
        std::vector<std::string> server;  // Xvfb's options
        const char* resources;
        std::vector<std::string> options;
        int scale;
    } cases[] = {
        {{}, "", {}, 1},
        {{"-dpi", "192"}, "", {}, 2},                       // from the screen's millimetres
        {{}, "Xft.dpi:\t144\n", {}, 2},                     // 1.5 rounds up
        {{}, "Xft.dpi:\t143\n", {}, 1},                     // below 144
        {{}, "Xft.dpi:\t288\n", {}, 3},                     //
        {{"-dpi", "192"}, "Xft.dpi:\t96\n", {}, 1},         // the resource wins
        {{"-dpi", "192"}, "", {"--scale", "1"}, 1},         // as asked
        {{}, "", {"--pixel-size", "2", "--scale", "3"}, 3}  // the later one
    };
    int base = 0;  // the dialog's width at pixel size 1
    for (const auto& c : cases) {
        const std::string name = (c.server.empty() ? "96" : c.server[1]) + " dpi, \"" +
                                 c.resources + "\", " + std::to_string(c.options.size()) +
                                 " options";
        XServer server(1280, 1024, 24, c.server);
        if (*c.resources) SetResources(server, c.resources);
        Scratch scratch;
        std::vector<std::string> args = c.options;
        args.push_back("/c");
        Vok vok(server, scratch, args, {"VOK_SAY_PRESENTING=1"});
        int width = 0;
        ASSERT_TRUE(Eventually([&] {
            for (Window w : server.ShownWindows()) {
                XWindowAttributes a;
                if (XGetWindowAttributes(server.x(), w, &a) && a.width < 1280) width = a.width;
            }
            return width != 0;
        })) << name
            << "\n"
            << vok.Errors();
        if (base == 0) base = width;
        EXPECT_EQ(width, base * c.scale) << name;
        EXPECT_THAT(vok.Errors(), HasSubstr("at pixel size " + std::to_string(c.scale))) << name;
        vok.Signal(SIGTERM);
        vok.WaitForExit(10s);
        if (c.scale > 1 && c.options.empty()) {
            // The saver's pixels stay the display's.
            Vok saver(server, scratch, {"/s"}, {"VOK_SAY_PRESENTING=1"});
            EXPECT_TRUE(Eventually([&] {
                return saver.Errors().find("at pixel size 1") != std::string::npos;
            })) << name
                << "\n"
                << saver.Errors();
            saver.Signal(SIGTERM);
            EXPECT_EQ(saver.WaitForExit(10s), 0) << name;
        }
    }
}

// (That it never reaches the saver's screen is sdl_host_test's: the saver's last screen, written
// after its window closed, shows the desktop again.)
TEST(Presenting, TheFrameRateShowsInTheBottomLeftCornerOverThePicture) {
    if (Skip()) GTEST_SKIP() << "Xvfb is not installed";
    for (const int pixelSize : {1, 2}) {
        XServer server(640, 480);
        const Picture desktop = Desktop(640, 480);
        server.SetRootPicture(desktop);
        Scratch scratch;
        Vok vok(server, scratch, {"--fps", "--pixel-size", std::to_string(pixelSize), "/s"});
        EXPECT_TRUE(Eventually([&] {
            const Picture shot = server.Screenshot();
            if (shot.width != 640 || !ShowsTheCutting(Compare(shot, desktop), 640 * 480))
                return false;
            const Corner c = BottomLeft(shot);
            return c.white > 20 && c.black > 100;  // "FPS: " in white on black
        })) << pixelSize
            << "\n"
            << vok.Errors();
        vok.Signal(SIGTERM);
        EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
    }
}

}  // namespace
}  // namespace xtest
