#include "platform/faults.h"

#include <gtest/gtest.h>

namespace vok::faults {
namespace {

// Runs the named call `times` times and gives the pattern of failures, e.g. "..x.".
std::string Pattern(const char* call, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += ShouldFail(call) ? 'x' : '.';
    return out;
}

TEST(Faults, ArmsNthAllAndFromCountedFromNow) {
    Clear();
    EXPECT_EQ(Pattern("A", 2), "..");
    FailNth("A", 2);
    EXPECT_EQ(Pattern("A", 4), ".x..");
    FailFrom("B", 3);
    EXPECT_EQ(Pattern("B", 5), "..xxx");
    FailAll("C");
    EXPECT_EQ(Pattern("C", 3), "xxx");
    EXPECT_EQ(Pattern("D", 2), "..");  // other calls untouched
    EXPECT_EQ(Calls("A"), 6);
    Clear();
    EXPECT_EQ(Pattern("C", 2), "..");
    EXPECT_EQ(Calls("C"), 2);
}

// Calls find their rule by the address of their name: the same name from another place (another
// file's literal) still counts with it and fails with it.
TEST(Faults, ANameCountsAsOneWhereverItsTextLives) {
    Clear();
    const char copy[] = "CreateRectRgn";
    EXPECT_EQ(Pattern("CreateRectRgn", 2), "..");
    EXPECT_EQ(Pattern(copy, 1), ".");
    EXPECT_EQ(Calls("CreateRectRgn"), 3);
    FailNth("CreateRectRgn", 2);
    EXPECT_EQ(Pattern(copy, 1), ".");
    EXPECT_EQ(Pattern("CreateRectRgn", 1), "x");
    EXPECT_EQ(Pattern(copy, 1), ".");
    Clear();
    EXPECT_EQ(Pattern(copy, 1), ".");
    EXPECT_EQ(Calls("CreateRectRgn"), 1);
}

}  // namespace
}  // namespace vok::faults
