/*
 * Checks seeded random sequences and the ranges drawn from them. Every generator gets a fixed seed
 * before it is drawn from, so a failure repeats on the next run. Integer ranges leave out the
 * upper bound, while float ranges may return it. The default instance outlives a single test, so
 * its state carries over unless it is seeded again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace {

using engine::Random;

std::vector<int> Draw(Random& r, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(r.Range(0, 1000));
    return out;
}

TEST(Random, SameSeedGivesSameSequenceAndReseedingRestartsIt) {
    Random a(7), b(7), c(8);
    EXPECT_EQ(Draw(a, 50), Draw(b, 50));
    EXPECT_NE(Draw(a, 50), Draw(c, 50));
    a.Seed(99);
    std::vector<int> first = Draw(a, 20);
    a.Seed(99);
    EXPECT_EQ(Draw(a, 20), first);
}

TEST(Random, SeededSequenceIsStable) {
    // A seeded run (`--seed N`) must replay identically on every platform and build; the
    // standard fixes mt19937_64's output and the mapping to ranges is our own.
    Random r(12345);
    // Changing how a draw maps to a range, or how many raw numbers it uses, breaks these values
    // and the replay of existing seeds.
    std::vector<int> expected = {46, 21, 85, 54, 96, 45, 8, 36};
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(r.Range(0, 100));
    EXPECT_EQ(got, expected);
}

TEST(Random, DefaultInstanceIsReseedable) {
    Random::Default().Seed(2024);
    std::vector<int> first = Draw(Random::Default(), 10);
    Random::Default().Seed(2024);
    EXPECT_EQ(Draw(Random::Default(), 10), first);
    // A separate instance with the same seed must match, so the default one has no algorithm of
    // its own.
    Random fresh(2024);
    EXPECT_EQ(Draw(fresh, 10), first);
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValue) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
    }
}

TEST(Random, IntRangeEdgeCases) {
    Random r(3);
    for (int i = 0; i < 100; ++i) {
        // An empty range returns its bound.
        EXPECT_EQ(r.Range(5, 5), 5);
        EXPECT_EQ(r.Range(5, 6), 5);
        int reversed = r.Range(10, 0);  // reversed bounds: (max, min]
        EXPECT_GT(reversed, 0);
        EXPECT_LE(reversed, 10);
        // The span here is 2^32 - 1, too wide for an int.
        int wide = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(Random, FloatRangeAndValueStayInsideClosedInterval) {
    Random r(11);
    // Starting reversed lets the first draw replace both: 0.4 makes each 0.4.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float f = r.Range(-2.5f, 7.25f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.25f);
        float g = r.Range(0.1f, 0.3f);
        ASSERT_GE(g, 0.1f);
        ASSERT_LE(g, 0.3f);
    }
    // With 10000 even draws, missing the lowest or highest hundredth is practically impossible.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
