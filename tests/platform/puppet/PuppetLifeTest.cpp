// Death, teleports, the kinematic mode and the angular-limits switch.
#include "PuppetArena.h"

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace arena {
namespace {

using State = PuppetBehaviour::State;

// Kills the dummy and checks it after every one of 3600 frames, so that even a brief recovery
// fails, then revives it and gives it 300 steps, 6 s, to stand.
TEST(PuppetLife, DeadItStaysLimpForAMinuteAndRevivedItGetsUp) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    PuppetBehaviour &b = a.behaviour();
    a.test().RunSeconds(0.5f);
    p.Kill();
    a.test().RunSeconds(0.1f);
    EXPECT_EQ(b.state, State::Unpinned);
    bool stayedDown = true;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        a.test().RunFrames(1);
        stayedDown = stayedDown && b.state == State::Unpinned && p.MeanPinWeight() == 0.0f;
    }
    EXPECT_TRUE(stayedDown);
    EXPECT_LT(p.CenterOfMass(0).y, 0.35f) << "a limp body lies on the ground";
    p.Resurrect();
    EXPECT_GE(a.StepUntil([&] { return b.state == State::Normal; }, 300), 0);
    a.test().RunSeconds(1.0f);
    EXPECT_GT(p.CenterOfMass(0).y, 0.85f);
}

// Writes the field directly, with no call to tell the puppet, so the change has to be picked up
// while the scene runs.
TEST(PuppetLife, SettingTheLifeStateFieldWorksLikeKill) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    a.test().RunSeconds(0.5f);
    a.puppet().state = PuppetState::Dead;
    a.test().RunSeconds(3.0f);
    EXPECT_EQ(a.behaviour().state, State::Unpinned);
    EXPECT_LT(a.puppet().CenterOfMass(0).y, 0.4f);
}

// One teleport and the condition the dummy is in beforehand; no row sets both knockedDown and
// kinematic.
struct TeleportCase {
    const char *name;
    Vector3 position;
    float yaw;
    bool knockedDown;
    bool kinematic;  // during an attack the muscles follow the animation exactly
};

void PrintTo(const TeleportCase &c, std::ostream *os) { *os << c.name; }

class PuppetTeleport : public ::testing::TestWithParam<TeleportCase> {};

// Puts the dummy into the row's condition, teleports it, checks the pose before any step runs, and
// then watches 2 s of physics for a leftover pull towards the old place.
TEST_P(PuppetTeleport, MovesTheWholeBodyAndItsModelWithoutFlingingIt) {
    const TeleportCase &c = GetParam();
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(1.0f);
    if (c.knockedDown) {
        p.Kill();
        a.test().RunSeconds(3.0f);
    }
    if (c.kinematic) {
        p.mode = Puppet::Mode::Kinematic;
        a.test().RunSeconds(0.2f);
    }
    const Transform &model = *p.targetRoot;
    // Where each body sits relative to the model, to be found again at the new place.
    std::vector<Vector3> local;
    // Stored in the model's frame, so the same numbers must come back after any move and turn: a
    // body 0.3 m in front of the model stays 0.3 m in front of it. This matters most for the dead
    // row, whose bodies have fallen away from the standing pose.
    for (const Muscle &m : p.muscles) local.push_back(model.InverseTransformPoint(m.rigidbody->transform().position()));
    const Quaternion rotation = Quaternion::Euler(0, c.yaw, 0);
    p.Teleport(c.position, rotation, true);
    EXPECT_LT(Vector3::Distance(model.position(), c.position), 1e-4f);
    EXPECT_LT(Quaternion::Angle(model.rotation(), rotation), 0.01f);
    for (size_t i = 0; i < local.size(); ++i)
        EXPECT_LT(Vector3::Distance(model.InverseTransformPoint(p.muscles[i].rigidbody->transform().position()), local[i]), 1e-3f)
            << p.muscles[i].name;
    float fastest = 0.0f;
    for (int s = 0; s < 100; ++s) {
        a.Steps(1);
        fastest = std::max(fastest, p.MaxSpeed());
    }
    RecordProperty("fastest_after_teleport", std::to_string(fastest));
    EXPECT_LT(fastest, 2.0f);
    EXPECT_LT(Vector3::Distance(p.CenterOfMass(0), model.position()), 1.0f);
    // The killed dummy stays limp after the move, so Normal can be expected just of the others.
    if (!c.knockedDown) {
        EXPECT_EQ(a.behaviour().state, State::Normal);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PuppetTeleport,
                         ::testing::Values(TeleportCase{"StandingAcrossTheArena", {3.0f, 0.0f, -2.0f}, 90.0f, false, false},
                                           TeleportCase{"StandingToTheOriginFacingForward", {0.0f, 0.0f, 0.0f}, 0.0f, false, false},
                                           TeleportCase{"LyingDead", {-2.0f, 0.0f, 6.0f}, 200.0f, true, false},
                                           TeleportCase{"KinematicMidAttack", {2.0f, 0.0f, 5.0f}, 180.0f, false, true}),
                         [](const ::testing::TestParamInfo<TeleportCase> &i) { return std::string(i.param.name); });

// Compares two links of one chain, bodies against their target bones and bones against the walk
// clip, which together show that the bodies follow the animation.
TEST(PuppetLife, KinematicMusclesSitExactlyOnTheAnimatedBones) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(0.5f);
    p.mode = Puppet::Mode::Kinematic;
    Animator &animator = *p.targetRoot->gameObject().GetComponent<Animator>();
    animator.SetBool("Walk", true);
    a.test().RunSeconds(0.5f);  // through the fade into walking
    // The walk is picked by index, so the name check below catches a change in the order of the
    // states.
    const AnimationClip &walk = *animator.layers[0].states[1].clip;
    ASSERT_EQ(walk.name(), "dummy/walk");
    float worstBody = 0.0f, worstBone = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        a.test().RunFrames(1);
        for (const Muscle &m : p.muscles) {
            EXPECT_TRUE(m.rigidbody->isKinematic);
            const Transform &body = m.rigidbody->transform();
            worstBody = std::max(worstBody, Vector3::Distance(body.position(), m.target->position()));
            // Metres and radians share one maximum, so the 1e-3 limit means 1 mm of distance or
            // about 0.06 degrees of turn.
            worstBody = std::max(worstBody, Quaternion::Angle(body.rotation(), m.target->rotation()) * Mathf::Deg2Rad);
        }
        // The bones carry exactly what the walk clip says at the animator's time.
        const AnimatorStateInfo info = animator.GetCurrentStateInfo(0);
        ASSERT_TRUE(info.IsName("Walk"));
        // normalizedTime counts whole loops, and its fraction is the place within the clip: 2.25
        // with a length of 1.2 s gives 0.25 * 1.2 = 0.3 s.
        const float t = (info.normalizedTime - std::floor(info.normalizedTime)) * info.length;
        for (const BoneTrack &track : walk.tracks()) {
            Quaternion q;
            ASSERT_TRUE(track.SampleRotation(t, q));
            const Transform *bone = AnimationClip::FindBone(*p.targetRoot, track.path);
            ASSERT_NE(bone, nullptr);
            worstBone = std::max(worstBone, Quaternion::Angle(bone->localRotation(), q) * Mathf::Deg2Rad);
        }
    }
    EXPECT_LT(worstBody, 1e-3f);
    EXPECT_LT(worstBone, 1e-3f);
    // Back to active, it takes over from the animated pose without a jolt and stays up.
    p.mode = Puppet::Mode::Active;
    animator.SetBool("Walk", false);
    float fastest = 0.0f;
    for (int s = 0; s < 100; ++s) {
        a.Steps(1);
        fastest = std::max(fastest, p.MaxSpeed());
    }
    for (const Muscle &m : p.muscles) EXPECT_FALSE(m.rigidbody->isKinematic);
    EXPECT_LT(fastest, 3.0f);
    EXPECT_EQ(a.behaviour().state, State::Normal);
}

TEST(PuppetLife, TheAngularLimitsSwitchFreesTheJointsAndPutsTheirLimitsBack) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(0.2f);
    // A reference to the live joint, so the reads further down see the limits come back.
    const ConfigurableJoint &knee = *p.muscles[static_cast<size_t>(a.Muscle("LegLowL"))].joint;
    ASSERT_EQ(knee.angularXMotion, JointMotion::Limited);
    p.angularLimits = false;
    a.test().RunSeconds(0.1f);
    for (const Muscle &m : p.muscles) {
        if (!m.joint.Get()) continue;
        EXPECT_EQ(m.joint->angularXMotion, JointMotion::Free) << m.name;
        EXPECT_EQ(m.joint->angularZMotion, JointMotion::Free) << m.name;
    }
    a.test().RunSeconds(1.0f);
    EXPECT_EQ(a.behaviour().state, State::Normal) << "the muscles hold the pose without the limits";
    p.angularLimits = true;
    a.test().RunSeconds(0.1f);
    EXPECT_EQ(knee.angularXMotion, JointMotion::Limited);
    // Restoring the motion mode alone is not enough; the limit's value must have survived the time
    // it was switched off.
    EXPECT_FLOAT_EQ(knee.highAngularXLimit, 145.0f);
}

TEST(PuppetLife, UnpinnedByCodeItGoesLimpAndWithoutCanGetUpItStaysDown) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    PuppetBehaviour &b = a.behaviour();
    a.test().RunSeconds(0.5f);
    int lost = 0;
    b.onLoseBalance.AddListener([&] { ++lost; });
    // What the grab does: limp, and held down while it holds.
    b.SetState(State::Unpinned);
    // No step runs between the two lines, so the behaviour has no chance to start getting up
    // before the flag is cleared.
    b.canGetUp = false;
    // 10 s is far more than the 3 s in which a resting dummy is otherwise back on its feet, so it
    // is the flag that keeps it down.
    a.test().RunSeconds(10.0f);
    // Unpinning by code raises the event as a fall does, once and not again while it stays down.
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(b.state, State::Unpinned);
    b.canGetUp = true;
    // Setting the flag back is enough: it rises without a further call, within 400 steps or 8 s.
    EXPECT_GE(a.StepUntil([&] { return b.state == State::Normal; }, 400), 0);
}

// Game code may destroy a body part at any time (a limb torn off mid-drag): the puppet stops driving
// that muscle and the ones hanging from it, keeps the rest standing, and answers hits and questions
// about the lost ones without touching what is gone.
struct LostPartCase {
    const char *name;
    Puppet::Mode mode;
    bool bone;  // the bone goes instead of the body
};

void PrintTo(const LostPartCase &c, std::ostream *os) { *os << c.name; }

class PuppetLostPart : public ::testing::TestWithParam<LostPartCase> {};

TEST_P(PuppetLostPart, TheLimbAndWhatHangsFromItStopTheRestStaysDriven) {
    const LostPartCase &c = GetParam();
    LogCapture log;
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    p.mode = c.mode;
    a.test().RunSeconds(1.0f);
    const int arm = a.Muscle("ArmL");
    const int hand = a.Muscle("ArmLowL");
    ASSERT_EQ(p.ParentOf(hand), arm);
    for (int i = 0; i < p.muscleCount(); ++i) ASSERT_TRUE(p.IsMuscleDriven(i)) << p.muscles[i].name;

    SceneObject &doomed = c.bone ? p.muscles[arm].target->gameObject() : p.muscles[arm].rigidbody->gameObject();
    a.scene().Destroy(doomed);
    a.test().RunFrames(1);
    p.Hit(arm, 1.0f, Vector3(0.0f, 0.0f, 5.0f), p.CenterOfMass(arm));
    p.Hit(hand, 1.0f, Vector3(0.0f, 0.0f, 5.0f), p.CenterOfMass(hand));
    a.test().RunSeconds(2.0f);

    EXPECT_FALSE(p.IsMuscleDriven(arm));
    EXPECT_FALSE(p.IsMuscleDriven(hand)) << "it hangs from the lost muscle";
    for (int i = 0; i < p.muscleCount(); ++i)
        if (i != arm && i != hand) {
            EXPECT_TRUE(p.IsMuscleDriven(i)) << p.muscles[i].name;
        }
    EXPECT_GT(p.CenterOfMass(0).y, 0.85f) << "the rest still stands";
    EXPECT_TRUE(std::isfinite(p.MaxSpeed()));
    EXPECT_TRUE(std::isfinite(p.Velocity().y));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(log.CountContaining({"muscle ArmL ", "no longer driven"}), 1);
    EXPECT_EQ(log.CountContaining({"muscle ArmLowL ", "no longer driven"}), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PuppetLostPart,
                         ::testing::Values(LostPartCase{"BodyWhileActive", Puppet::Mode::Active, false},
                                           LostPartCase{"BodyWhileKinematic", Puppet::Mode::Kinematic, false},
                                           LostPartCase{"BoneWhileActive", Puppet::Mode::Active, true}),
                         [](const ::testing::TestParamInfo<LostPartCase> &info) { return std::string(info.param.name); });

TEST(PuppetLife, WithoutItsHipsThePuppetStopsAndNothingFails) {
    LogCapture log;
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(0.5f);
    a.scene().Destroy(p.muscles[0].rigidbody->gameObject());
    a.test().RunSeconds(1.0f);
    p.Hit(1, 1.0f, Vector3(0.0f, 0.0f, 5.0f), p.CenterOfMass(1));
    p.Teleport(Vector3(1.0f, 0.0f, 4.0f), Quaternion::identity, true);
    a.test().RunSeconds(1.0f);
    for (int i = 0; i < p.muscleCount(); ++i) EXPECT_FALSE(p.IsMuscleDriven(i)) << p.muscles[i].name;
    EXPECT_TRUE(std::isfinite(p.MaxSpeed()));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
}  // namespace arena
