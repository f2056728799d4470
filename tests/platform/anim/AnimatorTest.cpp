// The Animator: states, transitions on bools, returns at the end of one-shot states, layers, events.
#include "platform/anim/Animator.h"

#include "AnimRig.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

// Builds an Animator in code on a humanoid dummy and checks which state each layer is in, how
// bones blend and when events fire. The fixture adds the event log and the animator; a test then
// fills in parameters and layers, often swaps a clip, and only after that runs frames. Bones are
// named by their path from the dummy, and their yaw is the main evidence: most clips hold a fixed
// pose, so the angle tells which state or mix of states is showing. Where the time within a clip
// matters, a turning clip is used instead.
const std::string kArmR = "Hips/Spine/Chest/ArmR";
const std::string kLegL = "Hips/LegL";

class AnimatorTest : public ::testing::Test {
protected:
    TestScene t;
    SceneObject *dummy = nullptr;
    Animator *animator = nullptr;
    AnimEventLog *log = nullptr;

    void SetUp() override {
        dummy = &BuildHumanoid(t, "Dummy");
        log = &dummy->AddComponent<AnimEventLog>();
        animator = &dummy->AddComponent<Animator>();
    }
    float Yaw(const std::string &bone) const { return YawOf(*dummy, bone); }

    // Base layer: Idle (default, loops) and Walk on the "Walk" bool; a one-shot Wave.
    void UseIdleWalk() {
        animator->parameters = {{"Walk", false}};
        AnimatorLayer base;
        base.name = "Base";
        base.defaultState = "Idle";
        // The poses differ so that a yaw names its state: the arm is at 10, 20 or 80 and the leg
        // at 0 or 40. Tests reach these states by index, so their order matters: 0 Idle, 1 Walk, 2
        // Wave.
        base.states = {{"Idle", PoseClip("t/idle", 2.0f, true, {{kLegL, 0.0f}, {kArmR, 10.0f}})},
                       {"Walk", PoseClip("t/walk", 1.0f, true, {{kLegL, 40.0f}, {kArmR, 20.0f}})},
                       {"Wave", PoseClip("t/wave", 0.5f, false, {{kArmR, 80.0f}})}};
        // Wave has no transition of its own, so its way back to Idle is the return at the end of a
        // one-shot.
        base.transitions = {{"Idle", "Walk", "Walk", true}, {"Walk", "Idle", "Walk", false}};
        animator->layers = {base};
    }
    // Straight into Walk, with the bool that keeps it there.
    void StartWalking() {
        // Set before Play: with the bool still false, the Walk to Idle transition would lead
        // straight out again.
        animator->SetBool("Walk", true);
        animator->Play("Walk");
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPosesItsBones) {
    UseIdleWalk();
    t.RunFrames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(Yaw(kArmR), 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2.0f);
}

TEST_F(AnimatorTest, WalkBoolCrossFadesIdleToWalkAndBack) {
    UseIdleWalk();
    t.RunFrames(5);
    animator->SetBool("Walk", true);
    EXPECT_TRUE(animator->GetBool("Walk"));
    t.RunFrames(1);
    // While fading the current state is the one being left; the next is the one being entered.
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Walk"));
    const float early = Yaw(kLegL);
    // One frame is 1/60 s of a 0.15 s fade, about a ninth; an even blend from 0 to 40 would be
    // near 4.4. The bounds are wide, so the exact curve of the fade is left open.
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(early, 10.0f);
    t.RunFrames(4);  // 5/60 s into a 0.15 s fade
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_GT(Yaw(kLegL), early);
    EXPECT_LT(Yaw(kLegL), 35.0f);
    t.RunFrames(5);  // 10/60 s
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(Yaw(kLegL), 40.0f, 0.01f);

    animator->SetBool("Walk", false);
    t.RunFrames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Idle"));
    t.RunFrames(10);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(Yaw(kLegL), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, AOneShotStateReturnsToTheDefaultStateAtItsEnd) {
    UseIdleWalk();
    t.RunFrames(3);
    animator->Play("Wave");
    // 0.45 / 0.5 gives the normalized time of 0.9 expected below.
    t.RunFrames(27);  // 0.45 s of a 0.5 s clip
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Wave"));
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.9f, 0.01f);
    EXPECT_NEAR(Yaw(kArmR), 80.0f, 0.01f);
    // 31 frames in all are about 0.52 s, just past the clip's end, so the return fade has begun
    // but not finished.
    t.RunFrames(4);  // past the end: fading back
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Idle"));
    t.RunFrames(10);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(Yaw(kArmR), 10.0f, 0.01f);
}

TEST_F(AnimatorTest, APlayedStateStartsAtTheNormalizedTimeGiven) {
    UseIdleWalk();
    // A turning clip in place of the fixed pose, so that the yaw shows the time: halfway through a
    // turn to 60 is 30.
    animator->layers[0].states[1].clip = YawClip("t/turn", 1.0f, true, {kLegL}, 60.0f);
    animator->SetBool("Walk", true);
    animator->Play("Walk", 0, 0.5f);
    // With no time passing, the normalized time must read back just as it was given.
    t.scene().Tick(0.0f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR(Yaw(kLegL), 30.0f, 0.01f);
}

TEST_F(AnimatorTest, ABoneLeftByEveryStateFadesBackToItsRestPose) {
    UseIdleWalk();
    // Turned before the animator first runs, so that -15 is the rest pose. It differs from the 0
    // that Idle's usual clip would give, so the two can't be confused.
    dummy->transform().Find(kLegL)->SetLocalRotation(Quaternion::Euler(0, -15, 0));
    // This Idle leaves the leg out; with Walk gone, no state poses it any more.
    animator->layers[0].states[0].clip = PoseClip("t/idle-arms", 2.0f, true, {{kArmR, 10.0f}});
    StartWalking();
    t.RunFrames(2);
    EXPECT_NEAR(Yaw(kLegL), 40.0f, 0.01f);
    // The bool is cleared first, or the Idle to Walk transition would pull the animator back into
    // Walk.
    animator->SetBool("Walk", false);
    animator->CrossFade("Idle", 0.1f);
    // 0.05 s of a 0.1 s fade is about halfway from 40 to -15. Six frames more bring it to 0.15 s,
    // well past the end.
    t.RunFrames(3);
    const float mid = Yaw(kLegL);
    EXPECT_LT(mid, 40.0f);
    EXPECT_GT(mid, -15.0f);
    t.RunFrames(6);
    EXPECT_NEAR(Yaw(kLegL), -15.0f, 0.01f);
}

// ---- layers ---------------------------------------------------------------------------------------

struct LayerCase {
    const char *upperState;  // state of layer 1
    float upperWeight;
    float armR;  // expected yaws
    float legL;
};

void PrintTo(const LayerCase &c, std::ostream *os) { *os << c.upperState << " weight " << c.upperWeight; }

class AnimatorLayers : public AnimatorTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(AnimatorLayers, AHigherLayerOverridesOnlyTheBonesItAnimates) {
    UseIdleWalk();
    AnimatorLayer arms;
    arms.name = "Arms";
    arms.defaultState = "Empty";
    // The weight scales the whole layer, whichever of its states is playing.
    arms.weight = GetParam().upperWeight;
    arms.states = {{"Point", PoseClip("t/point", 1.0f, true, {{kArmR, 80.0f}})}};
    animator->layers.push_back(arms);
    StartWalking();
    animator->Play(GetParam().upperState, 1);
    t.RunFrames(3);
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName(GetParam().upperState));
    EXPECT_NEAR(Yaw(kArmR), GetParam().armR, 0.05f);
    EXPECT_NEAR(Yaw(kLegL), GetParam().legL, 0.05f);
}

// The base alone gives arm 20 and leg 40. At full weight Point replaces the arm's 20 with 80; at
// half weight the arm is 20 + 0.5 * (80 - 20) = 50; at weight 0 or in Empty the base shows
// unchanged. The leg stays at 40 throughout, as Point has no track for it.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorLayers,
                         ::testing::Values(LayerCase{"Point", 1.0f, 80.0f, 40.0f}, LayerCase{"Empty", 1.0f, 20.0f, 40.0f},
                                           LayerCase{"Point", 0.5f, 50.0f, 40.0f}, LayerCase{"Point", 0.0f, 20.0f, 40.0f}));

TEST_F(AnimatorTest, LayerMinusOneFindsTheLayerThatHasTheStateAndEmptyAlwaysExists) {
    UseIdleWalk();
    AnimatorLayer arms;
    arms.defaultState = "Empty";
    arms.states = {{"Throw", PoseClip("t/throw", 0.4f, false, {{kArmR, 70.0f}})}};
    animator->layers.push_back(arms);
    EXPECT_TRUE(animator->HasState(1, "Throw"));
    EXPECT_TRUE(animator->HasState(1, "Empty"));
    EXPECT_TRUE(animator->HasState(0, "Empty"));
    EXPECT_FALSE(animator->HasState(0, "Throw"));
    // There is no layer 2, and asking for one is answered with false.
    EXPECT_FALSE(animator->HasState(2, "Throw"));
    t.RunFrames(1);
    // Without a layer the state is searched for by name, so only layer 1 starts a fade and the
    // base is left alone.
    animator->CrossFade("Throw", 0.1f);
    t.RunFrames(1);
    EXPECT_TRUE(animator->IsInTransition(1));
    EXPECT_FALSE(animator->IsInTransition(0));
    t.RunFrames(8);
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Throw"));
    EXPECT_NEAR(Yaw(kArmR), 70.0f, 0.05f);
    t.RunSeconds(0.5f);  // the one-shot is over: the arms layer is back to Empty, the base shows through
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Empty"));
    EXPECT_NEAR(Yaw(kArmR), 10.0f, 0.05f);
}

// ---- events ---------------------------------------------------------------------------------------

TEST_F(AnimatorTest, EventsReachTheObjectOncePerPassWhateverTheFrameLength) {
    UseIdleWalk();
    auto walk = PoseClip("t/walk-steps", 1.0f, true, {{kLegL, 40.0f}});
    walk->AddEvent(0.0f, "AnimationMessage", "left");
    walk->AddEvent(0.5f, "AnimationMessage", "right");
    animator->layers[0].states[1].clip = walk;
    AnimPing &ping = dummy->AddComponent<AnimPing>();
    StartWalking();
    t.scene().Tick(0.1f);  // the start of the state counts
    EXPECT_EQ(log->args, std::vector<std::string>({"left"}));
    t.scene().Tick(2.5f);  // 0.1 -> 2.6 s: right, left, right, left, right
    // Left fires at 0, 1 and 2 s, right at 0.5, 1.5 and 2.5 s: three each after 2.6 s, five of
    // them in this one long step.
    EXPECT_EQ(log->Count("left"), 3);
    EXPECT_EQ(log->Count("right"), 3);
    t.scene().Tick(0.35f);  // 2.6 -> 2.95
    t.scene().Tick(0.1f);   // 2.95 -> 3.05: across the loop's end
    EXPECT_EQ(log->Count("left"), 4);
    EXPECT_EQ(log->Count("right"), 3);
    // 4 left and 3 right make 7.
    EXPECT_EQ(ping.pings, 7);  // a handler without an argument hears the same messages
    const std::vector<std::string> order = {"left", "right", "left", "right", "left", "right", "left"};
    EXPECT_EQ(log->args, order);
}

TEST_F(AnimatorTest, AOneShotEventFiresOnceThoughTheStateLingersInItsFadeOut) {
    UseIdleWalk();
    auto throwClip = PoseClip("t/throw", 0.5f, false, {{kArmR, 80.0f}});
    throwClip->AddEvent(0.25f, "AnimationMessage", "throw");
    throwClip->AddEvent(0.5f, "AnimationMessage", "done");
    animator->layers[0].states[2].clip = throwClip;
    // The second round shows that Play rearms the events. The log is never emptied, so the
    // expected count is the round number.
    for (int round = 1; round <= 2; ++round) {
        animator->Play("Wave");
        // One second covers the 0.5 s clip and its fade-out. "done" lies on the very end, where
        // the state waits while it fades, and must not repeat there.
        t.RunSeconds(1.0f);
        EXPECT_EQ(log->Count("throw"), round);
        EXPECT_EQ(log->Count("done"), round);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    }
}

// ---- bones ----------------------------------------------------------------------------------------

TEST_F(AnimatorTest, ABoneMadeAgainAfterItsDestructionIsFoundByItsPath) {
    UseIdleWalk();
    StartWalking();
    t.RunFrames(1);
    SceneObject &leg = dummy->transform().Find(kLegL)->gameObject();
    t.scene().Destroy(leg);
    // The frame lets the destruction take effect, and the animator runs it without the bone. The
    // reference "leg" must not be used from here on.
    t.RunFrames(1);
    EXPECT_EQ(dummy->transform().Find(kLegL), nullptr);
    // A new object with the same name under the same parent has the same path, so the animator has
    // to look the bone up again and not hold on to the old one.
    t.Create("LegL", &dummy->transform().Find("Hips")->gameObject());
    t.RunFrames(1);
    EXPECT_NEAR(Yaw(kLegL), 40.0f, 0.01f);
}

TEST_F(AnimatorTest, ADisabledAnimatorOrAnInactiveObjectIsNotAdvanced) {
    UseIdleWalk();
    animator->layers[0].states[1].clip = YawClip("t/turn", 1.0f, true, {kLegL}, 60.0f);
    StartWalking();
    t.RunFrames(6);
    const float before = animator->GetCurrentStateInfo(0).normalizedTime;
    animator->SetEnabled(false);
    t.RunFrames(6);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, before);
    // Enabled again before the object is made inactive, so that the second check rests on the
    // inactive object alone.
    animator->SetEnabled(true);
    dummy->SetActive(false);
    t.RunFrames(6);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, before);
    dummy->SetActive(true);
    t.RunFrames(6);
    // 6 frames are 0.1 s of a 1 s clip. Playback goes on from the held time, neither restarting
    // nor catching up on the 12 frames missed.
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, before + 0.1f, 1e-4f);
}

}  // namespace
}  // namespace arena
