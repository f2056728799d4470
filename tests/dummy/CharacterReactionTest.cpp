// The dummy's fighting tasks on the real arena, run through the sequencer as the stages run them:
// throws that cost the player what arrives, hits that stop a throw, the teleport, the dodge, the rage
// task, the pause while the dummy lies on the ground, and the scene faults its data can have.
#include "ReactionArena.h"
#include "app/HeadlessRunner.h"

#include "dummy/ActionManager.h"
#include "dummy/Character.h"
#include "dummy/CharacterReaction.h"
#include "dummy/RageBehaviour.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "game/UISplatEffect.h"
#include "impact/AttackObject.h"
#include "impact/DisableMeshTimer.h"
#include "interaction/MoveObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Validator.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/MuscleHit.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace arena {
namespace {

// An object marked for destruction can still be reached through throwObj until it is really
// removed, so it counts as nothing held.
SceneObject *Held(ReactionArena &r) {
    SceneObject *o = r.reaction().throwObj.Get();
    return o && !o->destroyPending() ? o : nullptr;
}

// Looks at the direct parent only. A released projectile has no parent, so it is in neither hand.
bool InHand(const SceneObject &o, const char *hand) {
    const Transform *parent = o.transform().parent();
    return parent && parent->gameObject().name == hand;
}

/// Index of the template in `list` that `copy` was made from, or -1.
int TemplateIndex(const std::vector<Template> &list, const SceneObject &copy) {
    // A copy is recognised by its name alone, the template root's name plus "(Clone)". If two
    // entries shared a root name, the first would be returned.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].prototype() && copy.name == list[i].prototype()->name + "(Clone)") return static_cast<int>(i);
    return -1;
}

// fmod keeps the sign of its input, so a negative remainder is moved up by a full turn: -90
// becomes 270, and -450 first becomes -90, then 270.
float YawOf(const Transform &t) {
    float y = std::fmod(t.eulerAngles().y, 360.0f);
    return y < 0.0f ? y + 360.0f : y;
}

// ---- the throw ----

struct ThrowCase {
    int stage;
    int projectile;  // entry of throwObjects_Low that stage throws
};

// Follows one attack through its phases: turn to the camera, spawn in the hand, release, flight,
// arrival, shake and completion. Each wait has its own time limit, so a failure shows which phase
// broke.
TEST(CharacterReaction, AnAttackCostsThePlayerWhatArrivesWithACameraShake) {
    for (const ThrowCase c : {ThrowCase{0, 0}, ThrowCase{2, 1}}) {
        SCOPED_TRACE("stage index " + std::to_string(c.stage));
        ReactionArena r(c.stage);
        ASSERT_TRUE(r.a.started());
        // The rest position is taken before the attack, because the hit moves the camera and every
        // later distance is measured from this point.
        const Vector3 rest = r.camera().position();
        const float before = r.playerHealth();
        r.StartList({"Attack"});
        EXPECT_TRUE(r.animator().GetCurrentStateInfo(0).IsName("Attack"));
        EXPECT_FALSE(r.a.dummy().canWalk);
        const Vector3 look = r.reaction().lookAtPos;
        // Only x and z are compared with the camera; the height of the look point is left open.
        EXPECT_NEAR(look.x, rest.x, 1e-4f);
        EXPECT_NEAR(look.z, rest.z, 1e-4f);
        const Vector3 facing = r.model().forward();
        const Vector3 toCamera = (look - r.model().position()).normalized();
        // A dot product of 0.999 between unit vectors allows an angle of about 2.6 degrees.
        EXPECT_GT(Vector3::Dot(facing, toCamera), 0.999f) << "the dummy turns to the camera to throw";

        // A negative result from RunUntil means that the condition did not come true within the
        // time limit, here half a second.
        ASSERT_GE(r.RunUntil([&] { return Held(r) != nullptr; }, 0.5f), 0.0f) << "nothing was put in the hand";
        SceneObject &thrown = *Held(r);
        EXPECT_EQ(TemplateIndex(r.reaction().throwObjects_Low, thrown), c.projectile);
        EXPECT_TRUE(InHand(thrown, "SpawnHandR"));
        // Copied while the projectile exists, since landing removes it and the health check comes
        // after that.
        const float damage = thrown.GetComponent<AttackObject>()->damage;
        ASSERT_GT(damage, 0.0f);

        // Losing its parent is the sign of release: while held, the projectile hangs under the
        // hand object.
        ASSERT_GE(r.RunUntil([&] { return thrown.transform().parent() == nullptr; }, 1.5f), 0.0f) << "never thrown";
        float gap = Vector3::Distance(thrown.transform().position(), rest);
        r.a.RunFrames(3);
        EXPECT_LT(Vector3::Distance(thrown.transform().position(), rest), gap) << "it flies at the camera";
        EXPECT_EQ(r.playerHealth(), before) << "no harm before it arrives";

        ASSERT_GE(r.RunUntil([&] { return r.playerHealth() != before; }, 1.5f), 0.0f) << "it never arrived";
        EXPECT_FLOAT_EQ(r.playerHealth(), before - damage);
        // A shake passes back through its centre, so the largest offset over 20 frames is kept.
        // The position on one chosen frame could happen to be near rest.
        float shaken = 0.0f;
        for (int i = 0; i < 20; ++i) {
            r.a.RunFrames(1);
            shaken = std::max(shaken, Vector3::Distance(r.camera().position(), rest));
        }
        EXPECT_GT(shaken, 0.02f) << "the hit shakes the camera";
        ASSERT_GE(r.RunUntil([&] { return r.listsFinished() == 1; }, 1.0f), 0.0f);
        EXPECT_TRUE(r.lastListCompleted()) << "ThrowFinish completes the attack";
        EXPECT_TRUE(r.a.dummy().canWalk);
        // Leaves time for the shake to die down, and for a second hit from the same throw to show
        // up in the health check.
        r.a.RunSeconds(0.6f);
        EXPECT_LT(Vector3::Distance(r.camera().position(), rest), 1e-3f) << "the shake ends where it began";
        EXPECT_FLOAT_EQ(r.playerHealth(), before - damage) << "one throw, one hit";
    }
}

struct StagePickCase {
    int stage;
    // The exact set is compared, so a projectile that should not come at this stage fails the test
    // just as a missing one does.
    std::set<int> entries;  // of throwObjects_Low that may come
};

TEST(CharacterReaction, TheStageDecidesWhichAttackProjectileComes) {
    for (const StagePickCase &c : {StagePickCase{0, {0}}, StagePickCase{1, {0, 1}}, StagePickCase{5, {1}}}) {
        SCOPED_TRACE("stage index " + std::to_string(c.stage));
        ReactionArena r(c.stage);
        ASSERT_TRUE(r.a.started());
        std::set<int> seen;
        // Stage index 1 must show both entries. If the two were equally likely, 24 draws would
        // miss one of them about once in eight million runs.
        for (int i = 0; i < 24; ++i) {
            // The message is sent by hand in place of the animation, which gives many draws
            // without playing an attack for each.
            r.reaction().AnimationMessage("SpawnHandR");
            SceneObject *held = Held(r);
            ASSERT_NE(held, nullptr);
            seen.insert(TemplateIndex(r.reaction().throwObjects_Low, *held));
            // Without removing the object and running a frame, the next message would reuse what
            // is held and draw nothing new.
            r.a.scene().Destroy(*held);
            r.a.RunFrames(1);
        }
        EXPECT_EQ(seen, c.entries);
    }
}

struct SpawnCase {
    const char *message;
    const char *hand;
    // Selects the list the object must come from: throwObjectsRage when true, throwObjects_Low
    // otherwise.
    bool rage;
};

// One arena serves every case, so each must leave the hands empty for the next.
TEST(CharacterReaction, SpawnMessagesPutTheRightKindInTheRightHandAndReuseWhatIsHeld) {
    // Both rage messages end in the right hand, even the one whose name ends in L; only the plain
    // messages choose a side.
    const SpawnCase cases[] = {
        {"SpawnHandR", "SpawnHandR", false},
        {"SpawnHandL", "SpawnHandL", false},
        {"RageSpawnHandR", "SpawnHandR", true},
        {"RageSpawnHandL", "SpawnHandR", true},
    };
    ReactionArena r(3);
    ASSERT_TRUE(r.a.started());
    for (const SpawnCase &c : cases) {
        SCOPED_TRACE(c.message);
        r.reaction().AnimationMessage(c.message);
        SceneObject *held = Held(r);
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(InHand(*held, c.hand));
        const std::vector<Template> &list = c.rage ? r.reaction().throwObjectsRage : r.reaction().throwObjects_Low;
        EXPECT_GE(TemplateIndex(list, *held), 0);
        EXPECT_EQ(held->GetComponent<MoveObject>()->objMsg.Get(), &r.reaction().gameObject())
            << "the arrival comes back to the reactions";
        // A second spawn while holding moves the same object to the other hand.
        const char *other = std::string(c.hand) == "SpawnHandR" ? "SpawnHandL" : "SpawnHandR";
        // The plain message is used even when a rage object is held. It must only move that
        // object, so the pointer stays the same and nothing is drawn from the other list.
        r.reaction().AnimationMessage(other);
        EXPECT_EQ(Held(r), held);
        EXPECT_TRUE(InHand(*held, other));
        r.a.scene().Destroy(*held);
        r.a.RunFrames(1);
    }
    r.reaction().AnimationMessage("ThrowHandR");  // nothing held: nothing happens
    EXPECT_EQ(Held(r), nullptr);
}

// ---- what stops a throw ----

struct HitCase {
    // strike runs in the middle of an attack, and aborts tells whether the attack must end because
    // of it.
    const char *name;
    std::function<void(ReactionArena &)> strike;
    bool aborts;
};

// The force points along one axis, so its length is exactly the number given, which lets the cases
// sit right on the limit of 5. It goes through Puppet::Hit, unlike the collisions below, which are
// raised directly on the behaviour.
void HitSpine(ReactionArena &r, float force) {
    Puppet &p = r.puppet();
    const int spine = p.FindMuscle("Spine");
    p.Hit(spine, 0.0f, Vector3(0.0f, 0.0f, force), p.CenterOfMass(spine));
}

// Builds the collision by hand and raises the event itself, so the relative speed is exact and no
// physics contact has to be arranged. A null body stands for a static collider, and the ground is
// then named as the other object.
void Collide(ReactionArena &r, RigidBody *other, float speed) {
    MuscleCollision mc;
    mc.muscleIndex = r.puppet().FindMuscle("Spine");
    mc.otherBody = other;
    mc.other = other ? &other->gameObject() : r.a.scene().Find("Ground");
    mc.relativeVelocity = Vector3(0.0f, 0.0f, -speed);
    r.a.dummy().puppet->onPostCollision.Invoke(mc);
}

// The body may sit on a child of the item, so the search includes children.
RigidBody *AnItem(ReactionArena &r) {
    SceneObject &ball = r.a.scene().Instantiate(r.Load("items/ball"), Vector3(6.0f, 3.0f, 6.0f), Quaternion::identity);
    return ball.GetComponentInChildren<RigidBody>();
}

TEST(CharacterReaction, OnlyAHardHitOrAFastItemStopsAnAttack) {
    const std::vector<HitCase> cases = {
        {"a hit of exactly 5", [](ReactionArena &r) { HitSpine(r, 5.0f); }, false},
        {"a hit just over 5", [](ReactionArena &r) { HitSpine(r, 5.01f); }, true},
        {"an item at exactly the threshold", [](ReactionArena &r) { Collide(r, AnItem(r), r.reaction().collisionThresold); }, false},
        {"an item just over the threshold", [](ReactionArena &r) { Collide(r, AnItem(r), r.reaction().collisionThresold + 0.01f); }, true},
        {"a fast body that is no item",
         [](ReactionArena &r) { Collide(r, &r.a.At<RigidBody>("Props/CrateA"), 40.0f); }, false},
        {"a fast static collider", [](ReactionArena &r) { Collide(r, nullptr, 40.0f); }, false},
    };
    for (const HitCase &c : cases) {
        SCOPED_TRACE(c.name);
        ReactionArena r(2);
        ASSERT_TRUE(r.a.started());
        const float before = r.playerHealth();
        r.StartList({"Attack"});
        r.a.RunSeconds(0.3f);
        SceneObject *held = Held(r);
        ASSERT_NE(held, nullptr);
        const Ref<SceneObject> projectile(held);
        c.strike(r);
        if (c.aborts) {
            EXPECT_EQ(r.listsFinished(), 1);
            EXPECT_FALSE(r.lastListCompleted()) << "the abort reports the failure";
            EXPECT_TRUE(r.animator().GetCurrentStateInfo(0).IsName("Idle"));
            r.a.RunFrames(1);
            EXPECT_FALSE(projectile) << "a projectile still in the hand goes with the abort";
            r.a.RunSeconds(2.0f);
            EXPECT_EQ(r.playerHealth(), before);
        } else {
            EXPECT_EQ(r.listsFinished(), 0);
            ASSERT_GE(r.RunUntil([&] { return r.listsFinished() == 1; }, 2.0f), 0.0f);
            EXPECT_TRUE(r.lastListCompleted());
            EXPECT_LT(r.playerHealth(), before) << "the throw went on and landed";
        }
    }
}

// Each start adds one listener to both events and each end takes one off. With h listeners before,
// the hit count goes h, h + 2 after two starts, h + 1 after ThrowFinish and h again after the
// abort. A listener left behind would let a later hit act on a reaction that is already over.
TEST(CharacterReaction, HitsAreHeardOnlyDuringAnAttackOneSubscriptionPerStart) {
    ReactionArena r(2);
    ASSERT_TRUE(r.a.started());
    PuppetBehaviour &behaviour = *r.a.dummy().puppet;
    // Other parts may listen to the same events, so the counts are compared with this starting
    // value and not with zero.
    const size_t hits = behaviour.onPostHit.listenerCount();
    const size_t collisions = behaviour.onPostCollision.listenerCount();
    SceneObject &attack = r.TaskObject("Attack");
    r.reaction().Attack(&attack);
    r.reaction().Attack(&attack);  // a second start before the first ended
    EXPECT_EQ(behaviour.onPostHit.listenerCount(), hits + 2);
    EXPECT_EQ(behaviour.onPostCollision.listenerCount(), collisions + 2);
    r.reaction().AnimationMessage("ThrowFinish");
    EXPECT_EQ(behaviour.onPostHit.listenerCount(), hits + 1) << "each end takes off one";
    r.a.RunFrames(1);
    r.reaction().AbortReaction();
    EXPECT_EQ(behaviour.onPostHit.listenerCount(), hits);
    EXPECT_EQ(behaviour.onPostCollision.listenerCount(), collisions);

    // A teleport hears no hits: a hard one leaves it running to its end.
    r.StartList({"Teleport"});
    // A force of 50 is ten times the limit that stops an attack, so a teleport that listened for
    // hits would surely end early.
    MuscleHit hard;
    hard.muscleIndex = 0;
    hard.force = Vector3(0.0f, 0.0f, 50.0f);
    behaviour.onPostHit.Invoke(hard);
    ASSERT_GE(r.RunUntil([&] { return !r.actions().inExecution; }, 2.0f), 0.0f);
    EXPECT_TRUE(r.lastListCompleted());
}

// An abort treats a released projectile by its distance from the camera: close by it may finish
// its flight and cost health, farther off it is removed and costs nothing.
TEST(CharacterReaction, AnAbortLetsAProjectileNearTheCameraLandAndRemovesOneFarFromIt) {
    for (const bool near : {true, false}) {
        SCOPED_TRACE(near ? "near the camera" : "far from it");
        ReactionArena r(2);
        ASSERT_TRUE(r.a.started());
        const float before = r.playerHealth();
        r.StartList({"Attack"});
        // Held but without a parent means released and still in flight, the state in which the
        // distance decides.
        ASSERT_GE(r.RunUntil([&] { return Held(r) && !Held(r)->transform().parent(); }, 1.5f), 0.0f);
        const Ref<SceneObject> projectile(Held(r));
        const float damage = projectile->GetComponent<AttackObject>()->damage;
        // The wait ends on the first frame below this distance, so the abort comes slightly closer
        // than the figure. The health check before the abort makes sure the projectile has not
        // landed yet.
        const float within = near ? 0.55f : 3.0f;
        ASSERT_GE(r.RunUntil([&] { return Vector3::Distance(projectile->transform().position(), r.camera().position()) < within; }, 1.0f), 0.0f);
        ASSERT_EQ(r.playerHealth(), before);
        r.reaction().AbortReaction();
        EXPECT_FALSE(r.lastListCompleted());
        r.a.RunSeconds(1.0f);
        EXPECT_FALSE(projectile);
        // The aborted attack is still the task in hand, so what lands still hurts.
        EXPECT_FLOAT_EQ(r.playerHealth(), near ? before - damage : before);
    }
}

// The camera is what the projectile chases. Destroying it in mid-flight must not leave the attack
// waiting for an arrival that never comes.
TEST(CharacterReaction, AProjectileWhoseTargetGoesMidFlightFinishesItsFlight) {
    ReactionArena r(2);
    ASSERT_TRUE(r.a.started());
    const float before = r.playerHealth();
    r.StartList({"Attack"});
    ASSERT_GE(r.RunUntil([&] { return Held(r) && !Held(r)->transform().parent(); }, 1.5f), 0.0f);
    const Ref<SceneObject> projectile(Held(r));
    const float damage = projectile->GetComponent<AttackObject>()->damage;
    // Two frames of flight give the projectile a last known target point before the camera goes.
    r.a.RunFrames(2);
    r.a.scene().Destroy(r.camera().gameObject());
    ASSERT_GE(r.RunUntil([&] { return r.listsFinished() == 1; }, 2.0f), 0.0f);
    EXPECT_TRUE(r.lastListCompleted());
    r.a.RunFrames(2);
    EXPECT_FALSE(projectile) << "it lands on the last point it chased and goes";
    EXPECT_FLOAT_EQ(r.playerHealth(), before - damage);
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(r.a.log.errors().empty()) << r.a.log.errors().front();
}

// ---- moving away ----

TEST(CharacterReaction, ATeleportHidesTheDummyForASecondAndBringsItBackAtASpawnPoint) {
    // The teleport has three stages: hidden and moved in the starting call, shown again after one
    // second, completed 0.3 s later. The dummy may not walk until the last of them.
    ReactionArena r(3);
    ASSERT_TRUE(r.a.started());
    SkinnedMeshRenderer &mesh = *r.reaction().characterRenderer;
    // Something stuck on the dummy that hides with it.
    SceneObject &stuck = r.a.scene().CreateObject("Stuck", &r.reaction().transform());
    MeshRenderer &stuckMesh = stuck.AddComponent<MeshRenderer>();
    stuck.AddComponent<DisableMeshTimer>();
    // Recorded before the start, because the model is moved within the starting call and the
    // vanishing effect belongs at the old place.
    const Vector3 from = r.model().position();
    std::vector<Template> vanish = r.reaction().disappearEffect, appear = r.reaction().spawnEffect;
    // Gathers the live copies of every template in a list. Which effect is picked is left open, so
    // a total of one means that exactly one was spawned, whichever it was.
    auto copies = [&](const std::vector<Template> &list) {
        std::vector<SceneObject *> all;
        for (const Template &t : list)
            for (SceneObject *o : r.CopiesOf(t)) all.push_back(o);
        return all;
    };

    r.StartList({"Teleport"});
    EXPECT_FALSE(mesh.enabled());
    EXPECT_FALSE(stuckMesh.enabled());
    EXPECT_FALSE(r.a.dummy().canWalk);
    const std::vector<SceneObject *> left = copies(vanish);
    ASSERT_EQ(left.size(), 1u);
    // One unit above the old position: the effect stays where the dummy was and does not follow
    // it.
    EXPECT_LT(Vector3::Distance(left[0]->transform().position(), from + Vector3(0.0f, 1.0f, 0.0f)), 1e-3f);
    bool atSpawnPoint = false;
    for (const Ref<SceneObject> &p : r.reaction().spawnPoints) {
        // Height is ignored, as hypot takes only x and z; the model has to stand within 0.02 of
        // one of the points.
        const Vector3 d = p->transform().position() - r.model().position();
        atSpawnPoint = atSpawnPoint || std::hypot(d.x, d.z) < 0.02f;
    }
    EXPECT_TRUE(atSpawnPoint);
    // YawOf keeps the angle between 0 and 360, so a half turn stored as -180 also reads as 180.
    EXPECT_NEAR(YawOf(r.model()), 180.0f, 0.5f);
    // The list must hold as many points as the scene has objects tagged "Respawn", the tag that
    // one of the fault cases below takes away.
    EXPECT_EQ(r.reaction().spawnPoints.size(), r.a.scene().FindObjectsWithTag("Respawn").size());

    // The two waits bracket the one-second mark: still hidden at 0.95 s, back at 1.05 s.
    r.a.RunSeconds(0.95f);
    EXPECT_FALSE(mesh.enabled());
    EXPECT_FALSE(stuckMesh.enabled());
    EXPECT_TRUE(copies(appear).empty());
    r.a.RunSeconds(0.1f);
    EXPECT_TRUE(mesh.enabled()) << "back after a second";
    EXPECT_TRUE(stuckMesh.enabled());
    const std::vector<SceneObject *> arrived = copies(appear);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_LT(Vector3::Distance(arrived[0]->transform().position(), r.model().position()), 0.05f);
    EXPECT_TRUE(r.actions().inExecution) << "it settles for 0.3 s before completing";
    EXPECT_FALSE(r.a.dummy().canWalk);
    // Brings the total to 1.35 s, just past the 1.3 s at which the teleport completes.
    r.a.RunSeconds(0.3f);
    EXPECT_EQ(r.listsFinished(), 1);
    EXPECT_TRUE(r.lastListCompleted());
    EXPECT_TRUE(r.a.dummy().canWalk);
}

// The speed is drawn from -6, -5, 5 and 6 along x. If all four were equally likely, 40 dodges
// would miss one of them about once in 25,000 runs.
TEST(CharacterReaction, ADodgePushesTheModelSidewaysByOneOfFourSpeedsAndCompletesAtOnce) {
    ReactionArena r(0);
    ASSERT_TRUE(r.a.started());
    RigidBody &body = *r.a.dummy().rb;
    std::set<float> speeds;
    for (int i = 0; i < 40; ++i) {
        // Clears the last push, so each reading is the result of one dodge. No frame runs between
        // push and reading, so physics cannot change the speed and exact comparison works.
        body.SetVelocity(Vector3::zero);
        const int finished = r.listsFinished();
        r.StartList({"Dodge"});
        EXPECT_EQ(r.listsFinished(), finished + 1) << "completed in the same call";
        EXPECT_TRUE(r.lastListCompleted());
        const Vector3 v = body.velocity();
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        speeds.insert(v.x);
    }
    EXPECT_EQ(speeds, (std::set<float>{-6.0f, -5.0f, 5.0f, 6.0f}));
}

// ---- the rage task ----

TEST(CharacterReaction, TheRageTaskSplashesTheScreenAndNeverHurts) {
    ReactionArena r(4);
    ASSERT_TRUE(r.a.started());
    UISplatEffect *splat = r.a.scene().FindObjectOfType<UISplatEffect>();
    ASSERT_NE(splat, nullptr) << "the arena has no screen splat";
    const float before = r.playerHealth();
    r.StartList({"Rage"});
    EXPECT_EQ(r.puppet().mode, Puppet::Mode::Kinematic);
    EXPECT_FALSE(r.a.dummy().canWalk);
    EXPECT_FALSE(r.a.dummy().pointToTarget);
    // The rage animation plays on layer 4, while the attack and idle states in the other tests are
    // read from layer 0.
    EXPECT_TRUE(r.animator().GetCurrentStateInfo(4).IsName("RageBegin"));
    EXPECT_GE(r.RunUntil([&] { return !r.CopiesOf(r.reaction().rageEffect).empty(); }, 0.8f), 0.0f) << "no rage moment";
    ASSERT_GE(r.RunUntil([&] { return Held(r) != nullptr; }, 1.0f), 0.0f);
    EXPECT_GE(TemplateIndex(r.reaction().throwObjectsRage, *Held(r)), 0) << "a rage projectile, not an attack one";
    EXPECT_TRUE(InHand(*Held(r), "SpawnHandR"));
    // The rage behaviour has a throwObj of its own. If it reacted to the same animation messages,
    // a second projectile would appear there.
    EXPECT_FALSE(r.rage().throwObj) << "the stand-alone rage does not hear the task's animation";
    ASSERT_GE(r.RunUntil([&] { return splat->isSplat; }, 1.5f), 0.0f) << "the arrival splashes the screen";
    EXPECT_EQ(r.playerHealth(), before);
    ASSERT_GE(r.RunUntil([&] { return r.listsFinished() == 1; }, 1.0f), 0.0f);
    EXPECT_TRUE(r.lastListCompleted());
    EXPECT_EQ(r.puppet().mode, Puppet::Mode::Active);
    EXPECT_TRUE(r.a.dummy().canWalk);
    // Harm could also come after the list has finished, so health is checked once more a second
    // later.
    r.a.RunSeconds(1.0f);
    EXPECT_EQ(r.playerHealth(), before);
}

// ---- lying on the ground ----

TEST(CharacterReaction, ReactionsPauseWhileTheDummyLiesAndResumeOnceItStands) {
    ReactionArena r(2);
    ASSERT_TRUE(r.a.started());
    r.HoldPacing(false);
    const float before = r.playerHealth();
    r.StartList({"Attack"});
    r.a.RunSeconds(0.3f);
    const Ref<SceneObject> projectile(Held(r));
    ASSERT_TRUE(projectile);
    r.a.dummy().puppet->SetState(PuppetBehaviour::State::Unpinned);
    EXPECT_FALSE(r.actions().inExecution);
    EXPECT_FALSE(r.lastListCompleted()) << "the throw was stopped";
    Timer &pacing = *r.a.dummy().reactionTimer;
    EXPECT_TRUE(pacing.pause);
    bool startedWhileDown = false;
    const float standing = r.RunUntil([&] {
        startedWhileDown = startedWhileDown || r.actions().inExecution;
        return r.a.dummy().PuppetState() == PuppetBehaviour::State::Normal;
    }, 15.0f);
    ASSERT_GE(standing, 0.0f) << "the dummy never got up";
    EXPECT_FALSE(startedWhileDown);
    EXPECT_FALSE(projectile);
    EXPECT_EQ(r.playerHealth(), before) << "nothing was thrown from the ground";
    EXPECT_FALSE(pacing.pause);
    ASSERT_GE(r.RunUntil([&] { return r.actions().inExecution; }, pacing.time + 0.2f), 0.0f) << "the pacing resumed";
    EXPECT_GE(r.RunUntil([&] { return r.playerHealth() < before; }, 30.0f), 0.0f) << "and the throws with it";
}

// ---- scene faults ----

std::string Read(const std::filesystem::path &p) {
    // A file that cannot be opened yields an empty text, which then fails the search for the
    // passage to replace.
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Describes one edit to the arena's data, from replaced by to, and the place the resulting fault
// must name.
struct FaultCase {
    const char *name;
    const char *file;  // under data/
    const char *from;
    const char *to;
    const char *object, *component, *field;
};

TEST(CharacterReaction, BrokenReactionDataIsAFaultWithItsPlace) {
    RegisterAllComponents();  // the check reads the whole arena, every kind of component in it
    const FaultCase cases[] = {
        {"one attack projectile", "scene/arena.json", R"("throwObjects_Low": [ "attacks/tomato", "attacks/bomb" ])",
         R"("throwObjects_Low": [ "attacks/tomato" ])", "Dummy", "CharacterReaction", "throwObjects_Low"},
        {"a projectile that cannot fly", "scene/arena.json", R"([ "attacks/tomato", "attacks/bomb" ])",
         R"([ "attacks/tomato", "fx/attacks/bomb_blast" ])", "Dummy", "CharacterReaction", "throwObjects_Low[1]"},
        {"no rage projectiles", "scene/arena.json", R"("throwObjectsRage": [ "attacks/pie", "attacks/slime" ])",
         R"("throwObjectsRage": [])", "Dummy", "CharacterReaction", "throwObjectsRage"},
        {"nowhere to teleport to", "scene/arena.json", R"("tag": "Respawn")", R"("tag": "Untagged")", "Dummy",
         "CharacterReaction", "spawnPoints"},
        {"no vanishing effect", "scene/arena.json",
         R"("disappearEffect": [ "fx/attacks/teleport_out_violet", "fx/attacks/teleport_out_teal" ])",
         R"("disappearEffect": [])", "Dummy", "CharacterReaction", "disappearEffect"},
        {"a relay without a target", "templates/dummy/dummy.json", R"({"type": "AnimationMessage", "targetObject": "/Dummy"})",
         R"({"type": "AnimationMessage"})", "Dummy/Rig/CharacterModel", "AnimationMessage", "targetObject"},
    };
    const std::filesystem::path source = std::filesystem::path(ARENA_SOURCE_DIR) / "data";
    const TempDir scratch("reaction-faults");
    const std::filesystem::path root = scratch.path();
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = root / c.name;
        std::filesystem::create_directories(data);
        std::filesystem::copy(source, data, std::filesystem::copy_options::recursive);
        std::string text = Read(data / c.file);
        const std::string from = c.from, to = c.to;
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
        std::ofstream(data / c.file) << text;
        const LoadFaults faults = ValidateAssets(data);
        bool found = false;
        for (const LoadFault &f : faults)
            found = found || (f.objectPath == c.object && f.component == c.component && f.field == c.field && f.line > 0);
        std::string all;
        for (const LoadFault &f : faults) all += f.ToString() + "\n";
        EXPECT_TRUE(found) << all;
    }
}

}  // namespace
}  // namespace arena
