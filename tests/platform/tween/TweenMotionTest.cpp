/*
 * Plays rotations, shakes and punches on single objects and checks the pose on the way as well as
 * at the end. The tests tick a scene of their own rather than the fixture's, so cases in a table
 * do not share time or objects. Shakes draw on the global Random state, which the fixture seeds
 * before each test and ShakeTrail seeds again for each trail.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/MathExpect.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace arena {
namespace {

using TweenMotionTest = TweenFixture;

// One roll about z. Fast takes the shorter arc, so 0 to 270 passes -45 and ends at -90;
// FastBeyond360 covers every degree, so 90 to -270 turns back by 360 and reads 0 after a quarter.
struct RotateCase {
    const char *name;
    RotateMode mode;
    float startZ;
    float toZ;
    std::vector<std::pair<float, float>> expectedZ;  // (fraction of the 2 s turn, roll in degrees)
};

// A pose 720 degrees on looks the same as the start, so the end alone cannot tell two turns from
// none. The points in between do: an eighth of 720 is 90.
TEST_F(TweenMotionTest, LocalRotateTurnsTheShortWayOrCountsDegrees) {
    const RotateCase cases[] = {
        {"two full turns", RotateMode::FastBeyond360, 0.0f, 720.0f,
         {{0.125f, 90.0f}, {0.375f, 270.0f}, {0.5f, 360.0f}, {0.625f, 450.0f}, {0.875f, 630.0f}, {1.0f, 720.0f}}},
        {"a full turn back", RotateMode::FastBeyond360, 90.0f, -270.0f,
         {{0.25f, 0.0f}, {0.5f, -90.0f}, {1.0f, -270.0f}}},
        {"short way to 270", RotateMode::Fast, 0.0f, 270.0f, {{0.5f, -45.0f}, {1.0f, -90.0f}}},
        {"720 is already there", RotateMode::Fast, 0.0f, 720.0f, {{0.25f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}}},
    };
    for (const RotateCase &c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        Transform &t = local.CreateObject("Spinner").transform();
        t.SetLocalEulerAngles({0.0f, 0.0f, c.startZ});
        Tweens::LocalRotate(t, {0.0f, 0.0f, c.toZ}, 2.0f, c.mode).SetEase(Ease::Linear);
        int frame = 0;
        for (const auto &[fraction, z] : c.expectedZ) {
            // `frame` carries on from the previous point, so the fractions in a case must rise.
            // The 2 s turn is 120 frames, which puts 0.125 at frame 15.
            for (const int target = static_cast<int>(std::lround(fraction * 120.0f)); frame < target; ++frame)
                local.Tick(kFrame);
            // Measured as the angle between orientations, because -90 and 270 are the same pose
            // but differ as Euler numbers.
            EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Euler(0.0f, 0.0f, z)), 0.05f)
                << "at " << fraction << " the roll reads " << t.localEulerAngles().z << ", expected " << z;
        }
    }
}

// The swing limits are in the units of the property that the case moves: distance for position and
// scale, degrees for rotation.
struct RestCase {
    const char *name;
    std::function<void(Transform &)> start;
    float minSwing;  // the pose must leave the start by at least this much on the way
    float maxSwing;  // and never by more
};

// Takes the largest departure among the three properties. A case moves one of them, so the mixed
// units do not compete, and an unwanted change in another can still push the result over the
// limit.
float Swing(const Transform &t, const Vector3 &position, const Quaternion &rotation, const Vector3 &scale) {
    return std::max({Vector3::Distance(t.localPosition(), position), Quaternion::Angle(t.localRotation(), rotation),
                     Vector3::Distance(t.localScale(), scale)});
}

TEST_F(TweenMotionTest, ShakesAndPunchSwingAndComeBackExactlyToTheStart) {
    // The upper limits follow from the strengths: a punch of 1 on three axes has length sqrt(3),
    // about 1.732, just below 1.74, while the position shake must stay within 1 overall.
    const RestCase cases[] = {
        {"shake position", [](Transform &t) { Tweens::ShakePosition(t, 0.5f, {1.0f, 1.0f, 1.0f}); }, 0.5f,
         1.0f + 1e-4f},
        {"shake rotation", [](Transform &t) { Tweens::ShakeRotation(t, 0.5f, {20.0f, 20.0f, 20.0f}); }, 10.0f, 35.0f},
        {"punch scale", [](Transform &t) { Tweens::PunchScale(t, {1.0f, 1.0f, 1.0f}, 0.5f); }, 1.2f, 1.74f},
    };
    for (const RestCase &c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        Transform &t = local.CreateObject("Jolted").transform();
        const Vector3 position(1.0f, 2.0f, 3.0f);
        const Quaternion rotation = Quaternion::Euler(10.0f, 20.0f, 30.0f);
        const Vector3 scale(2.0f, 2.0f, 2.0f);
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(scale);
        // Read back after storing, so the final comparison is with what the transform really held
        // and not with the quaternion passed in.
        const Quaternion storedRotation = t.localRotation();
        c.start(t);
        float widest = 0.0f;
        // Half a second is 30 frames. These 29 collect the swing, and the tick after the loop is
        // the one that must land on the start.
        for (int i = 0; i < 29; ++i) {
            local.Tick(kFrame);
            widest = std::max(widest, Swing(t, position, rotation, scale));
        }
        EXPECT_GE(widest, c.minSwing);
        EXPECT_LE(widest, c.maxSwing);
        local.Tick(kFrame);
        EXPECT_EQ(t.localPosition().x, position.x);
        EXPECT_EQ(t.localPosition().y, position.y);
        EXPECT_EQ(t.localPosition().z, position.z);
        EXPECT_EQ(t.localScale().x, scale.x);
        EXPECT_EQ(t.localScale().y, scale.y);
        EXPECT_EQ(t.localScale().z, scale.z);
        for (float q : {t.localRotation().x - storedRotation.x, t.localRotation().y - storedRotation.y,
                        t.localRotation().z - storedRotation.z, t.localRotation().w - storedRotation.w})
            EXPECT_NEAR(q, 0.0f, 1e-6f);
    }
}

// Records one position per frame of a 1 s shake, so entry i is the pose after i + 1 frames and the
// last entry is the resting pose. The object starts at the origin, which makes each entry the
// shake's offset itself. Seeding comes first because the tween draws from the global generator.
std::vector<Vector3> ShakeTrail(std::uint32_t seed, Vector3 strength, int vibrato, float randomness) {
    Random::InitState(seed);
    Scene local;
    Transform &t = local.CreateObject("Trail").transform();
    Tweens::ShakePosition(t, 1.0f, strength, vibrato, randomness);
    std::vector<Vector3> trail;
    for (int i = 0; i < 60; ++i) {
        local.Tick(1.0f / 60.0f);
        trail.push_back(t.localPosition());
    }
    return trail;
}

// The same seed must repeat to the last bit. The other seed need not differ in all 60 frames,
// since both trails end at rest on the same point.
TEST_F(TweenMotionTest, ShakeRepeatsFromTheSeed) {
    const auto first = ShakeTrail(11u, {1.0f, 1.0f, 1.0f}, 10, 90.0f);
    const auto again = ShakeTrail(11u, {1.0f, 1.0f, 1.0f}, 10, 90.0f);
    const auto other = ShakeTrail(12u, {1.0f, 1.0f, 1.0f}, 10, 90.0f);
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].y, again[i].y);
        EXPECT_EQ(first[i].z, again[i].z);
        if (first[i] != other[i]) ++differing;
    }
    EXPECT_GT(differing, 40);
}

// Counts reversals along x. With one axis and randomness 0 the path is a line, so a change in the
// sign of the step is a turn.
TEST_F(TweenMotionTest, ShakeTurnsVibratoTimesASecondAndFades) {
    for (int vibrato : {4, 10}) {
        SCOPED_TRACE(vibrato);
        // One shaken axis and no randomness: a plain back-and-forth along x.
        const auto trail = ShakeTrail(3u, {1.0f, 0.0f, 0.0f}, vibrato, 0.0f);
        int turns = 0;
        float lastStep = 0.0f;
        float early = 0.0f, late = 0.0f;
        Vector3 previous = Vector3::zero;
        for (std::size_t i = 0; i < trail.size(); ++i) {
            const Vector3 &p = trail[i];
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_EQ(p.z, 0.0f);
            EXPECT_LE(std::fabs(p.x), 1.0f + 1e-5f);
            const float step = p.x - previous.x;
            // Frames without movement are skipped and `lastStep` is kept, so a pause at a peak
            // still counts as one turn: steps 0.3, 0, -0.2 give one.
            if (step != 0.0f) {
                if (lastStep != 0.0f && (step > 0.0f) != (lastStep > 0.0f)) ++turns;
                lastStep = step;
            }
            previous = p;
            // With 60 entries the first quarter is 0 to 14 and the last starts at 45; comparing
            // their peaks shows the fade.
            if (i < trail.size() / 4)
                early = std::max(early, std::fabs(p.x));
            else if (i >= trail.size() * 3 / 4)
                late = std::max(late, std::fabs(p.x));
        }
        EXPECT_NEAR(turns, vibrato, 1);
        EXPECT_GT(early, 0.6f);
        EXPECT_GT(early, late);
    }
}

// Scale starts at 1 and is punched by 0.5, so the peak may not pass 1.5. With elasticity 1 the
// swing back must go below 0.75, more than half the punch on the other side; with 0 it must not
// drop below the start, apart from rounding.
TEST_F(TweenMotionTest, PunchElasticityDecidesHowFarItSwingsBackPastTheStart) {
    for (float elasticity : {1.0f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        Scene local;
        Transform &t = local.CreateObject("Punched").transform();
        Tweens::PunchScale(t, {0.5f, 0.5f, 0.0f}, 1.0f, 5, elasticity);
        float highest = 1.0f, lowest = 1.0f;
        for (int i = 0; i < 60; ++i) {
            local.Tick(kFrame);
            highest = std::max(highest, t.localScale().x);
            lowest = std::min(lowest, t.localScale().x);
            // The punch has no z part, so z must not change even by rounding.
            EXPECT_EQ(t.localScale().z, 1.0f);
        }
        EXPECT_GT(highest, 1.4f);
        EXPECT_LE(highest, 1.5f);
        if (elasticity > 0.0f) {
            EXPECT_LT(lowest, 0.75f);
        } else {
            EXPECT_GE(lowest, 1.0f - 1e-6f);
        }
        EXPECT_EQ(t.localScale(), Vector3::one);
    }
}

}  // namespace
}  // namespace arena
