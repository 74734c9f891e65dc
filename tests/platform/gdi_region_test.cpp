// Regions against a pixel-set oracle: random rectangles on a small grid, every combine mode,
// and the canonical banded form that EqualRgn and the rectangle lists rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <random>
#include <vector>

#include "platform/accounting.h"
#include "platform/gdi_internal.h"
#include "platform/win16_gdi.h"

namespace {

using vok::gdi::Region;

constexpr int kGrid = 24;
using Pixels = std::bitset<kGrid * kGrid>;

Pixels PixelsOf(const Region& r) {
    Pixels p;
    for (const RECT& rect : r.Rects()) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                EXPECT_TRUE(x >= 0 && x < kGrid && y >= 0 && y < kGrid);
                if (x >= 0 && x < kGrid && y >= 0 && y < kGrid) {
                    EXPECT_FALSE(p[y * kGrid + x]) << "rectangles overlap at " << x << "," << y;
                    p[y * kGrid + x] = true;
                }
            }
        }
    }
    return p;
}

// Bands sorted and disjoint, rectangles of a band sorted, apart and of one height, no two
// touching bands with the same spans, and bounds that are the rectangles' extent.
void ExpectCanonical(const Region& r) {
    const auto& rects = r.Rects();
    RECT extent{};
    for (const RECT& rect : rects) {
        if (&rect == &rects.front()) {
            extent = rect;
            continue;
        }
        extent = RECT{std::min(extent.left, rect.left), std::min(extent.top, rect.top),
                      std::max(extent.right, rect.right), std::max(extent.bottom, rect.bottom)};
    }
    const RECT& bounds = r.Bounds();
    ASSERT_TRUE(bounds.left == extent.left && bounds.top == extent.top &&
                bounds.right == extent.right && bounds.bottom == extent.bottom)
        << "bounds " << bounds.left << "," << bounds.top << "," << bounds.right << ","
        << bounds.bottom << " for extent " << extent.left << "," << extent.top << ","
        << extent.right << "," << extent.bottom;
    std::size_t bandStart = 0;
    std::size_t previousBand = SIZE_MAX;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        ASSERT_LT(rects[i].left, rects[i].right);
        ASSERT_LT(rects[i].top, rects[i].bottom);
        if (i > bandStart) {
            ASSERT_EQ(rects[i].top, rects[bandStart].top);
            ASSERT_EQ(rects[i].bottom, rects[bandStart].bottom);
            ASSERT_LT(rects[i - 1].right, rects[i].left) << "touching or overlapping spans";
        }
        const bool bandEnds = i + 1 == rects.size() || rects[i + 1].top != rects[i].top;
        if (!bandEnds) continue;
        if (previousBand != SIZE_MAX) {
            ASSERT_LE(rects[previousBand].bottom, rects[bandStart].top);
            if (rects[previousBand].bottom == rects[bandStart].top) {
                bool same = bandStart - previousBand == i + 1 - bandStart;
                for (std::size_t k = 0; same && k < bandStart - previousBand; ++k) {
                    same = rects[previousBand + k].left == rects[bandStart + k].left &&
                           rects[previousBand + k].right == rects[bandStart + k].right;
                }
                ASSERT_FALSE(same) << "uncoalesced bands at y=" << rects[bandStart].top;
            }
        }
        previousBand = bandStart;
        bandStart = i + 1;
    }
}

struct RandomRegion {
    Region region;
    Pixels pixels;
};

RandomRegion MakeRandom(std::mt19937& rng) {
    std::uniform_int_distribution<int> coord(0, kGrid);
    std::uniform_int_distribution<int> count(0, 6);
    RandomRegion out;
    for (int n = count(rng); n > 0; --n) {
        const int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
        const RECT r{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
        out.region = out.region.Union(Region(r));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.pixels[y * kGrid + x] = true;
    }
    return out;
}

// The smallest rectangle around the pixels; (0,0,0,0) for none.
RECT ExtentOf(const Pixels& p) {
    RECT e{kGrid, kGrid, 0, 0};
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            if (p[y * kGrid + x])
                e = RECT{std::min(e.left, x), std::min(e.top, y), std::max(e.right, x + 1),
                         std::max(e.bottom, y + 1)};
    return p.none() ? RECT{} : e;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int Complexity(const Pixels& p, const Region& r) {
    if (p.none()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

struct Mode {
    int mode;
    Pixels (*oracle)(const Pixels&, const Pixels&);
};

const std::array<Mode, 5> kModes = {{
    {RGN_AND, [](const Pixels& a, const Pixels& b) { return a & b; }},
    {RGN_OR, [](const Pixels& a, const Pixels& b) { return a | b; }},
    {RGN_XOR, [](const Pixels& a, const Pixels& b) { return a ^ b; }},
    {RGN_DIFF, [](const Pixels& a, const Pixels& b) { return a & ~b; }},
    {RGN_COPY, [](const Pixels& a, const Pixels&) { return a; }},
}};

// Builds a region object holding `r` by OR-ing its rectangles through the API.
HRGN ToHandle(const Region& r) {
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& rect : r.Rects()) {
        HRGN part = CreateRectRgnIndirect(&rect);
        CombineRgn(h, h, part, RGN_OR);
        DeleteObject(part);
    }
    return h;
}

Region FromHandle(HRGN h) {
    Region out;
    // Rebuild through point tests so that the handle is read only through the API.
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            if (PtInRegion(h, x, y)) out = out.Union(Region(RECT{x, y, x + 1, y + 1}));
    return out;
}

TEST(GdiRegion, CombineMatchesPixelOracleInEveryMode) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        const RandomRegion a = MakeRandom(rng);
        const RandomRegion b = MakeRandom(rng);
        ExpectCanonical(a.region);
        ASSERT_EQ(PixelsOf(a.region), a.pixels);
        for (const Mode& m : kModes) {
            SCOPED_TRACE(testing::Message() << "round " << round << " mode " << m.mode);
            const Pixels expected = m.oracle(a.pixels, b.pixels);
            HRGN ha = ToHandle(a.region);
            HRGN hb = ToHandle(b.region);
            HRGN target = CreateRectRgn(0, 0, 0, 0);
            const int kind = CombineRgn(target, ha, hb, m.mode);
            const Region got = FromHandle(target);
            EXPECT_EQ(PixelsOf(got), expected);
            // The API's complexity answer and equality agree with a region rebuilt pixel by
            // pixel, which only holds when both are canonical.
            EXPECT_EQ(kind, Complexity(expected, got));
            HRGN rebuilt = ToHandle(got);
            EXPECT_TRUE(EqualRgn(target, rebuilt));
            RECT box;
            GetRgnBox(target, &box);
            EXPECT_TRUE(SameRect(box, ExtentOf(expected)));
            // The target may be one of the sources.
            EXPECT_EQ(CombineRgn(ha, ha, hb, m.mode), kind);
            EXPECT_TRUE(EqualRgn(ha, target));
            GetRgnBox(ha, &box);
            EXPECT_TRUE(SameRect(box, ExtentOf(expected)));
            for (HRGN h : {ha, hb, target, rebuilt}) DeleteObject(h);
        }
    }
    EXPECT_EQ(vok::accounting::Live(vok::accounting::Kind::Region), 0);
}

TEST(GdiRegion, ClassOperationsStayCanonical) {
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        const RandomRegion a = MakeRandom(rng);
        const RandomRegion b = MakeRandom(rng);
        const Region results[] = {a.region.Union(b.region), a.region.Intersect(b.region),
                                  a.region.Subtract(b.region), a.region.Xor(b.region),
                                  a.region.IntersectRect(RECT{3, 5, 17, 20})};
        for (const Region& r : results) ExpectCanonical(r);
        EXPECT_EQ(PixelsOf(results[0]), a.pixels | b.pixels);
        EXPECT_EQ(PixelsOf(results[3]), a.pixels ^ b.pixels);
        // The union in place splices the swept bands into the list it has.
        Region inPlace = a.region;
        inPlace.UnionWith(b.region);
        ExpectCanonical(inPlace);
        EXPECT_TRUE(inPlace == results[0]);
        // A draw's clip: the parts within a rectangle, straight from the bands, are the
        // pixels of the intersection, each once.
        std::uniform_int_distribution<int> coord(-2, kGrid + 2);
        const int x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
        const RECT within{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        Region parts;
        a.region.ForEachWithin(within, [&](const RECT& part) {
            EXPECT_TRUE(part.left < part.right && part.top < part.bottom);
            EXPECT_TRUE(parts.Intersect(Region(part)).Empty()) << "parts overlap";
            parts = parts.Union(Region(part));
        });
        EXPECT_TRUE(parts == a.region.IntersectRect(within));
        // The same cut made in the storage of a region that held something else.
        Region cut = b.region;
        cut.AssignIntersection(a.region, within);
        ExpectCanonical(cut);
        EXPECT_TRUE(cut == a.region.IntersectRect(within));
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
                ASSERT_EQ(a.region.Contains(x, y), a.pixels[y * kGrid + x]) << x << "," << y;
    }
}

// Growing a region one rectangle at a time, as the frame region grows: rectangles it already
// holds (inside one band, across touching bands, the whole region), ones that only its bounds
// hold (over a hole or a gap between bands) and ones reaching out of it. The region, in place
// and through CombineRgn with the target as the first operand, matches the pixels each time.
TEST(GdiRegion, AddingARectangleMatchesThePixelsWhetherOrNotTheRegionHoldsIt) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, kGrid);
    for (int round = 0; round < 200; ++round) {
        const RandomRegion a = MakeRandom(rng);
        std::vector<RECT> additions(a.region.Rects());
        if (!a.region.Empty()) additions.push_back(a.region.Bounds());
        for (const RECT& r : a.region.Rects())  // a rectangle's lower half and the row below
            additions.push_back(
                RECT{r.left, (r.top + r.bottom) / 2, r.right, std::min(r.bottom + 1, kGrid)});
        for (int i = 0; i < 12; ++i) {
            const int x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
            additions.push_back(
                RECT{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
        }
        HRGN grown = ToHandle(a.region);
        Region inPlace = a.region;
        Region byRect = a.region;
        Pixels expected = a.pixels;
        for (const RECT& add : additions) {
            SCOPED_TRACE(testing::Message() << "round " << round << " adding " << add.left << ","
                                            << add.top << "," << add.right << "," << add.bottom);
            Pixels inAdd;
            for (int y = add.top; y < add.bottom; ++y)
                for (int x = add.left; x < add.right; ++x) inAdd[y * kGrid + x] = true;
            EXPECT_EQ(inPlace.ContainsRect(add), (inAdd & ~expected).none());
            expected |= inAdd;
            inPlace.UnionWith(Region(add));
            ExpectCanonical(inPlace);
            ASSERT_EQ(PixelsOf(inPlace), expected);
            byRect.UnionWith(add);
            EXPECT_TRUE(byRect == inPlace);
            HRGN part = CreateRectRgnIndirect(&add);
            CombineRgn(grown, grown, part, RGN_OR);
            DeleteObject(part);
            HRGN rebuilt = ToHandle(inPlace);
            EXPECT_TRUE(EqualRgn(grown, rebuilt));
            DeleteObject(rebuilt);
        }
        DeleteObject(grown);
    }
}

// A region grown through CombineRgn a rectangle at a time with nothing read in between, as the
// frame region is: every call's complexity answer is the one of the pixels so far, also when a
// rectangle fills the region's holes (its extent, or the rest of a band) and it becomes one
// rectangle again; read at the end, it holds the pixels.
TEST(GdiRegion, GrowingByRectanglesAnswersEachStepAndHoldsThePixels) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> coord(0, kGrid);
    std::uniform_int_distribution<int> pick(0, 9);
    auto isRectangle = [](const Pixels& p) {
        const RECT e = ExtentOf(p);
        return static_cast<int>(p.count()) == (e.right - e.left) * (e.bottom - e.top);
    };
    int simpleAgain = 0;
    for (int round = 0; round < 300; ++round) {
        HRGN grown = CreateRectRgn(0, 0, 0, 0);
        Pixels expected;
        std::vector<RECT> queued;  // the parts of the extent still missing, one a step
        for (int step = 0; step < 30; ++step) {
            RECT add;
            const int kind = pick(rng);
            if (queued.empty() && kind == 1 && expected.any()) {
                const RECT e = ExtentOf(expected);
                Region missing;
                for (int y = e.top; y < e.bottom; ++y)
                    for (int x = e.left; x < e.right; ++x)
                        if (!expected[y * kGrid + x])
                            missing = missing.Union(Region(RECT{x, y, x + 1, y + 1}));
                queued.assign(missing.Rects().rbegin(), missing.Rects().rend());
            }
            if (!queued.empty()) {
                add = queued.back();
                queued.pop_back();
            } else if (kind == 0 && expected.any()) {
                add = ExtentOf(expected);  // fills every hole
            } else {
                const int x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
                add = RECT{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + (kind < 5),
                           std::max(y0, y1) + 1};
                add.right = std::min(add.right, kGrid);
                add.bottom = std::min(add.bottom, kGrid);
            }
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " step " << step << " adding " << add.left << ","
                         << add.top << "," << add.right << "," << add.bottom);
            for (int y = add.top; y < add.bottom; ++y)
                for (int x = add.left; x < add.right; ++x) expected[y * kGrid + x] = true;
            HRGN part = CreateRectRgnIndirect(&add);
            const int answer = CombineRgn(grown, grown, part, RGN_OR);
            DeleteObject(part);
            const int want = expected.none()         ? NULLREGION
                             : isRectangle(expected) ? SIMPLEREGION
                                                     : COMPLEXREGION;
            ASSERT_EQ(answer, want);
            if (step > 3 && want == SIMPLEREGION) ++simpleAgain;
        }
        const Region got = FromHandle(grown);
        EXPECT_EQ(PixelsOf(got), expected);
        HRGN rebuilt = ToHandle(got);
        EXPECT_TRUE(EqualRgn(grown, rebuilt));
        RECT box;
        GetRgnBox(grown, &box);
        EXPECT_TRUE(SameRect(box, ExtentOf(expected)));
        DeleteObject(rebuilt);
        DeleteObject(grown);
    }
    EXPECT_GT(simpleAgain, 100) << "too few steps where holes were filled";
    EXPECT_EQ(vok::accounting::Live(vok::accounting::Kind::Region), 0);
}

// Settling many kept rectangles at once sweeps only the region's bands that their rows reach:
// added rectangles above, below or between the bands, ones whose band must merge with a
// touching band left out of the sweep, ones the region already holds or that cover it. Each
// result is canonical and holds the pixels of both.
struct SettleCase {
    const char* name;
    std::vector<RECT> region;
    std::vector<RECT> added;
};

const SettleCase kSettleCases[] = {
    {"above every band",
     {{2, 10, 8, 14}, {12, 10, 20, 14}, {4, 16, 10, 20}},
     {{1, 1, 5, 3}, {3, 2, 9, 5}}},
    {"below every band", {{2, 2, 8, 6}, {12, 3, 20, 6}}, {{0, 21, 6, 23}, {4, 22, 12, 24}}},
    {"in the gap between bands", {{3, 2, 9, 5}, {3, 12, 9, 15}}, {{3, 7, 9, 9}, {5, 8, 11, 10}}},
    {"filling the gap: three bands become one",
     {{4, 2, 10, 6}, {4, 10, 10, 14}},
     {{4, 6, 10, 8}, {4, 8, 10, 10}}},
    {"joining the band just above", {{1, 0, 3, 2}, {4, 2, 10, 6}}, {{4, 6, 10, 9}, {4, 9, 10, 12}}},
    {"joining the band just below",
     {{4, 12, 10, 16}, {1, 20, 3, 22}},
     {{4, 4, 10, 8}, {4, 8, 10, 12}}},
    {"already held", {{2, 2, 20, 20}}, {{3, 3, 5, 5}, {10, 10, 19, 19}, {2, 2, 20, 20}}},
    {"held by a complex region",
     {{2, 2, 8, 8}, {12, 2, 18, 8}, {2, 8, 18, 12}},
     {{3, 3, 7, 11}, {13, 4, 17, 10}, {5, 9, 15, 11}}},
    {"covering the region", {{2, 2, 5, 5}, {8, 9, 12, 14}}, {{0, 0, 24, 24}, {1, 1, 2, 2}}},
    {"into an empty region", {}, {{5, 5, 9, 9}, {7, 7, 12, 10}, {0, 20, 3, 24}}},
    {"one new, one without area", {{2, 2, 6, 6}, {2, 10, 6, 14}}, {{8, 3, 12, 12}, {5, 5, 5, 9}}},
    {"starting between, across and beside the spans of the rows above",
     {{0, 0, 1, 1}},
     {{2, 2, 6, 10}, {10, 2, 14, 10}, {7, 3, 8, 4}, {4, 5, 12, 8}, {14, 6, 17, 9}, {0, 7, 2, 12}}},
    {"across some bands and out past the last",
     {{0, 0, 4, 3}, {6, 3, 9, 7}, {2, 7, 5, 11}, {10, 14, 14, 18}},
     {{3, 2, 7, 5}, {1, 9, 11, 16}, {12, 17, 20, 23}}},
};

TEST(GdiRegion, SettlingKeptRectanglesMatchesThePixels) {
    for (const SettleCase& c : kSettleCases) {
        SCOPED_TRACE(c.name);
        Region region;
        Pixels expected;
        for (const std::vector<RECT>* list : {&c.region, &c.added}) {
            for (const RECT& r : *list) {
                if (list == &c.region) region.UnionWith(r);
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) expected[y * kGrid + x] = true;
            }
        }
        Region byOne = region;
        for (const RECT& r : c.added) byOne.UnionWith(r);
        region.UnionWithRects(c.added);
        ExpectCanonical(region);
        EXPECT_EQ(PixelsOf(region), expected);
        EXPECT_TRUE(region == byOne);
        EXPECT_TRUE(SameRect(region.Bounds(), ExtentOf(expected)));
    }
}

TEST(GdiRegion, RectangleCornersAreNormalisedAndEmptyIsEmpty) {
    HRGN swapped = CreateRectRgn(10, 20, 2, 4);
    RECT box;
    EXPECT_EQ(GetRgnBox(swapped, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 20);
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    HRGN line = CreateRectRgn(5, 5, 5, 9);  // no width
    EXPECT_TRUE(EqualRgn(line, empty));
    SetRectRgn(line, 8, 1, 3, 0);
    EXPECT_EQ(GetRgnBox(line, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.bottom, 1);
    EXPECT_EQ(OffsetRgn(swapped, -2, 1), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(swapped, 0, 5));
    EXPECT_FALSE(PtInRegion(swapped, 8, 5));  // right edge excluded
    EXPECT_FALSE(PtInRegion(swapped, 0, 4));
    for (HRGN h : {swapped, empty, line}) EXPECT_TRUE(DeleteObject(h));
}

TEST(GdiRegion, BadHandlesAndModesGiveError) {
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN target = CreateRectRgn(1, 1, 2, 2);
    RECT box;
    const HBRUSH notARegion = CreateSolidBrush(0);
    EXPECT_EQ(CombineRgn(target, a, HRGN{}, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(target, a, HRGN(HGDIOBJ(notARegion)), RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(target, a, a, 99), ERROR);
    EXPECT_EQ(GetRgnBox(target, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);  // unchanged by the failed calls
    EXPECT_EQ(CombineRgn(target, a, HRGN{}, RGN_COPY), SIMPLEREGION);  // no second operand
    EXPECT_TRUE(EqualRgn(target, a));
    EXPECT_EQ(GetRgnBox(HRGN{}, &box), ERROR);
    DeleteObject(a);
    EXPECT_EQ(OffsetRgn(a, 1, 1), ERROR);  // deleted
    DeleteObject(target);
    DeleteObject(notARegion);
}

}  // namespace
