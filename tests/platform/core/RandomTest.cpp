/*
 * Checks that reseeding replays the same integers and that ranges keep their bounds: integers
 * exclude the upper one, floats may reach it.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Random, SeedRepeatsTheSequenceAndRangesHoldTheirBounds) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(Random::Range(0, 1000));
        }
        return values;
    };
    Random::Seed(7);
    const auto first = draw();
    Random::Seed(7);
    EXPECT_EQ(draw(), first);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        // The width of this range does not fit in an int, so computing it with plain int
        // subtraction would overflow.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen.size(), 5u);  // every value of the range comes up
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace engine
