/*
 * Checks the ranges, evenness and repeatability of the static random generator. The generator's
 * state is shared by all calls, so the tests seed it with InitState before drawing, which makes
 * even the statistical checks give the same result on each run. Integer ranges leave out their
 * high end, while float ranges may touch both ends and accept them in either order.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace arena {
namespace {

// Under this seed the 14th draw is the generator's largest value, where value() returns exactly 1:
// the one draw that shows whether Range(float) really stays inside its upper end.
constexpr std::uint32_t kTopDrawSeed = 107631;
constexpr int kDrawsBeforeTop = 13;

struct IntSpan {
    int a, b;
};

TEST(RandomTest, IntRangeGivesEveryValueFromLowUpToButNotHigh) {
    const IntSpan spans[] = {{0, 1}, {0, 2}, {-3, 3}, {5, 6}, {-10, -7}, {0, 100}, {1000, 1037}};
    Random::InitState(1);
    for (const IntSpan &s : spans) {
        SCOPED_TRACE("Range(" + std::to_string(s.a) + ", " + std::to_string(s.b) + ")");
        // One counter per value of the half-open span: {-3, 3} has six, and -3 lands at index 0.
        // The two range assertions below must come before the increment, as they keep the index
        // inside the vector.
        std::vector<int> seen(static_cast<size_t>(s.b - s.a), 0);
        for (int i = 0; i < 20000; ++i) {
            const int v = Random::Range(s.a, s.b);
            ASSERT_GE(v, s.a);
            ASSERT_LT(v, s.b);
            ++seen[static_cast<size_t>(v - s.a)];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << "every value in the span comes up";
    }
}

TEST(RandomTest, IntRangeWithoutRoomGivesTheLowEnd) {
    Random::InitState(1);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Random::Range(7, 7), 7);
        // A high end below the low one is treated like an empty span, not swapped as in the float
        // version.
        EXPECT_EQ(Random::Range(7, 3), 7);
    }
}

TEST(RandomTest, IntRangeIsEven) {
    Random::InitState(3);
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 6)];
    // A bucket expects 10000 hits with a deviation of sqrt(60000 * 1/6 * 5/6), about 91.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, 500);  // about five standard deviations
}

TEST(RandomTest, IntRangeHandlesTheWidestSpan) {
    Random::InitState(5);
    int negative = 0, positive = 0;
    for (int i = 0; i < 10000; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so a signed subtraction would
        // overflow.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative += v < 0;
        positive += v > 0;
    }
    EXPECT_GT(negative, 4000);
    EXPECT_GT(positive, 4000);
}

struct FloatSpan {
    float a, b;
};

TEST(RandomTest, FloatRangeStaysWithinBothEndsEvenAtTheTopDraw) {
    Random::InitState(kTopDrawSeed);
    for (int i = 0; i < kDrawsBeforeTop; ++i) Random::value();
    // Guards the premise of the loops below: without the top draw they would pass without testing
    // the upper end.
    ASSERT_EQ(Random::value(), 1.0f) << "the seed no longer reaches the top draw";

    // Spans whose end is not exactly reachable as a + (b - a) in float, in both orders.
    const FloatSpan spans[] = {{0, 1}, {-0.3f, 0.9f}, {-5.1f, 2.7f}, {-1.1f, 2.2f}, {0.7f, -0.1f},
                               {3.3f, 0.3f},  {1.3f, 0.15f}, {-5.1f, -0.1f}, {2, 2}};
    for (const FloatSpan &s : spans) {
        SCOPED_TRACE("Range(" + std::to_string(s.a) + "f, " + std::to_string(s.b) + "f)");
        const float lo = std::min(s.a, s.b), hi = std::max(s.a, s.b);
        // Reseeding for each span brings the top draw round again, at i == 13 when a call takes
        // one draw.
        Random::InitState(kTopDrawSeed);
        for (int i = 0; i < kDrawsBeforeTop + 1 + 5000; ++i) {
            const float v = Random::Range(s.a, s.b);
            ASSERT_GE(v, lo) << "draw " << i;
            ASSERT_LE(v, hi) << "draw " << i;
        }
    }
}

TEST(RandomTest, FloatRangeReachesNearBothEnds) {
    Random::InitState(9);
    // Both start beyond the opposite end of the span, so the first draw replaces them.
    float lo = 100, hi = -100;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(-2.0f, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The last 0.01 of a span 5 wide should catch about 40 of 20000 draws.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// Mixes the kinds of draw so that a difference in one also shifts what follows. A round adds 10
// floats, so a result holds 400, and they are compared exactly.
std::vector<float> Draws(std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 40; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
        const Vector3 v = Random::insideUnitSphere();
        out.insert(out.end(), {v.x, v.y, v.z});
        const Quaternion q = Random::rotation();
        out.insert(out.end(), {q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    const std::vector<float> first = Draws(42);
    Random::InitState(7);
    Random::value();  // whatever ran in between does not matter once reseeded
    EXPECT_EQ(Draws(42), first);
    EXPECT_NE(Draws(43), first);
}

}  // namespace
}  // namespace arena
