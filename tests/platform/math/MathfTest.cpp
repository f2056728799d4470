/*
 * Pins down the scalar math helpers with tables of inputs and expected results, mostly at the
 * edges: ties, reversed or empty ranges, negative steps and angle wrap-around. The functions are
 * called directly and keep no state between calls, except that SmoothDamp carries its velocity in
 * a variable owned by the caller. The damping tests therefore simulate many frames and check every
 * step as well as the end.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {
namespace {

TEST(MathfTest, RoundHalvesToEven) {
    // A tie goes to the even neighbor, so 0.5 and 2.5 go down while 1.5 and 3.5 go up. The large
    // value 1000000.5 is exactly representable as a float, so it is a real tie.
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2},   {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {-2.4f, -2}, {0.0f, 0},  {7.0f, 7},   {1e6f + 0.5f, 1000000}};
    for (const auto &c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathfTest, ClampAndLerpFamily) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // At t = -1 the unclamped form gives 10 - 10 = 0, while the clamped one stays at 10.
    const struct {
        float t, lerp, unclamped;
    } cases[] = {{-1, 10, 0}, {0, 10, 10}, {0.25f, 12.5f, 12.5f}, {1, 20, 20}, {3, 20, 40}};
    for (const auto &c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, c.t), c.lerp) << c.t;
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, c.t), c.unclamped) << c.t;
    }
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    // A reversed range works too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);  // no range: no division by zero
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
    // A negative maxDelta moves away from the target without limit, so 0 toward 10 by -2 gives -2.
    // A step larger than the gap lands on the target.
    const struct {
        float current, target, maxDelta, expected;
    } cases[] = {{0, 10, 3, 3}, {0, 10, 10, 10}, {0, 10, 30, 10}, {10, 0, 3, 7},    {10, 0, 30, 0},
                 {5, 5, 1, 5},  {0, 10, -2, -2}, {0, 1, -2, -2},  {-4, -10, 2, -6}, {0, 10, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathfTest, AngleFunctionsTakeTheShortWayRound) {
    // The difference is wrapped into -180..180, with a half turn from 0 to 180 staying positive.
    // From 0 to 190 it is 190 - 360 = -170, and whole turns drop out: 720 to 30 is 30.
    const struct {
        float from, to, delta;
    } deltas[] = {{0, 90, 90},    {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
                  {0, 190, -170}, {720, 30, 30}, {-30, 30, 60}};
    for (const auto &d : deltas) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(d.from, d.to), d.delta) << d.from << " " << d.to;
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, and the full
    // step gives 370, the same direction as 10.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);  // clamped to the target
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // Once the step covers the gap, the target is returned as given, so this is 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
}

TEST(MathfTest, RepeatAndPingPong) {
    // PingPong folds with a period of twice the length: 4 is 1 past the end at 3, so it comes back
    // to 2. Negative input wraps upward, so Repeat(-1, 3) is 2.
    const struct {
        float t, repeat, pingPong;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2.5f, 2.5f, 2.5f}, {3, 0, 3},          {4, 1, 2},
                 {6, 0, 0}, {7, 1, 1}, {-1, 2, 1},         {-3.5f, 2.5f, 2.5f}};
    for (const auto &c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, 3), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 3), c.pingPong) << c.t;
    }
    // Never reaches the length itself, even when rounding would put it there.
    EXPECT_LT(Mathf::Repeat(-1e-9f, 360), 360.0f);
}

TEST(MathfTest, SmoothStepEasesAndClamps) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershootAndRespectsMaxSpeed) {
    for (float smoothTime : {0.02f, 0.2f, 1.0f}) {
        // Velocity is read and updated by every call, so it must survive between frames and start
        // afresh for each smoothTime.
        float x = 0, velocity = 0;
        // 600 frames are ten seconds, ten times the longest smoothTime, enough to settle within
        // 1e-3.
        for (int frame = 0; frame < 600; ++frame) {
            x = Mathf::SmoothDamp(x, 10, velocity, smoothTime, Mathf::Infinity, 1.0f / 60.0f);
            ASSERT_LE(x, 10.0f) << "frame " << frame << " smoothTime " << smoothTime;
        }
        EXPECT_NEAR(x, 10.0f, 1e-3f) << smoothTime;
    }
    // Momentum left from chasing a target further away must not fling it past a nearer one.
    for (float initialVelocity : {5.0f, 50.0f, 500.0f}) {
        float y = 0, v = initialVelocity;
        for (int frame = 0; frame < 120; ++frame) {
            y = Mathf::SmoothDamp(y, 1, v, 0.5f, Mathf::Infinity, 0.05f);
            ASSERT_LE(y, 1.0f) << "frame " << frame << " initial velocity " << initialVelocity;
        }
    }
    float x = 0, velocity = 0;
    for (int frame = 0; frame < 10; ++frame) {
        const float before = x;
        // The target is far away, so the speed limit governs: 5 units per second over 0.1 s allows
        // at most 0.5 per step.
        x = Mathf::SmoothDamp(x, 1000, velocity, 0.1f, 5.0f, 0.1f);
        EXPECT_LE(x - before, 5.0f * 0.1f + 1e-4f) << frame;
    }
    // A zero time step must leave the value where it is, even with velocity left over from the
    // loop above.
    const float still = Mathf::SmoothDamp(3, 10, velocity, 0.3f, Mathf::Infinity, 0);
    EXPECT_EQ(still, 3.0f);
}

TEST(MathfTest, PowersOfTwo) {
    // Exact powers map to themselves, and zero or negative values give 1 as the next power without
    // counting as powers.
    const struct {
        int value;
        bool isPower;
        int next;
    } cases[] = {{0, false, 1},  {1, true, 1},     {2, true, 2},        {3, false, 4},
                 {64, true, 64}, {65, false, 128}, {1000, false, 1024}, {-8, false, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
    }
}

TEST(MathfTest, SignAndApproximately) {
    // Zero counts as positive, so Sign does not return 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the magnitude: a gap of 0.0005 passes at 1000, while 1e-6 next to
    // zero does not.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

}  // namespace
}  // namespace arena
