// The whole saver run in this process: a paint in mid-cycle, the failure message, live objects
// over a long run and at close, and a client smaller than one cell.
#include "scene/scene_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine.h"
#include "host/common/png_file.h"
#include "platform/faults.h"
#include "platform/sound.h"
#include "scene/grid.h"
#include "scene/sound.h"
#include "tests/scene/saver_run_fixture.h"

namespace scenetest {
namespace {

using vok::host::Picture;

int CompletedCells() {
    int n = 0;
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) n += CellGrid[c][r] == CellComplete;
    }
    return n;
}

int SpritesOfSet(int set) {
    int n = 0;
    for (int i = 0; i < engine::count; ++i)
        n += engine::SpritePool[engine::DrawOrder[i]].set == set;
    return n;
}

// A paint with the background to erase, and one without: the paint alone must restore.
class PaintInMidCycle : public SaverRun, public ::testing::WithParamInterface<bool> {};

TEST_P(PaintInMidCycle, RestoresTheDesktopAndTheNextTickStartsAFreshCycle) {
    const BOOL erase = GetParam() ? TRUE : FALSE;
    enum class Step { Cutting, Painted, NextTick, Done };
    Step step = Step::Cutting;
    const Result result = Run(320, 240, 150'000, [&](DWORD now) {
        switch (step) {
            case Step::Cutting:
                // Some cells have been cut out and their pieces have fallen off the screen.
                if (TickRoutine != SceneTick || !BetweenTicks(now) || CompletedCells() < 2 ||
                    SpritesOfSet(1) > 0) {
                    return;
                }
                ASSERT_FALSE(IsEmpty(DifferenceBounds(ScreenPicture(), Desktop())));
                InvalidateRect(SaverWindow, nullptr, erase);
                step = Step::Painted;
                return;
            case Step::Painted: {
                // The paint has been handled and the next tick has not come yet.
                EXPECT_EQ(engine::count, 0);
                EXPECT_EQ(OpenCount, 0);
                const RECT diff = DifferenceBounds(ScreenPicture(), Desktop());
                EXPECT_TRUE(IsEmpty(diff))
                    << "the screen differs from the desktop in [" << diff.left << "," << diff.top
                    << ")-[" << diff.right << "," << diff.bottom << ")";
                step = Step::NextTick;
                return;
            }
            case Step::NextTick: {
                // A fresh cycle: one cell picked, none cut out, the blade on the whole desktop.
                EXPECT_EQ(OpenCount, CellCount - 1);
                EXPECT_EQ(CompletedCells(), 0);
                ASSERT_GE(engine::count, 1);
                const engine::Sprite& blade = engine::SpritePool[engine::DrawOrder[0]];
                ASSERT_EQ(blade.set, 0);
                const RECT drawn{blade.prevX, blade.prevY,
                                 blade.prevX + engine::FrameWidth(blade, blade.prevFrame),
                                 blade.prevY + engine::FrameHeight(blade, blade.prevFrame)};
                const RECT diff = DifferenceBounds(ScreenPicture(), Desktop());
                EXPECT_FALSE(IsEmpty(diff)) << "no blade on the screen";
                EXPECT_GE(diff.left, drawn.left);
                EXPECT_GE(diff.top, drawn.top);
                EXPECT_LE(diff.right, drawn.right);
                EXPECT_LE(diff.bottom, drawn.bottom);
                step = Step::Done;
                return;
            }
            case Step::Done:
                return;
        }
    });
    EXPECT_EQ(step, Step::Done);
    EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Erase, PaintInMidCycle, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Erasing" : "NotErasing");
                         });

// The failure message as the platform draws it: white on black at (x, 10), nothing else.
Picture ExpectedFailureScreen(int x) {
    const vok::gdi::Surface& screen = vok::gdi::Screen();
    HDC window = GetDC(SaverWindow);
    HDC dc = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, screen.width, screen.height);
    const HGDIOBJ held = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, screen.width, screen.height, HDC{}, 0, 0, BLACKNESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const char* text = "Vok: Insufficient Resources";
    ExtTextOut(dc, x, 10, 0, nullptr, text, static_cast<UINT>(lstrlen(text)), nullptr);
    const vok::gdi::Surface* drawn = vok::gdi::BitmapSurface(bitmap);
    Picture p{screen.width, screen.height, {}};
    for (int y = 0; drawn != nullptr && y < drawn->height; ++y) {
        p.pixels.insert(p.pixels.end(), drawn->Row32(y), drawn->Row32(y) + drawn->width);
    }
    SelectObject(dc, held);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(SaverWindow, window);
    return p;
}

int FailureTextWidth() {
    HDC dc = GetDC(SaverWindow);
    const char* text = "Vok: Insufficient Resources";
    const int width = LOWORD(GetTextExtent(dc, text, lstrlen(text)));
    ReleaseDC(SaverWindow, dc);
    return width;
}

struct FailureCase {
    const char* name;
    const char* call;
    int nth;            // that call fails, counted from the start; 0: every call from the loading
    bool (*missing)();  // the object that could not be made is missing
};

const FailureCase kFailures[] = {
    {"ComposeBitmap", "CreateCompatibleBitmap", 1,
     [] { return engine::ComposeDC && !engine::ComposeBitmap; }},
    {"ComposeDC", "CreateCompatibleDC", 1, [] { return !engine::ComposeDC; }},
    {"SpriteDC", "CreateCompatibleDC", 2, [] { return engine::ComposeDC && !engine::SpriteDC; }},
    {"BladeResource", "FindResource", 0, [] { return !engine::FrameTable[0].image; }},
    {"BladeImage", "CreateDIBitmap", 0, [] { return !engine::FrameTable[0].image; }},
    {"BladeMask", "LoadBitmap", 0,
     [] { return engine::FrameTable[0].image && !engine::FrameTable[0].mask; }},
    // Without the window's DC at creation no surface is made, but the set-up that needs none
    // is done: the sound clips loaded, the grid laid out.
    {"WindowDC", "GetDC", 1,
     [] { return !engine::ComposeDC && SoundClip[0].data && SoundClip[1].data && CellCount > 0; }},
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailureMessage : public SaverRun, public ::testing::WithParamInterface<FailureCase> {};

// The screen is black but for the message, which moves 2 pixels left per tick from the right
// edge, restarts there once it has left, and is not disturbed by a paint. Everything is
// released at close, also after a failure.
TEST_P(FailureMessage, ScrollsOnBlackWhateverPaints) {
    const FailureCase& c = GetParam();
    constexpr int kWidth = 640;
    constexpr int kPaintAt = 50;  // frames of the message
    const int failsAtTick = c.nth > 0 ? 0 : 1;
    int frames = 0;
    int x = kWidth;
    int restarts = 0;
    bool painted = false;
    Picture beforePaint;
    // VOK_DOCS_DIR=docs makes the first case write the picture of the documentation there.
    const char* docs = std::getenv("VOK_DOCS_DIR");

    const auto probe = [&](DWORD now) {
        if (c.nth == 0 && now == kProbeMs) vok::faults::FailAll(c.call);
        const int ticks = TicksDone(now);
        ASSERT_EQ(TickRoutine == ShowFailure, ticks >= failsAtTick) << "tick " << ticks;
        if (ticks == failsAtTick) {
            EXPECT_TRUE(c.missing());
        }
        if (painted) {
            EXPECT_EQ(ScreenPicture().pixels, beforePaint.pixels) << "the paint changed it";
            painted = false;
        }
        if (!BetweenTicks(now) || ticks <= failsAtTick) return;

        ++frames;
        x -= 2;
        if (x < -FailureTextWidth()) x = kWidth, ++restarts;
        const Picture screen = ScreenPicture();
        ASSERT_EQ(screen.pixels, ExpectedFailureScreen(x).pixels) << "frame " << frames;
        if (frames == kPaintAt) {
            beforePaint = screen;
            InvalidateRect(SaverWindow, nullptr, TRUE);
            painted = true;
        }
        if (docs != nullptr && c.nth == 1 && x == (kWidth - FailureTextWidth()) / 2 / 2 * 2) {
            std::string error;
            EXPECT_TRUE(
                vok::common::WritePng(std::string(docs) + "/failure-message.png", screen, &error))
                << error;
        }
    };
    const auto arm = [&] {
        if (c.nth > 0) vok::faults::FailNth(c.call, c.nth);
    };
    const Result result = Run(kWidth, 480, 60'000, probe, arm);
    EXPECT_GE(frames, kPaintAt);
    EXPECT_GE(restarts, 1) << "the message never came round again";
    EXPECT_EQ(result.exitCode, 0);
    ExpectAllReleased(result);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureMessage, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(SaverRun, LiveObjectsStayConstantOver100000TicksAndAreAllReleasedAtClose) {
    constexpr int kTicks = 100'000;
    LiveObjects sampled;
    int samples = 0;
    int cycles = 0;
    const Result result = Run(320, 240, kTicks * kTickMs + 70, [&](DWORD now) {
        if (!BetweenTicks(now)) return;
        const int ticks = TicksDone(now);
        // The pool is empty and no cell open only when the next tick starts a cycle.
        if (TickRoutine == SceneTick && engine::count == 0 && OpenCount == 0) ++cycles;
        if (ticks != 1000 && !(ticks > 1000 && ticks % 10'000 == 1000) && ticks != kTicks) {
            return;
        }
        ASSERT_EQ(TickRoutine, SceneTick);
        const LiveObjects live = LiveObjects::Now();
        if (samples++ == 0) {
            sampled = live;
        } else {
            EXPECT_EQ(live, sampled) << "at tick " << ticks;
        }
    });
    EXPECT_EQ(samples, 11);
    EXPECT_GT(cycles, 10) << "the scene did not cut cycle after cycle";
    EXPECT_EQ(result.exitCode, 0);
    ExpectAllReleased(result);
    EXPECT_FALSE(IsWindow(SaverWindow));
}

// Without the window's DC at close the shutdown still runs: the sound stops and every surface
// and bitmap is released.
TEST_F(SaverRun, WithoutItsDCAtCloseTheSaverStillReleasesEverythingAndStopsTheSound) {
    constexpr DWORD kKeyAt = 30'050;
    int callsAtArming = -1;
    const Result result = Run(640, 480, kKeyAt, [&](DWORD now) {
        if (now != kKeyAt - kProbeMs) return;
        ASSERT_EQ(TickRoutine, SceneTick);
        ASSERT_TRUE(vok::mixer::Playing()) << "no clip plays at close";
        ASSERT_TRUE(engine::ComposeDC);
        callsAtArming = vok::faults::Calls("GetDC");
        vok::faults::FailAll("GetDC");
    });
    // The tick before the key and the close asked for the DC, and got none.
    EXPECT_GE(vok::faults::Calls("GetDC") - callsAtArming, 2);
    vok::faults::Clear();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(vok::mixer::Playing());
    EXPECT_FALSE(engine::ComposeDC);
    ExpectAllReleased(result);
    EXPECT_FALSE(IsWindow(SaverWindow));
}

TEST_F(SaverRun, AClientSmallerThanOneCellShowsTheDesktopAndStartsNoBlade) {
    int scenes = 0;
    const Result result = Run(79, 60, 5'000, [&](DWORD now) {
        if (TickRoutine != SceneTick || TicksDone(now) < 5) return;
        ++scenes;
        EXPECT_EQ(engine::count, 0);
        const RECT diff = DifferenceBounds(ScreenPicture(), Desktop());
        EXPECT_TRUE(IsEmpty(diff)) << "at " << now << " ms";
    });
    EXPECT_GT(scenes, 40);
    EXPECT_EQ(result.exitCode, 0);
    ExpectAllReleased(result);
}

}  // namespace
}  // namespace scenetest
