/*
 * Checks the vector arithmetic that movement code leans on, with equality first since most later
 * checks compare through it. The equality test runs for the 2, 3 and 4 component vectors, the rest
 * for Vector3 alone. Two groups call a function repeatedly and feed its result back in:
 * MoveTowards until it arrives, and SmoothDamp, whose velocity must be carried from one call to
 * the next. The others compare single calls with hand-worked values, including zero vectors and
 * out-of-range fractions.
 */
#include "platform/math/Vector3.h"

#include "platform/math/MathExpect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {
namespace {

// The same tolerance rule for every vector size: 1e-6 apart is equal, 1e-4 apart is not.
template <class V>
class VectorEqualityTest : public ::testing::Test {};

using VectorTypes = ::testing::Types<Vector2, Vector3, Vector4>;
TYPED_TEST_SUITE(VectorEqualityTest, VectorTypes);

TYPED_TEST(VectorEqualityTest, ToleratesRoundingButNotRealDifferences) {
    using V = TypeParam;
    // Takes the number of components from the size, which holds only while the vector is nothing
    // but packed floats.
    constexpr int kSize = sizeof(V) / sizeof(float);
    V base;
    // Gives components of -3.5, 996.5, 1996.5 and 2996.5, so every axis has its own float spacing.
    // At 996.5 an offset of 5e-6 vanishes in the addition and is skipped, while 1e-4 still moves
    // the value.
    for (int i = 0; i < kSize; ++i) base[i] = 1000.0f * static_cast<float>(i) - 3.5f;
    const struct {
        float offset;
        bool equal;
    } cases[] = {{0.0f, true},   {1e-6f, true},   {-1e-6f, true}, {5e-6f, true},
                 {1e-4f, false}, {-1e-4f, false}, {1.0f, false}};
    for (int axis = 0; axis < kSize; ++axis) {
        for (const auto &c : cases) {
            V moved = base;
            moved[axis] += c.offset;
            // Near 1000 a float step is 6e-5, so only judge the offsets that survive the addition.
            if (c.offset != 0.0f && moved[axis] == base[axis]) continue;
            EXPECT_EQ(moved == base, c.equal) << "axis " << axis << " offset " << c.offset;
            EXPECT_EQ(moved != base, !c.equal) << "axis " << axis << " offset " << c.offset;
        }
    }
    // Repeats the check next to zero, where a tolerance scaled by the operands would shrink to
    // nothing and tell 1e-6 from 0.
    V small;
    small[0] = 1e-6f;
    EXPECT_TRUE(small == V());
    small[0] = 1e-4f;
    EXPECT_FALSE(small == V());
}

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    // Follows the cycle right, up, forward: neighbours in that order give the third axis, and
    // swapping the operands flips the sign.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
}

struct MoveCase {
    Vector3 current, target;
    float maxDelta;
    Vector3 expected;
};

TEST(Vector3Test, MoveTowardsNeverOvershoots) {
    // The target (3, 4, 0) is 5 away, so a step of 2.5 covers half and ends at (1.5, 2, 0). A step
    // just over 5 must land on the target itself.
    const MoveCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},      {{0, 0, 0}, {10, 0, 0}, 10, {10, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, 25, {10, 0, 0}},    {{1, 1, 1}, {1, 1, 1}, 5, {1, 1, 1}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}}, {{0, 0, 0}, {3, 4, 0}, 5.0001f, {3, 4, 0}},
        {{2, 0, 0}, {0, 0, 0}, 0, {2, 0, 0}},       {{0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}},  // negative moves away
        {{1, 1, 1}, {1, 1, 1}, -2, {1, 1, 1}},      // no direction to flee along
        {{0, 0, 0}, {0.5f, 0, 0}, -1, {-1, 0, 0}},  // close targets are not snapped to when fleeing
    };
    for (const MoveCase &c : cases) {
        EXPECT_EQ(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(Vector3Test, MoveTowardsArrivesExactlyInSteps) {
    const Vector3 target(7.3f, -2.1f, 4.4f);
    Vector3 p(-1, 3, 0.5f);
    const float step = 0.7f;
    int steps = 0;
    // Equality is tolerant, so the loop ends on arrival within rounding; the cap keeps a step that
    // never arrives from hanging the run.
    while (p != target && steps < 100) {
        const Vector3 next = Vector3::MoveTowards(p, target, step);
        EXPECT_LE(Vector3::Distance(p, next), step + 1e-5f);
        EXPECT_LE(Vector3::Distance(next, target), Vector3::Distance(p, target) + 1e-6f);
        p = next;
        ++steps;
    }
    // The way is about 10.493 long, and 10.493 / 0.7 = 14.99, so 14 full steps and one shorter one
    // make 15.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(Vector3::Distance(Vector3(-1, 3, 0.5f), target) / step)));
    // Once there, further steps stay put instead of jittering around the target.
    EXPECT_EQ(Vector3::MoveTowards(p, target, step).x, target.x);
}

TEST(Vector3Test, LerpClampsTheFractionAndLerpUnclampedExtrapolates) {
    const Vector3 a(1, 2, 3), b(3, 6, -1);
    // b - a is (2, 4, -4), so t = 2 unclamped gives (1 + 4, 2 + 8, 3 - 8) = (5, 10, -5), while the
    // clamped form stays at b.
    const struct {
        float t;
        Vector3 clamped, unclamped;
    } cases[] = {
        {-1, a, {-1, -2, 7}}, {0, a, a}, {0.5f, {2, 4, 1}, {2, 4, 1}}, {1, b, b}, {2, b, {5, 10, -5}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Vector3::Lerp(a, b, c.t), c.clamped) << c.t;
        EXPECT_EQ(Vector3::LerpUnclamped(a, b, c.t), c.unclamped) << c.t;
    }
}

TEST(Vector3Test, AngleAndSignedAngle) {
    // Turning forward to right is positive about up, matching AngleAxis. The last row is a turn of
    // 0.001 radians, or 0.0573 degrees, which a float arc cosine would resolve poorly. A zero
    // vector has no direction and reports 0.
    const struct {
        Vector3 from, to;
        float angle;
        float signedAboutUp;
    } cases[] = {
        {Vector3::forward, Vector3::right, 90, 90},  {Vector3::right, Vector3::forward, 90, -90},
        {Vector3::right, Vector3::left, 180, 180},   {Vector3::right, Vector3(5, 0, 0), 0, 0},
        {Vector3(1, 0, 0), Vector3(1, 1, 0), 45, 0},  // turn about forward: no sign about up
        {Vector3::zero, Vector3::right, 0, 0},       {Vector3(1, 0, 0), Vector3(1, 0, 0.001f), 0.0572958f, -0.0572958f},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f) << c.from << " " << c.to;
        if (Vector3::Cross(c.from, c.to).y != 0.0f) {  // the sign about up is only defined for turns about it
            EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-4f)
                << c.from << " " << c.to;
        }
    }
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::up, Vector3::forward, Vector3::right), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::up, Vector3::forward, Vector3::left), -90, 1e-4f);
}

TEST(Vector3Test, ProjectionsSplitAVectorIntoTwoParts) {
    const Vector3 v(3, 4, -2);
    // The normals need not be unit length: for (0, 5, 0) the parts of v are still (0, 4, 0) and
    // (3, 0, -2).
    for (const Vector3 &n : {Vector3::up, Vector3(0, 5, 0), Vector3(1, 1, 1), Vector3(-2, 0.5f, 3)}) {
        const Vector3 along = Vector3::Project(v, n);
        const Vector3 across = Vector3::ProjectOnPlane(v, n);
        EXPECT_EQ(along + across, v) << n;
        EXPECT_NEAR(Vector3::Dot(across, n), 0.0f, 1e-5f) << n;
        EXPECT_NEAR(Vector3::Cross(along, n).magnitude(), 0.0f, 1e-5f) << n;
    }
    // With no direction to project on, the whole vector stays in the second part, so the two still
    // add up to v.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero), v);
}

TEST(Vector3Test, ClampMagnitudeOnlyShortens) {
    // The vector has length 5, so a limit of 2.5 halves it; limits of 5 and 50 leave it alone.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 5), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 50), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 0), Vector3::zero);
}

TEST(Vector3Test, ReflectMirrorsOffTheSurface) {
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
    // Reflecting takes away twice the part along the normal: the dot product is -2, so z becomes 2
    // - 4 = -2. Flipping the normal would give the same result.
    EXPECT_EQ(Vector3::Reflect(Vector3(0, 0, 2), Vector3::back), Vector3(0, 0, -2));
    EXPECT_EQ(Vector3::Reflect(Vector3(1, 0, 0), Vector3::up), Vector3(1, 0, 0));
}

TEST(Vector3Test, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    // The square of 1e-20 lies below the smallest normal float, so the length may be inexact or
    // zero; only a finite result is asked for.
    EXPECT_TRUE(IsFinite(Vector3(1e-20f, 0, 0).normalized()));
    EXPECT_NEAR(Vector3(0, -1e-3f, 1e-3f).normalized().magnitude(), 1.0f, 1e-6f);
    Vector3 v(0, 0, -8);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back);
}

TEST(Vector3Test, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    for (float smoothTime : {0.05f, 0.3f, 1.0f}) {
        const Vector3 start(0, 0, 0), target(4, -3, 12);
        // The velocity is updated by each call and must survive between frames, and it starts at
        // zero again for every smooth time.
        Vector3 p = start, velocity;
        // 600 frames of 1/60 s make 10 seconds, ten times the longest smooth time, which leaves
        // ample time to settle.
        for (int frame = 0; frame < 600; ++frame) {
            p = Vector3::SmoothDamp(p, target, velocity, smoothTime, Mathf::Infinity, 1.0f / 60.0f);
            // Never past the target along the line of travel.
            EXPECT_LE(Vector3::Dot(p - start, (target - start).normalized()), (target - start).magnitude() + 1e-4f);
        }
        EXPECT_TRUE(VectorNear(p, target, 1e-3f)) << smoothTime;
    }
    // Momentum toward the target must not carry past it.
    Vector3 fast(0, 0, 200), q;
    for (int frame = 0; frame < 60; ++frame) {
        q = Vector3::SmoothDamp(q, Vector3(0, 0, 1), fast, 0.5f, Mathf::Infinity, 0.05f);
        // At 200 units a second one step of 0.05 s would cover 10 units, yet the target is only 1
        // away.
        ASSERT_LE(q.z, 1.0f) << "frame " << frame;
    }
    // The speed limit holds for the whole vector, not per axis.
    Vector3 velocity;
    // A limit of 2 for 0.1 s allows 0.2 units in all; limiting x and y separately would allow
    // about 0.28 along the diagonal.
    const Vector3 p = Vector3::SmoothDamp(Vector3::zero, Vector3(100, 100, 0), velocity, 0.1f, 2.0f, 0.1f);
    EXPECT_LE(p.magnitude(), 2.0f * 0.1f + 1e-4f);
}

}  // namespace
}  // namespace arena
