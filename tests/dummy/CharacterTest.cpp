// The dummy controller on the real arena: health and its bar, the slide after a hit, the walk back to
// its place, rage points, the nearest muscle and which damage counts.
#include "dummy/Character.h"
#include "game/GameQueries.h"

#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/AnimationTask.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/Text.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

// Each test gets its own arena, started at stage 0 and run for one second before the body begins.
// A failed ASSERT in SetUp makes GoogleTest skip the body, so the accessors below, which
// dereference without a check, are reached only with a started game.
class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        a.game().StartGame(0);
        a.RunSeconds(1.0f);
    }
    Character &dummy() { return a.dummy(); }
    RigidBody &body() { return *dummy().rb; }
    Transform &model() { return *dummy().CharacterModel; }

    ArenaGame a;
};

TEST_F(CharacterTest, HealthDrivesTheBarAndTheLabelAndStopsAtZero) {
    const float full = a.game().stages[0].dummy_health;
    ASSERT_TRUE(dummy().healthBar && dummy().healthLabel);
    EXPECT_EQ(dummy().healthLabel->text, std::to_string(static_cast<int>(full)) + "hp");
    EXPECT_FLOAT_EQ(dummy().healthBar->fraction(), 1.0f);
    // The odd 0.4 tells rounding from truncation: with a full health of 100, say, the value is
    // 49.6, the label must read 50hp and a plain cast would give 49hp. The bar keeps the unrounded
    // share, 0.496.
    dummy().SetHealth(full / 2.0f - 0.4f);
    EXPECT_NEAR(dummy().healthBar->fraction(), 0.5f - 0.4f / full, 1e-5f);
    EXPECT_TRUE(dummy().healthBar->animating()) << "the bar slides to its value";
    EXPECT_EQ(dummy().healthLabel->text, std::to_string(static_cast<int>(std::lround(full / 2.0f - 0.4f))) + "hp");
    // Overshooting below zero must clamp rather than store -7, and reaching zero also ends the
    // stage: the game state turns to success inside this same call, with no frame run in between.
    dummy().SetHealth(-7.0f);
    EXPECT_EQ(dummy().health(), 0.0f);
    EXPECT_EQ(dummy().healthLabel->text, "0hp");
    EXPECT_FLOAT_EQ(dummy().healthBar->fraction(), 0.0f);
    EXPECT_EQ(a.game().state, GameState::success);
}

struct SlideCase {
    const char *name;
    float bodyX, bodyZ;
    float hitX;
    Vector3 expected;  // velocity change from rest, with hitDirection (0.7, 0.5, 9) and multipliers (2, 3)
};

TEST_F(CharacterTest, AHitSlidesTheDummyAwayFromTheHitAndBackFromTheEdges) {
    const SlideCase cases[] = {
        {"near the right edge", 4.0f, 0.0f, 9.0f, {-7.0f, 0.5f, 3.0f}},
        {"near the left edge", -4.0f, 0.0f, -9.0f, {7.0f, 0.5f, 3.0f}},
        {"hit from the right", 0.0f, 0.0f, 1.0f, {-6.4f, 0.5f, 3.0f}},
        {"hit from the left", 0.0f, 0.0f, -1.0f, {6.4f, 0.5f, 3.0f}},
        {"hit dead centre", 0.0f, 0.0f, 0.0f, {0.7f, 0.5f, 3.0f}},
        {"exactly on the edge line", 3.55f, 0.0f, 9.0f, {0.7f, 0.5f, 3.0f}},
        {"close to the camera", 0.0f, -2.0f, 1.0f, {-6.4f, 0.5f, -5.0f}},
    };
    for (const SlideCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one body, so position and velocity are both reset; a velocity left from
        // the previous row would be mixed into the next result. The height is kept as it is, and
        // no frame runs before the velocity is read, so physics can't alter it.
        body().transform().SetPosition(Vector3(c.bodyX, body().transform().position().y, c.bodyZ));
        body().SetVelocity(Vector3::zero);
        dummy().SlideOnHit(Vector3(c.hitX, 1.0f, 0.0f), Vector3(0.7f, 0.5f, 9.0f), 2.0f, 3.0f);
        const Vector3 v = body().velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
}

TEST_F(CharacterTest, AFallenDummyNeitherSlidesNorTakesGatedDamage) {
    dummy().puppet->SetState(PuppetBehaviour::State::Unpinned);
    body().SetVelocity(Vector3::zero);
    dummy().SlideOnHit(Vector3(1, 1, 0), Vector3(1, 0, 0), 1.0f, 1.0f);
    EXPECT_EQ(body().velocity(), Vector3::zero);
    const float before = dummy().health();
    dummy().ApplyDamage(5.0f);
    EXPECT_EQ(dummy().health(), before);

    const GameQueries::Query previous = GameQueries::SetGrabQuery([] { return true; });
    dummy().ApplyDamage(5.0f);
    EXPECT_EQ(dummy().health(), before - 5.0f) << "a grabbed dummy is hurt whatever its state";
    GameQueries::SetGrabQuery(previous);
}

// The order inside PuppetBalance(false) is what counts: aborting the list fires OnTaskListFinish,
// whose bindings restart the reaction timer, so the timer has to be paused after the abort. The
// other way round it would run on while the dummy lies.
TEST_F(CharacterTest, LosingBalanceStopsTheReactionAndHoldsTheTimerUntilItStandsAgain) {
    Timer &timer = *dummy().reactionTimer;
    ActionManager &actions = *dummy().actionManager;
    // A reaction that lasts: a long taunt, performed and aborted as the scene's tasks are.
    SceneObject &taunt = a.scene().CreateObject("LongTaunt", &actions.transform());
    ActionTask &task = taunt.AddComponent<ActionTask>();
    AnimationTask &performer = taunt.AddComponent<AnimationTask>();
    performer.state = "Taunt";
    performer.duration = 30.0f;
    task.OnStartTask.AddListener([&] { performer.Perform(); });
    task.OnStopTask.AddListener([&] { performer.Abort(); });
    a.RunFrames(1);
    actions.taskList = {Ref<ActionTask>(&task)};
    actions.StartTaskSequence();
    timer.PauseTimer();
    // Half a second into a 30 second taunt the list is surely still executing, so the loss of
    // balance below has something to abort.
    a.RunSeconds(0.5f);
    ASSERT_TRUE(actions.inExecution);
    int finished = 0;
    actions.OnTaskListFinish.AddListener([&] { ++finished; });
    dummy().PuppetBalance(false);
    EXPECT_FALSE(actions.inExecution);
    EXPECT_EQ(finished, 1) << "the aborted task reports its failure";
    EXPECT_TRUE(timer.pause) << "the end of the list restarted the timer, losing balance holds it";
    // A held timer subtracts nothing, so the value after two seconds is compared exactly. Once
    // balance returns it counts down again from the same value; the 0.02 allowed there is little
    // more than one frame of 1/60 s.
    const float left = timer.timer;
    a.RunSeconds(2.0f);
    EXPECT_EQ(timer.timer, left);
    dummy().PuppetBalance(true);
    a.RunSeconds(0.5f);
    EXPECT_NEAR(timer.timer, left - 0.5f, 0.02f);
}

// Speed is measured as distance over time along z, once from 3.0 and once from 0.8, to show that
// the walk home has two paces: 1.62 times walkSpeed when far and plain walkSpeed when near.
TEST_F(CharacterTest, AKnockedBackDummyWalksHomeFasterWhenFarAndFacesTheCameraThere) {
    Animator &animator = *dummy().animator;
    MeshRenderer *marker = dummy().targetPoint->GetChild(0)->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(marker, nullptr);
    // Both the running list and the timer that would start the next one are stopped, since a
    // reaction could interrupt the walk and spoil the measured speeds.
    dummy().actionManager->StopTaskSequence();
    dummy().reactionTimer->PauseTimer();
    a.RunFrames(1);
    // The whole dummy, ragdoll and model, as a hard hit leaves it.
    dummy().puppetController()->Teleport(Vector3(0.0f, 0.0f, 3.0f), model().rotation(), true);
    // One frame passes before the start position is read, so the jump of the teleport itself is
    // not counted as walking.
    a.RunFrames(1);
    const float z0 = model().position().z;
    // The dummy has to remain in the far range for this whole half second; if it slowed down on
    // the way, the average would fall below 1.62 times walkSpeed.
    a.RunSeconds(0.5f);
    const float farSpeed = (z0 - model().position().z) / 0.5f;
    EXPECT_NEAR(farSpeed, 1.62f * dummy().walkSpeed, 0.1f);
    EXPECT_TRUE(animator.GetBool("Walk"));
    EXPECT_TRUE(marker->enabled());

    dummy().puppetController()->Teleport(Vector3(0.0f, 0.0f, 0.8f), model().rotation(), true);
    a.RunFrames(1);
    const float z1 = model().position().z;
    a.RunSeconds(0.25f);
    EXPECT_NEAR((z1 - model().position().z) / 0.25f, dummy().walkSpeed, 0.1f);

    // Arrival is one condition with several effects: the walk animation stops, the marker on the
    // target point is hidden and the model turns to targetAngleY.
    a.RunSeconds(2.0f);
    EXPECT_LE(model().position().z, 0.01f);
    EXPECT_FALSE(animator.GetBool("Walk"));
    EXPECT_FALSE(marker->enabled());
    EXPECT_NEAR(model().eulerAngles().y, dummy().targetAngleY, 0.5f);
}

// A spell's animation holds the dummy in place; the clip's last event lets it walk again.
TEST_F(CharacterTest, ASpellAnimationStopsTheWalkUntilItsClipEnds) {
    dummy().actionManager->StopTaskSequence();
    for (Timer *t : a.scene().FindObjectsOfType<Timer>()) t->PauseTimer();  // no reaction's end lets it walk
    a.RunFrames(1);
    dummy().emoteAnim = "Fireball";
    dummy().emoteLayer = 0;
    dummy().PlaySpellAnimation();
    EXPECT_FALSE(dummy().canWalk);
    // The two checks bracket the end of the 1.8 s clip, at 1.0 s and at 2.0 s. The walk is given
    // back by the clip and not by PlaySpellAnimation returning.
    a.RunSeconds(1.0f);
    EXPECT_FALSE(dummy().canWalk) << "the fireball takes 1.8 s";
    a.RunSeconds(1.0f);
    EXPECT_TRUE(dummy().canWalk);
}

// The 150 points are cut to 100 at once. Thirty seconds later 70 are left, a loss of one point per
// second, and it goes on in the menu where no stage is being played. The tolerance of 0.05 is
// about three frames of decay.
TEST_F(CharacterTest, RagePointsCapAndDecayInEveryState) {
    dummy().AddRagePoints(150.0f);
    EXPECT_EQ(dummy().RageLevel, 100.0f);
    a.game().GoToMenu();
    a.RunSeconds(30.0f);
    EXPECT_NEAR(dummy().RageLevel, 70.0f, 0.05f);
}

TEST_F(CharacterTest, TheNearestMuscleMustBeStrictlyWithinTheThreshold) {
    ASSERT_FALSE(dummy().musclesBroadcaster.empty());
    MuscleHitRelay *head = nullptr;
    for (auto &m : dummy().musclesBroadcaster)
        if (m->gameObject().name == "Head") head = m.Get();
    ASSERT_NE(head, nullptr);
    const Vector3 at = head->transform().position();
    // From 0.02 above the head with a reach of 0.5, the answer must be the closest muscle, not
    // merely the first one found within reach.
    EXPECT_EQ(dummy().GetNearMuscle(at + Vector3(0, 0.02f, 0), 0.5f), head);
    EXPECT_EQ(dummy().GetNearMuscle(at + Vector3(0, 3, 0), 3.0f), nullptr) << "exactly at the threshold is not within";
    EXPECT_EQ(dummy().GetNearMuscle(at + Vector3(0, 30, 0), 1.0f), nullptr);
}

// The map includes the root of the model itself, not only the bones below it, and its values point
// at the live transforms, so the entry for the root is the same object as CharacterModel.
TEST_F(CharacterTest, TheBoneMapKnowsEveryBoneOfTheModelByName) {
    for (const char *bone : {"CharacterModel", "Hips", "Spine"}) EXPECT_TRUE(dummy().modelBonesDict.count(bone)) << bone;
    EXPECT_EQ(dummy().modelBonesDict.at("CharacterModel"), &model());
}

}  // namespace
}  // namespace arena
