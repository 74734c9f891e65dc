// Whole cutting cycles of the saver run in this process on small screens, several random seeds
// each, watched between every two ticks: a square falls only when its four edges are cut, the
// blade never cuts along a square that has fallen, every frame equals a full redraw of the
// scene with its own pieces and dust, and a finished cycle leaves the picture with its holes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "scene/grid.h"
#include "scene/scene_window.h"
#include "tests/scene/saver_run_fixture.h"

namespace scenetest {
namespace {

struct CycleCase {
    int width, height;
    DWORD seed;
};

void PrintTo(const CycleCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " seed " << c.seed;
}

std::string CaseName(const ::testing::TestParamInfo<CycleCase>& p) {
    return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "Seed" +
           std::to_string(p.param.seed);
}

// Small screens: two and three rows, with and without the uncut strips at the right and the
// bottom, three seeds each.
const CycleCase kCycles[] = {
    {240, 160, 1}, {240, 160, 2}, {240, 160, 3}, {280, 200, 4},  {280, 200, 5},  {280, 200, 6},
    {320, 240, 7}, {320, 240, 8}, {320, 240, 9}, {170, 250, 10}, {170, 250, 11}, {170, 250, 12},
};

constexpr int kCyclesPerRun = 2;

using Cell = std::pair<int, int>;  // column, row

const engine::Sprite* Blade() {
    for (int i = 0; i < engine::count; ++i) {
        const engine::Sprite& s = engine::SpritePool[engine::DrawOrder[i]];
        if (s.set == 0) return &s;
    }
    return nullptr;
}

bool EveryCellComplete() {
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) {
            if (CellGrid[c][r] != CellComplete) return false;
        }
    }
    return CellCount > 0;
}

std::uint32_t Pixel(const vok::gdi::Surface& s, int x, int y) {
    return s.Row32(y)[x] & 0xFFFFFF;
}

// The background surface under the sprites, or null when there is none.
const vok::gdi::Surface* Background() {
    return vok::gdi::BitmapSurface(engine::BackgroundBitmap);
}

// A run of the saver that ends itself after a number of finished cycles, with the scene's
// random generator seeded by the test. `watch` sees the saver between every two ticks of the
// running scene.
class CuttingCycles : public SaverRun, public ::testing::WithParamInterface<CycleCase> {
  protected:
    void RunCycles(const std::function<void()>& watch) {
        const CycleCase& c = GetParam();
        int finished = 0;
        bool seeded = false;
        const Result result = Run(c.width, c.height, 900'000, [&](DWORD now) {
            if (!seeded) {
                // Nothing random has been drawn before the first cycle.
                engine::SeedRandom(c.seed);
                seeded = true;
            }
            if (!BetweenTicks(now) || TickRoutine != SceneTick || finished == kCyclesPerRun) {
                return;
            }
            watch();
            if (engine::count == 0 && OpenCount == 0 && EveryCellComplete()) {
                if (++finished == kCyclesPerRun) PostMessage(SaverWindow, WM_KEYDOWN, VK_SPACE, 0);
            }
        });
        EXPECT_EQ(finished, kCyclesPerRun);
        EXPECT_EQ(result.exitCode, 0);
    }
};

// The cells on either side of the edge the blade is on: its own and the one across.
std::pair<Cell, Cell> CellsAlongTheBlade(const engine::Sprite& blade) {
    const Cell own{blade.user1 % Columns, blade.user1 / Columns};
    static constexpr int kAcross[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // by phase
    const int phase = blade.user3 & 3;
    return {own, Cell{own.first + kAcross[phase][0], own.second + kAcross[phase][1]}};
}

// An edge of a cell as the pixels that the cut along it turns black in the background: x = 80c
// or y = 80r over the cell's 80 pixels. Only an inner edge, shared with another cell, is cut;
// the others lie on the screen's border or at the end of the grid.
struct Edge {
    const char* name;
    bool inner;
    int x, y, dx, dy;  // first pixel and direction
};

std::vector<Edge> InnerEdges(Cell cell) {
    const auto [c, r] = cell;
    const int left = c * CellSize, top = r * CellSize;
    return {
        {"left", c > 0, left, top, 0, 1},
        {"top", r > 0, left, top, 1, 0},
        {"right", c < Columns - 1, left + CellSize, top, 0, 1},
        {"bottom", r < Rows - 1, left, top + CellSize, 1, 0},
    };
}

// What went wrong, with the first few cases described.
class Problems {
  public:
    std::ostringstream& Add() {
        ++count_;
        if (count_ > kShown) {
            sink_.str("");
            return sink_;
        }
        text_ << "\n";
        return text_;
    }
    int count() const { return count_; }
    std::string text() const { return text_.str(); }

  private:
    static constexpr int kShown = 5;
    int count_ = 0;
    std::ostringstream text_, sink_;
};

TEST_P(CuttingCycles, ASquareFallsOnlyOnceItsFourEdgesAreCutAndNoCutRunsAlongAFallenOne) {
    std::set<Cell> fallen;  // this cycle's, from the pieces seen
    int launches = 0;
    Problems problems;
    RunCycles([&] {
        if (engine::count == 0 && OpenCount == 0) {
            fallen.clear();  // the next tick starts a new cycle
            return;
        }
        // Pieces launched in the last step: every edge they share with another cell is cut.
        const vok::gdi::Surface* background = Background();
        if (background == nullptr) {
            problems.Add() << "no background surface";
            return;
        }
        for (int i = 0; i < engine::count; ++i) {
            const engine::Sprite& s = engine::SpritePool[engine::DrawOrder[i]];
            if (s.set != 1) continue;
            const Cell cell{s.user1 / CellSize, s.user2 / CellSize};
            if (!fallen.insert(cell).second) continue;
            ++launches;
            for (const Edge& e : InnerEdges(cell)) {
                if (!e.inner) continue;
                int uncut = 0;
                for (int k = 0; k < CellSize; ++k) {
                    uncut += Pixel(*background, e.x + k * e.dx, e.y + k * e.dy) != 0;
                }
                if (uncut > 0) {
                    problems.Add()
                        << "cell (" << cell.first << ", " << cell.second << ") fell with " << uncut
                        << " pixels of its " << e.name << " edge uncut";
                }
            }
        }
        // The blade moved along its edge in the last step and cuts it in the next frame.
        const engine::Sprite* blade = Blade();
        if (blade == nullptr || blade->state == engine::kStateFinished || blade->user2 != 0) {
            return;
        }
        const auto [own, across] = CellsAlongTheBlade(*blade);
        for (const Cell& cell : {own, across}) {
            if (fallen.count(cell) == 0) continue;
            problems.Add() << "the blade cuts along (" << cell.first << ", " << cell.second
                           << "), which has fallen; blade at (" << blade->x << ", " << blade->y
                           << "), phase " << blade->user3;
        }
    });
    EXPECT_EQ(problems.count(), 0) << problems.text();
    EXPECT_EQ(launches, kCyclesPerRun * CellCount) << "every cell falls once a cycle";
}

// The frame the next tick is to show, redrawn whole and unclipped from the background, the
// squares to clear and the scene's own sprites, as frame composition draws them.
class FullRedraw {
  public:
    FullRedraw(int width, int height) : width_(width), height_(height) {
        HDC window = GetDC(SaverWindow);
        dc_ = CreateCompatibleDC(window);
        bitmap_ = CreateCompatibleBitmap(window, width, height);
        held_ = SelectObject(dc_, bitmap_);
        source_ = CreateCompatibleDC(window);
        sourceBitmap_ = CreateCompatibleBitmap(window, 1, 1);
        sourceHeld_ = SelectObject(source_, sourceBitmap_);
        ReleaseDC(SaverWindow, window);
    }
    ~FullRedraw() {
        SelectObject(dc_, held_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        SelectObject(source_, sourceHeld_);
        DeleteObject(sourceBitmap_);
        DeleteDC(source_);
    }

    void Draw() {
        engine::SortDrawOrder();
        BitBlt(dc_, 0, 0, width_, height_, engine::BackgroundDC, 0, 0, SRCCOPY);
        for (int i = 0; i < engine::ClearedSquares.count; ++i) {
            const engine::ClearedSquare& q = engine::ClearedSquares.entries[i];
            const RECT square{q.x, q.y, q.x + CellSize, q.y + CellSize};
            FillRect(dc_, &square, HBRUSH{GetStockObject(BLACK_BRUSH)});
        }
        // The dust draws its pixels from the random generator: the frame must draw the same
        // ones. The blade's cut must not reach the background twice.
        const DWORD seed = engine::RandomSeed;
        const HDC background = engine::BackgroundDC;
        engine::BackgroundDC = HDC{};
        for (int i = 0; i < engine::count; ++i) {
            engine::Sprite& s = engine::SpritePool[engine::DrawOrder[i]];
            if (s.drawProc != nullptr && s.state == engine::kStateShown) {
                s.drawProc(s, dc_, source_);
            }
        }
        engine::BackgroundDC = background;
        engine::RandomSeed = seed;
        // Frees the frame or the snapshot the sprites selected, for the program's own DC.
        SelectObject(source_, sourceBitmap_);
    }

    const vok::gdi::Surface& Picture() const { return *vok::gdi::BitmapSurface(bitmap_); }

  private:
    int width_, height_;
    HDC dc_, source_;
    HBITMAP bitmap_, sourceBitmap_;
    HGDIOBJ held_, sourceHeld_;
};

// The first pixel where two pictures of the screen's size differ, as "x,y"; empty when none.
std::string FirstDifference(const vok::gdi::Surface& a, const vok::gdi::Surface& b) {
    for (int y = 0; y < a.height; ++y) {
        const std::uint32_t* pa = a.Row32(y);
        const std::uint32_t* pb = b.Row32(y);
        if (std::memcmp(pa, pb, sizeof *pa * a.width) == 0) continue;
        for (int x = 0; x < a.width; ++x) {
            if ((pa[x] ^ pb[x]) & 0xFFFFFF) return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return {};
}

bool InGrid(int x, int y) {
    return x < Columns * CellSize && y < Rows * CellSize;
}

bool OnAnEdge(int x, int y) {
    return InGrid(x, y) && (x % CellSize == 0 || y % CellSize == 0);
}

bool InAHole(int x, int y) {
    return InGrid(x, y) && CellGrid[x / CellSize][y / CellSize] == CellComplete;
}

bool AwaitingItsHole(int x, int y) {
    for (int i = 0; i < engine::ClearedSquares.count; ++i) {
        const engine::ClearedSquare& q = engine::ClearedSquares.entries[i];
        if (x >= q.x && x < q.x + CellSize && y >= q.y && y < q.y + CellSize) return true;
    }
    return false;
}

// Background pixels that are neither the picture nor black on a cut line or in a hole, and
// pixels of holes already painted that are not black.
std::pair<int, int> BackgroundFaults(const vok::gdi::Surface& background,
                                     const vok::host::Picture& desktop) {
    int stray = 0, unfilled = 0;
    for (int y = 0; y < background.height; ++y) {
        const std::uint32_t* row = background.Row32(y);
        const std::uint32_t* picture = desktop.pixels.data() + std::size_t(y) * desktop.width;
        for (int x = 0; x < background.width;) {
            // A painted hole: all black.
            if (InAHole(x, y) && !AwaitingItsHole(x, y)) {
                for (const int end = x + CellSize; x < end; ++x)
                    unfilled += (row[x] & 0xFFFFFF) != 0;
                continue;
            }
            // Elsewhere the picture, but for black cut lines and black holes to be painted.
            const int end = InGrid(x, y) ? (x / CellSize + 1) * CellSize : background.width;
            if (std::memcmp(row + x, picture + x, sizeof *row * (end - x)) != 0) {
                for (int k = x; k < end; ++k) {
                    const std::uint32_t p = row[k] & 0xFFFFFF;
                    if (p == (picture[k] & 0xFFFFFF)) continue;
                    stray += !(p == 0 && (OnAnEdge(k, y) || InAHole(k, y)));
                }
            }
            x = end;
        }
    }
    return {stray, unfilled};
}

// Every shown frame equals a full redraw of the scene with the blade, the pieces and the dust
// as they are; the background under them holds only the picture, cut lines along the cells'
// edges and the holes of the fallen cells; and a finished cycle shows the picture with a hole
// wherever a cell was.
TEST_P(CuttingCycles, EveryFrameEqualsAFullRedrawAndAFinishedCycleShowsThePictureWithItsHoles) {
    const CycleCase& c = GetParam();
    std::unique_ptr<FullRedraw> redraw;
    bool drawn = false;  // for the coming tick
    int frames = 0;
    int finished = 0;
    Problems problems;
    RunCycles([&] {
        const vok::gdi::Surface& screen = vok::gdi::Screen();
        if (drawn) {
            ++frames;
            const std::string where = FirstDifference(screen, redraw->Picture());
            if (!where.empty()) {
                problems.Add() << "frame " << frames << " differs from its full redraw at " << where
                               << " with " << engine::count << " sprites";
            }
        }
        drawn = false;

        const vok::gdi::Surface* background = Background();
        if (background == nullptr) {
            problems.Add() << "no background surface";
            return;
        }
        const vok::host::Picture& desktop = Desktop();
        const auto [stray, unfilled] = BackgroundFaults(*background, desktop);
        if (stray + unfilled > 0) {
            problems.Add() << "after frame " << frames << " the background has " << stray
                           << " pixels neither picture nor cut, and " << unfilled
                           << " pixels of holes not black";
        }

        if (engine::count == 0 && OpenCount == 0) {
            if (!EveryCellComplete()) return;  // before the first cycle
            ++finished;
            int wrong = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const std::uint32_t d = desktop.pixels[std::size_t(y) * c.width + x] & 0xFFFFFF;
                    wrong += Pixel(screen, x, y) != (InGrid(x, y) ? 0u : d);
                }
            }
            if (wrong > 0) {
                problems.Add() << "cycle " << finished << " ends with " << wrong
                               << " pixels neither picture nor hole";
            }
            return;  // the next tick starts a cycle: it restores the picture first
        }
        if (!redraw) redraw = std::make_unique<FullRedraw>(c.width, c.height);
        redraw->Draw();
        drawn = true;
    });
    redraw.reset();
    EXPECT_EQ(problems.count(), 0) << problems.text();
    EXPECT_EQ(finished, kCyclesPerRun);
    // Every edge between two cells is cut once a cycle, 58 ticks each, every tick a frame.
    const int innerEdges = (Columns - 1) * Rows + Columns * (Rows - 1);
    EXPECT_GE(frames, kCyclesPerRun * innerEdges * 58);
}

INSTANTIATE_TEST_SUITE_P(Screens, CuttingCycles, ::testing::ValuesIn(kCycles), CaseName);

}  // namespace
}  // namespace scenetest
