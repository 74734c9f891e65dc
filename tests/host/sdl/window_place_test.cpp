// Keeping an X window and the platform's window in the same place, whichever of them moved,
// without taking either side's late echo for a new move.
#include "host/sdl/window_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace vok::sdl {
namespace {

// Picks the call a step makes: PlatformAt for Platform, XAt for X.
enum class Side { Platform, X };

// One report and the answer wanted for it. Steps of a case run in order on the same WindowPlace,
// so an answer depends on the reports before it: in the first case X's {90, 95} is no move only
// because the platform was there earlier.
struct Step {
    Side side;  // who reports the window's place
    host::Point at;
    bool moves;  // the other side is to follow
};

// `scale` stands last with a default, so a case that leaves it out runs at 1 and only the scale 2
// ones name it.
struct Case {
    const char* name;
    host::Point made, platform;  // where the X window was made; where the platform had it
    bool centred;                // the host told the platform to move it to `made`
    std::vector<Step> steps;
    int scale = 1;  // the pixel size: the platform's places are whole blocks of it
};

TEST(WindowPlace, EachSideFollowsTheOthersMovesAndNotTheirEchoes) {
    using S = Side;
    // At scale 2 the platform's places are X's rounded down to even numbers: X at {61, 51} comes
    // back as {60, 50}. The rounding goes towards minus infinity, so -3 comes back as -4, where
    // rounding towards zero would give -2.
    const Case cases[] = {
        {"the caption drag's places come back from X late",
         {100, 100},
         {100, 100},
         false,
         {{S::Platform, {90, 95}, true},
          {S::Platform, {80, 90}, true},
          {S::X, {90, 95}, false},
          {S::X, {80, 90}, false},
          {S::X, {80, 90}, false},
          {S::Platform, {80, 90}, false}}},
        {"the window manager moves it; the platform's list from before comes first",
         {100, 100},
         {100, 100},
         false,
         {{S::X, {300, 200}, true},
          {S::Platform, {100, 100}, false},
          {S::Platform, {300, 200}, false},
          {S::X, {300, 200}, false},
          {S::Platform, {310, 200}, true}}},
        {"an Alt+drag: several moves before the platform has followed the first",
         {100, 100},
         {100, 100},
         false,
         {{S::X, {120, 100}, true},
          {S::X, {140, 100}, true},
          {S::Platform, {120, 100}, false},
          {S::X, {160, 100}, true},
          {S::Platform, {140, 100}, false},
          {S::Platform, {160, 100}, false},
          {S::X, {160, 100}, false}}},
        {"the program moves its window before it followed the window manager",
         {100, 100},
         {100, 100},
         false,
         {{S::X, {300, 200}, true}, {S::Platform, {10, 20}, true}, {S::X, {10, 20}, false}}},
        {"centred by the host: the template's place is not taken back",
         {250, 200},
         {50, 40},
         true,
         {{S::Platform, {50, 40}, false},
          {S::X, {250, 200}, false},
          {S::Platform, {250, 200}, false},
          {S::Platform, {240, 190}, true}}},
        {"a window manager that puts it elsewhere than asked is followed",
         {100, 100},
         {100, 100},
         false,
         {{S::Platform, {-50, 100}, true}, {S::X, {0, 100}, true}, {S::Platform, {0, 100}, false}}},
        {"at scale 2 the window manager's place in mid-block stays, the platform in its block",
         {100, 100},
         {100, 100},
         false,
         {{S::X, {61, 51}, true},
          {S::Platform, {60, 50}, false},
          {S::X, {61, 51}, false},
          {S::Platform, {40, 50}, true},
          {S::X, {40, 50}, false}},
         2},
        {"at scale 2 an Alt+drag's earlier places come back as their blocks",
         {100, 100},
         {100, 100},
         false,
         {{S::X, {115, 109}, true},
          {S::X, {131, 117}, true},
          {S::Platform, {114, 108}, false},
          {S::X, {-3, 127}, true},
          {S::Platform, {130, 116}, false},
          {S::Platform, {-4, 126}, false},
          {S::X, {-3, 127}, false}},
         2},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so that echoes still awaited in one cannot swallow a move
        // in the next.
        WindowPlace place(c.made, c.platform, c.scale);
        // Told before the first step, because the platform's {50, 40} that follows must already
        // count as the place from before the move.
        if (c.centred) place.Tell(c.made);
        int n = 0;
        for (const Step& s : c.steps) {
            // Counted from 1, so a failure names the step by its position in the list.
            ++n;
            const bool moves = s.side == S::Platform ? place.PlatformAt(s.at) : place.XAt(s.at);
            // EXPECT lets the later steps run too; since they share `place`, a wrong answer here
            // can make them fail as well.
            EXPECT_EQ(moves, s.moves) << c.name << ", step " << n;
            // Compared only after a move: a report that is no move may name an outdated place,
            // such as the platform's {100, 100} after X went to {300, 200}.
            if (moves) {
                EXPECT_EQ(place.at().x, s.at.x) << c.name << ", step " << n;
                EXPECT_EQ(place.at().y, s.at.y) << c.name << ", step " << n;
            }
        }
    }
}

}  // namespace
}  // namespace vok::sdl
