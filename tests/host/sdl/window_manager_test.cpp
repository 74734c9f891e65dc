// vok's dialog mode under a real window manager (openbox on Xvfb): the dialog dragged by its
// caption (without a window manager too) and moved by the window manager keeps its whole size
// and shows the same face where it went; About opens over where the dialog really is, as a
// transient dialog that takes the keyboard and gives it back to the dialog when it closes, no key
// reaching another program; every window of ours carries the program's class and icon, the saver's
// cover included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "packaging/icon_png.h"
#include "tests/host/sdl/x_server.h"

// After the test framework: Xlib's macros (None, Bool, ...) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace xtest {
namespace {

using namespace std::chrono_literals;

// How long a window may take to map, move, paint or take the keyboard: seconds on a machine
// loaded with the sanitizers' build of the whole suite, milliseconds otherwise.
constexpr auto kSoon = 20s;
using vok::host::Picture;

// Room for the dialog at scale 2 to go 200 pixels up.
constexpr int kW = 1280, kH = 1024;

bool OpenboxInstalled() {
    return std::system("command -v openbox >/dev/null 2>&1") == 0;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.width << "x" << b.height << "+" << b.x << "+" << b.y;
}

// Stripes of saturated colours, none of them the dialogs' grey.
Picture Desktop() {
    Picture p{kW, kH, {}};
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            p.pixels.push_back((x / 16 + y / 16) % 2 ? 0x2060E0 : 0xE08020);
    }
    return p;
}

// The part of a screenshot inside the box that lies on the screen, with where it starts in it.
struct Face {
    Box box;
    std::vector<std::uint32_t> pixels;  // the whole box; 0xFF000000 where off the screen
};

Face FaceOf(const Picture& shot, const Box& b) {
    Face f{b, {}};
    for (int y = b.y; y < b.y + b.height; ++y) {
        for (int x = b.x; x < b.x + b.width; ++x) {
            const bool on = x >= 0 && y >= 0 && x < shot.width && y < shot.height;
            f.pixels.push_back(on ? shot.pixels[y * shot.width + x] : 0xFF000000);
        }
    }
    return f;
}

// A face shown at a pixel size, as the platform's pixels: each block's colour where all of its
// pixels on the screen have it (a colour no screen has where they differ).
Face Reduced(const Face& f, int scale) {
    Face r{Box{f.box.x, f.box.y, f.box.width / scale, f.box.height / scale}, {}};
    for (int by = 0; by < r.box.height; ++by) {
        for (int bx = 0; bx < r.box.width; ++bx) {
            std::uint32_t colour = 0xFF000000;
            for (int y = by * scale; y < (by + 1) * scale; ++y) {
                for (int x = bx * scale; x < (bx + 1) * scale; ++x) {
                    const std::uint32_t p = f.pixels[y * f.box.width + x];
                    if (p == 0xFF000000) continue;
                    colour = colour == 0xFF000000 || colour == p ? p : 0xFE000000;
                }
            }
            r.pixels.push_back(colour);
        }
    }
    return r;
}

// The pixels that differ between two faces of the same size, where both are on the screen.
int Differences(const Face& a, const Face& b) {
    if (a.box.width != b.box.width || a.box.height != b.box.height) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] != 0xFF000000 && b.pixels[i] != 0xFF000000 && a.pixels[i] != b.pixels[i])
            ++n;
    }
    return n;
}

// A program of the session: a managed window that counts the keys it gets.
class KeyListener {
  public:
    explicit KeyListener(::Display* x) : x_(x) {
        window_ = XCreateSimpleWindow(x, DefaultRootWindow(x), 700, 500, 200, 150, 0, 0, 0xFFFFFF);
        XSelectInput(x, window_, KeyPressMask);
        XMapWindow(x, window_);
        XSync(x, False);
    }
    ~KeyListener() {
        XDestroyWindow(x_, window_);
        XSync(x_, False);
    }
    int KeysReceived() {
        XSync(x_, False);
        int n = 0;
        XEvent e;
        while (XCheckWindowEvent(x_, window_, KeyPressMask, &e)) ++n;
        return n;
    }
    Window window() const { return window_; }

  private:
    ::Display* x_;
    Window window_;
};

class WindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        if (!OpenboxInstalled()) {
            if (std::getenv("CI") != nullptr) FAIL() << "openbox is missing on CI";
            GTEST_SKIP() << "openbox is not installed (scripts/setup.sh installs it)";
        }
        server_ = std::make_unique<XServer>(kW, kH);
        server_->SetRootPicture(Desktop());
        // Windows come and go while the test looks at them (About, the window manager's frames).
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    }
    // The window manager of the session, once it has taken over the screen.
    void StartOpenbox() {
        vok::test::ChildSpec spec;
        spec.args = {"openbox"};
        spec.env = vok::test::EnvironmentWith(
            {"DISPLAY=" + server_->name(), "HOME=" + scratch_.File("home")});
        spec.output = scratch_.File("openbox.txt");
        spec.errors = scratch_.File("openbox.txt");
        openbox_ = std::make_unique<vok::test::ChildProcess>(spec);
        ASSERT_TRUE(Eventually([&] {
            return Property(DefaultRootWindow(x()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() ==
                   1;
        })) << "openbox did not start: "
            << vok::test::ReadFile(scratch_.File("openbox.txt"));
    }
    void TearDown() override {
        if (!openbox_) return;
        openbox_->Signal(SIGTERM);
        openbox_->WaitForExit(10s);
    }

    ::Display* x() const { return server_->x(); }
    int Xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> words = {"xdotool"};
        words.insert(words.end(), args.begin(), args.end());
        return server_->Run(words);
    }

    // A window property's items (format 32, as Xlib hands them: longs).
    std::vector<unsigned long> Property(Window w, const char* name, Atom type) const {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> out;
        if (XGetWindowProperty(x(), w, XInternAtom(x(), name, False), 0, 1 << 16, False, type,
                               &actual, &format, &items, &after, &data) == Success &&
            data != nullptr) {
            if (actual == type && format == 32) {
                // 32 bits in a long each, sign-extended by Xlib.
                const auto* longs = reinterpret_cast<const unsigned long*>(data);
                for (unsigned long i = 0; i < items; ++i) out.push_back(longs[i] & 0xFFFFFFFFul);
            }
            XFree(data);
        }
        return out;
    }
    bool HasAtom(Window w, const char* property, const char* atom) const {
        const Atom a = XInternAtom(x(), atom, False);
        for (unsigned long v : Property(w, property, XA_ATOM)) {
            if (v == a) return true;
        }
        return false;
    }
    std::string ClassOf(Window w) const {
        XClassHint hint{};
        if (!XGetClassHint(x(), w, &hint)) return {};
        std::string out = std::string(hint.res_name) + "/" + hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return out;
    }

    // vok's shown windows, in the window manager's frames or not, the newest last.
    std::vector<Window> VokWindows() const {
        std::vector<Window> found;
        const std::function<void(Window, int)> walk = [&](Window w, int depth) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(x(), w, &a) || a.map_state != IsViewable) return;
            if (ClassOf(w) == "vok/Vok") {
                found.push_back(w);
                return;
            }
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (depth == 0 || !XQueryTree(x(), w, &root, &parent, &children, &count)) return;
            for (unsigned int i = 0; i < count; ++i) walk(children[i], depth - 1);
            if (children) XFree(children);
        };
        walk(DefaultRootWindow(x()), 3);
        std::sort(found.begin(), found.end());
        return found;
    }
    Box BoxOf(Window w) const {
        XWindowAttributes a{};
        Window child = 0;
        Box b;
        XGetWindowAttributes(x(), w, &a);
        XTranslateCoordinates(x(), w, DefaultRootWindow(x()), 0, 0, &b.x, &b.y, &child);
        b.width = a.width;
        b.height = a.height;
        return b;
    }
    // The child of the root a window is in: its window manager's frame, or itself.
    Window TopLevelOf(Window w) const {
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(x(), w, &root, &parent, &children, &count)) return 0;
            if (children) XFree(children);
            if (parent == root || parent == 0) return w;
            w = parent;
        }
    }
    // The child of the root a click at (px, py) lands in.
    Window TopLevelAt(int px, int py) const {
        Window child = 0;
        int cx = 0, cy = 0;
        XTranslateCoordinates(x(), DefaultRootWindow(x()), DefaultRootWindow(x()), px, py, &cx,
                              &cy, &child);
        return child;
    }
    Window Focus() const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x(), &focus, &revert);
        return focus;
    }
    // The one window of vok's that shows, once it has stayed put and drawn itself.
    Window TheDialog() const {
        Window dialog = 0;
        EXPECT_TRUE(Eventually([&] {
            const std::vector<Window> shown = VokWindows();
            if (shown.size() != 1) return false;
            dialog = shown[0];
            return server_->Screenshot().width == kW && Grey(BoxOf(dialog));
        }));
        return dialog;
    }
    // The dialog's grey face shows in its lower half at the box.
    bool Grey(const Box& b) const {
        const Picture shot = server_->Screenshot();
        const int px = std::max(b.x + b.width / 2, 0), py = b.y + b.height * 3 / 4;
        return shot.width == kW && px < kW && shot.pixels[py * kW + px] == 0xC0C0C0;
    }
    // A drag by the caption as a hand makes it: a press, moves by (dx, dy) in steps, each once
    // the window has followed the last (so the window travels with the pointer), the release.
    // The steps are whole blocks of the pixel size (dx and dy are), as the platform moves its
    // window. False when the window did not follow.
    bool Drag(Window w, int x0, int y0, int dx, int dy, int scale) const {
        const Box start = BoxOf(w);
        bool ok =
            Xdotool({"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"}) == 0;
        for (int i = 1; ok && i <= kSteps; ++i) {
            const auto step = [&](int d, int n) { return d / scale * n / kSteps * scale; };
            const Box want{start.x + step(dx, i), start.y + step(dy, i), start.width, start.height};
            ok = Xdotool({"mousemove_relative", "--", std::to_string(step(dx, i) - step(dx, i - 1)),
                          std::to_string(step(dy, i) - step(dy, i - 1))}) == 0 &&
                 Eventually([&] { return BoxOf(w) == want; }, kSoon);
        }
        return Xdotool({"mouseup", "1"}) == 0 && ok;
    }
    // The window manager's move: Alt and a drag, most of (dx, dy) to the right and down. The
    // window manager starts its move where the pointer is when it gets to it, so each step waits
    // for the window to follow (the first ones may start the move only).
    bool AltDrag(Window w, int x0, int y0, int dx, int dy) const {
        const Box was = BoxOf(w);
        const auto far = [&] {
            const Box now = BoxOf(w);
            return now.x >= was.x + dx * 3 / 4 && now.y >= was.y + dy * 3 / 4;
        };
        bool ok = Xdotool({"mousemove", std::to_string(x0), std::to_string(y0), "keydown", "alt",
                           "mousedown", "1"}) == 0;
        for (int i = 0; ok && i < 3 * kSteps && !far(); ++i) {
            const Box before = BoxOf(w);
            ok = Xdotool({"mousemove_relative", "--", std::to_string(dx / kSteps),
                          std::to_string(dy / kSteps)}) == 0;
            Eventually([&] { return !(BoxOf(w) == before); }, 1s);
        }
        return Xdotool({"mouseup", "1", "keyup", "alt"}) == 0 && ok && far();
    }
    static constexpr int kSteps = 10;
    // The window manager moves the window where asked (_NET_MOVERESIZE_WINDOW, as a pager does).
    void MoveByWindowManager(Window w, int left, int top) const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x(), "_NET_MOVERESIZE_WINDOW", False);
        e.xclient.format = 32;
        // North-west gravity, x and y given, from a pager (source 2).
        e.xclient.data.l[0] = NorthWestGravity | (1 << 8) | (1 << 9) | (2 << 12);
        e.xclient.data.l[1] = left;
        e.xclient.data.l[2] = top;
        XSendEvent(x(), DefaultRootWindow(x()), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(x(), False);
    }
    // The program's icon as its windows are to carry it: 32 x 32, 0xAARRGGBB.
    static std::vector<unsigned long> ExpectedIcon() {
        std::ifstream in(VOK_SOURCE_DIR "/resources/vok.ico", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto icon = vok::packaging::Scaled(vok::packaging::ReadIcon(bytes), 32, 32);
        std::vector<unsigned long> words = {32, 32};
        for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
            words.push_back(static_cast<unsigned long>(icon.rgba[i + 3]) << 24 |
                            static_cast<unsigned long>(icon.rgba[i]) << 16 |
                            static_cast<unsigned long>(icon.rgba[i + 1]) << 8 | icon.rgba[i + 2]);
        }
        return words;
    }
    void ExpectClassAndIcon(Window w, const char* which) const {
        EXPECT_EQ(ClassOf(w), "vok/Vok") << which;
        const std::vector<unsigned long> icon = Property(w, "_NET_WM_ICON", XA_CARDINAL),
                                         expected = ExpectedIcon();
        ASSERT_EQ(icon.size(), expected.size()) << which;
        for (std::size_t i = 0; i < icon.size(); ++i) {
            ASSERT_EQ(icon[i], expected[i]) << which << ": word " << i;
        }
    }

    Scratch scratch_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<vok::test::ChildProcess> openbox_;
};

// Where the dialog's buttons are: the bottom row of the template (189 x 97 dialog units), OK at
// 5..54 across, About at 70..119, both 77..93 down.
int OkX(const Box& b) {
    return b.x + b.width * 30 / 189;
}
int AboutX(const Box& b) {
    return b.x + b.width * 95 / 189;
}
int ButtonY(const Box& b) {
    return b.y + b.height * 86 / 97;
}

// The pixel sizes the dialog is shown at: the platform's own pixels, and each of them 2 x 2.
constexpr int kScales[] = {1, 2};

std::string Session(bool withWindowManager, int scale) {
    return std::string(withWindowManager ? "under openbox" : "without a window manager") +
           ", scale " + std::to_string(scale);
}

std::vector<std::string> DialogArgs(int scale) {
    return {"--scale", std::to_string(scale), "/c"};
}

TEST_F(WindowManager, TheDialogDraggedByItsCaptionKeepsItsSizeAndFaceAlsoOffTheLeftAndOkWorks) {
    for (const bool withWindowManager : {false, true}) {
        if (withWindowManager) {
            StartOpenbox();
            if (HasFatalFailure()) return;
        }
        Face platform;  // the dialog's face at scale 1: the platform's pixels
        for (const int scale : kScales) {
            const std::string session = Session(withWindowManager, scale);
            std::filesystem::remove(scratch_.File("windir/control.ini"));
            Vok vok(*server_, scratch_, DialogArgs(scale));
            const Window dialog = TheDialog();
            ASSERT_NE(dialog, 0u) << session << "\n" << vok.Errors();
            const Box start = BoxOf(dialog);
            EXPECT_NEAR(start.x, (kW - start.width) / 2, scale) << session << ": centred";
            EXPECT_NEAR(start.y, (kH - start.height) / 2, scale) << session;
            const Face face = FaceOf(server_->Screenshot(), start);
            if (scale == 1) platform = face;
            // The platform's dialog, each pixel a block.
            EXPECT_EQ(start.width, platform.box.width * scale) << session;
            EXPECT_EQ(start.height, platform.box.height * scale) << session;
            EXPECT_EQ(Differences(Reduced(face, scale), platform), 0) << session;

            // 200 pixels left and up by the caption (beside the system menu's box), then on till
            // a part of it lies off the left of the screen, OK still on it; in whole blocks.
            Box want{start.x - 200, start.y - 200, start.width, start.height};
            const int left = -start.width / 7;
            const struct {
                int dx, dy;
            } drags[] = {{-200, -200}, {(left - want.x) / scale * scale, 0}};
            for (const auto& d : drags) {
                const Box from = BoxOf(dialog);
                EXPECT_TRUE(
                    Drag(dialog, from.x + from.width / 2, from.y + 8 * scale, d.dx, d.dy, scale))
                    << session << ": " << BoxOf(dialog) << "\n" << vok.Errors();
                want = Box{from.x + d.dx, from.y + d.dy, from.width, from.height};
                EXPECT_TRUE(Eventually([&] { return BoxOf(dialog) == want; }, kSoon))
                    << session << ": " << BoxOf(dialog) << " for " << want;
                EXPECT_TRUE(Eventually(
                    [&] { return Differences(FaceOf(server_->Screenshot(), want), face) == 0; },
                    kSoon))
                    << session << ": " << Differences(FaceOf(server_->Screenshot(), want), face)
                    << " pixels differ at " << want;
            }
            ASSERT_LT(want.x, 0) << session;
            ASSERT_GT(OkX(want), 0) << session;

            ASSERT_EQ(Xdotool({"mousemove", std::to_string(OkX(want)),
                               std::to_string(ButtonY(want)), "click", "1"}),
                      0);
            EXPECT_EQ(vok.WaitForExit(10s), 1) << session << ": OK ends the dialog\n"
                                               << vok.Errors();
            EXPECT_THAT(scratch_.Read("windir/control.ini"), ::testing::HasSubstr("PWProtected=0"))
                << session;
        }
    }
}

TEST_F(WindowManager, AboutOpensOverTheDialogWhereverTheWindowManagerPutItAndGivesTheKeyboardBack) {
    StartOpenbox();
    if (HasFatalFailure()) return;
    KeyListener other(x());
    for (const int scale : kScales) {
        const std::string session = Session(true, scale);
        // The user clicks it: the window manager gives it the keyboard.
        ASSERT_TRUE(Eventually(
            [&] {
                const Box b = BoxOf(other.window());
                Xdotool({"mousemove", std::to_string(b.x + b.width / 2),
                         std::to_string(b.y + b.height / 2), "click", "1"});
                return Focus() == other.window();
            },
            kSoon))
            << session;
        Vok vok(*server_, scratch_, DialogArgs(scale));
        const Window dialog = TheDialog();
        ASSERT_NE(dialog, 0u) << session << "\n" << vok.Errors();
        EXPECT_TRUE(Eventually([&] { return Focus() == dialog; }, kSoon)) << session;
        ExpectClassAndIcon(dialog, "the dialog");

        // Places in display pixels, which at scale 2 need not be whole blocks: the window stays
        // where the window manager put it.
        const struct {
            const char* how;
            int x, y;  // where the window manager is asked to put it (Alt+drag: by how much)
            bool altDrag;
        } moves[] = {{"_NET_MOVERESIZE_WINDOW", 61, 51, false},
                     {"openbox's Alt+drag", 150, 90, true}};
        for (const auto& m : moves) {
            const std::string how = session + ", " + m.how;
            const Box before = BoxOf(dialog);
            if (m.altDrag) {
                ASSERT_TRUE(AltDrag(dialog, before.x + before.width / 2,
                                    before.y + before.height / 2, m.x, m.y))
                    << how << ": " << BoxOf(dialog);
            } else {
                MoveByWindowManager(dialog, m.x, m.y);
            }
            Box at;
            ASSERT_TRUE(Eventually(
                [&] {
                    at = BoxOf(dialog);
                    const bool moved = m.altDrag ? !(at == before) : at.x == m.x && at.y == m.y;
                    return moved && Grey(at);
                },
                kSoon))
                << how << ": " << BoxOf(dialog);
            EXPECT_EQ(at.width, before.width) << how;
            EXPECT_EQ(at.height, before.height) << how;

            // Clicked where the dialog now is, About opens over it; Escape closes it. Twice: a
            // keyboard that goes astray as a window closes may do so only every other time.
            for (int round = 0; round < 2; ++round) {
                const std::string where = how + ", round " + std::to_string(round + 1);
                // Once the window manager's frame of the last About has gone too: a click on it
                // would be the window manager's.
                ASSERT_TRUE(Eventually(
                    [&] { return TopLevelAt(AboutX(at), ButtonY(at)) == TopLevelOf(dialog); },
                    kSoon))
                    << where;
                ASSERT_EQ(Xdotool({"mousemove", std::to_string(AboutX(at)),
                                   std::to_string(ButtonY(at)), "click", "1"}),
                          0);
                Window about = 0;
                ASSERT_TRUE(Eventually(
                    [&] {
                        const std::vector<Window> shown = VokWindows();
                        about = shown.size() == 2 ? (shown[0] == dialog ? shown[1] : shown[0]) : 0;
                        return about != 0 && Grey(BoxOf(about));
                    },
                    kSoon))
                    << where << "\n"
                    << vok.Errors();
                const Box a = BoxOf(about);
                EXPECT_TRUE(a.x > at.x && a.x < at.x + at.width && a.y > at.y &&
                            a.y < at.y + at.height)
                    << where << ": About at " << a << ", the dialog at " << at;
                Window owner = 0;
                EXPECT_TRUE(XGetTransientForHint(x(), about, &owner)) << where;
                EXPECT_EQ(owner, dialog) << where;
                EXPECT_TRUE(HasAtom(about, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"))
                    << where;
                EXPECT_TRUE(HasAtom(about, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR")) << where;
                EXPECT_FALSE(HasAtom(dialog, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"))
                    << where;
                if (round == 0) ExpectClassAndIcon(about, "About");
                EXPECT_TRUE(Eventually([&] { return Focus() == about; }, kSoon)) << where;

                ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
                EXPECT_TRUE(Eventually([&] { return VokWindows().size() == 1; }, kSoon)) << where;
                EXPECT_TRUE(Eventually([&] { return Focus() == dialog; }, kSoon))
                    << where << ": the keyboard went to " << Focus();
            }
            // The window manager's place stays: the platform followed it and did not move the
            // window back to where it had it.
            EXPECT_EQ(BoxOf(dialog), at) << how;
        }
        ASSERT_EQ(Xdotool({"key", "Escape"}), 0);  // the dialog's Cancel ends the dialog mode
        EXPECT_EQ(vok.WaitForExit(10s), 1) << session << "\n" << vok.Errors();
        EXPECT_EQ(other.KeysReceived(), 0)
            << session << ": keys meant for vok reached another program";
    }
}

TEST_F(WindowManager, TheSaversCoverStaysOutOfTheWindowManagersHandsWithTheClassAndIcon) {
    StartOpenbox();
    if (HasFatalFailure()) return;
    Vok vok(*server_, scratch_, {"/s"});
    Window cover = 0;
    ASSERT_TRUE(Eventually([&] {
        for (Window w : server_->ShownWindows()) {
            const Box b = BoxOf(w);
            if (b.width == kW && b.height == kH && ClassOf(w) == "vok/Vok") cover = w;
        }
        return cover != 0;
    })) << vok.Errors();
    XWindowAttributes a{};
    XGetWindowAttributes(x(), cover, &a);
    EXPECT_TRUE(a.override_redirect);
    ExpectClassAndIcon(cover, "the cover");
    vok.Signal(SIGTERM);
    EXPECT_EQ(vok.WaitForExit(10s), 0) << vok.Errors();
}

}  // namespace
}  // namespace xtest
