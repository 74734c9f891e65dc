// vok.scr under Wine on a private X server, driven as a user and the Screen Saver Settings page
// drive it: the saver over a picture a Win32 program of ours paints, ended by the mouse, a key
// or a click, or by the password when protection is on; the configuration dialog writing
// control.ini in %APPDATA%\Vok; the preview inside a window of ours, ending with it; the
// dialog owned by the window it is given. Wine can exit 0 for a program that never loaded,
// so every case looks at what vok.scr drew or wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "shell/password_encoding.h"
#include "tests/host/sdl/x_server.h"
#include "tests/support/eventually.h"
#include "tests/win32/known_picture.h"
#include "tests/win32/wine/wine_session.h"

namespace {

using namespace std::chrono_literals;
using vok::host::Picture;
using vok::test::ChildProcess;
using vok::test::Eventually;
using vok::wine_test::KnownPixel;
using vok::wine_test::WineSession;

constexpr int kW = 640, kH = 480;
// Windows programs start slowly under Wine, the first of a session most of all.
constexpr auto kStart = 60s;

struct Comparison {
    int same = 0;   // pixels of the known picture
    int black = 0;  // cut lines and holes
    int other = 0;  // the blade and the dust
};

Comparison CompareWithKnownPicture(const Picture& shot) {
    Comparison c;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.pixels[y * shot.width + x];
            if (p == KnownPixel(x, y)) {
                ++c.same;
            } else if (p == 0) {
                ++c.black;
            } else {
                ++c.other;
            }
        }
    }
    return c;
}

class WineScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xtest::XvfbInstalled() || !vok::wine_test::WineInstalled())
            GTEST_SKIP() << "Xvfb or Wine is not installed (scripts/windows.sh installs them)";
        server_ = std::make_unique<xtest::XServer>(kW, kH);
        wine_ = std::make_unique<WineSession>(server_->name());
    }
    void TearDown() override {
        programs_.clear();  // killed before their server goes
        wine_.reset();
        server_.reset();
    }

    ChildProcess& Start(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env = {}) {
        programs_.push_back(wine_->Start(program, args, env));
        return *programs_.back();
    }
    ChildProcess& Vok(const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {}) {
        return Start(VOK_SCR, args, env);
    }
    // The known picture over the whole screen, as the desktop the saver takes.
    void PaintDesktop() {
        ChildProcess& desk = Start(WINE_DESK, {"paint"});
        ASSERT_TRUE(desk.WaitForOutput("painted", kStart)) << wine_->Errors();
        ASSERT_TRUE(Eventually([&] { return CompareWithKnownPicture(Shot()).same == kW * kH; }));
    }
    // A window of the test program; its handle as vok.scr takes it.
    std::string OwnWindow(ChildProcess** process) {
        ChildProcess& owner =
            Start(WINE_DESK, {"window", "320", "240", WineSession::WindowsPath(stopFile_)});
        *process = &owner;
        if (!owner.WaitForOutput("shown", kStart)) return {};
        const std::string& out = owner.Output();
        const std::size_t at = out.find("hwnd ");
        if (at == std::string::npos) return {};
        return out.substr(at + 5, out.find_first_of("\r\n", at) - at - 5);
    }
    Picture Shot() const { return server_->Screenshot(); }
    bool Cutting() const {
        const Comparison c = CompareWithKnownPicture(Shot());
        return c.same > kW * kH * 8 / 10 && c.black > 20 && c.other > 20;
    }
    bool Intact() const { return CompareWithKnownPicture(Shot()).same == kW * kH; }
    int Xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> words = {"xdotool"};
        words.insert(words.end(), args.begin(), args.end());
        return server_->Run(words);
    }
    // The name of the X window with the keyboard focus.
    std::string FocusedWindowName() const {
        vok::test::ChildSpec spec;
        spec.args = {"xdotool", "getwindowfocus", "getwindowname"};
        spec.env = vok::test::EnvironmentWith({"DISPLAY=" + server_->name()});
        ChildProcess xdotool(spec);
        if (xdotool.WaitForExit(30s) != 0) return {};
        return xdotool.Output().substr(0, xdotool.Output().find('\n'));
    }
    bool WindowNamed(const std::string& title) const {
        return Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0;
    }
    std::string Errors() const { return wine_->Errors(); }

    std::unique_ptr<xtest::XServer> server_;
    std::unique_ptr<WineSession> wine_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
    vok::test::ScratchFolder scratch_{"vok-wine-test"};
    std::string stopFile_ = scratch_.File("stop");
};

TEST_F(WineScreen, TheSaverCutsThePaintedDesktopAndOnlyAMoveOfMoreThanJitterEndsIt) {
    ASSERT_EQ(Xdotool({"mousemove", "100", "100"}), 0);
    PaintDesktop();
    ChildProcess& vok = Vok({"/s"});
    ASSERT_TRUE(Eventually([&] { return Cutting(); }, kStart)) << Errors();

    ASSERT_EQ(Xdotool({"mousemove", "102", "100"}), 0);  // 2 pixels: jitter
    EXPECT_EQ(vok.WaitForExit(1500ms), -1) << "a move of 2 pixels ended it";
    ASSERT_EQ(Xdotool({"mousemove", "108", "100"}), 0);  // 6 from where it was
    EXPECT_EQ(vok.WaitForExit(20s), 0) << Errors();
    EXPECT_TRUE(Eventually([&] { return Intact(); })) << "the desktop is not as it was";
}

TEST_F(WineScreen, AKeyOrAClickEndsTheSaverWithExitCode0) {
    PaintDesktop();
    const struct {
        const char* name;
        std::vector<std::string> xdotool;
    } cases[] = {{"a key", {"key", "a"}}, {"a click", {"click", "1"}}};
    for (const auto& c : cases) {
        ChildProcess& vok = Vok({"/S"});
        ASSERT_TRUE(Eventually([&] { return Cutting(); }, kStart)) << c.name << "\n" << Errors();
        ASSERT_EQ(Xdotool(c.xdotool), 0);
        EXPECT_EQ(vok.WaitForExit(20s), 0) << c.name << "\n" << Errors();
        EXPECT_TRUE(Eventually([&] { return Intact(); })) << c.name;
    }
}

TEST_F(WineScreen, WithProtectionOnTheMousePromptsAndOnlyThePasswordEndsIt) {
    char password[21] = "Secret";
    EncodePassword(password);
    scratch_.Write("windir/control.ini", std::string("[ScreenSaver.Vok]\r\nPWProtected=1\r\n") +
                                             "[ScreenSaver]\r\nPassword=" + password + "\r\n");
    ASSERT_EQ(Xdotool({"mousemove", "100", "100"}), 0);
    PaintDesktop();
    ChildProcess& vok = Vok({"--windir", WineSession::WindowsPath(scratch_.File("windir")), "/s"});
    ASSERT_TRUE(Eventually([&] { return Cutting(); }, kStart)) << Errors();
    ASSERT_EQ(Xdotool({"mousemove", "300", "300"}), 0);
    // The prompt's grey face below its buttons at the centre of the screen.
    const auto promptUp = [&] {
        const Picture shot = Shot();
        return shot.width == kW && shot.pixels[(kH / 2 + 95) * kW + kW / 2] == 0xC0C0C0;
    };
    ASSERT_TRUE(Eventually(promptUp)) << Errors();
    EXPECT_EQ(vok.WaitForExit(1s), -1) << "the move ended a protected saver";
    ASSERT_EQ(Xdotool({"type", "--delay", "30", "Secret"}), 0);
    ASSERT_EQ(Xdotool({"key", "Return"}), 0);
    EXPECT_EQ(vok.WaitForExit(20s), 0) << Errors();
    EXPECT_TRUE(Eventually([&] { return Intact(); }));
}

TEST_F(WineScreen, TheDialogWritesControlIniInTheUsersApplicationData) {
    const std::filesystem::path folder = wine_->AppData() + "/Vok";
    std::filesystem::remove_all(folder);  // the first run makes it
    ChildProcess& vok = Vok({"/c"});
    ASSERT_TRUE(Eventually([&] { return WindowNamed("Vok"); }, kStart)) << Errors();
    ASSERT_TRUE(Eventually([&] { return FocusedWindowName() == "Vok"; })) << FocusedWindowName();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    for (const char* key : {"Tab", "space", "Return"}) ASSERT_EQ(Xdotool({"key", key}), 0);
    EXPECT_EQ(vok.WaitForExit(20s), 1) << Errors();  // the dialog ran
    const std::string written = vok::test::ReadFile((folder / "control.ini").string());
    EXPECT_NE(written.find("[ScreenSaver.Vok]\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Sound=1\r\n"), std::string::npos) << written;
    std::filesystem::remove_all(folder);
}

TEST_F(WineScreen, ThePreviewDrawsInsideTheGivenWindowAndEndsWhenTheWindowGoes) {
    ChildProcess* owner = nullptr;
    const std::string window = OwnWindow(&owner);
    ASSERT_FALSE(window.empty()) << Errors();
    // Pixels of the window's own colour, and of the teal of the built-in desktop, which the
    // preview cuts (the Settings page covers the real one).
    const auto count = [&](std::uint32_t colour) {
        const Picture shot = Shot();
        return static_cast<int>(std::count(shot.pixels.begin(), shot.pixels.end(), colour));
    };
    constexpr std::uint32_t kTeal = 0x008080;
    constexpr int kClient = 320 * 240;
    ASSERT_GT(count(vok::wine_test::kWindowColour), kClient * 9 / 10);
    ChildProcess& vok = Vok({"/p", window});
    // The little desktop, scaled down, fills the window's client area.
    ASSERT_TRUE(Eventually(
        [&] {
            return count(vok::wine_test::kWindowColour) < kClient / 20 &&
                   count(kTeal) > kClient / 3;
        },
        kStart))
        << Errors();
    EXPECT_EQ(Xdotool({"mousemove", "150", "150"}), 0);
    EXPECT_EQ(Xdotool({"key", "a"}), 0);
    EXPECT_EQ(vok.WaitForExit(1s), -1) << "input ended the preview";

    vok::test::WriteFile(stopFile_, "");
    ASSERT_TRUE(owner->WaitForOutput("destroyed"));
    EXPECT_EQ(vok.WaitForExit(20s), 0) << Errors();
}

TEST_F(WineScreen, TheDialogIsOwnedByTheWindowItIsGiven) {
    ChildProcess* owner = nullptr;
    const std::string window = OwnWindow(&owner);
    ASSERT_FALSE(window.empty()) << Errors();
    ChildProcess& vok =
        Vok({"/c:" + window}, {"VOK_WINDIR=" + WineSession::WindowsPath(scratch_.File("windir"))});
    EXPECT_TRUE(owner->WaitForOutput("owned Vok", kStart)) << owner->Output() << Errors();
    // In front of its owner, with the keyboard, so that Escape reaches it.
    ASSERT_TRUE(Eventually([&] { return FocusedWindowName() == "Vok"; })) << FocusedWindowName();
    ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
    EXPECT_EQ(vok.WaitForExit(20s), 1) << Errors();
}

TEST_F(WineScreen, ChangePasswordSetsTheStoredPasswordInItsDialogOwnedByTheGivenWindow) {
    ChildProcess* owner = nullptr;
    const std::string window = OwnWindow(&owner);
    ASSERT_FALSE(window.empty()) << Errors();
    ChildProcess& vok =
        Vok({"--windir", WineSession::WindowsPath(scratch_.File("windir")), "/a", window});
    EXPECT_TRUE(owner->WaitForOutput("owned Change Password", kStart))
        << owner->Output() << Errors();
    ASSERT_TRUE(Eventually([&] { return FocusedWindowName() == "Change Password"; }))
        << FocusedWindowName();
    // No password yet: the new one and its retyping, then OK.
    ASSERT_EQ(Xdotool({"type", "--delay", "30", "abc"}), 0);
    ASSERT_EQ(Xdotool({"key", "Tab"}), 0);
    ASSERT_EQ(Xdotool({"type", "--delay", "30", "abc"}), 0);
    ASSERT_EQ(Xdotool({"key", "Return"}), 0);
    EXPECT_EQ(vok.WaitForExit(20s), 1) << Errors();
    char encoded[21] = "abc";
    EncodePassword(encoded);
    EXPECT_EQ(scratch_.Read("windir/control.ini"),
              std::string("[ScreenSaver]\r\nPassword=") + encoded + "\r\n");
}

}  // namespace
