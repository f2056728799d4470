// Hits and impacts: what a shot, a thrown block or a dropped piano does to the dummy, and how it gets up.
#include "PuppetArena.h"

#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace arena {
namespace {

using State = PuppetBehaviour::State;

// One row of the hit table. unpin and impulse go unchanged into the relay's Hit; floors is checked
// both ways, so a row with false fails if the dummy goes limp at all.
struct HitCase {
    const char *name;
    const char *muscle;
    float unpin;
    float impulse;   // N·s, from the camera's side (the dummy faces -z, so the push is along +z)
    bool floors;
};

// gtest picks this overload for its messages; without it the struct would be printed as raw bytes.
void PrintTo(const HitCase &c, std::ostream *os) { *os << c.name; }

const HitCase kHits[] = {
    {"PistolOnTheChest", "Spine", 0.3f, 80.0f, false},
    {"HardPistolOnTheChest", "Spine", 0.5f, 100.0f, false},
    {"PistolOnTheHead", "Head", 0.5f, 100.0f, false},
    {"PistolOnAShin", "LegLowL", 0.5f, 100.0f, false},
    {"PistolOnAnArm", "ArmLowR", 0.2f, 50.0f, false},
    {"ShotgunOnTheChest", "Spine", 1.0f, 300.0f, true},
    {"KickToTheHips", "Hips", 0.5f, 400.0f, true},
    {"CannonOnTheHead", "Head", 1.0f, 500.0f, true},
};

class PuppetHit : public ::testing::TestWithParam<HitCase> {};

// Strikes one muscle of a settled dummy, then watches for 150 steps of 0.02 s, which is 3 s. The
// fall is latched, since the dummy may be up again before the window ends.
TEST_P(PuppetHit, SmallHitsStaggerAndBigOnesFloorIt) {
    const HitCase &c = GetParam();
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(1.0f);
    const int m = a.Muscle(c.muscle);
    // The contact lies 8 cm from the centre of mass on the camera's side and 2 cm above it, so the
    // push along +z goes into the body.
    const Vector3 at = p.CenterOfMass(m) + Vector3(0, 0.02f, -0.08f);
    p.muscles[static_cast<size_t>(m)].rigidbody->gameObject().GetComponent<MuscleHitRelay>()->Hit(c.unpin, Vector3(0, 0, c.impulse), at);
    float sway = 0.0f;
    bool fell = false;
    for (int s = 0; s < 150; ++s) {
        a.Steps(1);
        sway = std::max(sway, p.TargetDistance(m));
        fell = fell || a.behaviour().state == State::Unpinned;
    }
    EXPECT_EQ(fell, c.floors);
    // Even a hit that does not floor it shows: the struck part is knocked well off its pose.
    EXPECT_GT(sway, 0.04f);
}

INSTANTIATE_TEST_SUITE_P(Table, PuppetHit, ::testing::ValuesIn(kHits),
                         [](const ::testing::TestParamInfo<HitCase> &i) { return std::string(i.param.name); });

// One thing dropped or thrown at the dummy. mass also identifies the box in the collision events,
// so it must differ from that of other bodies the dummy may touch.
struct DropCase {
    const char *name;
    float mass;
    float size;
    Vector3 from;      // relative to the dummy's feet
    Vector3 velocity;
    bool floors;
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

// The last term of each piano's height is half its edge: 1.8 + 2.0 + 0.5 puts the centre at 4.3 m
// and the underside at 3.8 m. The blocks start 1.5 m in front; at 16 m/s the centre covers that in
// about 0.09 s, or 5 steps.
const DropCase kDrops[] = {
    {"PianoOnTheHead", 300.0f, 1.0f, {0.0f, 1.8f + 2.0f + 0.5f, 0.0f}, {}, true},
    {"PianoOnALeftShoulder", 300.0f, 1.0f, {-0.3f, 1.6f + 2.0f + 0.5f, 0.1f}, {}, true},
    {"PianoOnARightShoulder", 300.0f, 0.8f, {0.3f, 1.6f + 2.0f + 0.4f, -0.1f}, {}, true},
    {"HardThrownBlock", 5.0f, 0.3f, {0.0f, 1.25f, -1.5f}, {0.0f, 0.5f, 16.0f}, true},
    {"GentlyThrownBlock", 5.0f, 0.3f, {0.0f, 1.25f, -1.5f}, {0.0f, 0.5f, 8.0f}, false},
};

class PuppetImpact : public ::testing::TestWithParam<DropCase> {};

TEST_P(PuppetImpact, HeavyThingsAlwaysFloorItAndAHardThrownBlockCan) {
    const DropCase &c = GetParam();
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    a.test().RunSeconds(1.0f);
    int collisions = 0;
    RigidBody *seen = nullptr;
    // Registered before the box exists, so its first contact is counted too. Comparing the masses
    // exactly works because Box() copies c.mass unchanged into the body.
    a.behaviour().onPostCollision.AddListener([&](MuscleCollision mc) {
        ++collisions;
        if (mc.otherBody && mc.otherBody->mass == c.mass) seen = mc.otherBody;
    });
    RigidBody &box = a.Box(c.mass, c.size, Vector3(0, 0, 4) + c.from, c.velocity);
    bool fell = false;
    for (int s = 0; s < 200; ++s) {
        a.Steps(1);
        fell = fell || a.behaviour().state == State::Unpinned;
    }
    EXPECT_EQ(fell, c.floors);
    EXPECT_GT(collisions, 0);
    EXPECT_EQ(seen, &box) << "the collision event names what struck";
}

INSTANTIATE_TEST_SUITE_P(Table, PuppetImpact, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<DropCase> &i) { return std::string(i.param.name); });

struct GetUpCase {
    const char *name;
    float push;            // N·s along +z (the dummy's back) or -z (its front)
    const char *getUpState;
};

void PrintTo(const GetUpCase &c, std::ostream *os) { *os << c.name; }

class PuppetGetUp : public ::testing::TestWithParam<GetUpCase> {};

// Floors the dummy, waits until it lies still, then times the way back to Normal. The direction of
// the push decides which side it lands on and so which clip is expected.
TEST_P(PuppetGetUp, LyingStillItGetsUpWithTheClipForHowItLiesWithinThreeSeconds) {
    const GetUpCase &c = GetParam();
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    PuppetBehaviour &b = a.behaviour();
    int lost = 0, regained = 0;
    b.onLoseBalance.AddListener([&] { ++lost; });
    b.onRegainBalance.AddListener([&] { ++regained; });
    a.test().RunSeconds(1.0f);
    const int chest = a.Muscle("Spine");
    p.Hit(chest, 1.0f, Vector3(0, 0, c.push), p.CenterOfMass(chest));
    ASSERT_GE(a.StepUntil([&] { return b.state == State::Unpinned; }, 50), 0);
    // This is when the stillness began, about 0.2 s before the call returns, so that wait counts
    // against the 3 s: still from 2.0 s, it has to be Normal by 5.0 s.
    const double rest = a.StepUntilResting(400);
    ASSERT_GE(rest, 0.0) << "it never came to rest";
    Animator *animator = p.targetRoot->gameObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    bool clip = false;
    // The predicate runs before each step and so doubles as a sampler. The clip flag is latched
    // because the get-up state may be over by the time Normal is reached.
    const int steps = a.StepUntil([&] {
        clip = clip || animator->GetCurrentStateInfo(0).IsName(c.getUpState);
        return b.state == State::Normal;
    }, 400);
    ASSERT_GE(steps, 0) << "it never stood up again";
    RecordProperty("rest_to_normal_s", std::to_string(a.scene().time() - rest));
    EXPECT_LE(a.scene().time() - rest, 3.0);
    EXPECT_TRUE(clip) << "expected " << c.getUpState;
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(regained, 1);
    // And it stands: pinned, on its feet, near its model.
    a.test().RunSeconds(1.0f);
    EXPECT_EQ(b.state, State::Normal);
    EXPECT_GT(p.CenterOfMass(0).y, 0.85f);
    EXPECT_LT(p.TargetDistance(0), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Table, PuppetGetUp,
                         ::testing::Values(GetUpCase{"KnockedOntoItsBack", 400.0f, "GetUpBack"},
                                           GetUpCase{"KnockedOntoItsFace", -400.0f, "GetUpFront"}),
                         [](const ::testing::TestParamInfo<GetUpCase> &i) { return std::string(i.param.name); });

TEST(PuppetHitEvents, APostHitCarriesTheHitAsItCameAndPinsComeBackOverTime) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(0.5f);
    MuscleHit heard;
    int hits = 0;
    a.behaviour().onPostHit.AddListener([&](MuscleHit h) {
        heard = h;
        ++hits;
    });
    const int arm = a.Muscle("ArmLowL");
    const Vector3 at = p.CenterOfMass(arm);
    p.muscles[static_cast<size_t>(arm)].rigidbody->gameObject().GetComponent<MuscleHitRelay>()->Hit(0.4f, Vector3(0, 0, 20), at);
    // No step runs between the hit and this check, so the event must fire inside Hit itself.
    // Stopping here keeps the checks below from reading a default MuscleHit.
    ASSERT_EQ(hits, 1);
    EXPECT_EQ(heard.muscleIndex, arm);
    EXPECT_FLOAT_EQ(heard.unpin, 0.4f);
    EXPECT_EQ(heard.force, Vector3(0, 0, 20));
    EXPECT_EQ(heard.position, at);
    // The struck arm lost the most pin, its neighbours less, the far side least.
    const float struck = p.muscles[static_cast<size_t>(arm)].pinWeight;
    const float parent = p.muscles[static_cast<size_t>(a.Muscle("ArmL"))].pinWeight;
    const float far = p.muscles[static_cast<size_t>(a.Muscle("FootR"))].pinWeight;
    EXPECT_LT(struck, parent);
    EXPECT_LT(parent, far);
    EXPECT_LT(far, 1.0f);
    a.test().RunSeconds(2.5f);
    for (const Muscle &m : p.muscles) EXPECT_FLOAT_EQ(m.pinWeight, 1.0f) << m.name << " regained";
}

// 99 and -1 lie past both ends of the muscle list. Each hit is as hard as the strongest row of the
// hit table, which floors the dummy, so staying Normal shows that neither landed on some other
// muscle.
TEST(PuppetHitEvents, AHitMeantForAMuscleItDoesNotHaveIsIgnored) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    a.puppet().Hit(99, 1.0f, Vector3(0, 0, 500), Vector3::zero);
    a.puppet().Hit(-1, 1.0f, Vector3(0, 0, 500), Vector3::zero);
    a.test().RunSeconds(0.5f);
    EXPECT_EQ(a.behaviour().state, State::Normal);
}

TEST(PuppetHitEvents, AHitAwayFromTheMusclePushesThroughItsCentreInsteadOfSpinningItWildly) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(0.5f);
    // Game code hits with the world origin as the position when it has none (particles, contact relays).
    const int foot = a.Muscle("FootL");
    // With unpin 0 the pins are left out of it. The speeds are read before any step, so they are
    // the hit's own effect: little spin together with over 5 m/s along the push.
    p.Hit(foot, 0.0f, Vector3(0, 0, 15), Vector3::zero);
    EXPECT_LT(p.muscles[static_cast<size_t>(foot)].rigidbody->angularVelocity().magnitude(), 1.0f);
    EXPECT_GT(p.muscles[static_cast<size_t>(foot)].rigidbody->velocity().z, 5.0f);
}

}  // namespace
}  // namespace arena
