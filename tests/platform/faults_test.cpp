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

}  // namespace
}  // namespace vok::faults
