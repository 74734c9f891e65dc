// vok on a real X server (Xvfb): the saver over the desktop picture it captured, ended by the
// mouse, a key or a signal; locked by the password; in XScreenSaver's window; and the
// configuration dialog in a window of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>

#include "shell/password_encoding.h"
#include "tests/host/sdl/black_square.h"
#include "tests/host/sdl/pictures.h"
#include "tests/host/sdl/x_server.h"

// After the test framework: Xlib's macros (None, Bool, ...) clash with its names.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace xtest {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using vok::host::Picture;

constexpr int kW = 640, kH = 480;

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

// --speed: the display host's clock runs that many times faster, so the scene's timers come
// sooner. At 1 the first square falls out after more than 10 s; at 10 it does in a tenth.
TEST_F(Screen, AtSpeed10TheFirstSquareFallsOutInATenthOfTheTime) {
    Vok vok(*server_, scratch_, {"--speed", "10", "/s"});
    EXPECT_TRUE(Eventually([&] { return HasBlackSquare(server_->Screenshot(), 80); }, 6s))
        << vok.Errors();
    vok.Signal(SIGTERM);
    EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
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

// A window of another program with the keyboard focus, which records the keys and clicks it
// gets and tries to take the keyboard and the pointer for itself.
class OtherClient {
  public:
    explicit OtherClient(::Display* x, bool overrideRedirect = false) : x_(x) {
        XSetWindowAttributes a{};
        a.override_redirect = overrideRedirect ? True : False;
        a.background_pixel = 0xFFFFFF;
        window_ = XCreateWindow(x, DefaultRootWindow(x), 0, 0, 100, 100, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XSelectInput(x, window_, KeyPressMask | ButtonPressMask);
        XMapRaised(x, window_);
        XSync(x, False);
        Eventually([&] {
            XWindowAttributes w;
            return XGetWindowAttributes(x, window_, &w) && w.map_state == IsViewable;
        });
        Focus();
    }
    ~OtherClient() {
        XDestroyWindow(x_, window_);
        XSync(x_, False);
    }
    void Focus() {
        XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
        XRaiseWindow(x_, window_);
        XSync(x_, False);
    }
    // Key presses and clicks that reached it since the last call.
    int InputReceived() {
        XSync(x_, False);
        int events = 0;
        XEvent e;
        while (XCheckWindowEvent(x_, window_, KeyPressMask | ButtonPressMask, &e)) ++events;
        return events;
    }
    // Whether its grabs succeed (and are let go again at once).
    bool CanGrabKeyboard() {
        const int status =
            XGrabKeyboard(x_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XUngrabKeyboard(x_, CurrentTime);
        XSync(x_, False);
        return status == GrabSuccess;
    }
    bool CanGrabPointer() {
        const int status = XGrabPointer(x_, window_, False, ButtonPressMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        XUngrabPointer(x_, CurrentTime);
        XSync(x_, False);
        return status == GrabSuccess;
    }
    Window window() const { return window_; }
    std::string Id() const { return std::to_string(window_); }

  private:
    ::Display* x_;
    Window window_;
};

class Locked : public Screen {
  protected:
    void SetUp() override {
        Screen::SetUp();
        if (IsSkipped()) return;
        char password[21] = "Secret";
        EncodePassword(password);
        scratch_.Write("windir/control.ini", std::string("[ScreenSaver.Vok]\r\nPWProtected=1\r\n") +
                                                 "[ScreenSaver]\r\nPassword=" + password + "\r\n");
    }
    // The prompt's grey face below its buttons at the centre of the screen, and the notice's
    // red icon over the prompt.
    Picture Shot() const { return server_->Screenshot(); }
    bool PromptUp() const {
        const Picture shot = Shot();
        return shot.width == kW && shot.pixels[(kH / 2 + 95) * kW + kW / 2] == 0xC0C0C0 &&
               shot.pixels[225 * kW + 185] != 0xFF0000;
    }
    bool NoticeUp() const {
        const Picture shot = Shot();
        return shot.width == kW && shot.pixels[225 * kW + 185] == 0xFF0000;
    }
    int Type(const std::string& text) const { return Mouse({"type", "--delay", "20", text}); }
};

TEST_F(Locked, OnlyThePasswordEndsItAndAnotherProgramGetsNeitherInputNorGrabsWhateverItDoes) {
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
    other.InputReceived();

    // The attacker's moves: take the focus (as a client, and as xdotool does), raise itself,
    // then grab, at every stage of the unlocking.
    const auto attack = [&](const char* moment) {
        other.Focus();
        Mouse({"windowfocus", other.Id()});
        Mouse({"windowactivate", other.Id()});  // needs a window manager; may fail here
        EXPECT_FALSE(other.CanGrabKeyboard()) << moment;
        EXPECT_FALSE(other.CanGrabPointer()) << moment;
    };
    attack("before any input");
    ASSERT_EQ(Mouse({"key", "x"}), 0);  // asks for the password
    ASSERT_TRUE(Eventually([&] { return PromptUp(); })) << vok.Errors();
    attack("with the prompt up");
    ASSERT_EQ(Type("wrong"), 0);
    ASSERT_EQ(Mouse({"key", "Return"}), 0);
    ASSERT_TRUE(Eventually([&] { return NoticeUp(); })) << vok.Errors();
    attack("with the notice up");
    ASSERT_EQ(Mouse({"key", "Return"}), 0);  // its OK; the saver goes on
    ASSERT_TRUE(Eventually([&] { return !NoticeUp() && !PromptUp() && Cutting(); }))
        << vok.Errors();
    ASSERT_EQ(Mouse({"click", "1"}), 0);
    ASSERT_TRUE(Eventually([&] { return PromptUp(); })) << "a click asks for the password";
    attack("with the prompt up again");
    ASSERT_EQ(Type("secret"), 0);  // letter case does not matter
    ASSERT_EQ(Mouse({"key", "Return"}), 0);
    EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
    EXPECT_EQ(other.InputReceived(), 0) << "keys or clicks reached another program while locked";
    EXPECT_THAT(vok.Errors(), ::testing::Not(HasSubstr("grab was lost")));

    // With the saver gone, the same keys reach that program again, and it may grab.
    other.Focus();
    ASSERT_EQ(Mouse({"key", "x"}), 0);
    EXPECT_TRUE(Eventually([&] { return other.InputReceived() > 0; }, 5s));
    EXPECT_TRUE(other.CanGrabKeyboard());
}

TEST_F(Locked, AWindowMappedLaterDoesNotStayAboveTheSaver) {
    Vok vok(*server_, scratch_, {"/s"});
    ASSERT_TRUE(Eventually([&] { return Cutting(); })) << vok.Errors();
    const auto topmost = [&] {
        const std::vector<Window> shown = server_->ShownWindows();
        return shown.empty() ? Window{0} : shown.back();
    };
    const Window saver = topmost();
    for (const bool overrideRedirect : {false, true}) {
        OtherClient other(x(), overrideRedirect);
        EXPECT_TRUE(Eventually([&] { return topmost() == saver; }, 5s))
            << (overrideRedirect ? "an override-redirect window" : "a plain window")
            << " stayed above the saver";
        EXPECT_TRUE(Eventually([&] { return Cutting(); }, 5s));
    }
    vok.Signal(SIGTERM);
    EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
}

// How soon the saver answers after a flood; the sanitizers' build runs many times slower. (A
// saver that stalls takes minutes.)
#ifdef VOK_SANITIZED
constexpr auto kAnswersWithin = 60s;
#else
constexpr auto kAnswersWithin = 2s;
#endif

// 100,000 key presses in a burst, as fast as the server takes them.
void KeyFlood(::Display* x, int presses) {
    const unsigned keycode = XKeysymToKeycode(x, XK_a);
    for (int i = 0; i < presses; ++i) {
        XTestFakeKeyEvent(x, keycode, True, CurrentTime);
        XTestFakeKeyEvent(x, keycode, False, CurrentTime);
    }
    XSync(x, False);
}

TEST_F(Locked, AFloodOfKeysNeitherStallsItNorKeepsASignalOrThePasswordFromEndingIt) {
    for (const bool bySignal : {true, false}) {
        Vok vok(*server_, scratch_, {"/s"});
        ASSERT_TRUE(Eventually([&] { return Cutting(); })) << vok.Errors();
        KeyFlood(x(), 100000);
        if (bySignal) {
            vok.Signal(SIGTERM);
        } else {
            // The flood filled the prompt's field: Escape refuses it, a key asks again.
            ASSERT_EQ(Mouse({"key", "Escape"}), 0);
            ASSERT_EQ(Mouse({"key", "x"}), 0);
            ASSERT_EQ(Mouse({"type", "--delay", "0", "secret"}), 0);
            ASSERT_EQ(Mouse({"key", "Return"}), 0);
        }
        EXPECT_EQ(vok.WaitForExit(kAnswersWithin), 0)
            << (bySignal ? "SIGTERM" : "the password") << "\n"
            << vok.Errors();
    }
}

TEST_F(Screen, InXScreenSaversWindowItDrawsTheDesktopXScreenSaverHandsItAndEndsOnlyWhenTold) {
    // XScreenSaver's helper hands out the desktop only when the user allows it.
    scratch_.Write("home/.xscreensaver", "grabDesktopImages: True\nchooseRandomImages: False\n");
    const struct {
        const char* name;
        bool destroyWindow;  // else SIGTERM
        bool panel;          // as the settings panel's preview runs it: -root as well
    } endings[] = {{"SIGTERM", false, false},
                   {"its window taken away", true, false},
                   {"the panel's preview, SIGTERM", false, true}};
    for (const auto& ending : endings) {
        constexpr int kX = 100, kY = 60, kWinW = 320, kWinH = 240;
        const Window window =
            XCreateSimpleWindow(x(), DefaultRootWindow(x()), kX, kY, kWinW, kWinH, 0, 0, 0x00FF00);
        XMapWindow(x(), window);
        XSync(x(), False);
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", window);
        Vok vok = ending.panel ? Vok(*server_, scratch_, {"--root", "--window-id", id},
                                     {std::string("XSCREENSAVER_WINDOW=") + id})
                               : Vok(*server_, scratch_, {"-window-id", id});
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

TEST_F(Screen, ASecondSaverOnTheSameDisplayEndsAtOnceAndSaysWhy) {
    Vok first(*server_, scratch_, {"/s"});
    ASSERT_TRUE(Eventually([&] { return Covered(); })) << first.Errors();
    Vok second(*server_, scratch_, {"/s"});
    EXPECT_EQ(second.WaitForExit(10s), 0);
    EXPECT_THAT(second.Errors(),
                HasSubstr("another copy of vok runs on the display " + server_->name()));
    EXPECT_TRUE(first.Running()) << "the first copy ended too";
    first.Signal(SIGTERM);
    EXPECT_EQ(first.WaitForExit(10s), 0) << first.Errors();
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
