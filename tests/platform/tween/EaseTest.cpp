/*
 * Checks the easing curves through Evaluate, which maps an ease and a time to progress. One test
 * walks a list of eases for the rules they share at and beyond both ends, and a parameterised
 * suite compares single points inside the curves with known values.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

// Kept by hand: an ease missing here skips the end-point and clamping checks.
constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InQuad,   Ease::OutQuad,  Ease::InOutQuad,
                              Ease::InCubic,   Ease::OutCubic, Ease::InOutCubic, Ease::InQuint,
                              Ease::OutQuint,  Ease::InOutQuint, Ease::OutBounce};

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Exact: a tween's last frame must land on its end value, not a rounding error away.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Half a unit early or late must give the same exact value as the nearest end.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, MatchesTheCurve) {
    const EaseCase &c = GetParam();
    // Values such as 0.3025 have no exact float form, hence the tolerance.
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
}

// The in-out pairs mirror each other: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it
// is 1 - 0.125 = 0.875.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.5f, 0.5f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{Ease::InQuint, 0.5f, 0.03125f}, EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.25f, 0.015625f}, EaseCase{Ease::InOutQuint, 0.75f, 0.984375f},
                      // One point inside each of the four bounces, and the first two landings.
                      EaseCase{Ease::OutBounce, 0.2f, 0.3025f}, EaseCase{Ease::OutBounce, 1.0f / 2.75f, 1.0f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 2.0f / 2.75f, 1.0f},
                      EaseCase{Ease::OutBounce, 0.8f, 0.94f}, EaseCase{Ease::OutBounce, 0.95f, 0.98453125f}));

}  // namespace
}  // namespace arena
