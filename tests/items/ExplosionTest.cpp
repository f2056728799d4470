// Explosions and breakables on real bodies: how far a blast throws what stands at each distance, how
// its sphere grows and when it ends, the curve the validator refuses, fuses, and pieces that appear once.
#include "impact/CollisionEffect.h"
#include "items/hazards/ExplodingObject.h"
#include "items/hazards/ExplosionCollider.h"
#include "items/hazards/ExplosionShake.h"
#include "items/hazards/Fuse.h"
#include "items/hazards/Printer.h"
#include "items/ItemComponents.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/LoadFault.h"
#include "platform/effects/EffectPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace arena {
namespace {

AnimationCurve FallingGrowth() {
    // Fast at first, slowing: what a blast is, and what makes its push fall off with distance.
    return AnimationCurve({Keyframe(0.0f, 16.0f), Keyframe(0.1f, 8.0f), Keyframe(0.3f, 2.0f)});
}

/// A blast at `at`, not yet set off: a still body with a small sphere.
ExplosionCollider &Blast(TestScene &world, const Vector3 &at, float targetRadius, AnimationCurve curve,
                         bool destroyOnFinish = true) {
    SceneObject &o = world.Create("Blast");
    o.transform().SetPosition(at);
    RigidBody &body = o.AddComponent<RigidBody>();
    body.useGravity = false;
    body.mass = 50.0f;
    o.AddComponent<SphereCollider>().radius = 0.05f;
    ExplosionCollider &blast = o.AddComponent<ExplosionCollider>();
    blast.targetRadius = targetRadius;
    blast.radiusSpeed = std::move(curve);
    blast.destroyOnFinish = destroyOnFinish;
    blast.explodeOnImpact = false;
    return blast;
}

float Horizontal(const Vector3 &v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// ---- the push ---------------------------------------------------------------------------------

struct PushCase {
    float distance;    // m from the blast's centre to the box's centre
    float minSpeed;    // m/s of horizontal speed the box has 0.5 s later
    float maxSpeed;
};  // the box's peak horizontal speed within 0.5 s

// The growth curve's speed where its front meets each box's near face: 16, about 11 and about 6.5 m/s.
void PrintTo(const PushCase &c, std::ostream *os) { *os << c.distance << " m"; }

class PushTable : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushTable, ABlastThrowsNearBodiesHarderThanFarOnesAndMissesWhatIsOutOfReach) {
    const PushCase &c = GetParam();
    TestScene world(7);
    world.Ground(40.0f, 11);
    RigidBody &box = world.Box(1.0f, 0.2f, {c.distance, 0.3f, 0.0f});
    world.Steps(30);  // settled on the ground
    ExplosionCollider &blast = Blast(world, {0.0f, 0.3f, 0.0f}, 2.0f, FallingGrowth());
    blast.Explode();
    float peak = 0.0f;
    for (int f = 0; f < 30; ++f) {
        world.RunFrames(1);
        const Vector3 v = box.velocity();
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        peak = std::max(peak, Horizontal(v));
    }
    EXPECT_GE(peak, c.minSpeed);
    EXPECT_LE(peak, c.maxSpeed);
    if (c.minSpeed > 0.0f) {
        EXPECT_GT(box.transform().position().x, c.distance) << "pushed away from the blast, not toward it";
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, PushTable,
                         ::testing::Values(PushCase{0.3f, 12.0f, 17.0f}, PushCase{0.9f, 8.0f, 12.5f},
                                           PushCase{1.6f, 4.0f, 8.0f}, PushCase{2.8f, 0.0f, 0.001f}));

TEST(ExplosionPush, FallsOffWithDistance) {
    // One blast among boxes at four distances: each farther box leaves slower than the one before.
    const float distances[] = {0.3f, 0.8f, 1.3f, 1.8f};
    TestScene world(3);
    world.Ground(40.0f, 11);
    std::vector<RigidBody *> boxes;
    for (int i = 0; i < 4; ++i) {
        // Spread round the blast so no box shelters another.
        const float a = static_cast<float>(i) * 1.5708f;
        boxes.push_back(&world.Box(1.0f, 0.2f, {std::cos(a) * distances[i], 0.3f, std::sin(a) * distances[i]}));
    }
    world.Steps(30);
    Blast(world, {0.0f, 0.3f, 0.0f}, 2.0f, FallingGrowth()).Explode();
    std::vector<float> peak(4, 0.0f);
    for (int f = 0; f < 40; ++f) {
        world.RunFrames(1);
        for (int i = 0; i < 4; ++i) peak[i] = std::max(peak[i], Horizontal(boxes[i]->velocity()));
    }
    for (int i = 1; i < 4; ++i) EXPECT_LT(peak[i], peak[i - 1]) << distances[i] << " m against " << distances[i - 1] << " m";
    EXPECT_GT(peak[3], 0.0f);
}

// ---- growth and end ---------------------------------------------------------------------------

TEST(ExplosionGrowth, AConstantSpeedGrowsPastTheTargetThenTheNextFrameEndsIt) {
    TestScene world;
    ExplosionCollider &blast = Blast(world, {0.0f, 5.0f, 0.0f}, 1.0f, AnimationCurve::Constant(0.0f, 5.0f, 2.0f));
    SceneObject &o = blast.gameObject();
    const Ref<SceneObject> alive(o);
    SphereCollider &sphere = *o.GetComponent<SphereCollider>();
    sphere.radius = 0.0f;
    blast.Explode();
    EXPECT_TRUE(o.GetComponent<RigidBody>()->isKinematic) << "held where it began";
    int frames = 0;
    float last = 0.0f;
    while (sphere.radius <= 1.0f && frames < 200) {
        world.RunFrames(1);
        ++frames;
        EXPECT_GT(sphere.radius, last) << "grows every frame";
        last = sphere.radius;
    }
    // 2 m/s from 0 to past 1 m: half a second of 1/60 s frames, the last one by rounding.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_NEAR(blast.time, static_cast<float>(frames) / 60.0f, 1e-4f);
    EXPECT_FALSE(o.destroyPending());
    world.RunFrames(1);
    EXPECT_FALSE(alive) << "removed at the end of the frame after";
}

TEST(ExplosionGrowth, DeactivatedAtTheEndItStaysArmedAndEnablingItFiresAgain) {
    TestScene world;
    ExplosionCollider &blast = Blast(world, {0.0f, 5.0f, 0.0f}, 0.5f, AnimationCurve::Constant(0.0f, 5.0f, 4.0f), false);
    SceneObject &o = blast.gameObject();
    blast.Explode();
    world.RunFrames(20);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FALSE(o.destroyPending());
    EXPECT_EQ(o.GetComponent<SphereCollider>()->radius, 0.0f) << "put away shrunk";
    EXPECT_TRUE(blast.explode);
    o.SetActive(true);
    EXPECT_EQ(blast.time, 0.0f);
    world.RunFrames(1);
    EXPECT_GT(o.GetComponent<SphereCollider>()->radius, 0.0f) << "growing again at once";
    EXPECT_TRUE(o.GetComponent<RigidBody>()->isKinematic);
}

TEST(ExplosionGrowth, ACollisionSetsItOffOnlyWhenAskedTo) {
    for (bool onImpact : {true, false}) {
        TestScene world;
        world.Ground(20.0f, 11);
        // Put away at the end rather than destroyed, so it can still be asked.
        ExplosionCollider &blast = Blast(world, {0.0f, 1.0f, 0.0f}, 1.0f, AnimationCurve::Constant(0.0f, 5.0f, 2.0f), false);
        blast.explodeOnImpact = onImpact;
        blast.GetComponent<RigidBody>()->useGravity = true;
        world.RunFrames(60);  // falls onto the ground
        EXPECT_EQ(blast.explode, onImpact) << "explodeOnImpact " << onImpact;
    }
}

TEST(ExplosionGrowth, ACurveThatStallsShortOfTheRadiusEndsTheBlastInsteadOfStandingForGood) {
    TestScene world;
    // 1 m/s for 0.2 s and then nothing: 0.25 m of a 1 m radius.
    ExplosionCollider &blast = Blast(world, {0.0f, 5.0f, 0.0f}, 1.0f,
                                     AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(0.2f, 1.0f), Keyframe(0.25f, 0.0f)}));
    const Ref<SceneObject> alive(blast.gameObject());
    blast.Explode();
    world.RunFrames(30);
    EXPECT_FALSE(alive);
}

struct ReachCase {
    const char *name;
    AnimationCurve curve;
    float mlp;
    bool reaches;
};

TEST(ExplosionCurve, TheValidatorKnowsWhichCurvesReachTheRadius) {
    const ReachCase cases[] = {
        {"constant", AnimationCurve::Constant(0.0f, 1.0f, 2.0f), 1.0f, true},
        {"held above zero past its keys", AnimationCurve::Linear(0.0f, 0.0f, 0.1f, 0.2f), 1.0f, true},
        {"falls to zero short of it", AnimationCurve::Linear(0.0f, 2.0f, 0.4f, 0.0f), 1.0f, false},
        {"the same, doubled", AnimationCurve::Linear(0.0f, 2.0f, 0.4f, 0.0f), 3.0f, true},
        {"negative", AnimationCurve::Constant(0.0f, 1.0f, -1.0f), 1.0f, false},
        {"no keys", AnimationCurve(), 1.0f, false},
    };
    for (const ReachCase &c : cases) EXPECT_EQ(ExplosionCollider::Reaches(c.curve, c.mlp, 0.05f, 1.0f), c.reaches) << c.name;
}

// ---- camera shake -----------------------------------------------------------------------------

TEST(ExplosionShakeFalloff, FullNearTheCameraNothingFarAway) {
    ExplosionShake shake;
    shake.fullDistance = 4.0f;
    shake.noneDistance = 20.0f;
    const float expected[][2] = {{0.0f, 1.0f}, {4.0f, 1.0f}, {12.0f, 0.5f}, {20.0f, 0.0f}, {35.0f, 0.0f}};
    for (const auto &e : expected) EXPECT_NEAR(shake.Falloff(e[0]), e[1], 1e-5f) << e[0] << " m";
}

// ---- fuses and pieces -------------------------------------------------------------------------

/// A thing that bursts: a shell body with two pieces under "Pieces", inactive until it breaks.
ExplodingObject &Breakable(TestScene &world, const Vector3 &at, bool onCollision) {
    SceneObject &root = world.Create("Barrel");
    root.transform().SetPosition(at);
    root.AddComponent<RigidBody>().mass = 4.0f;
    root.AddComponent<BoxCollider>().size = {0.4f, 0.6f, 0.4f};
    SceneObject &look = world.Create("Intact", &root);
    SceneObject &pieces = world.Create("Pieces", &root);
    for (int i = 0; i < 2; ++i) {
        SceneObject &piece = world.Create("Piece", &pieces);
        piece.transform().SetLocalPosition({i == 0 ? -0.1f : 0.1f, 0.0f, 0.0f});
        piece.AddComponent<RigidBody>().mass = 0.5f;
        piece.AddComponent<BoxCollider>().size = {0.18f, 0.5f, 0.38f};
    }
    pieces.SetActive(false);
    ExplodingObject &e = root.AddComponent<ExplodingObject>();
    e.explodeOnCollision = onCollision;
    e.rootMeshRenderers = look;
    e.rootParts = pieces.transform();
    return e;
}

TEST(ExplodingObjects, TheFirstCollisionSwapsToPiecesOnceAndTheShellStopsCounting) {
    for (bool onCollision : {true, false}) {
        TestScene world;
        world.Ground(20.0f, 11);
        ExplodingObject &e = Breakable(world, {0.0f, 1.0f, 0.0f}, onCollision);
        SceneObject &root = e.gameObject();
        world.RunFrames(40);  // lands
        EXPECT_EQ(e.isCollided, onCollision);
        EXPECT_EQ(root.transform().Find("Pieces")->gameObject().activeSelf(), onCollision);
        EXPECT_EQ(root.transform().Find("Intact")->gameObject().activeSelf(), !onCollision);
        if (!onCollision) continue;
        EXPECT_EQ(e.rbParts.size(), 2u);
        EXPECT_TRUE(root.GetComponent<RigidBody>()->isKinematic);
        world.RunFrames(15);
        EXPECT_FALSE(root.GetComponent<BoxCollider>()->enabled()) << "0.2 s on only the pieces are solid";
        // A second break changes nothing: the pieces are not put back to start.
        const Vector3 piece = root.transform().Find("Pieces")->GetChild(0)->position();
        e.Break();
        world.RunFrames(1);
        EXPECT_LT(Vector3::Distance(root.transform().Find("Pieces")->GetChild(0)->position(), piece), 0.05f);
    }
}

TEST(Fuses, ATimerOrAHardHitSetsItOffOnceAndMakesOneBlast) {
    struct Case {
        const char *name;
        float delay, impactSpeed, dropHeight;
        int framesToBlast;  // -1: never within 3 s
    };
    const Case cases[] = {
        {"timer only", 1.0f, 0.0f, 0.3f, 60},
        {"hard landing", 0.0f, 3.0f, 2.0f, -2},   // -2: some frame while falling, before 60
        {"soft landing is no hit", 0.0f, 3.0f, 0.25f, -1},
    };
    for (const Case &c : cases) {
        TestScene world;
        world.Ground(20.0f, 11);
        SceneObject &proto = SceneBuilder(world.scene()).CreatePrototype("Boom", nullptr);
        proto.AddComponent<SphereCollider>().radius = 0.05f;
        RigidBody &pb = proto.AddComponent<RigidBody>();
        pb.useGravity = false;
        ExplosionCollider &pe = proto.AddComponent<ExplosionCollider>();
        pe.explode = true;
        pe.destroyOnFinish = true;
        pe.radiusSpeed = AnimationCurve::Constant(0.0f, 1.0f, 4.0f);
        SceneObject &bomb = world.Create("Bomb");
        bomb.transform().SetPosition({0.0f, c.dropHeight, 0.0f});
        bomb.AddComponent<RigidBody>();
        bomb.AddComponent<SphereCollider>().radius = 0.1f;
        Fuse &fuse = bomb.AddComponent<Fuse>();
        fuse.delay = c.delay;
        fuse.impactSpeed = c.impactSpeed;
        fuse.layerMask = LayerMask::Of(11);
        fuse.blast = Template{"fx/boom", Ref<SceneObject>(proto)};
        fuse.after = FuseAfter::keep;  // kept, so the test can still read it
        fuse.timeLeft = c.delay;
        int blastFrame = -1, blasts = 0;
        for (int f = 1; f <= 180; ++f) {
            world.RunFrames(1);
            const int now = static_cast<int>(world.scene().FindObjectsOfType<ExplosionCollider>().size());
            if (now > 0 && blastFrame < 0) blastFrame = f;
            blasts = std::max(blasts, now);
        }
        if (c.framesToBlast == -1) {
            EXPECT_EQ(blastFrame, -1) << c.name;
            continue;
        }
        if (c.framesToBlast > 0) EXPECT_NEAR(blastFrame, c.framesToBlast, 1) << c.name;
        else EXPECT_TRUE(blastFrame > 0 && blastFrame < 60) << c.name << ": " << blastFrame;
        EXPECT_EQ(blasts, 1) << c.name;
        EXPECT_TRUE(fuse.fired);
    }
}

TEST(Printers, EveryCollisionShowsThePiecesAndTheBodyLeavesPlayAfterTheFirst) {
    TestScene world;
    world.Ground(20.0f, 11);
    SceneObject &root = world.Create("Printer");
    root.transform().SetPosition({0.0f, 1.0f, 0.0f});
    root.AddComponent<RigidBody>();
    root.AddComponent<BoxCollider>().size = {0.5f, 0.26f, 0.4f};
    SceneObject &model = world.Create("Model", &root);
    SceneObject &pieces = world.Create("Pieces", &root);
    pieces.SetActive(false);
    Printer &printer = root.AddComponent<Printer>();
    printer.graphicPrinter = model;
    printer.physicPrinter = pieces;
    world.RunFrames(30);
    ASSERT_TRUE(printer.isCollided);
    EXPECT_FALSE(model.activeSelf());
    EXPECT_TRUE(pieces.activeSelf());
    world.RunFrames(20);
    EXPECT_TRUE(root.GetComponent<RigidBody>()->isKinematic);
    EXPECT_FALSE(root.GetComponent<BoxCollider>()->enabled());
}

// ---- pooled blasts ----------------------------------------------------------------------------------

/// A blast template made in code, set off when shown, its sphere starting at `startRadius`; its copies
/// come from the scene's effect pool.
Template PooledBlast(TestScene &world, float startRadius) {
    SceneObject &o = SceneBuilder(world.scene()).CreatePrototype("PooledBlast", nullptr);
    RigidBody &body = o.AddComponent<RigidBody>();
    body.useGravity = false;
    body.mass = 50.0f;
    o.AddComponent<SphereCollider>().radius = startRadius;
    ExplosionCollider &blast = o.AddComponent<ExplosionCollider>();
    blast.explode = true;
    blast.destroyOnFinish = true;
    blast.explodeOnImpact = false;
    blast.targetRadius = 2.0f;
    blast.radiusSpeed = FallingGrowth();
    o.AddComponent<CollisionEffect>();
    return Template{"PooledBlast", Ref<SceneObject>(o)};
}

/// The fastest the box goes sideways over the half second after the pool shows `blast` at the origin.
float PeakPush(TestScene &world, const Template &blast, RigidBody &box, SceneObject *&shown) {
    shown = EffectPool::Of(world.scene()).Spawn(world.scene(), blast, {0.0f, 0.3f, 0.0f}, Quaternion::identity);
    float peak = 0.0f;
    for (int f = 0; f < 30; ++f) {
        world.RunFrames(1);
        peak = std::max(peak, Horizontal(box.velocity()));
    }
    return peak;
}

TEST(PooledBlasts, AtItsEndABlastIsPutAwayAndShownAgainItThrowsAsHardAsTheFirstTime) {
    TestScene world(7);
    world.Ground(40.0f, 11);
    const Template blast = PooledBlast(world, 0.4f);
    RigidBody &box = world.Box(1.0f, 0.2f, {0.9f, 0.3f, 0.0f});
    world.Steps(30);
    const Vector3 rest = box.transform().position();
    SceneObject *first = nullptr;
    const float peak1 = PeakPush(world, blast, box, first);
    ASSERT_NE(first, nullptr);
    Ref<SceneObject> kept(first);
    ASSERT_TRUE(kept) << "put away at its end, not destroyed";
    EXPECT_FALSE(first->activeSelf());
    ASSERT_GT(peak1, 4.0f);

    box.transform().SetPositionAndRotation(rest, Quaternion::identity);
    box.SetVelocity(Vector3::zero);
    box.SetAngularVelocity(Vector3::zero);
    world.Steps(30);
    SceneObject *second = nullptr;
    const float peak2 = PeakPush(world, blast, box, second);
    EXPECT_EQ(second, first) << "the same copy";
    EXPECT_NEAR(peak2, peak1, 0.05f * peak1) << "it grew from its own start radius again";
    EXPECT_GT(box.transform().position().x, rest.x);
}

TEST(PooledBlasts, AShownAgainBlastDealsItsHitAsANewCopyWouldWhileAnOrdinaryObjectKeepsItsState) {
    TestScene world(7);
    const Template blast = PooledBlast(world, 0.1f);
    EffectPool &pool = EffectPool::Of(world.scene());
    SceneObject *copy = pool.Spawn(world.scene(), blast, {0.0f, 5.0f, 0.0f}, Quaternion::identity);
    world.RunFrames(2);
    CollisionEffect &hit = *copy->GetComponent<CollisionEffect>();
    // As after a hit on the dummy.
    hit.allowEffect = false;
    hit.oneTimeDamage = true;
    hit.currWaitTime = 5.0f;
    ASSERT_TRUE(EffectPool::PutBack(*copy));
    ASSERT_EQ(pool.Spawn(world.scene(), blast, {0.0f, 5.0f, 0.0f}, Quaternion::identity), copy);
    EXPECT_TRUE(hit.allowEffect);
    EXPECT_FALSE(hit.oneTimeDamage);
    EXPECT_EQ(hit.currWaitTime, 0.0f);

    // A round of a launcher is switched off and on as well, but it is not a pool's: its state stays.
    SceneObject &round = world.Create("Round");
    CollisionEffect &own = round.AddComponent<CollisionEffect>();
    world.RunFrames(1);
    own.oneTimeDamage = true;
    round.SetActive(false);
    round.SetActive(true);
    EXPECT_TRUE(own.oneTimeDamage);
}

}  // namespace
}  // namespace arena
