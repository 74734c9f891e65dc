// Exposure, window DCs and painting: what the screen shows after windows are shown, hidden,
// moved and destroyed, and what the windows are told.
#include <algorithm>
#include <string>

#include "platform/user/internal.h"
#include "tests/platform/user_fixture.h"

namespace vok::test {
namespace {

// These tests change windows and compare the simulated screen, pixel by pixel, with the desktop
// picture or a solid colour. The fixture registers classes with a white brush, a black brush and
// no brush, so the colour at a point tells which window was drawn there. Checks made before Drain
// cover what a call does at once, while checks after it cover painting that waits in the queue.
// Handlers and callbacks copy what they were told into lists, which a test clears before the step
// it wants to observe. The last test installs a frame handler that is shared state and has to be
// removed again.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

class Exposure : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        Register("White", 0, Brush(WHITE_BRUSH));
        Register("Black", 0, Brush(BLACK_BRUSH));
        // With no brush the default erase has nothing to fill with and refuses, which the fErase
        // checks depend on.
        Register("Bare");
    }

    // The first point of `r` (screen coordinates) that does not show the desktop picture.
    static std::string DesktopMismatch(RECT r) {
        // right and bottom are exclusive, so {10, 10, 60, 60} covers 10 to 59 both ways. The scan
        // stops at the first difference so that the failure message names one point.
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (ScreenAt(x, y) != DesktopPixel(x, y))
                    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
        return "";
    }
    // An empty rectangle counts as filled, so callers need to pass one that has area.
    static bool Filled(RECT r, std::uint32_t pixel) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (ScreenAt(x, y) != pixel) return false;
            }
        }
        return true;
    }
    // Paints through BeginPaint and remembers what it was told.
    void RecordPaints() {
        // The handler captures the fixture, so it must not be called after the test object is
        // gone.
        TestHandler() = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            // Returning false leaves the message to the usual processing, so erasing with the
            // class brush still happens.
            if (m != WM_PAINT) return false;
            PAINTSTRUCT ps;
            // BeginPaint validates the update region. Without it the window would stay invalid and
            // WM_PAINT would come again.
            BeginPaint(h, &ps);
            paints.push_back({h, ps.rcPaint, ps.fErase});
            EndPaint(h, &ps);
            *r = 0;
            return true;
        };
    }
    // rcPaint is in client coordinates, and a nonzero fErase means the background was not erased
    // and is left to the painter.
    struct Paint {
        HWND window;
        RECT rcPaint;
        BOOL fErase;
    };
    std::vector<Paint> paints;
};

TEST_F(Exposure, DestroyingOrHidingAWindowShowsTheDesktopAgainAtOnce) {
    for (bool destroy : {false, true}) {
        const HWND w = Popup("White", {20, 30, 120, 100});
        ASSERT_TRUE(w);
        EXPECT_TRUE(Filled({20, 30, 120, 100}, kWhite));  // erased by its class brush
        if (destroy) {
            DestroyWindow(w);
        } else {
            ShowWindow(w, SW_HIDE);
        }
        // The whole 320 by 200 screen is compared, so damage outside the window's old place is
        // caught too. No Drain comes before this, so the desktop has to be back when the call
        // returns.
        EXPECT_EQ(DesktopMismatch({0, 0, 320, 200}), "") << (destroy ? "destroyed" : "hidden");
        // This cleans up after the hiding pass. In the destroying pass the handle is already dead
        // and the call merely fails.
        DestroyWindow(w);
    }
}

TEST_F(Exposure, ScreenWithoutDesktopPictureShowsTheDesktopColour) {
    platform::Stop();
    // The picture is taken away between Stop and Start, so the platform starts on a host that has
    // none.
    host.SetDesktop(false);
    ASSERT_TRUE(platform::Start(&host));
    const COLORREF c = GetSysColor(COLOR_BACKGROUND);
    // A COLORREF keeps red in its low byte, but a screen pixel is 0xRRGGBB, so the channels are
    // put in the other order. RGB(0, 0, 128), for example, is 0x800000 as a COLORREF and 0x000080
    // on the screen.
    EXPECT_EQ(ScreenAt(10, 10),
              static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)));
}

// The picture is let go once the screen has been read and the desktop is all covered; a flat
// picture is kept as runs and always comes back exactly, any other shows the desktop colour.
TEST_F(Exposure, TheDesktopPictureComesBackAsKeptAfterASaverTookIt) {
    host::Picture flat{320, 200, std::vector<std::uint32_t>(320 * 200, 0x008080)};
    for (int y = 20; y < 60; ++y) {
        for (int x = 30; x < 200; ++x) flat.pixels[y * 320 + x] = (x / 9) % 2 ? 0xC0C0C0 : 0x000080;
    }
    host::Picture small{250, 150, std::vector<std::uint32_t>(250 * 150, 0x00FF00)};
    for (int x = 40; x < 250; ++x) small.pixels[100 * 250 + x] = 0x0000FF;
    host::Picture varied{320, 200, {}};
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) varied.pixels.push_back(DesktopPixel(x, y));
    }
    const COLORREF c = GetSysColor(COLOR_BACKGROUND);
    const std::uint32_t colour = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
    const struct {
        const char* name;
        const host::Picture& picture;
        bool read;
        RECT cover;
        bool comesBack;
    } cases[] = {
        {"flat, read, covered", flat, true, {0, 0, 320, 200}, true},
        {"flat and smaller than the screen, read, covered", small, true, {0, 0, 320, 200}, true},
        {"varied, read, covered", varied, true, {0, 0, 320, 200}, false},
        {"varied, covered without a read", varied, false, {0, 0, 320, 200}, true},
        {"varied, read, a pixel left uncovered", varied, true, {0, 0, 320, 199}, true},
        {"varied, read, covered by more than the screen", varied, true, {-5, -5, 330, 210}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        platform::Stop();
        host.SetDesktopPicture(k.picture);
        ASSERT_TRUE(platform::Start(&host));
        Register("Black", 0, Brush(BLACK_BRUSH));
        Register("White", 0, Brush(WHITE_BRUSH));
        const HWND saver = Popup("Black", k.cover, 0);
        ASSERT_TRUE(saver);
        if (k.read) {  // as a saver takes the desktop: through its hidden window's DC
            const HDC screen = GetDC(saver);
            const HDC memory = CreateCompatibleDC(screen);
            const HBITMAP copy = CreateCompatibleBitmap(screen, 320, 200);
            const HGDIOBJ old = SelectObject(memory, copy);
            BitBlt(memory, 0, 0, 320, 200, screen, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteObject(copy);
            DeleteDC(memory);
            ReleaseDC(saver, screen);
        }
        ShowWindow(saver, SW_SHOW);
        DestroyWindow(saver);
        // Then a window whose left edge is the last column of a run of the flat picture.
        DestroyWindow(Popup("White", {44, 25, 101, 50}));
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const host::Picture& p = k.picture;
                const bool inPicture = k.comesBack && x < p.width && y < p.height;
                const std::uint32_t expected = inPicture ? p.pixels[y * p.width + x] : colour;
                wrong += ScreenAt(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Exposure, DcOfAHiddenWindowReadsAndWritesWhatTheScreenShows) {
    const HWND top = Popup("Black", {0, 0, 40, 40});
    // The 0 leaves out WS_VISIBLE. The client origin is still (20, 20), which is added to the DC
    // coordinates below.
    const HWND hidden = Popup("White", {20, 20, 120, 120}, 0);
    const HDC dc = GetDC(hidden);
    ASSERT_TRUE(dc);
    const std::uint32_t desktop = DesktopPixel(70, 60);
    // Client (50, 40) is screen (70, 60), the point sampled above, which lies outside the black
    // window.
    EXPECT_EQ(GetPixel(dc, 50, 40), RGB(desktop >> 16 & 0xFF, desktop >> 8 & 0xFF, desktop & 0xFF));
    // Client (5, 5) is screen (25, 25), inside the black window's 0 to 39.
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));  // the black window above it shows there
    SetPixel(dc, 60, 60, RGB(255, 255, 255));
    EXPECT_EQ(ScreenAt(80, 80), kWhite);
    ReleaseDC(hidden, dc);
    DestroyWindow(top);
}

TEST_F(Exposure, ShowingAWindowErasesItThenPaintsIt) {
    const HWND w = Popup("White", {10, 10, 60, 60}, 0);
    // Creating the window hidden must leave the screen alone, otherwise the fill checked later
    // would prove nothing about ShowWindow.
    EXPECT_EQ(DesktopMismatch({10, 10, 60, 60}), "");
    Log().clear();
    ShowWindow(w, SW_SHOW);
    Drain();
    EXPECT_EQ(MessagesOf(w, {WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
    ASSERT_EQ(SeenOf(w, WM_ERASEBKGND).size(), 1u);
    EXPECT_NE(SeenOf(w, WM_ERASEBKGND)[0].wParam, 0);  // the DC to erase with
    EXPECT_TRUE(Filled({10, 10, 60, 60}, kWhite));
    // Had the first WM_PAINT left the window invalid, this second run would deliver another and
    // the count would be 2.
    Drain();
    EXPECT_EQ(SeenOf(w, WM_PAINT).size(), 1u);  // the default processing validated it
}

TEST_F(Exposure, HidingAWindowRepaintsOnlyWhatItCoveredOfTheWindowBelow) {
    RecordPaints();
    const HWND lower = Popup("Black", {10, 10, 110, 110});
    const HWND upper = Popup("White", {60, 60, 160, 160});
    Drain();
    // The paints from creating both windows are dropped, so what is counted below comes from the
    // hiding alone.
    paints.clear();
    Log().clear();
    ShowWindow(upper, SW_HIDE);
    EXPECT_EQ(SeenOf(lower, WM_ERASEBKGND).size(), 1u);  // erased at once
    // The windows overlap from 60 to 109 both ways. The next two checks cover the rest of the
    // upper window, where nothing but desktop lay below.
    EXPECT_TRUE(Filled({60, 60, 110, 110}, kBlack));
    EXPECT_EQ(DesktopMismatch({110, 60, 160, 160}), "");
    EXPECT_EQ(DesktopMismatch({60, 110, 110, 160}), "");
    Drain();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].window, lower);
    const RECT r = paints[0].rcPaint;  // client coordinates of the lower window
    // The overlap starts at screen 60 and ends at 110. Less the lower window's corner at 10, that
    // is 50 to 100 in client coordinates.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{50, 50, 100, 100}));
    // The black brush already erased the area during the hide, so BeginPaint has no erase left to
    // report.
    EXPECT_FALSE(paints[0].fErase);
}

TEST_F(Exposure, WindowDcsDrawOnlyWhereTheWindowShows) {
    const HWND lower = Popup("White", {10, 10, 110, 110});
    const HWND upper = Popup("Black", {60, 60, 160, 160});
    const HWND child = Child("Black", lower, {0, 0, 20, 20});
    ASSERT_TRUE(child);
    const HDC dc = GetDC(lower);
    // The fill spans the whole client area, screen 10 to 110, so it would cross both the child and
    // the upper window if the DC were not clipped.
    PatBlt(dc, 0, 0, 100, 100, WHITENESS);
    EXPECT_TRUE(Filled({60, 60, 160, 160}, kBlack)) << "drew over the window above";
    EXPECT_TRUE(Filled({10, 10, 30, 30}, kBlack)) << "drew over its child";
    EXPECT_EQ(ScreenAt(40, 40), kWhite);

    // The same DC follows the change: the part the upper window left is its own now.
    ShowWindow(upper, SW_HIDE);
    // The DC was obtained before the hide, so its clipping has to be worked out again for this
    // fill to reach 60 to 110.
    PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
    EXPECT_TRUE(Filled({60, 60, 110, 110}, kBlack));
    EXPECT_EQ(DesktopMismatch({110, 110, 160, 160}), "");
    ReleaseDC(lower, dc);
}

TEST_F(Exposure, DcOfADestroyedWindowDrawsNothing) {
    const HWND w = Popup("White", {10, 10, 110, 110});
    const HDC dc = GetDC(w);
    DestroyWindow(w);
    PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
    EXPECT_EQ(DesktopMismatch({10, 10, 110, 110}), "");
    // The DC can still be given back after its window is gone, so a late release succeeds.
    EXPECT_EQ(ReleaseDC(w, dc), 1);
}

TEST_F(Exposure, TopmostWindowStaysAboveAndShieldsItsArea) {
    const HWND topmost = Popup("Black", {0, 0, 100, 100}, WS_VISIBLE, WS_EX_TOPMOST);
    const HWND later = Popup("White", {50, 50, 150, 150});
    // Activation normally raises a window to the top, but here it may rise only as far as the
    // topmost one allows.
    SetActiveWindow(later);
    EXPECT_EQ(WindowFromPoint(POINT{75, 75}), topmost);
    EXPECT_TRUE(Filled({50, 50, 100, 100}, kBlack));
    EXPECT_EQ(ScreenAt(120, 120), kWhite);
    // A window owned by a topmost window comes above it.
    const HWND owned = Popup("White", {20, 20, 40, 40}, WS_VISIBLE, 0, topmost);
    EXPECT_EQ(WindowFromPoint(POINT{30, 30}), owned);
    // The window was created with no extended style, so the bit has to come from its owner.
    EXPECT_TRUE(GetWindowLong(owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Exposure, BeginPaintErasesWhenAskedAndReportsARefusedErase) {
    RecordPaints();
    const HWND w = Popup("Bare", {10, 10, 60, 60});  // no class brush: the erase is refused
    Drain();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(paints[0].fErase);

    Log().clear();
    paints.clear();
    const RECT part{5, 5, 15, 25};
    InvalidateRect(w, &part, TRUE);
    EXPECT_TRUE(SeenOf(w, WM_ERASEBKGND).empty());  // not before BeginPaint
    Drain();
    // The order is the reverse of the one after ShowWindow. InvalidateRect only marks the area,
    // and the erase is sent from BeginPaint, after WM_PAINT has reached the procedure.
    EXPECT_EQ(MessagesOf(w, {WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rcPaint.right, 15);
    EXPECT_EQ(paints[0].rcPaint.bottom, 25);

    paints.clear();
    InvalidateRect(w, nullptr, FALSE);
    // Validating the whole client area removes the pending region before the loop looks, so no
    // WM_PAINT is made.
    ValidateRect(w, nullptr);
    Drain();
    EXPECT_TRUE(paints.empty());
}

TEST_F(Exposure, MovingAWindowShowsTheDesktopWhereItWasAndPaintsItWhereItIs) {
    const HWND w = Popup("White", {10, 10, 60, 60});
    // The last four numbers are position and size, so the window ends at 100 + 30 = 130 and 80 +
    // 20 = 100. FALSE asks for no repaint, yet both screen checks must hold without a Drain.
    MoveWindow(w, 100, 80, 30, 20, FALSE);
    EXPECT_EQ(DesktopMismatch({10, 10, 60, 60}), "");
    EXPECT_TRUE(Filled({100, 80, 130, 100}, kWhite));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{100, 80, 130, 100}));
    GetClientRect(w, &r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{0, 0, 30, 20}));
}

TEST_F(Exposure, ChildWindowsLiveInTheirParentsClientArea) {
    const HWND parent = Popup("White", {100, 50, 200, 150});
    // In screen coordinates the child runs from 100 + 90 = 190 to 230, but its parent ends at 200.
    // Only columns 190 to 199 may show or be hit.
    const HWND child = Child("Black", parent, {90, 10, 130, 30});  // sticks out on the right
    EXPECT_TRUE(Filled({190, 60, 200, 80}, kBlack));
    EXPECT_EQ(DesktopMismatch({200, 60, 230, 80}), "");
    EXPECT_EQ(WindowFromPoint(POINT{195, 70}), child);
    EXPECT_EQ(WindowFromPoint(POINT{205, 70}), GetDesktopWindow());
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 190);
    EXPECT_EQ(p.y, 60);
}

TEST_F(Exposure, WaitingPresentsWhatChangedFirst) {
    Drain();  // the desktop drawn at start
    host.presents.clear();
    const HWND w = Popup("White", {10, 20, 50, 40});
    // The timer gives the loop something to wait for. It is due at 100, after RunUntil(50) has
    // ended.
    SetTimer(w, 1, 100, nullptr);
    EXPECT_TRUE(host.presents.empty());  // not before the loop is idle
    RunUntil(50);
    ASSERT_FALSE(host.presents.empty());
    // Time 0 means the change was shown before the clock moved, not when the wait was over.
    EXPECT_EQ(host.presents.front().time, 0u);
    gdi::Region shown;
    // The rectangles are joined first, so the check is on the area shown and not on how it was
    // divided.
    for (const RECT& r : host.presents.front().rects) shown = shown.Union(gdi::Region(r));
    EXPECT_EQ(shown, gdi::Region(RECT{10, 20, 50, 40}));
}

// ---- frames: the dialog manager's handler sets the frame's widths and draws it

struct FramePaint {
    HWND window;
    bool active;
};
// The painter is a plain function with no context argument, so its record is kept here. It
// outlives a test and has to be cleared before use.
std::vector<FramePaint>& FramePaints() {
    static std::vector<FramePaint> paints;
    return paints;
}
RECT TestInsets(DWORD style, DWORD) {
    // WS_CAPTION is made of two style bits, so the comparison needs the full mask. A window with
    // just a border gets no insets.
    return (style & WS_CAPTION) == WS_CAPTION ? RECT{2, 10, 2, 2} : RECT{};
}
void TestFramePainter(HWND window, HDC dc, bool active) {
    FramePaints().push_back({window, active});
    PatBlt(dc, 0, 0, 1000, 1000, BLACKNESS);  // the client area is not the painter's
}
const user::NonClientHandler kTestFrames{TestInsets, TestFramePainter};

TEST_F(Exposure, FrameHandlerInsetsTheClientAreaAndDrawsTheFrame) {
    FramePaints().clear();
    // The handler is set before the window is created, so the insets already count in its first
    // layout.
    user::SetNonClientHandler(&kTestFrames);
    const HWND w = Popup("White", {20, 20, 120, 100}, WS_VISIBLE | WS_CAPTION);
    RECT client;
    GetClientRect(w, &client);
    // The width is 100 - 2 - 2 = 96 and the height 80 - 10 - 2 = 68, from the left, top, right and
    // bottom insets 2, 10, 2, 2.
    EXPECT_EQ(client.right, 96);
    EXPECT_EQ(client.bottom, 68);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 22);
    EXPECT_EQ(origin.y, 30);
    EXPECT_EQ(ScreenAt(20, 20), kBlack);  // the frame, drawn through a DC of the whole window
    // The client area runs from (22, 30) to 22 + 96 = 118 and 30 + 68 = 98. It stays white
    // although the painter fills 1000 by 1000, so that DC must leave it out.
    EXPECT_TRUE(Filled({22, 30, 118, 98}, kWhite));
    ASSERT_FALSE(FramePaints().empty());
    EXPECT_TRUE(FramePaints().back().active);

    const HWND other = Popup("White", {200, 20, 250, 60});
    ASSERT_TRUE(other);
    ASSERT_FALSE(FramePaints().empty());
    // The new window has taken the activation, and the latest frame drawn is that of the window
    // that lost it.
    EXPECT_EQ(FramePaints().back().window, w);
    EXPECT_FALSE(FramePaints().back().active);  // drawn inactive once it lost the activation

    Drain();
    Log().clear();
    // At time 10 the press lands on (60, 25), between the window's top at 20 and its client area
    // at 30.
    host.PressAt(10, 60, 25);  // on the caption
    RunUntil(10);
    const std::vector<Seen> down = SeenOf(w, WM_NCLBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, HTCAPTION);
    EXPECT_TRUE(SeenOf(w, WM_LBUTTONDOWN).empty());
    // The handler is shared by the whole platform, so leaving it set would give frames to windows
    // in later tests.
    user::SetNonClientHandler(nullptr);
}

}  // namespace
}  // namespace vok::test

namespace vok::test {
namespace {

// The window manager moved a window (or the host placed it): the platform moves it as a drag
// would, tells the window and the host once, and repaints what the move uncovered.
TEST_F(Exposure, AWindowMovedByTheWindowSystemMovesAsADragWouldAndTheHostHearsOnce) {
    RecordPaints();
    const HWND lower = Popup("Black", {10, 10, 110, 110});
    const HWND upper = Popup("White", {60, 60, 160, 160});
    const HWND child = Child("Black", upper, {0, 0, 10, 10});
    Drain();
    const auto moved = [&](HWND h, int x, int y) {
        host::Event e;
        e.type = host::Event::Type::WindowMoved;
        e.window = h.h;
        e.x = x;
        e.y = y;
        host.At(host.Now(), e);
        paints.clear();
        Log().clear();
        const std::size_t told = host.windowLists.size();
        Drain();
        return host.windowLists.size() - told;
    };

    EXPECT_EQ(moved(upper, 150, 100), 1u);
    ASSERT_EQ(SeenOf(upper, WM_MOVE).size(), 1u);
    EXPECT_EQ(SeenOf(upper, WM_MOVE)[0].lParam, MAKELPARAM(150, 100));
    const host::Rect told = host.windowLists.back()[0].rect;
    EXPECT_EQ((std::vector<int>{told.left, told.top, told.right, told.bottom}),
              (std::vector<int>{150, 100, 250, 200}));
    EXPECT_TRUE(Filled({60, 60, 110, 110}, kBlack));  // what it uncovered of the window below
    EXPECT_TRUE(std::any_of(paints.begin(), paints.end(),
                            [&](const Paint& p) { return p.window == lower; }));
    EXPECT_EQ(DesktopMismatch({110, 60, 150, 160}), "");
    EXPECT_TRUE(Filled({160, 100, 250, 200}, kWhite));  // beside its child, painted where it is

    // Off the screen it keeps its size; where it is already, and for what is not a top-level
    // window, nothing happens.
    EXPECT_EQ(moved(upper, -50, 20), 1u);
    RECT r;
    GetWindowRect(upper, &r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{-50, 20, 50, 120}));
    EXPECT_TRUE(Filled({0, 20, 50, 120}, kWhite));
    EXPECT_EQ(moved(upper, -50, 20), 0u);
    EXPECT_TRUE(MessagesOf(upper, {WM_MOVE}).empty());
    EXPECT_EQ(moved(child, 30, 30), 0u);
    EXPECT_TRUE(MessagesOf(child, {WM_MOVE}).empty());
    EXPECT_EQ(moved(HWND(0x7777), 30, 30), 0u);
}

}  // namespace
}  // namespace vok::test
