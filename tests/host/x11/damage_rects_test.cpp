// The rectangles a frame is sent in: which join and which stay apart, the work capped for many,
// and never a pixel lost.
#include "host/x11/damage_rects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vok::x11 {
namespace {

using host::Rect;

// Right and bottom are the first column and row outside the rectangle. {0, 0, 10, 10} and {10, 0,
// 30, 10} therefore touch without sharing a pixel, and a rectangle whose left equals its right
// holds none.
bool Holds(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Every pixel of the input lies in some rectangle of the output.
std::string Lost(const std::vector<Rect>& in, const std::vector<Rect>& out) {
    // The first pixel no output rectangle holds comes back as "x, y", so a failed comparison with
    // "" prints where the hole is. Each pixel is tested against each output rectangle, so the
    // inputs have to stay small.
    for (const Rect& r : in) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                bool found = false;
                for (const Rect& o : out) found = found || Holds(o, x, y);
                if (!found) return std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return {};
}

// Areas are added up one by one, so a pixel in two rectangles counts twice. The width is widened
// before the multiplication, which is then done in long long.
long long Pixels(const std::vector<Rect>& rects) {
    long long n = 0;
    for (const Rect& r : rects) n += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return n;
}

// The added area is weighed against the area the two cover. Two 100 x 100 squares cover 20000: a
// gap of 25 columns adds 2500, exactly 1/8, and they join; 26 columns add 2600 and they stay
// apart. In the last row the first two make 200 x 50, and the gap of 10 then adds 500 to 14500.
// Results are compared by index, so their order counts too.
TEST(DamageRects, TouchingAndNearRectanglesJoinWhenThatAddsAtMostAnEighth) {
    const struct {
        const char* name;
        std::vector<Rect> in;
        std::vector<Rect> out;
    } cases[] = {
        {"none", {}, {}},
        {"one", {{10, 10, 20, 30}}, {{10, 10, 20, 30}}},
        {"an empty one is dropped", {{10, 10, 10, 30}, {5, 5, 6, 6}}, {{5, 5, 6, 6}}},
        {"side by side", {{0, 0, 10, 10}, {10, 0, 30, 10}}, {{0, 0, 30, 10}}},
        {"one above the other (bands of a region)",
         {{0, 0, 40, 5}, {0, 5, 40, 9}, {0, 9, 40, 20}},
         {{0, 0, 40, 20}}},
        {"a gap that adds 1/40", {{0, 0, 100, 100}, {105, 0, 205, 100}}, {{0, 0, 205, 100}}},
        {"a gap that adds exactly 1/8", {{0, 0, 100, 100}, {125, 0, 225, 100}}, {{0, 0, 225, 100}}},
        {"a gap that adds more than 1/8",
         {{0, 0, 100, 100}, {126, 0, 226, 100}},
         {{0, 0, 100, 100}, {126, 0, 226, 100}}},
        {"an L: its box is mostly empty",
         {{0, 0, 100, 10}, {0, 10, 10, 100}},
         {{0, 0, 100, 10}, {0, 10, 10, 100}}},
        {"corners touching",
         {{0, 0, 10, 10}, {10, 10, 20, 20}},
         {{0, 0, 10, 10}, {10, 10, 20, 20}}},
        {"far apart",
         {{0, 0, 10, 10}, {500, 300, 510, 310}},
         {{0, 0, 10, 10}, {500, 300, 510, 310}}},
        {"a row joins pair by pair",
         {{0, 0, 100, 50}, {100, 0, 200, 50}, {210, 0, 300, 50}},
         {{0, 0, 300, 50}}},
    };
    for (const auto& c : cases) {
        std::vector<Rect> out = {{1, 2, 3, 4}};  // what was there goes
        MergeDamage(c.in.data(), static_cast<int>(c.in.size()), &out);
        // The loop below indexes both lists by the size of one, so a difference in size has to end
        // the test here.
        ASSERT_EQ(out.size(), c.out.size()) << c.name;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].left, c.out[i].left) << c.name << " " << i;
            EXPECT_EQ(out[i].top, c.out[i].top) << c.name << " " << i;
            EXPECT_EQ(out[i].right, c.out[i].right) << c.name << " " << i;
            EXPECT_EQ(out[i].bottom, c.out[i].bottom) << c.name << " " << i;
        }
        EXPECT_EQ(Lost(c.in, out), "") << c.name;
    }
}

// Which rectangles join under the cap is left open. The test holds only the bounds: no more than
// kMaxWeighed, at least one, and no pixel lost.
TEST(DamageRects, ManyRectanglesAreCutDownToTheCapWithoutLosingAPixel) {
    const struct {
        const char* name;
        std::vector<Rect> in;
    } cases[] = {
        // Dust: specks far apart, none worth joining by the rule.
        {"200 specks",
         [] {
             std::vector<Rect> r;
             for (int i = 0; i < 200; ++i) {
                 // 37 and 600 have no common factor, so no two of the 200 specks begin in the same
                 // column.
                 const int x = (i * 37) % 600, y = (i * 53) % 400;
                 r.push_back({x, y, x + 2, y + 2});
             }
             return r;
         }()},
        // A region's bands: rows of short pieces.
        {"50 bands of 3",
         [] {
             std::vector<Rect> r;
             for (int b = 0; b < 50; ++b) {
                 for (int k = 0; k < 3; ++k) r.push_back({k * 100, b * 4, k * 100 + 20, b * 4 + 3});
             }
             return r;
         }()},
        {"33, one over the cap",
         [] {
             std::vector<Rect> r;
             // Joining two neighbours would make a 25 x 5 box of 125 pixels where 50 are covered,
             // far beyond an eighth.
             for (int i = 0; i < 33; ++i) r.push_back({i * 20, 0, i * 20 + 5, 5});
             return r;
         }()},
    };
    for (const auto& c : cases) {
        std::vector<Rect> out;
        MergeDamage(c.in.data(), static_cast<int>(c.in.size()), &out);
        EXPECT_LE(out.size(), static_cast<std::size_t>(kMaxWeighed)) << c.name;
        EXPECT_GT(out.size(), 0u) << c.name;
        // Overlaps count twice in this sum, so it can't prove coverage by itself; the check by
        // pixel after it does.
        EXPECT_GE(Pixels(out), Pixels(c.in)) << c.name;
        EXPECT_EQ(Lost(c.in, out), "") << c.name;
    }
}

}  // namespace
}  // namespace vok::x11
