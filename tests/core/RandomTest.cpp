// The seedable random source: same seed, same sequence; ranges include or exclude their ends
// as the conventions say.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

namespace {

TEST(Random, ASeedGivesTheSameSequence) {
    // Every call reseeds the shared generator, so the result depends on the seed alone and not on
    // which draw the compiler evaluates first.
    auto draw = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 16; ++i) v.push_back(Random::value());
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Random::InitState(7);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float x = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(x, -2.0f);
        ASSERT_LE(x, 3.0f);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // The lowest 0.01 of a range 5 wide is 1/500 of it, so 20000 even draws put about 40 there.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
}

TEST(Random, IntRangeExcludesTheUpperBound) {
    Random::InitState(9);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(3, 7));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // These ends lie 2^32 - 1 apart, a span that int cannot hold.
        const int x = Random::Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(x, 2147483647);
    }
}

} // namespace
