// vok on a real X server (Xvfb): the saver over the desktop picture it captured, ended by the
// mouse, a key or a signal; locked by the password; in XScreenSaver's window; and the
// configuration dialog in a window of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "shell/password_encoding.h"
#include "tests/sdl/x_server.h"

namespace xtest {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using vok::host::Picture;

constexpr int kW = 640, kH = 480;
constexpr std::uint32_t kBlack = 0;

// Squares of saturated colours, none of them black or grey, so that what the saver draws over
// the picture (black cuts, the grey blade, dust) stands out.
Picture Desktop(int width, int height) {
    static const std::uint32_t colours[] = {0xE04020, 0x20A0E0, 0x40C040, 0xE0C020, 0xA040C0};
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) p.pixels.push_back(colours[(x / 40 + y / 30) % 5]);
    }
    return p;
}

struct Comparison {
    int same = 0;   // pixels as in the picture
    int black = 0;  // cut lines and holes
    int other = 0;  // the blade and the dust
};

// Compares a shot of the screen (or of a window at ox, oy) with the desktop picture.
Comparison Compare(const Picture& shot, const Picture& desktop, int ox = 0, int oy = 0) {
    Comparison c;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.pixels[y * shot.width + x];
            if (p == desktop.pixels[(y + oy) * desktop.width + x + ox]) {
                ++c.same;
            } else if (p == kBlack) {
                ++c.black;
            } else {
                ++c.other;
            }
        }
    }
    return c;
}

// The picture mostly as it was, cut in places, with the blade on it.
bool ShowsTheCutting(const Comparison& c, int pixels) {
    return c.same > pixels * 8 / 10 && c.black > 20 && c.other > 20;
}

class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        server_ = std::make_unique<XServer>(kW, kH);
        desktop_ = Desktop(kW, kH);
        server_->SetRootPicture(desktop_);
    }

    // The saver's cover: a shown window as large as the screen.
    bool Covered() const {
        for (Window w : server_->ShownWindows()) {
            XWindowAttributes a;
            XGetWindowAttributes(x(), w, &a);
            if (a.width == kW && a.height == kH) return true;
        }
        return false;
    }
    bool Cutting() const {
        const Picture shot = server_->Screenshot();
        return shot.width == kW && ShowsTheCutting(Compare(shot, desktop_), kW * kH);
    }
    int Mouse(const std::vector<std::string>& args) const {
        std::vector<std::string> words = {"xdotool"};
        words.insert(words.end(), args.begin(), args.end());
        return server_->Run(words);
    }
    ::Display* x() const { return server_->x(); }

    std::unique_ptr<XServer> server_;
    Picture desktop_;
    Scratch scratch_;
};

TEST_F(Screen, TheSaverCutsTheCapturedDesktopAndTheMouseEndsItPast3Pixels) {
    ASSERT_EQ(Mouse({"mousemove", "100", "100"}), 0);
    Vok vok(*server_, scratch_, {"/s"});
    ASSERT_TRUE(Eventually([&] { return Cutting(); })) << vok.Errors();

    ASSERT_EQ(Mouse({"mousemove", "102", "100"}), 0);  // 2 from where it was: jitter
    EXPECT_EQ(vok.WaitForExit(1s), -1) << "a move by 2 pixels ended it";
    ASSERT_EQ(Mouse({"mousemove", "104", "100"}), 0);  // 4 from where it was
    EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
    EXPECT_FALSE(Covered());
}

TEST_F(Screen, AKeyAClickOrASignalEndsTheSaverWithExitCode0) {
    const struct {
        const char* name;
        std::vector<std::string> xdotool;  // empty: SIGTERM
    } cases[] = {
        {"a key", {"key", "a"}},
        {"a click", {"click", "1"}},
        {"Alt+F4", {"key", "alt+F4"}},
        {"SIGTERM", {}},
    };
    for (const auto& c : cases) {
        Vok vok(*server_, scratch_, {"/s"});
        // Past the capture, for which the saver's window hides a moment and takes no keys.
        ASSERT_TRUE(Eventually([&] { return Cutting(); })) << c.name << "\n" << vok.Errors();
        if (c.xdotool.empty()) {
            vok.Signal(SIGTERM);
        } else {
            ASSERT_EQ(Mouse(c.xdotool), 0);
        }
        EXPECT_EQ(vok.WaitForExit(10s), 0) << c.name << "\n" << vok.Errors();
        EXPECT_TRUE(Eventually([&] { return !Covered(); }, 5s)) << c.name;
    }
}

// A window of another program with the keyboard focus, which records the keys it gets.
class OtherClient {
  public:
    explicit OtherClient(::Display* x) : x_(x) {
        window_ = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 100, 100, 0, 0, 0xFFFFFF);
        XSelectInput(x, window_, KeyPressMask);
        XMapWindow(x, window_);
        XSync(x, False);
        Eventually([&] {
            XWindowAttributes a;
            return XGetWindowAttributes(x, window_, &a) && a.map_state == IsViewable;
        });
        Focus();
    }
    void Focus() {
        XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
        XSync(x_, False);
    }
    // Key presses that reached it since the last call.
    int KeysReceived() {
        XSync(x_, False);
        int keys = 0;
        XEvent e;
        while (XCheckTypedWindowEvent(x_, window_, KeyPress, &e)) ++keys;
        return keys;
    }
    Window window() const { return window_; }

  private:
    ::Display* x_;
    Window window_;
};

TEST_F(Screen, WithProtectionOnlyThePasswordEndsItAndNoKeyReachesAnotherProgram) {
    char password[21] = "Secret";
    EncodePassword(password);
    scratch_.Write("windir/control.ini", std::string("[ScreenSaver.Vok]\r\nPWProtected=1\r\n") +
                                             "[ScreenSaver]\r\nPassword=" + password + "\r\n");
    OtherClient other(x());
    // Another program holds the keyboard when the saver starts: it says it is not locked.
    ASSERT_EQ(XGrabKeyboard(x(), other.window(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(x(), False);
    Vok vok(*server_, scratch_, {"/s"});
    ASSERT_TRUE(Eventually([&] { return vok.Errors().find("not locked") != std::string::npos; }))
        << vok.Errors();
    XUngrabKeyboard(x(), CurrentTime);
    XSync(x(), False);
    ASSERT_TRUE(Eventually([&] { return vok.Errors().find("locked now") != std::string::npos; }))
        << vok.Errors();
    ASSERT_TRUE(Eventually([&] { return Cutting(); })) << vok.Errors();
    other.KeysReceived();

    ASSERT_EQ(Mouse({"key", "x"}), 0);  // asks for the password
    ASSERT_TRUE(Eventually([&] {
        // The prompt's grey face, below its buttons at the centre of the screen.
        const Picture shot = server_->Screenshot();
        return shot.width == kW && shot.pixels[(kH / 2 + 95) * kW + kW / 2] == 0xC0C0C0;
    })) << vok.Errors();
    ASSERT_EQ(Mouse({"type", "--delay", "50", "wrong"}), 0);
    ASSERT_EQ(Mouse({"key", "Return"}), 0);  // the notice
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(Mouse({"key", "Return"}), 0);  // its OK; the saver goes on
    EXPECT_EQ(vok.WaitForExit(1s), -1) << "a wrong password ended it";

    ASSERT_EQ(Mouse({"key", "x"}), 0);
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(Mouse({"type", "--delay", "50", "secret"}), 0);  // letter case does not matter
    ASSERT_EQ(Mouse({"key", "Return"}), 0);
    EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
    EXPECT_EQ(other.KeysReceived(), 0) << "keys reached another program while locked";

    // With the saver gone, the same keys reach that program again.
    other.Focus();
    ASSERT_EQ(Mouse({"key", "x"}), 0);
    EXPECT_TRUE(Eventually([&] { return other.KeysReceived() > 0; }, 5s));
}

TEST_F(Screen, InXScreenSaversWindowItDrawsTheDesktopXScreenSaverHandsItAndEndsOnlyWhenTold) {
    // XScreenSaver's helper hands out the desktop only when the user allows it.
    scratch_.Write("home/.xscreensaver", "grabDesktopImages: True\nchooseRandomImages: False\n");
    const struct {
        const char* name;
        bool destroyWindow;  // else SIGTERM
    } endings[] = {{"SIGTERM", false}, {"its window taken away", true}};
    for (const auto& ending : endings) {
        constexpr int kX = 100, kY = 60, kWinW = 320, kWinH = 240;
        const Window window =
            XCreateSimpleWindow(x(), DefaultRootWindow(x()), kX, kY, kWinW, kWinH, 0, 0, 0x00FF00);
        XMapWindow(x(), window);
        XSync(x(), False);
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", window);
        Vok vok(*server_, scratch_, {"-window-id", id});
        ASSERT_TRUE(Eventually([&] {
            const Picture shot = server_->Screenshot(id);
            return shot.width == kWinW &&
                   ShowsTheCutting(Compare(shot, desktop_, kX, kY), kWinW * kWinH);
        })) << ending.name
            << "\n"
            << vok.Errors();
        ASSERT_EQ(Mouse({"key", "a"}), 0);  // input is XScreenSaver's business
        ASSERT_EQ(Mouse({"mousemove_relative", "20", "20"}), 0);
        EXPECT_EQ(vok.WaitForExit(1s), -1) << ending.name << ": input ended it";
        if (ending.destroyWindow) {
            XDestroyWindow(x(), window);
            XSync(x(), False);
        } else {
            vok.Signal(SIGTERM);
        }
        EXPECT_EQ(vok.WaitForExit(10s), 0) << ending.name << "\n" << vok.Errors();
        if (!ending.destroyWindow) XDestroyWindow(x(), window);
    }
    // The run's own settings folder is gone with it; the user's settings were not written.
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.File("run"))) << "left in the runtime folder";
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("windir/control.ini")));
}

TEST_F(Screen, TheConfigurationDialogIsAWindowOfItsOwnAndEnterWritesTheSettings) {
    Vok vok(*server_, scratch_, {"/c"});
    Window dialog = 0;
    XWindowAttributes a{};
    ASSERT_TRUE(Eventually([&] {
        for (Window w : server_->ShownWindows()) {
            if (XGetWindowAttributes(x(), w, &a) && a.width < kW && a.height < kH) dialog = w;
        }
        return dialog != 0;
    })) << vok.Errors();
    EXPECT_EQ(a.x, (kW - a.width) / 2) << "centred";
    EXPECT_EQ(a.y, (kH - a.height) / 2);
    EXPECT_GT(a.width, 200);
    // Outside the dialog the real desktop shows, inside it the dialog's grey face.
    ASSERT_TRUE(Eventually([&] {
        const Picture shot = server_->Screenshot();
        return shot.width == kW && shot.pixels[5 * kW + 5] == desktop_.pixels[5 * kW + 5] &&
               shot.pixels[(a.y + a.height - 8) * kW + a.x + a.width / 2] == 0xC0C0C0;
    }));
    ASSERT_EQ(Mouse({"key", "Return"}), 0);
    EXPECT_EQ(vok.WaitForExit(10s), 1) << vok.Errors();
    const std::string settings = scratch_.Read("windir/control.ini");
    EXPECT_THAT(settings, HasSubstr("PWProtected=0"));
    EXPECT_THAT(settings, HasSubstr("Sound=1"));
}

}  // namespace
}  // namespace xtest
