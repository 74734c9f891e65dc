// The scene's random generator: the sequence the seed fixes, and choices below n.
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace {

TEST(Random, FollowsTheLinearCongruentialSequenceOfItsSeed) {
    struct Case {
        DWORD seed;
        std::vector<int> values;
    };
    const Case cases[] = {
        {0, {0, 346, 130, 10982, 1090}},
        {123456789, {11487, 30417, 18134, 20399, 5943}},
    };
    for (const Case& c : cases) {
        engine::SeedRandom(c.seed);
        std::vector<int> values;
        for (std::size_t i = 0; i < c.values.size(); ++i) values.push_back(engine::NextRandom());
        EXPECT_EQ(values, c.values) << c.seed;
    }
    // A choice below n scales the value; it is not a remainder.
    engine::SeedRandom(123456789);
    std::vector<int> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(engine::RandomBelow(625));
    EXPECT_EQ(cells, (std::vector<int>{219, 580, 345, 389, 113}));
}

TEST(Random, ChoosesEveryValueBelowNAndNothingElse) {
    engine::SeedRandom(42);
    for (std::int16_t n : {1, 2, 6, 10, 625}) {
        std::vector<int> seen(n, 0);
        for (int i = 0; i < 200 * n; ++i) {
            const int r = engine::RandomBelow(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
            ++seen[r];
        }
        for (int v = 0; v < n; ++v) EXPECT_GT(seen[v], 0) << v << " below " << n;
    }
}

}  // namespace
