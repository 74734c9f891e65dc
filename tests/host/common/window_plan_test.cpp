// Which X windows show which parts of the platform's screen: the saver's cover, which stays up
// while the saver hides for its capture, and dialogs in windows of their own, centred.
#include "host/common/window_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace vok::common {
namespace {

constexpr int kW = 800, kH = 600;

PlatformWindow Win(std::uint16_t id, host::Rect r, bool visible = true) {
    return PlatformWindow{id, r, visible};
}

void ExpectPlacement(const Placement& p, std::uint16_t id, host::Rect source, int x, int y) {
    EXPECT_EQ(p.id, id);
    EXPECT_EQ(p.source.left, source.left);
    EXPECT_EQ(p.source.top, source.top);
    EXPECT_EQ(p.source.right, source.right);
    EXPECT_EQ(p.source.bottom, source.bottom);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

TEST(WindowPlan, TheSaverIsCoveredWhileItHidesAndUntilItsWindowIsGone) {
    WindowPlan plan(kW, kH);
    const host::Rect screen{0, 0, kW, kH};
    const struct {
        const char* step;
        std::vector<PlatformWindow> windows;
        bool covering;
    } steps[] = {
        {"nothing yet", {}, false},
        {"the saver shows", {Win(5, screen)}, true},
        {"it hides to capture the desktop", {Win(5, screen, false)}, true},
        {"the prompt over it", {Win(7, {200, 200, 400, 300}), Win(5, screen)}, true},
        {"the saver is destroyed", {}, false},
        {"a dialog after it is a window of its own", {Win(9, {0, 0, 100, 50})}, false},
    };
    for (const auto& s : steps) {
        const std::vector<Placement> shown = plan.Update(s.windows);
        EXPECT_EQ(plan.Covering(), s.covering) << s.step;
        if (s.covering) {
            ASSERT_EQ(shown.size(), 1u) << s.step;
            ExpectPlacement(shown[0], 0, screen, 0, 0);
        }
    }
}

TEST(WindowPlan, TheFirstDialogIsCentredAndNestedOnesKeepTheirPlaceBesideIt) {
    WindowPlan plan(kW, kH);
    const host::Rect config{50, 40, 350, 240};  // 300 x 200, centred at (250, 200)
    const host::Rect about{100, 100, 300, 200};
    auto shown = plan.Update({Win(3, config)});
    ASSERT_EQ(shown.size(), 1u);
    ExpectPlacement(shown[0], 3, config, 250, 200);

    shown = plan.Update({Win(4, about), Win(3, config)});
    ASSERT_EQ(shown.size(), 2u);
    ExpectPlacement(shown[0], 4, about, 300, 260);  // top first, same offset (200, 160)
    ExpectPlacement(shown[1], 3, config, 250, 200);
    EXPECT_EQ(plan.ToX({60, 50}).x, 260);
    EXPECT_EQ(plan.FromX(plan.ToX({60, 50})).y, 50);

    // Hidden windows get none; once nothing shows, the next window is centred afresh.
    EXPECT_TRUE(plan.Update({Win(3, config, false)}).empty());
    shown = plan.Update({Win(4, about)});
    ASSERT_EQ(shown.size(), 1u);
    ExpectPlacement(shown[0], 4, about, 300, 250);
}

TEST(WindowPlan, APartOffTheScreenIsLeftOut) {
    WindowPlan plan(kW, kH);
    const auto shown = plan.Update({Win(2, {-100, 500, 100, 700}), Win(6, {900, 0, 950, 50})});
    ASSERT_EQ(shown.size(), 1u);  // window 6 lies wholly outside
    ExpectPlacement(shown[0], 2, {0, 500, 100, 600}, 350, 250);
}

}  // namespace
}  // namespace vok::common

namespace vok::common {
namespace {

// A host that tells the platform where its window manager put a window shows each window where
// the platform has it, whole, even where it lies off the screen; covering stays as it was.
TEST(WindowPlan, AsPlacedEachWindowShowsWholeWhereThePlatformHasIt) {
    WindowPlan plan(kW, kH, Placing::AsPlaced);
    const host::Rect offLeft{-100, 500, 100, 700}, outside{900, 0, 950, 50},
        dialog{50, 40, 350, 240};
    const auto shown =
        plan.Update({Win(2, offLeft), Win(6, outside), Win(3, dialog), Win(4, dialog, false)});
    ASSERT_EQ(shown.size(), 3u);
    ExpectPlacement(shown[0], 2, offLeft, -100, 500);
    ExpectPlacement(shown[1], 6, outside, 900, 0);
    ExpectPlacement(shown[2], 3, dialog, 50, 40);
    EXPECT_FALSE(plan.Covering());
    const auto covered = plan.Update({Win(5, {0, 0, kW, kH})});
    ASSERT_EQ(covered.size(), 1u);
    ExpectPlacement(covered[0], 0, {0, 0, kW, kH}, 0, 0);
}

}  // namespace
}  // namespace vok::common
