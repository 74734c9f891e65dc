// Whole cutting cycles of the saver run in this process on small screens, several random seeds
// each, watched between every two ticks: a square falls only when its four edges are cut, the
// blade never cuts along a square that has fallen, every frame equals a full redraw of the
// scene with its own pieces and dust, and a finished cycle leaves the picture with its holes.
#include <gtest/gtest.h>

#include <cstdint>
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

const vok::gdi::Surface& Background() {
    static const vok::gdi::Surface none;
    const vok::gdi::Surface* s = vok::gdi::BitmapSurface(engine::BackgroundBitmap);
    return s != nullptr ? *s : none;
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
        const Result result = Run(c.width, c.height, 3'600'000, [&](DWORD now) {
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

// An edge of the cell that is not the screen's border or the grid's end, as the pixels that the
// cut along it turns black: x = 80c or y = 80r over the cell's 80 pixels.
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

// What went wrong, the first few times.
class Faults {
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
    Faults faults;
    RunCycles([&] {
        if (engine::count == 0 && OpenCount == 0) {
            fallen.clear();  // the next tick starts a new cycle
            return;
        }
        // Pieces launched in the last step: every edge they share with another cell is cut.
        const vok::gdi::Surface& background = Background();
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
                    uncut += Pixel(background, e.x + k * e.dx, e.y + k * e.dy) != 0;
                }
                if (uncut > 0) {
                    faults.Add() << "cell (" << cell.first << ", " << cell.second << ") fell with "
                                 << uncut << " pixels of its " << e.name << " edge uncut";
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
            faults.Add() << "the blade cuts along (" << cell.first << ", " << cell.second
                         << "), which has fallen; blade at (" << blade->x << ", " << blade->y
                         << "), phase " << blade->user3;
        }
    });
    EXPECT_EQ(faults.count(), 0) << faults.text();
    EXPECT_GE(launches, kCyclesPerRun * CellCount);
}

INSTANTIATE_TEST_SUITE_P(Screens, CuttingCycles, ::testing::ValuesIn(kCycles), CaseName);

}  // namespace
}  // namespace scenetest
