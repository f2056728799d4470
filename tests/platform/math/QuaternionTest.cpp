/*
 * Pins down the rotation conventions: left-handed axes, degrees, and Euler turns applied z, then
 * x, then y. The first tests fix what AngleAxis and Euler do to the axes, and later ones use those
 * two as the yardstick for look rotations, interpolation, stepping and inverses. A break in
 * AngleAxis or Euler therefore shows up in many tests at once, and the axis table is the place to
 * look first. Quaternions compare as rotations, so q and its negation count as equal, and both
 * vector and quaternion comparisons allow for rounding.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/MathExpect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

namespace arena {
namespace {

struct RotatedAxis {
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

// Hand-derived from the left-handed axes; the mixed rows tell the Euler order apart (z, then x, then y).
TEST(QuaternionTest, RotatesAxesAsTheLeftHandedConventionSays) {
    const RotatedAxis cases[] = {
        {Quaternion::AngleAxis(90, Vector3::up), Vector3::forward, Vector3::right},
        {Quaternion::AngleAxis(90, Vector3::right), Vector3::up, Vector3::forward},
        {Quaternion::AngleAxis(90, Vector3::forward), Vector3::up, Vector3::left},
        {Quaternion::AngleAxis(-90, Vector3::up), Vector3::forward, Vector3::left},
        {Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},
        {Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
        {Quaternion::Euler(0, 90, 0), Vector3::forward, Vector3::right},
        {Quaternion::Euler(0, 180, 0), Vector3::right, Vector3::left},
        // z before y: roll turns up to left, then yaw turns left to forward (y first would give left).
        {Quaternion::Euler(0, 90, 90), Vector3::up, Vector3::forward},
        // z before x: roll turns up to left, pitch leaves left alone (x first would give forward).
        {Quaternion::Euler(90, 0, 90), Vector3::up, Vector3::left},
        // x before y: pitch leaves right alone, yaw turns it to back (y first would give up).
        {Quaternion::Euler(90, 90, 0), Vector3::right, Vector3::back},
    };
    // Sines and cosines of 90 degrees leave tiny residues in the components, which the tolerant
    // vector equality absorbs.
    for (const auto &c : cases) {
        EXPECT_EQ(c.rotation * c.input, c.expected) << "rotation " << c.rotation << " of " << c.input;
    }
}

TEST(QuaternionTest, EulerComposesYawPitchRoll) {
    // Besides plain angles these hold negative ones, a pitch close to 90 and turns beyond 360, so
    // Euler may not rely on reduced input.
    const std::array<Vector3, 5> angles = {Vector3(30, 40, 50), Vector3(-70, 10, 200), Vector3(89, -45, 5),
                                           Vector3(0, 0, 0), Vector3(400, 725, -33)};
    // Lies on none of the three axes, so each of the turns moves it and a wrong order cannot hide.
    const Vector3 probe(0.3f, -1.2f, 2.5f);
    for (const Vector3 &e : angles) {
        const Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        // The rightmost factor acts first, so this product rolls about z, then pitches about x,
        // then yaws about y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_EQ(q, composed) << e;
        EXPECT_EQ(Quaternion::Euler(e), q) << e;
        // Applying the three turns one by one to a vector must agree with the product.
        const Vector3 stepwise =
            Quaternion::AngleAxis(e.y, Vector3::up) *
            (Quaternion::AngleAxis(e.x, Vector3::right) * (Quaternion::AngleAxis(e.z, Vector3::forward) * probe));
        EXPECT_TRUE(VectorNear(q * probe, stepwise, 1e-4f)) << e;
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripAwayFromTheGimbalLock) {
    // x within [0, 90) or (270, 360): the pitch range eulerAngles() reports.
    const Vector3 angles[] = {
        {0, 0, 0},        {10, 20, 30},    {45, 0, 0},     {0, 270, 0},          {0, 0, 180}, {300, 45, 200},
        {80, 350, 10},    {280, 100, 359}, {15, 180, 90},  {359, 359, 359},      {1, 1, 1},   {60, 300, 120},
        {330, 5, 270.5f}, {85, 0, 0},      {275, 190, 45}, {0.25f, 0.5f, 0.75f},
    };
    for (const Vector3 &e : angles) {
        // Away from pitch 90 and 270 a rotation has a single triple with the pitch in this range,
        // so the angles themselves can be compared and not just the rotations.
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Compare on the circle, so 359.9999 and 0 count as close.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 2e-3f)
                << "axis " << i << " of " << e << " came back as " << back;
        }
    }
}

TEST(QuaternionTest, EulerAnglesAlwaysRebuildTheSameRotationAndStayBelow360) {
    // Includes pitch beyond 90 (reported as another triple), the gimbal lock and tiny negative turns.
    const Vector3 angles[] = {
        {120, 30, 40},   {90, 30, 0},     {90, 30, 40},   {270, 10, 50},  {-90, 0, 0},
        {180, 0, 0},     {-1e-4f, 0, 0},  {0, -1e-4f, 0}, {0, 0, -1e-4f}, {-1e-6f, -1e-6f, -1e-6f},
        {200, 200, 200}, {-30, -60, -90},
    };
    for (const Vector3 &e : angles) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 out = q.eulerAngles();
        // The upper bound is strict. Wrapping -1e-6 by adding 360 rounds to exactly 360 in float,
        // whose step there is about 3e-5, so a plain addition would break the range.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f) << e;
            EXPECT_LT(out[i], 360.0f) << e;
        }
        // At pitch 90 yaw and roll turn about the same line, so many triples describe one
        // rotation. The test therefore compares where forward and up end up; two directions are
        // enough to fix a rotation.
        const Quaternion rebuilt = Quaternion::Euler(out);
        EXPECT_TRUE(VectorNear(rebuilt * Vector3::forward, q * Vector3::forward, 1e-3f)) << e << " -> " << out;
        EXPECT_TRUE(VectorNear(rebuilt * Vector3::up, q * Vector3::up, 1e-3f)) << e << " -> " << out;
    }
    // The negated quaternion is the same rotation and must report the same angles.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(VectorNear(Quaternion(-q.x, -q.y, -q.z, -q.w).eulerAngles(), q.eulerAngles(), 1e-3f));
}

struct LookCase {
    Vector3 forward;
    Vector3 up;
};

// GoogleTest finds this overload through the namespace of the type and uses it to describe a
// failing row.
void PrintTo(const LookCase &c, std::ostream *os) { *os << "forward " << c.forward << " up " << c.up; }

class QuaternionLookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(QuaternionLookRotationTest, PointsZAlongForwardAndYAsNearUpAsPossible) {
    const LookCase c = GetParam();
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_NEAR(Length(q), 1.0f, 1e-5f);
    // Forward must be met exactly, while up is only a hint that settles the roll.
    EXPECT_EQ(q * Vector3::forward, c.forward.normalized());
    // Takes out the part of up that lies along forward. For forward (0, -3, 1) and up (0, 1, 0)
    // this leaves (0, 0.1, 0.3), or about (0, 0.316, 0.949) once normalised.
    const Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
    EXPECT_EQ(q * Vector3::up, expectedUp);
    // A rotation, not a mirror: right = up x forward.
    EXPECT_EQ(q * Vector3::right, Vector3::Cross(expectedUp, c.forward.normalized()));
}

// No row has forward parallel to up, because the projected up would vanish and leave nothing to
// compare with. Parallel pairs are covered by LookRotationSurvivesDegenerateInput. Lengths other
// than 1 are included on purpose for both vectors.
INSTANTIATE_TEST_SUITE_P(
    Directions, QuaternionLookRotationTest,
    ::testing::Values(LookCase{Vector3::forward, Vector3::up}, LookCase{Vector3::right, Vector3::up},
                      LookCase{Vector3::back, Vector3::up}, LookCase{Vector3::left, Vector3::up},
                      LookCase{Vector3(1, 1, 1), Vector3::up}, LookCase{Vector3(0, -3, 1), Vector3::up},
                      LookCase{Vector3(5, 0.1f, -2), Vector3(0, 10, 0)}, LookCase{Vector3::forward, Vector3::right},
                      LookCase{Vector3::up, Vector3::back}, LookCase{Vector3(-1, 2, 3), Vector3(0.2f, 1, -0.3f)}));

TEST(QuaternionTest, LookRotationMatchesKnownTurns) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right), Quaternion::AngleAxis(90, Vector3::up));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::back), Quaternion::AngleAxis(180, Vector3::up));
    // Straight down is parallel to the world's up, so the roll has to come from a fallback. This
    // row fixes it: local up ends along world forward, as a pitch of 90 leaves it.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward, Vector3::left), Quaternion::Euler(0, 0, 90));
}

TEST(QuaternionTest, LookRotationSurvivesDegenerateInput) {
    // A zero forward gives no direction to look in, so the result is identity whatever up says.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero, Vector3::right), Quaternion::identity);
    // In these pairs up says nothing about the roll, being parallel to forward or zero. Only the
    // parts that stay defined are checked: finite values, unit length and the forward direction.
    const Vector3 parallel[][2] = {{Vector3::up, Vector3::up},
                                   {Vector3::down, Vector3::up},
                                   {Vector3(0, 7, 0), Vector3::up},
                                   {Vector3::right, Vector3(-3, 0, 0)},
                                   {Vector3::forward, Vector3::zero}};
    for (const auto &p : parallel) {
        const Quaternion q = Quaternion::LookRotation(p[0], p[1]);
        ASSERT_TRUE(IsFinite(q)) << p[0] << " up " << p[1];
        EXPECT_NEAR(Length(q), 1.0f, 1e-5f);
        EXPECT_EQ(q * Vector3::forward, p[0].normalized()) << p[0] << " up " << p[1];
    }
}

TEST(QuaternionTest, FromToRotationTurnsFromOntoTo) {
    // For opposite vectors the cross product is zero and any perpendicular axis would do, so the
    // rows right to left, up to down and (1, 2, 3) to its negation check where the vector lands,
    // not which axis was used.
    const Vector3 pairs[][2] = {
        {Vector3::forward, Vector3::right},      {Vector3::up, Vector3(1, 1, 0)},
        {Vector3(2, 0, 0), Vector3(0, 0, -5)},   {Vector3::right, Vector3::right},
        {Vector3::right, Vector3::left},         {Vector3::up, Vector3::down},
        {Vector3(1, 2, 3), Vector3(-1, -2, -3)}, {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
    };
    for (const auto &p : pairs) {
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        ASSERT_TRUE(IsFinite(q)) << p[0] << " -> " << p[1];
        EXPECT_EQ(q * p[0].normalized(), p[1].normalized()) << p[0] << " -> " << p[1];
        // An equal angle shows that the turn is the shortest one; an extra twist about the target
        // direction would still land correctly but make the rotation larger.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(p[0], p[1]), 1e-3f);
    }
    // A zero vector has no direction to turn from, so nothing is rotated.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionTest, SlerpFollowsTheShortArcAndClampsT) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up));
    // Beyond 0 to 1 the clamped form stops at the ends, while the unclamped one keeps turning at
    // the same rate: t = 2 doubles 90 to 180 degrees, and t = -1 gives -90.
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
    EXPECT_EQ(Quaternion::Slerp(a, b, -1.0f), a);
    EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up));
    EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, -1.0f), Quaternion::AngleAxis(-90, Vector3::up));
    // -b is the same rotation; going through it must not take the 270 degree way round.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_EQ(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    // At one half a normalised linear blend meets the spherical one by symmetry; at other
    // fractions the two differ, so only the midpoint is compared.
    EXPECT_EQ(Quaternion::Lerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    // Nearly equal inputs take the linear path; the result must still be a unit rotation between them.
    const Quaternion c = Quaternion::AngleAxis(0.01f, Vector3::right);
    EXPECT_EQ(Quaternion::Slerp(a, c, 0.5f), Quaternion::AngleAxis(0.005f, Vector3::right));
}

TEST(QuaternionTest, LerpIsNormalisedAndClamped) {
    const Quaternion a = Quaternion::AngleAxis(-60, Vector3::forward);
    const Quaternion b = Quaternion::AngleAxis(60, Vector3::forward);
    // The fractions below 0 and above 1 must be clamped, or the result could lie outside the 120
    // degrees between a and b.
    for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 0.9f, 1.0f, 3.0f}) {
        const Quaternion q = Quaternion::Lerp(a, b, t);
        // A plain componentwise blend is shorter than 1 between the ends: halfway between these
        // two it has length cos(30) = 0.87, so the result has to be normalised.
        EXPECT_NEAR(Length(q), 1.0f, 1e-5f) << t;
        const float angleFromA = Quaternion::Angle(a, q);
        EXPECT_GE(angleFromA, 0.0f);
        EXPECT_LE(angleFromA, 120.0f + 1e-3f) << t;
    }
    EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity);
    EXPECT_EQ(Quaternion::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Quaternion::Lerp(a, b, 3.0f), b);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutPassingTheTarget) {
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::up);
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 30), Quaternion::AngleAxis(30, Vector3::up));
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 90), to);
    // A step larger than what is left ends on the target instead of swinging past it.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 500), to);
    // With no angle left there is nothing to divide the step by, and the target must still come
    // back.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 10), to);
    Quaternion q = Quaternion::Euler(10, 200, -40);
    const Quaternion target = Quaternion::Euler(-30, 15, 80);
    float previous = Quaternion::Angle(q, target);
    // A hundred steps of 7 degrees cover 700, far more than the 180 that can separate two
    // rotations, so the cap only matters if progress stalls.
    for (int i = 0; i < 100 && previous > 0.0f; ++i) {
        q = Quaternion::RotateTowards(q, target, 7.0f);
        const float now = Quaternion::Angle(q, target);
        // Each step has to close its full 7 degrees, or all that is left when that is less: with 5
        // remaining the bound is 5 - 5 plus the slack of 0.01.
        EXPECT_LE(now, previous - Mathf::Min(7.0f, previous) + 1e-2f) << "step " << i;
        previous = now;
    }
    EXPECT_EQ(q, target);
}

TEST(QuaternionTest, AngleIsTheTurnBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    // A turn of 270 counts as 90 the other way, so results stay within 0 to 180. The 0.01 row
    // guards small angles: the cosine of half that angle rounds to 1 in float, and a plain arc
    // cosine of it would give 0.
    const Case cases[] = {
        {Quaternion::identity, Quaternion::AngleAxis(90, Vector3::up), 90},
        {Quaternion::AngleAxis(30, Vector3::right), Quaternion::AngleAxis(-30, Vector3::right), 60},
        {Quaternion::identity, Quaternion::AngleAxis(180, Vector3::forward), 180},
        {Quaternion::identity, Quaternion::AngleAxis(270, Vector3::forward), 90},
        {Quaternion::identity, Quaternion::AngleAxis(0.01f, Vector3::up), 0.01f},
        {Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30), 0},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-3f) << c.a << " " << c.b;
        // Swapping the two rotations must not change the angle or its sign.
        EXPECT_NEAR(Quaternion::Angle(c.b, c.a), c.degrees, 1e-3f);
    }
}

TEST(QuaternionTest, ToAngleAxisInvertsAngleAxis) {
    // 200 and 359 must come back as given, not as 160 or 1 about the reversed axis. The
    // unnormalised axes show that AngleAxis accepts any length and that the unit axis is what
    // returns.
    const struct {
        float degrees;
        Vector3 axis;
    } cases[] = {{90, Vector3::up}, {45, Vector3(1, 1, 0)}, {200, Vector3(0.3f, -1, 2)}, {359, Vector3::forward}};
    for (const auto &c : cases) {
        float degrees = 0;
        Vector3 axis;
        Quaternion::AngleAxis(c.degrees, c.axis).ToAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
        EXPECT_EQ(axis, c.axis.normalized());
    }
    // Identity turns by nothing, so its axis is arbitrary, yet callers still get a unit vector.
    // Starting from -1 shows that the angle is really written.
    float degrees = -1;
    Vector3 axis;
    Quaternion::identity.ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Vector3 v(1, -2, 0.5f);
    for (const Vector3 &e : {Vector3(10, 20, 30), Vector3(-80, 170, 5), Vector3(0, 0, 0)}) {
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
        EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v);
    }
    // Inverse also copes with a non-unit quaternion.
    const Quaternion scaled(0, 0, 0, 2);
    // For w = 2 the inverse is the conjugate divided by the squared length: 2 / 4 = 0.5, and 2 *
    // 0.5 = 1.
    EXPECT_EQ(Quaternion::Inverse(scaled) * scaled, Quaternion::identity);
}

TEST(QuaternionTest, EqualityMeansSameRotation) {
    const Quaternion q = Quaternion::Euler(30, 60, 90);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // A turn of 0.01 degrees still counts as equal and one of 1 degree does not, so the threshold
    // lies between them. Checks that need a finer measure use Quaternion::Angle with an explicit
    // tolerance.
    EXPECT_TRUE(q == q * Quaternion::AngleAxis(0.01f, Vector3::up));
    EXPECT_FALSE(q == q * Quaternion::AngleAxis(1.0f, Vector3::up));
    EXPECT_TRUE(q != Quaternion::identity);
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    // Quarter turns about different axes do not commute, so the same input vector tells the two
    // products apart.
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right);
    // pitch first: forward -> down, then yaw keeps down.
    EXPECT_EQ((yaw * pitch) * Vector3::forward, Vector3::down);
    // yaw first: forward -> right, then pitch keeps right.
    EXPECT_EQ((pitch * yaw) * Vector3::forward, Vector3::right);
}

}  // namespace
}  // namespace arena
