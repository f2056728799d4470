// Bodies on the real Bullet world: falling, resting, forces, teleports, shapes changing, runaway bodies.
#include "platform/physics/RigidBody.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

using namespace physics_test;

// One fixed step exactly (a 1/60 s frame may run none).
void Step(TestScene &s) { s.scene().Tick(Scene::kFixedStep); }

// One ball to drop. `restsAt` is radius times scale: the Scaled case has 0.5 · 2 = 1, the same
// height as an unscaled ball of radius 1.
struct RestCase {
    const char *name;
    float radius;
    float scale;    // of the ball's object: the radius scales with it
    float restsAt;  // centre height on the ground
};

class BallRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(BallRest, DroppedBallComesToRestOnTheGroundAtItsRadius) {
    const RestCase &c = GetParam();
    TestScene s;
    Ground(s);
    RigidBody &ball = Ball(s, {0.0f, 3.0f, 0.0f}, c.radius);
    // Set after the collider and the body were added, so the shape has to pick up a scale that
    // came later.
    ball.transform().SetLocalScale({c.scale, c.scale, c.scale});
    // Long enough for the fall from 3 m and for the ball to settle; the speed check below would
    // fail while it still bounces.
    s.RunSeconds(2.0f);
    EXPECT_NEAR(ball.transform().position().y, c.restsAt, 0.01f);
    EXPECT_LT(ball.velocity().magnitude(), 0.05f);
    EXPECT_NEAR(ball.transform().localScale().x, c.scale, 1e-6f) << "the step writes the pose, not the scale";
}

INSTANTIATE_TEST_SUITE_P(Radii, BallRest,
                         ::testing::Values(RestCase{"Small", 0.2f, 1.0f, 0.2f}, RestCase{"Half", 0.5f, 1.0f, 0.5f},
                                           RestCase{"Large", 1.0f, 1.0f, 1.0f}, RestCase{"Scaled", 0.5f, 2.0f, 1.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

// One way of pushing, with the change it should cause. A step lasts 0.02 s, so Force gives 10 ·
// 0.02 / 1 = 0.2 m/s at 1 kg and a tenth of that at 10 kg. Impulse leaves out the time: 10 / 1 =
// 10. Acceleration and VelocityChange ignore the mass. Torques divide by the inertia instead: 1 ·
// 0.02 / 0.1 = 0.2 rad/s.
struct ForceCase {
    const char *name;
    bool torque;
    ForceMode mode;
    float amount;       // along x (force) or y (torque)
    float changeMass1;  // velocity (or spin) change of a 1 kg ball after one step
    float changeMass10; // the same for 10 kg
    bool atOnce;        // already changed before the step
};

// Balls of radius 0.5: inertia 0.4·m·r² = 0.1 kg·m² per kilogram.
const ForceCase kForces[] = {
    {"Force", false, ForceMode::Force, 10.0f, 0.2f, 0.02f, false},
    {"Acceleration", false, ForceMode::Acceleration, 10.0f, 0.2f, 0.2f, false},
    {"Impulse", false, ForceMode::Impulse, 10.0f, 10.0f, 1.0f, true},
    {"VelocityChange", false, ForceMode::VelocityChange, 10.0f, 10.0f, 10.0f, true},
    {"TorqueForce", true, ForceMode::Force, 1.0f, 0.2f, 0.02f, false},
    {"TorqueAcceleration", true, ForceMode::Acceleration, 1.0f, 0.02f, 0.02f, false},
    {"TorqueImpulse", true, ForceMode::Impulse, 1.0f, 10.0f, 1.0f, true},
    {"TorqueVelocityChange", true, ForceMode::VelocityChange, 1.0f, 1.0f, 1.0f, true},
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Pushes a light and a heavy ball once and reads their motion three times: before any step, after
// one step and after a second.
TEST_P(ForceModes, ChangeMotionByModeAndMass) {
    const ForceCase &c = GetParam();
    TestScene s;
    RigidBody &light = Ball(s, {-5.0f, 0.0f, 0.0f}, 0.5f, 1.0f, "Light");
    RigidBody &heavy = Ball(s, {5.0f, 0.0f, 0.0f}, 0.5f, 10.0f, "Heavy");
    for (RigidBody *b : {&light, &heavy}) {
        // Gravity and angular drag would change the motion on their own and blur the small
        // expected values.
        b->useGravity = false;
        b->angularDrag = 0.0f;
    }
    Step(s);  // both simulated, at rest
    // Reads the one component that the push acts on: spin about y for torques, speed along x for
    // forces.
    auto motion = [&](RigidBody &b) { return c.torque ? b.angularVelocity().y : b.velocity().x; };
    for (RigidBody *b : {&light, &heavy}) {
        if (c.torque) b->AddTorque({0.0f, c.amount, 0.0f}, c.mode);
        else b->AddForce({c.amount, 0.0f, 0.0f}, c.mode);
    }
    // Impulse and VelocityChange show in the velocity as soon as they are applied. Force and
    // Acceleration wait for the step, so the ball still reads zero.
    EXPECT_NEAR(motion(light), c.atOnce ? c.changeMass1 : 0.0f, 1e-4f) << "before the step";
    EXPECT_NEAR(motion(heavy), c.atOnce ? c.changeMass10 : 0.0f, 1e-4f) << "before the step";
    Step(s);
    // The tolerance is a thousandth of the expected value, because the table spans from 0.02 to 10
    // and one fixed margin would not suit both ends.
    EXPECT_NEAR(motion(light), c.changeMass1, 1e-3f * c.changeMass1);
    EXPECT_NEAR(motion(heavy), c.changeMass10, 1e-3f * c.changeMass10);
    // Nothing is applied before this step. A force that was kept would double the change, from 0.2
    // to 0.4 in the Force case.
    Step(s);
    EXPECT_NEAR(motion(light), c.changeMass1, 1e-3f * c.changeMass1) << "a force acts in one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes, ::testing::ValuesIn(kForces),
                         [](const auto &info) { return std::string(info.param.name); });

// An impulse off the centre changes both motions at once: the full 1 kg·m/s goes into the
// velocity, and its lever arm of 0.5 m into the spin. No step follows, so the values are exact
// results of the call.
TEST(RigidBody, ForceAtTheRimPushesAndSpins) {
    TestScene s;
    RigidBody &ball = Ball(s, {0.0f, 0.0f, 0.0f});
    ball.useGravity = false;
    ball.angularDrag = 0.0f;
    Step(s);
    ball.AddForceAtPosition({1.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, ForceMode::Impulse);
    // r × J = (0, 0.5, 0) × (1, 0, 0) = (0, 0, -0.5); over an inertia of 0.1.
    EXPECT_NEAR(ball.velocity().x, 1.0f, 1e-4f);
    // The inertia is 0.4 · 1 · 0.5² = 0.1, so the spin is -0.5 / 0.1 = -5 rad/s.
    EXPECT_NEAR(ball.angularVelocity().z, -5.0f, 1e-3f);
}

// The push falls off linearly with the distance from the blast to the ball's centre and ends at
// the radius of 10. The ball at 20 m lies outside and must stay exactly at rest, not be pulled by
// a negative factor.
TEST(RigidBody, ExplosionPushesAwayAndFadesWithDistance) {
    TestScene s;
    RigidBody &near = Ball(s, {2.0f, 0.0f, 0.0f}, 0.5f, 1.0f, "Near");
    RigidBody &far = Ball(s, {0.0f, 0.0f, 6.0f}, 0.5f, 1.0f, "Far");
    RigidBody &out = Ball(s, {0.0f, 0.0f, -20.0f}, 0.5f, 1.0f, "Out");
    for (RigidBody *b : {&near, &far, &out}) b->useGravity = false;
    Step(s);
    for (RigidBody *b : {&near, &far, &out}) b->AddExplosionForce(10.0f, Vector3::zero, 10.0f, 0.0f, ForceMode::Impulse);
    EXPECT_NEAR(near.velocity().x, 8.0f, 1e-3f);  // 10 · (1 - 2/10)
    EXPECT_NEAR(far.velocity().z, 4.0f, 1e-3f);   // 10 · (1 - 6/10)
    EXPECT_EQ(out.velocity(), Vector3::zero);
}

TEST(RigidBody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    TestScene s;
    RigidBody &ball = Ball(s, {0.0f, 10.0f, 0.0f});
    ball.useGravity = false;
    ball.SetVelocity({1.0f, 0.0f, 0.0f});
    Step(s);
    ball.transform().SetPosition({0.0f, 10.0f, 50.0f});
    Step(s);
    EXPECT_NEAR(ball.transform().position().z, 50.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-4f);
    EXPECT_NEAR(ball.velocity().x, 1.0f, 1e-5f);
}

// The step works in world space while the transform stores a pose relative to the rig, so the
// result has to be converted back. Local (0, 2, 1) under a rig at x = 10 turned by 90° is world
// (11, 2, 0).
TEST(RigidBody, BodyUnderAMovingParentFollowsAndWritesItsLocalPose) {
    TestScene s;
    Ground(s);
    SceneObject &rig = s.Create("Rig");
    rig.transform().SetPosition({10.0f, 0.0f, 0.0f});
    rig.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    RigidBody &ball = Ball(s, {0.0f, 0.0f, 0.0f});
    ball.transform().SetParent(&rig.transform(), false);
    // Set after the parenting, so that the numbers are read in the rig's space.
    ball.transform().SetLocalPosition({0.0f, 2.0f, 1.0f});
    s.RunSeconds(1.5f);
    EXPECT_NEAR(ball.transform().position().x, 11.0f, 1e-3f) << "local z of the turned rig is world x";
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.01f);
    // Falling straight down changes local y only; a pose written back without the conversion would
    // show here.
    EXPECT_NEAR(ball.transform().localPosition().z, 1.0f, 1e-3f);
}

// The paddle goes from x = -3 by 90 · 0.05 = 4.5 to x = 1.5, which puts its front face at 2. A
// ball of radius 0.5 pushed ahead of it has its centre at 2.5 or more.
TEST(RigidBody, KinematicBodyFollowsItsTransformAndPushesOthers) {
    TestScene s;
    Ground(s);
    RigidBody &paddle = Crate(s, {-3.0f, 0.5f, 0.0f}, 1.0f, 1.0f, "Paddle");
    paddle.isKinematic = true;
    RigidBody &ball = Ball(s, {0.0f, 0.5f, 0.0f});
    s.RunFrames(10);
    for (int i = 0; i < 90; ++i) {
        // Small moves of 5 cm a frame keep the paddle from jumping over the ball, whose diameter
        // is 1 m.
        paddle.transform().SetPosition(paddle.transform().position() + Vector3(0.05f, 0.0f, 0.0f));
        s.RunFrames(1);
    }
    EXPECT_NEAR(paddle.transform().position().x, 1.5f, 1e-3f) << "kinematic bodies are not moved by the step";
    EXPECT_GT(ball.transform().position().x, 2.0f) << "the paddle pushed the ball ahead of it";
}

// Tries to turn the crate in two ways: by a torque impulse, and by a 5 kg ball that strikes well
// above the crate's centre at y = 0.5. The shove along x must still get through, so freezing
// applies to rotation alone.
TEST(RigidBody, FrozenRotationDoesNotTurnUnderTorqueOrOffCentreImpacts) {
    TestScene s;
    Ground(s);
    RigidBody &character = Crate(s, {0.0f, 0.5f, 0.0f}, 1.0f, 70.0f, "Character");
    character.freezeRotation = true;
    RigidBody &ball = Ball(s, {-3.0f, 1.0f, 0.0f}, 0.2f, 5.0f);
    s.RunFrames(3);
    // A solid 70 kg cube of edge 1 has an inertia of 70 / 6, about 11.7, so unfrozen it would spin
    // at over 40 rad/s about each of the two axes.
    character.AddTorque({0.0f, 500.0f, 500.0f}, ForceMode::Impulse);
    ball.SetVelocity({20.0f, 0.0f, 0.0f});
    s.RunSeconds(1.0f);
    EXPECT_LT(Quaternion::Angle(character.transform().rotation(), Quaternion::identity), 0.01f);
    EXPECT_GT(character.transform().position().x, 0.05f) << "it still moves";
}

TEST(RigidBody, ResizedAndDisabledCollidersChangeTheShape) {
    TestScene s;
    Ground(s);
    RigidBody &ball = Ball(s, {0.0f, 1.0f, 0.0f}, 0.5f);
    s.RunSeconds(1.5f);
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.01f);

    // The grown ball now reaches half a metre into the ground, and the following steps have to
    // push it out.
    ball.GetComponent<SphereCollider>()->radius = 1.0f;
    s.RunSeconds(1.5f);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.01f) << "the larger ball stands taller";

    // A second collider on a child: a stilt under the ball.
    SceneObject &stilt = s.Create("Stilt", &ball.gameObject());
    stilt.transform().SetLocalPosition({0.0f, -1.5f, 0.0f});
    stilt.AddComponent<BoxCollider>().size = {0.4f, 1.0f, 0.4f};
    // The stilt's centre is 1.5 m down and its half height is 0.5, so its bottom is at -2. At
    // first it is wholly below the ground's top, and the body is lifted by a metre.
    s.RunSeconds(2.0f);
    EXPECT_NEAR(ball.transform().position().y, 2.0f, 0.02f) << "the stilt's bottom is 2 m under the centre";

    stilt.GetComponent<BoxCollider>()->SetEnabled(false);
    s.RunSeconds(2.0f);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.01f) << "a disabled collider leaves the shape";
}

// A sphere growing step by step (as a blast does) is resized in place: each step it must be found, and
// must push, at the size it has grown to, whether it sits on a kinematic body, a floating dynamic body,
// a scaled object or no body at all.
struct GrowCase {
    const char *name;
    int body;     // 0: none (static), 1: kinematic, 2: dynamic without gravity
    float scale;  // of the sphere's object
};

class GrowingSphere : public ::testing::TestWithParam<GrowCase> {};

TEST_P(GrowingSphere, IsHitAndPushesAtTheSizeItHasGrownTo) {
    const GrowCase &c = GetParam();
    TestScene s;
    Ground(s);
    SceneObject &o = s.Create("Blast");
    o.transform().SetPosition({0.0f, 0.9f, 0.0f});  // clear of the ground at scale 1
    o.transform().SetLocalScale({c.scale, c.scale, c.scale});
    SphereCollider &sphere = o.AddComponent<SphereCollider>();
    sphere.radius = 0.2f;
    if (c.body > 0) {
        RigidBody &b = o.AddComponent<RigidBody>();
        b.isKinematic = c.body == 1;
        b.useGravity = false;
    }
    // A ball resting on the ground 1.6 m to the side: the sphere reaches it only once grown.
    RigidBody &ball = Ball(s, {1.6f, 0.3f, 0.0f}, 0.3f);
    s.RunSeconds(1.0f);
    ASSERT_NEAR(ball.transform().position().x, 1.6f, 0.01f);

    for (int step = 1; step <= 6; ++step) {
        sphere.radius = 0.2f + 0.1f * static_cast<float>(step);
        Step(s);
        const float r = sphere.radius * c.scale;
        RaycastHit hit;
        ASSERT_TRUE(World(s).Raycast(Ray({-5.0f, 0.9f, 0.0f}, Vector3::right), hit, 10.0f)) << "step " << step;
        EXPECT_EQ(hit.collider, &sphere);
        EXPECT_NEAR(hit.distance, 5.0f - r, 0.01f) << "step " << step;
        std::vector<Collider *> found;
        World(s).OverlapSphere({-r - 0.05f, 0.9f, 0.0f}, 0.1f, LayerMask::Everything(), found);
        EXPECT_NE(std::find(found.begin(), found.end(), &sphere), found.end()) << "touched at its edge, step " << step;
    }
    // Grown to 0.8 × scale: the ball's centre is 1.71 m from the sphere's, so only the scaled one reaches it.
    s.RunSeconds(0.5f);
    if (c.scale > 1.0f)
        EXPECT_GT(ball.transform().position().x, 1.65f) << "the grown sphere pushed the ball away";
    else
        EXPECT_NEAR(ball.transform().position().x, 1.6f, 0.01f) << "a sphere that did not reach the ball left it";
}

INSTANTIATE_TEST_SUITE_P(Bodies, GrowingSphere,
                         ::testing::Values(GrowCase{"Static", 0, 1.0f}, GrowCase{"Kinematic", 1, 1.0f},
                                           GrowCase{"KinematicScaled", 1, 2.0f}, GrowCase{"Dynamic", 2, 1.0f},
                                           GrowCase{"StaticScaled", 0, 2.0f}),
                         [](const ::testing::TestParamInfo<GrowCase> &info) { return std::string(info.param.name); });

// Two equal balls rest side by side, and only `allowSleep` sets them apart, so the difference
// after four seconds comes from that flag.
TEST(RigidBody, RestingBodyFallsAsleepAndWakesWhenAsked) {
    TestScene s;
    Ground(s);
    RigidBody &ball = Ball(s, {0.0f, 0.5f, 0.0f});
    RigidBody &restless = Ball(s, {3.0f, 0.5f, 0.0f}, 0.5f, 1.0f, "Restless");
    restless.allowSleep = false;
    s.RunSeconds(4.0f);
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_FALSE(restless.IsSleeping());
    ball.WakeUp();
    // Checked without a step in between: waking takes effect in the call.
    EXPECT_FALSE(ball.IsSleeping());
    ball.AddForce({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    s.RunFrames(6);
    // At 5 m/s six frames cover about half a metre; the low bound leaves room for friction and for
    // the start of rolling.
    EXPECT_GT(ball.transform().position().z, 0.1f);
}

// One way to ruin a body's state. `spoil` is a plain function pointer, so the lambdas in the table
// may not capture anything.
struct RunawayCase {
    const char *name;
    void (*spoil)(RigidBody &);
};

// Three cases go through the body and the last through its transform, so both ways in are watched.
// TooFast has a finite velocity: the speed alone is reason enough to stop the body.
const RunawayCase kRunaways[] = {
    {"NaNVelocity", [](RigidBody &b) { b.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}); }},
    {"NaNSpin", [](RigidBody &b) { b.SetAngularVelocity({0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}); }},
    {"TooFast", [](RigidBody &b) { b.SetVelocity({0.0f, 0.0f, 5000.0f}); }},
    {"NaNPosition", [](RigidBody &b) { b.transform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f}); }},
};

class Runaway : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(Runaway, BodyIsStoppedAtItsLastSoundPoseAndReportedOnce) {
    TestScene s;
    LogCapture log;
    Ground(s);
    // The parent exists so that the report can be checked for the path Props/Ball and not just the
    // object's name.
    SceneObject &holder = s.Create("Props");
    RigidBody &ball = Ball(s, {2.0f, 0.5f, 1.0f});
    ball.transform().SetParent(&holder.transform());
    RigidBody &bystander = Ball(s, {-2.0f, 0.5f, 0.0f}, 0.5f, 1.0f, "Bystander");
    // Gives the ball time to settle, so that there is a good pose to fall back to.
    s.RunSeconds(0.5f);
    const Vector3 before = ball.transform().position();

    GetParam().spoil(ball);
    s.RunSeconds(1.0f);
    // A position still holding NaN would fail here too, since a comparison with NaN is false. The
    // same goes for the speed below.
    EXPECT_NEAR(Vector3::Distance(ball.transform().position(), before), 0.0f, 0.02f) << ball.transform().position();
    EXPECT_LT(ball.velocity().magnitude(), 0.05f);
    // A NaN can spread through a shared physics world, so an untouched neighbour must still rest
    // where it was.
    EXPECT_NEAR(bystander.transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(log.CountContaining({"Props/Ball", "RigidBody"}), 1) << "reported once, naming the object path";
    EXPECT_EQ(log.errors().size(), 1u);

    // The same body is ruined a second time: it may not add another line, or a body that fails
    // over and over would flood the log.
    GetParam().spoil(ball);
    s.RunSeconds(0.5f);
    EXPECT_EQ(log.CountContaining({"Props/Ball"}), 1) << "not again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Runaway, ::testing::ValuesIn(kRunaways),
                         [](const auto &info) { return std::string(info.param.name); });

// The box sits 1 m beside the object's origin, and without an explicit setting the centre of mass
// lies in the box. The world value adds the object's position: (0, 5, 0) + (1, 0, 0).
TEST(RigidBody, CentreOfMassIsTheCollidersCentreUntilSet) {
    TestScene s;
    SceneObject &o = s.Create("Hammer");
    o.transform().SetPosition({0.0f, 5.0f, 0.0f});
    RigidBody &b = o.AddComponent<RigidBody>();
    b.useGravity = false;
    b.angularDrag = 0.0f;
    auto &head = o.AddComponent<BoxCollider>();
    head.center = {1.0f, 0.0f, 0.0f};
    head.size = {0.5f, 0.5f, 0.5f};
    Step(s);
    EXPECT_EQ(b.centerOfMass(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.worldCenterOfMass(), Vector3(1.0f, 5.0f, 0.0f));
    // Spun about its centre of mass, the object's origin circles around the head.
    b.SetAngularVelocity({0.0f, Mathf::PI, 0.0f});
    // 50 · 0.02 s at π rad/s is half a turn. The origin starts 1 m to one side of the centre at x
    // = 1 and ends 1 m to the other side, at x = 2.
    for (int i = 0; i < 50; ++i) Step(s);  // one second: half a turn
    EXPECT_NEAR(Vector3::Distance(o.transform().position(), {2.0f, 5.0f, 0.0f}), 0.0f, 0.01f);

    b.SetCenterOfMass({0.0f, -1.0f, 0.0f});
    Step(s);
    EXPECT_EQ(b.centerOfMass(), Vector3(0.0f, -1.0f, 0.0f));
    // The object has turned and moved by now, so the local point is converted with its current
    // transform.
    EXPECT_NEAR(Vector3::Distance(b.worldCenterOfMass(), o.transform().TransformPoint({0.0f, -1.0f, 0.0f})), 0.0f, 1e-4f);
}

// A kinematic body travels to the target over the step and so has a speed to pass on, here 0.04 /
// 0.02 = 2 m/s. A dynamic body is simply placed there.
TEST(RigidBody, MovePositionSweepsKinematicBodiesAndPutsDynamicOnes) {
    TestScene s;
    Ground(s);
    RigidBody &door = Crate(s, {0.0f, 0.5f, 0.0f}, 1.0f, 1.0f, "Door");
    door.isKinematic = true;
    RigidBody &ball = Ball(s, {1.2f, 0.5f, 0.0f}, 0.5f);
    RigidBody &thrown = Ball(s, {-5.0f, 0.5f, 0.0f}, 0.5f, 1.0f, "Thrown");
    Step(s);
    for (int i = 1; i <= 25; ++i) {
        // Each target is computed from `i` and not from the current position, so small errors do
        // not add up over the 25 steps.
        door.MovePosition({0.04f * static_cast<float>(i), 0.5f, 0.0f});
        Step(s);
    }
    EXPECT_NEAR(door.transform().position().x, 1.0f, 1e-4f);
    // The door's front face ends at 1.5 and the ball's radius is 0.5, so contact puts its centre
    // at 2; the bound allows for 5 cm of overlap.
    EXPECT_GT(ball.transform().position().x, 1.95f) << "pushed ahead of the door";
    EXPECT_GT(ball.velocity().x, 0.5f) << "and moving: the door had a speed";

    thrown.MovePosition({-5.0f, 3.0f, 4.0f});
    thrown.MoveRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Step(s);
    // Only z is compared, because gravity is still on and may already have changed the height.
    EXPECT_NEAR(thrown.transform().position().z, 4.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(thrown.transform().rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)), 0.1f);
}

// The eight corners of a cube of edge 1 (and its twelve triangles), centred on the origin.
MeshHandle Cube() {
    // The bits of a corner's index choose its signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 is binary 101, so it is (0.5, -0.5, 0.5).
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles a face, in the order -z, +z, -y, +y, -x, +x. They are wound so that (b - a) ×
    // (c - a) points outwards: 0, 2, 1 gives -z. Keep that order when editing, as the winding
    // decides which way a face looks.
    m->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return m;
}

// The same mesh serves twice: without a body as the floor, with one as the die. The floor's scale
// of 20 × 1 × 20 and its centre at -0.5 put its top at y = 0, and the die's scale of 0.6 makes it
// rest at 0.3.
TEST(RigidBody, MeshCollidersAreTrianglesWhenStaticAndTheirHullInABody) {
    TestScene s;
    SceneObject &floor = s.Create("Floor");
    floor.transform().SetLocalScale({20.0f, 1.0f, 20.0f});
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<MeshCollider>().mesh = Cube();
    SceneObject &die = s.Create("Die");
    die.transform().SetPosition({0.0f, 2.0f, 0.0f});
    die.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    die.AddComponent<MeshCollider>().mesh = Cube();
    die.AddComponent<RigidBody>();
    s.RunSeconds(2.0f);
    EXPECT_NEAR(die.transform().position().y, 0.3f, 0.01f) << "a 0.6 m hull rests on the scaled triangle floor";
    RaycastHit hit;
    // At x = z = 5 the ray is well clear of the die and within the floor's 10 m half width.
    ASSERT_TRUE(World(s).Raycast(Ray({5.0f, 3.0f, 5.0f}, Vector3::down), hit));
    EXPECT_EQ(hit.transform, &floor.transform());
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The floor is scaled unevenly, and its normal must still come out straight and of unit
    // length.
    EXPECT_EQ(hit.normal, Vector3::up);
}

TEST(RigidBody, CapsulesStandOnTheirEndAlongTheirDirection) {
    TestScene s;
    Ground(s);
    const float expected[3] = {0.3f, 1.0f, 0.3f};  // lying along x or z: its radius; upright: half its height
    // Here `d` is the axis: 0 for x, 1 for y, 2 for z. The capsules are 3 m apart and 2 m long, so
    // the one lying along x does not touch its neighbour.
    for (int d = 0; d < 3; ++d) {
        SceneObject &o = s.Create("Capsule" + std::to_string(d));
        o.transform().SetPosition({3.0f * static_cast<float>(d), 1.5f, 0.0f});
        auto &c = o.AddComponent<CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 2.0f;
        c.direction = d;
        RigidBody &b = o.AddComponent<RigidBody>();
        // Keeps the upright capsule from toppling off its round end, which would turn its height
        // of 1 into 0.3.
        b.freezeRotation = true;
    }
    s.RunSeconds(2.0f);
    for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(s.scene().Find("Capsule" + std::to_string(d))->transform().position().y, expected[d], 0.01f) << d;
}

// Switched off and on again, a body is simulated as a new one would be, whatever changed while it was off.
struct SwitchCase {
    const char *name;
    void (*whileOff)(RigidBody &ball);
    float restsAt;  // centre height on the ground once switched on and settled
};

void PrintTo(const SwitchCase &c, std::ostream *os) { *os << c.name; }

class SwitchedOff : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchedOff, OnAgainItFallsFromWhereItWasPutAndRestsWithItsShapeAsItIsNow) {
    const SwitchCase &c = GetParam();
    TestScene s;
    Ground(s);
    RigidBody &ball = Ball(s, {0.0f, 0.5f, 0.0f}, 0.5f);
    ball.SetVelocity({3.0f, 0.0f, 0.0f});
    s.RunSeconds(0.3f);
    // Off and on over and over, as a pooled round is: nothing of it may linger in the world meanwhile.
    for (int i = 0; i < 20; ++i) {
        ball.gameObject().SetActive(false);
        Step(s);
        ball.gameObject().SetActive(true);
        Step(s);
    }
    const Vector3 where = ball.transform().position();
    ball.gameObject().SetActive(false);
    s.RunSeconds(0.2f);
    RigidBody &other = Ball(s, where + Vector3(0.0f, 0.1f, 0.0f), 0.5f);  // where it was: it is out of the world
    s.RunSeconds(0.5f);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.01f) << "nothing left behind to stand on";
    s.scene().Destroy(other.gameObject());

    ball.transform().SetPositionAndRotation({4.0f, 3.0f, 0.0f}, Quaternion::identity);  // it rolled before
    ball.SetVelocity(Vector3::zero);
    ball.SetAngularVelocity(Vector3::zero);
    c.whileOff(ball);
    ball.gameObject().SetActive(true);
    Step(s);
    EXPECT_LT(ball.transform().position().y, 3.0f) << "falling at once";
    EXPECT_NEAR(ball.transform().position().x, 4.0f, 0.01f) << "from where it was put, with no old speed";
    s.RunSeconds(2.0f);
    EXPECT_NEAR(ball.transform().position().y, c.restsAt, 0.01f);
    EXPECT_NEAR(ball.transform().position().x, 4.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SwitchedOff,
    ::testing::Values(SwitchCase{"Nothing", [](RigidBody &) {}, 0.5f},
                      SwitchCase{"LargerSphere", [](RigidBody &b) { b.GetComponent<SphereCollider>()->radius = 0.8f; }, 0.8f},
                      SwitchCase{"Scaled", [](RigidBody &b) { b.transform().SetLocalScale({0.5f, 0.5f, 0.5f}); }, 0.25f},
                      SwitchCase{"StiltAdded",
                                 [](RigidBody &b) {
                                     SceneObject &stilt = b.scene().CreateObject("Stilt", &b.transform());
                                     stilt.transform().SetLocalPosition({0.0f, -1.5f, 0.0f});
                                     stilt.AddComponent<BoxCollider>().size = {0.4f, 1.0f, 0.4f};
                                 },
                                 2.0f}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

TEST(RigidBody, DestroyedWhileSwitchedOffItsKeptPartsGoWithIt) {
    TestScene s;
    Ground(s);
    RigidBody &ball = Ball(s, {0.0f, 2.0f, 0.0f}, 0.5f);
    s.RunSeconds(0.2f);
    ball.gameObject().SetActive(false);
    Step(s);
    s.scene().Destroy(ball.gameObject());
    s.RunSeconds(0.2f);
    // Another body where it was falls through to the ground: nothing of the first is in the world.
    RigidBody &next = Ball(s, {0.0f, 2.0f, 0.0f}, 0.5f);
    s.RunSeconds(1.5f);
    EXPECT_NEAR(next.transform().position().y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace arena
