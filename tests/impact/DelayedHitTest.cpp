// Delayed muscle hits, sticking projectiles and collision unpins, on the real dummy and on plain bodies.
#include "impact/CollisionUnpin.h"
#include "impact/ImpactArena.h"
#include "impact/ObjectRaycast.h"
#include "impact/RigidbodyHit.h"

#include "interaction/StuffObject.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace arena {
namespace {

constexpr float kFrame = TestScene::kFrame;

/// The real dummy after a second on its feet.
class StandingDummy : public ::testing::Test {
protected:
    // The ASSERTs end the setup on failure, and gtest then skips the test body, so tests can rely
    // on a loaded, standing dummy. Starting from the Normal state matters because the tests read a
    // later fall in the mean pin as the effect of the hit.
    void SetUp() override {
        ASSERT_TRUE(a.ready());
        a.test().RunSeconds(1.0f);
        ASSERT_EQ(a.behaviour()->state, PuppetBehaviour::State::Normal);
    }
    // A missing name gives a negative index, which is recorded as a failure and then clamped to 0.
    // The test goes on with the first muscle instead of indexing out of range.
    RigidBody &Muscle(const std::string &name) {
        const int i = a.puppet()->FindMuscle(name);
        EXPECT_GE(i, 0) << "no muscle " << name;
        return *a.puppet()->muscles[static_cast<size_t>(std::max(i, 0))].rigidbody;
    }
    /// A dynamic box on the ground beside the dummy.
    RigidBody &Crate(const Vector3 &at) {
        SceneObject &o = a.test().Create("Crate");
        o.transform().SetPosition(at);
        RigidBody &body = o.AddComponent<RigidBody>();
        body.mass = 2.0f;
        o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        return body;
    }
    /// Frames of the game's length until `done` holds; false when it did not within `maxFrames`.
    template <class Fn>
    bool FramesUntil(Fn &&done, int maxFrames) {
        // `done` is asked before each frame and once more after the last, so a condition that
        // already holds costs no frame, and one met on frame `maxFrames` still counts.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            a.test().RunFrames(1);
        }
        return done();
    }

    // gtest builds a new fixture object for each test, so each one loads its own puppet scene and
    // no hit carries over to the next case.
    ImpactArena a{ImpactArena::Dummy::Puppet};
};

struct DelayedHitCase {
    const char *name;
    bool onMuscle;
};

void PrintTo(const DelayedHitCase &c, std::ostream *os) { *os << c.name; }

const DelayedHitCase kDelayedHits[] = {{"OnAMuscle", true}, {"OnAPlainBody", false}};

// The fixture is already a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DelayedHit : public StandingDummy, public ::testing::WithParamInterface<DelayedHitCase> {};

TEST_P(DelayedHit, WaitsItsDelayThenHitsPaysOutTheLabelAndGoes) {
    const DelayedHitCase &c = GetParam();
    // Half of the 0.5 edge is 0.25, so the crate starts with its underside at y = 0 and needs only
    // the short run below to settle.
    RigidBody &crate = Crate({1.5f, 0.25f, 3.0f});
    a.test().RunSeconds(0.5f);
    RigidBody &spine = Muscle("Spine");
    // In front of the chest and to the dummy's right of its model (+x), or on the crate's face.
    const Vector3 at = c.onMuscle ? a.puppet()->CenterOfMass(a.puppet()->FindMuscle("Spine")) + Vector3(0.15f, 0.0f, -0.1f)
                                  : crate.transform().position() + Vector3(0.0f, 0.0f, -0.25f);
    const AudioClipHandle thud = ImpactArena::Clip(1.0f, "thud");
    // The holder carries the name the checks search for. Once the hit has fired, that search finds
    // nothing, which is how the test sees that it is over.
    SceneObject &holder = a.scene().CreateObject(RigidbodyHit::kObjectName);
    holder.transform().SetPosition(at);
    RigidbodyHit &hit = holder.AddComponent<RigidbodyHit>();
    hit.xForce = 1.0f;
    hit.zForce = 2.0f;
    hit.Hit(0.1f, 40.0f, 0.3f, Vector3(0.0f, 0.0f, 1.0f), c.onMuscle ? &spine : &crate, thud, a.Effect("Spark"),
            a.Effect("Burst"));
    a.game().SetCoins(5);  // what the creator paid when it armed the hit
    // Time, pin and crate velocity are sampled after arming and before any frame runs, so the
    // later differences cover just the delay and the hit.
    const double armed = a.scene().time();
    const float pin = a.behaviour()->MeanPin();
    const Vector3 crateVelocity = crate.velocity();

    a.test().RunFrames(5);  // 0.083 s
    EXPECT_NE(a.scene().Find(RigidbodyHit::kObjectName), nullptr);
    // The wallet already holds 5, but the label keeps its old text: it is the delayed hit that
    // brings it up to date.
    EXPECT_EQ(a.coinsLabel().text, "0");
    EXPECT_EQ(a.Copies("Spark"), 0);
    EXPECT_FALSE(a.Sounding(thud));
    EXPECT_FLOAT_EQ(a.behaviour()->MeanPin(), pin);

    // Five frames have used 0.083 s of the 0.1 s delay, so the hit is due on the sixth or seventh.
    // The disappearing holder marks the frame it fired on.
    ASSERT_TRUE(FramesUntil([&] { return a.scene().Find(RigidbodyHit::kObjectName) == nullptr; }, 5));
    EXPECT_GE(a.scene().time() - armed, 0.1 - 1e-4);
    // A delay can only end on a frame boundary, so up to one frame of lateness is right; the 1e-4
    // absorbs rounding when six frames add up to almost exactly 0.1 s.
    EXPECT_LE(a.scene().time() - armed, 0.1 + kFrame + 1e-4);
    EXPECT_EQ(a.coinsLabel().text, "5");
    EXPECT_EQ(a.Copies("Spark"), 1);
    EXPECT_TRUE(a.Sounding(thud));
    const Vector3 slide = a.model().velocity();
    if (c.onMuscle) {
        EXPECT_LT(a.behaviour()->MeanPin(), pin - 0.05f);
        // Hit right of the model: slid left by 3.2 × xForce and away by zForce.
        EXPECT_NEAR(slide.x, -3.2f, 0.3f);
        EXPECT_NEAR(slide.z, 2.0f, 0.3f);
        // The second effect belongs to muscle hits alone; the crate branch expects no copy of it.
        EXPECT_EQ(a.Copies("Burst"), 1);
    } else {
        EXPECT_FLOAT_EQ(a.behaviour()->MeanPin(), pin);
        // Only the horizontal part is compared, since a hit on a plain body must not slide the
        // model over the ground.
        EXPECT_LT(Vector3(slide.x, 0.0f, slide.z).magnitude(), 0.1f);
        EXPECT_EQ(a.Copies("Burst"), 0);
        a.Steps(1);  // the push acts over the next physics step: 40 N on 2 kg for 0.02 s
        // 40 N on 2 kg for 0.02 s adds 0.4 m/s; the lower bound of 0.25 leaves room for friction
        // under the crate.
        EXPECT_GT(crate.velocity().z - crateVelocity.z, 0.25f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DelayedHit, ::testing::ValuesIn(kDelayedHits),
                         [](const ::testing::TestParamInfo<DelayedHitCase> &i) { return std::string(i.param.name); });

// The hit has two stages: on contact the dart costs health, pays coins and leaves a holder with a
// RigidbodyHit, and a frame later that holder unpins the muscle and refreshes the label. The
// checks follow this order.
TEST_F(StandingDummy, AProjectileStuckInTheDummyCostsHealthAndPaysAtOnceAndHitsTheMuscleAFrameLater) {
    RigidBody &spine = Muscle("Spine");
    SceneObject &dart = a.test().Create("Dart");
    // At 8 m/s the dart covers about 0.13 m a frame, less than its 0.3 ray, so it cannot step over
    // the chest. The 1.5 m take about a dozen frames, well inside the limit of 60.
    dart.transform().SetPosition(a.puppet()->CenterOfMass(a.puppet()->FindMuscle("Spine")) + Vector3(0.0f, 0.0f, -1.5f));
    StuffObject &item = dart.AddComponent<StuffObject>();
    item.damage = 7.0f;
    item.gain_coins = 3;
    ObjectRaycast &flight = dart.AddComponent<ObjectRaycast>();
    flight.layerMask.value = 1u << 8;
    flight.speed = 8.0f;
    flight.rayLength = 0.3f;
    const AudioClipHandle one = ImpactArena::Clip(1.0f, "one"), two = ImpactArena::Clip(1.0f, "two");
    flight.hitSounds = {one, two};
    const Template spark = a.Effect("Spark");
    flight.hitParticles = {spark};
    flight.force = 50.0f;
    flight.xSlideForce = 1.5f;
    flight.zForce = 2.5f;
    // The pin is read before the flight, so the final comparison includes anything the contact
    // itself might do to it.
    const float pin = a.behaviour()->MeanPin();

    ASSERT_TRUE(FramesUntil([&] { return flight.isHit; }, 60));
    EXPECT_FLOAT_EQ(a.character().health(), 93.0f);
    // Wallet and stored settings agree at once, while the label still shows 0: payment does not
    // wait for the delayed hit.
    EXPECT_EQ(a.game().Coins(), 3);
    EXPECT_EQ(a.StoredCoins(), std::optional<int>(3));
    EXPECT_EQ(a.coinsLabel().text, "0");
    EXPECT_EQ(flight.speed, 0.0f);

    // The next frame destroys this holder, so every check through `holder` and `hit` has to come
    // before it; afterwards both pointers are stale.
    SceneObject *holder = a.scene().Find(RigidbodyHit::kObjectName);
    ASSERT_NE(holder, nullptr);
    const RigidbodyHit *hit = holder->GetComponent<RigidbodyHit>();
    ASSERT_NE(hit, nullptr);
    Transform *stuckIn = dart.transform().parent();
    ASSERT_NE(stuckIn, nullptr);
    EXPECT_NE(stuckIn->gameObject().GetComponent<MuscleHitRelay>(), nullptr);
    EXPECT_EQ(hit->hitRigidbody.Get(), stuckIn->gameObject().GetComponent<RigidBody>());
    EXPECT_EQ(&stuckIn->gameObject(), &spine.gameObject());
    EXPECT_TRUE(hit->isHit);
    // The fields show what the dart hands over: `force` becomes `hitForce`, `xSlideForce` becomes
    // `xForce`, and `zForce` keeps its name.
    EXPECT_FLOAT_EQ(hit->hitDelay, ObjectRaycast::kHitDelay);
    EXPECT_FLOAT_EQ(hit->hitForce, 50.0f);
    EXPECT_FLOAT_EQ(hit->unpin, 5.0f);
    EXPECT_FLOAT_EQ(hit->xForce, 1.5f);
    EXPECT_FLOAT_EQ(hit->zForce, 2.5f);
    // Either sound of the list is accepted, so the test does not depend on the seed.
    EXPECT_TRUE(hit->hitSound == one || hit->hitSound == two);
    EXPECT_EQ(hit->hitParticles.prototype(), spark.prototype());
    EXPECT_FALSE(hit->collisionPrefab);
    // Stuck at the hit point facing into the surface: the delayed hit pushes the same way.
    EXPECT_EQ(holder->transform().position(), dart.transform().position());
    EXPECT_GT(Vector3::Dot(dart.transform().forward(), hit->hitDirection), 0.999f);
    EXPECT_GT(hit->hitDirection.z, 0.9f);

    // A single frame has to outlast kHitDelay, which makes this check fail if that delay grows
    // beyond a frame.
    a.test().RunFrames(1);
    EXPECT_EQ(a.scene().Find(RigidbodyHit::kObjectName), nullptr);
    EXPECT_EQ(a.coinsLabel().text, "3");
    EXPECT_LT(a.behaviour()->MeanPin(), pin - 0.05f);

    // It rides along with the muscle and is never paid for twice.
    const Vector3 local = dart.transform().localPosition();
    a.test().RunSeconds(0.5f);
    EXPECT_EQ(dart.transform().parent(), stuckIn);
    // The local position must stay exactly equal: the dart's world position may change with the
    // muscle, but nothing may move it relative to its parent.
    EXPECT_EQ(dart.transform().localPosition(), local);
    EXPECT_FLOAT_EQ(a.character().health(), 93.0f);
    EXPECT_EQ(a.game().Coins(), 3);
}

struct UnpinCase {
    const char *name;
    float unpin;
    Vector3 force;
    bool knocks;
};

void PrintTo(const UnpinCase &c, std::ostream *os) { *os << c.name; }

// Both rows use the same ball and speed, so the second shows that the touch alone leaves the pin
// as it was and the first row's drop comes from the relay.
const UnpinCase kUnpins[] = {
    {"UnpinsTheMuscleItTouches", 5.0f, {0.0f, 0.0f, 20.0f}, true},
    {"NothingToPassOn", 0.0f, {}, false},
};

class CollisionUnpinHit : public StandingDummy, public ::testing::WithParamInterface<UnpinCase> {};

TEST_P(CollisionUnpinHit, ATouchTooSoftToUnpinPassesOnItsOwnHit) {
    const UnpinCase &c = GetParam();
    // A light slow ball: its contact alone is far below what unpins the dummy.
    SceneObject &ball = a.test().Create("Ball");
    // At 2 m/s the ball needs at most a quarter of a second for the 0.5 m to the chest's centre;
    // the 40 frames below leave time for the hit to show.
    ball.transform().SetPosition(a.puppet()->CenterOfMass(a.puppet()->FindMuscle("Spine")) + Vector3(0.0f, 0.0f, -0.5f));
    ball.AddComponent<SphereCollider>().radius = 0.05f;
    RigidBody &body = ball.AddComponent<RigidBody>();
    body.mass = 0.2f;
    body.useGravity = false;
    body.SetVelocity({0.0f, 0.0f, 2.0f});
    CollisionUnpin &relay = ball.AddComponent<CollisionUnpin>();
    relay.unpin = c.unpin;
    relay.forceDir = c.force;
    const float pin = a.behaviour()->MeanPin();
    // The lowest pin is kept frame by frame because the dummy may pin itself again before the loop
    // ends, which would hide the dip from a single reading.
    float lowest = pin;
    for (int i = 0; i < 40; ++i) {
        a.test().RunFrames(1);
        lowest = std::min(lowest, a.behaviour()->MeanPin());
    }
    EXPECT_GT(body.transform().position().z, ball.transform().position().z - 1.0f);
    if (c.knocks) {
        EXPECT_LT(lowest, pin - 0.1f);
    } else {
        EXPECT_GT(lowest, pin - 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CollisionUnpinHit, ::testing::ValuesIn(kUnpins),
                         [](const ::testing::TestParamInfo<UnpinCase> &i) { return std::string(i.param.name); });

struct FlightCase {
    const char *name;
    bool dynamicTarget;
};

void PrintTo(const FlightCase &c, std::ostream *os) { *os << c.name; }

const FlightCase kFlights[] = {{"IntoAStaticWall", false}, {"IntoALooseBody", true}};

class ObjectRaycastFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(ObjectRaycastFlight, FliesStraightThroughWhatItsMaskSkipsAndSticksInTheFirstHit) {
    const FlightCase &c = GetParam();
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    // Layer 3 is not among the mask's bits 8 and 11, so the dart must pass this box although it
    // lies straight in its path.
    a.StaticBox("Skipped", 3, {0.0f, 0.0f, 1.5f}, {2.0f, 2.0f, 0.1f}, false);
    SceneObject &wall = a.StaticBox("Wall", 11, {0.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 0.1f}, false);
    RigidBody *loose = nullptr;
    if (c.dynamicTarget) {
        // Adding a RigidBody turns the static box into a loose one; without gravity it stays in
        // place until the dart arrives.
        loose = &wall.AddComponent<RigidBody>();
        loose->useGravity = false;
    }
    SceneObject &dart = a.test().Create("Dart");
    ObjectRaycast &flight = dart.AddComponent<ObjectRaycast>();
    flight.layerMask.value = (1u << 8) | (1u << 11);
    flight.speed = 6.0f;
    flight.rayLength = 0.25f;
    flight.force = 30.0f;
    const AudioClipHandle first = ImpactArena::Clip(1.0f, "first"), second = ImpactArena::Clip(1.0f, "second");
    flight.hitSounds = {first, second};
    flight.hitParticles = {a.Effect("SparkA"), a.Effect("SparkB")};

    a.test().RunFrames(5);
    // Five frames at 6 m/s give 5 × 6 / 60 = 0.5 m, still short of both boxes.
    EXPECT_NEAR(dart.transform().position().z, 5.0f * 6.0f * kFrame, 1e-4f);
    ASSERT_FALSE(flight.isHit);

    int frames = 0;
    while (!flight.isHit && frames++ < 60) a.test().RunFrames(1);
    ASSERT_TRUE(flight.isHit);
    // The wall is centred at 3.0 and 0.1 thick, so its near face is at 2.95. The dart must stop on
    // the face, not where its ray started.
    EXPECT_NEAR(dart.transform().position().z, 2.95f, 1e-3f);
    EXPECT_EQ(dart.transform().parent(), &wall.transform());
    EXPECT_GT(dart.transform().forward().z, 0.999f);  // the reverse of the wall's normal toward it
    EXPECT_FLOAT_EQ(a.character().health(), 100.0f);  // not a muscle
    EXPECT_EQ(a.game().Coins(), 0);

    // A loose body gets a delayed hit that brings sound and particles with it; a static wall has
    // nothing to push, so its effects come at once and no holder is made.
    if (c.dynamicTarget) {
        SceneObject *holder = a.scene().Find(RigidbodyHit::kObjectName);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetComponent<RigidbodyHit>()->hitRigidbody.Get(), loose);
        a.Steps(2);  // the delayed hit fires, then its push acts over a physics step
        EXPECT_GT(loose->velocity().z, 0.3f);
        EXPECT_TRUE(a.Sounding(first) || a.Sounding(second));
        // The sum shows that one of the two particles was picked, whichever it was.
        EXPECT_EQ(a.Copies("SparkA") + a.Copies("SparkB"), 1);
    } else {
        EXPECT_EQ(a.scene().Find(RigidbodyHit::kObjectName), nullptr);
        // On a static wall the choice is fixed: the first sound and the first particle of each
        // list.
        EXPECT_TRUE(a.Sounding(first));
        EXPECT_FALSE(a.Sounding(second));
        EXPECT_EQ(a.Copies("SparkA"), 1);
        EXPECT_EQ(a.Copies("SparkB"), 0);
        if (const SceneObject *spark = a.scene().Find("SparkA(Clone)")) {
            EXPECT_EQ(spark->transform().position(), dart.transform().position());
        }
        const Vector3 stuck = dart.transform().position();
        // Half a second more shows that a stuck dart neither moves on nor repeats its effect.
        a.test().RunSeconds(0.5f);
        EXPECT_EQ(dart.transform().position(), stuck);
        EXPECT_EQ(a.Copies("SparkA"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectRaycastFlight, ::testing::ValuesIn(kFlights),
                         [](const ::testing::TestParamInfo<FlightCase> &i) { return std::string(i.param.name); });

}  // namespace
}  // namespace arena
