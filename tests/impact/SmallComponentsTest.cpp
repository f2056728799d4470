// The small impact components: collision relays, short-lived physics adjustments, self-removal and visibility
// timers, followers, and how scene data names all of them.
#include "impact/ActivateRigidbodies.h"
#include "impact/AddTorque.h"
#include "impact/Arrow.h"
#include "impact/CenterOfMassControl.h"
#include "impact/ClosestColliderPoint.h"
#include "impact/CollisionEffect.h"
#include "impact/CollisionMessage.h"
#include "impact/CollisionMessageOrigin.h"
#include "impact/DeactivateOnCollision.h"
#include "impact/DestroyEmpty.h"
#include "impact/DisableMeshTimer.h"
#include "impact/DisableTimer.h"
#include "impact/ImpactArena.h"
#include "impact/JointBreakControl.h"
#include "impact/LockOnSensorMotion.h"
#include "impact/ObjectRaycast.h"
#include "impact/SelfThrowRigidbody.h"
#include "impact/Spinner.h"

#include "platform/data/SceneLoader.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/VertexMotionSensor.h"
#include "platform/geometry/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestKit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

using namespace physics_test;

/// Hears what CollisionMessage sends: the collision.
class CollisionListener : public Component {
public:
    // Each message appends one entry, so a relay that fired twice for one contact would leave two
    // and fail the comparison with a one-element vector.
    std::vector<SceneObject *> others;
    void OnCollisionMessage(const Collision &c) { others.push_back(c.gameObject); }
    // The string is what a sent message is matched by, not the method's name. OriginListener
    // registers the same string with another argument type, so the two listeners sit on separate
    // objects, each the target of the relay that sends its kind of argument.
    static void Describe(TypeInfo<CollisionListener> &t) {
        t.Message("CollisionMessage", &CollisionListener::OnCollisionMessage);
    }
};

/// Hears what CollisionMessageOrigin sends: the object that collided.
class OriginListener : public Component {
public:
    std::vector<SceneObject *> origins;
    void OnCollisionMessage(SceneObject *origin) { origins.push_back(origin); }
    static void Describe(TypeInfo<OriginListener> &t) { t.Message("CollisionMessage", &OriginListener::OnCollisionMessage); }
};

TEST(CollisionRelays, TellTheirTargetWhatHitAndWhoWasHitOncePerContact) {
    // Declared before the scene, so it is destroyed after it and listens for the scene's whole
    // life.
    LogCapture log;
    TestScene s;
    SceneObject &ground = Ground(s);
    CollisionListener &listener = s.CreateWith<CollisionListener>("Listener");
    OriginListener &origins = s.CreateWith<OriginListener>("Origins");
    SceneObject &deaf = s.Create("Deaf");  // handles nothing: the relays need no receiver
    ground.AddComponent<CollisionMessage>().targetObject = &listener.gameObject();
    RigidBody &ball = Ball(s, {0.0f, 1.0f, 0.0f}, 0.25f);
    ball.gameObject().AddComponent<CollisionMessageOrigin>().targetObject = &origins.gameObject();
    ball.gameObject().AddComponent<CollisionMessage>().targetObject = &deaf;

    // After 0.2 s of fall the ball has dropped about 0.5 * 9.81 * 0.04 = 0.2 m of the 0.75 m to
    // its first touch, so nothing may have been reported yet. The longer run covers the landing
    // near 0.39 s and the rest after it.
    s.RunSeconds(0.2f);
    EXPECT_TRUE(listener.others.empty());
    s.RunSeconds(1.5f);  // lands and comes to rest
    // The ground's relay names the other side of its contact and the ball's origin relay names its
    // own object, so both lists hold the ball, for different reasons.
    EXPECT_EQ(listener.others, std::vector<SceneObject *>{&ball.gameObject()});
    EXPECT_EQ(origins.origins, std::vector<SceneObject *>{&ball.gameObject()});
    EXPECT_TRUE(log.errors().empty());
}

TEST(DeactivateOnCollision, TheObjectGoesInactiveWhenItLands) {
    TestScene s;
    Ground(s);
    RigidBody &ball = Ball(s, {0.0f, 1.0f, 0.0f}, 0.25f);
    ball.gameObject().AddComponent<DeactivateOnCollision>();
    // The first check falls in mid-air and the second, at 0.7 s, well after the touch near 0.39 s,
    // so it is the landing that switches the object off and not the mere start of the component.
    s.RunSeconds(0.2f);
    EXPECT_TRUE(ball.gameObject().activeSelf());
    s.RunSeconds(0.5f);
    EXPECT_FALSE(ball.gameObject().activeSelf());
    EXPECT_GT(ball.transform().position().y, 0.2f);  // stopped where it touched, not sunk through
}

// The row without the guard is the control: it shows that the load really breaks the joint,
// without which the guarded row would prove nothing.
struct JointCase {
    const char *name;
    bool controlled;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JointCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const JointCase &c, std::ostream *os) { *os << c.name; }

const JointCase kJoints[] = {{"Unguarded", false}, {"Guarded", true}};

class JointBreakGuard : public ::testing::TestWithParam<JointCase> {};

TEST_P(JointBreakGuard, AFreshJointHoldsForItsFirstMomentsThenBreaksAtItsOwnLimit) {
    const JointCase &c = GetParam();
    TestScene s;
    // 10 kg held to the world bears about 98 N, far over its 30 N limit.
    RigidBody &body = Crate(s, {0.0f, 5.0f, 0.0f}, 0.5f, 10.0f);
    FixedJoint &joint = body.gameObject().AddComponent<FixedJoint>();
    joint.breakForce = 30.0f;
    joint.breakTorque = 40.0f;
    // A broken joint is destroyed, so from here on the test goes through this Ref, which turns
    // empty, and no longer through the plain reference.
    const Ref<FixedJoint> held(joint);
    // Added after the limits are set, so whenever the guard first reads the joint it finds 30 and
    // 40 and not the defaults.
    JointBreakControl *guard = c.controlled ? &body.gameObject().AddComponent<JointBreakControl>() : nullptr;

    // The two runs bracket the guard's switch: at 0.15 s the limit must still be infinite, at 0.30
    // s the saved one must be back. The unguarded joint has to be gone by the first check, and
    // that row ends there.
    s.RunSeconds(0.15f);
    EXPECT_EQ(static_cast<bool>(held), c.controlled);
    if (!guard) return;
    EXPECT_NEAR(body.transform().position().y, 5.0f, 0.01f);
    EXPECT_TRUE(std::isinf(held->breakForce));
    EXPECT_FALSE(guard->normalized);

    s.RunSeconds(0.15f);
    EXPECT_TRUE(guard->normalized);
    EXPECT_FLOAT_EQ(guard->normalBreakForce, 30.0f);
    EXPECT_FLOAT_EQ(guard->normalBreakTorque, 40.0f);
    EXPECT_FALSE(held);  // its own limit is back, and the load is over it
}

// The lambda turns the row's name into the last part of the test's name, as in
// Table/JointBreakGuard.<test>/Guarded. GoogleTest wants these names unique and free of spaces and
// dashes.
INSTANTIATE_TEST_SUITE_P(Table, JointBreakGuard, ::testing::ValuesIn(kJoints),
                         [](const ::testing::TestParamInfo<JointCase> &i) { return std::string(i.param.name); });

TEST(CenterOfMassControl, HoldsItsCentreForTheWaitThenPutsItAtTheOrigin) {
    TestScene s;
    RigidBody &body = Crate(s, {0.0f, 5.0f, 0.0f});
    // Moving the box makes three centres that cannot be confused: 0.4 along x if the body works it
    // out itself, 0.3 along z while the control holds it, and zero afterwards. A control that
    // merely went back to the automatic centre would fail the last check.
    body.gameObject().GetComponent<BoxCollider>()->center = {0.4f, 0.0f, 0.0f};  // the automatic centre
    body.useGravity = false;
    CenterOfMassControl &control = body.gameObject().AddComponent<CenterOfMassControl>();
    control.centerOfMass = {0.0f, 0.0f, 0.3f};
    control.waitTimer = 0.1f;
    control.rb = body;
    // With a wait of 0.1 s, the checks at 0.05 s and 0.15 s lie on either side of it.
    s.RunSeconds(0.05f);
    EXPECT_EQ(body.centerOfMass(), Vector3(0.0f, 0.0f, 0.3f));
    EXPECT_FALSE(control.timeout);
    s.RunSeconds(0.1f);
    EXPECT_TRUE(control.timeout);
    EXPECT_EQ(body.centerOfMass(), Vector3::zero);
}

TEST(ActivateRigidbodies, SwitchesEveryBodyOfTheAssemblyByMessageOrCall) {
    TestScene s;
    SceneObject &rig = s.Create("Rig");
    rig.transform().SetPosition({0.0f, 5.0f, 0.0f});
    rig.AddComponent<BoxCollider>();
    rig.AddComponent<RigidBody>().isKinematic = true;
    ActivateRigidbodies &switcher = rig.AddComponent<ActivateRigidbodies>();
    // The rig's own body comes first and the two parts follow, so every loop below covers the root
    // as well as its children. At 3 m to either side the boxes do not touch and cannot disturb
    // each other's fall.
    std::vector<RigidBody *> bodies{rig.GetComponent<RigidBody>()};
    for (float x : {-3.0f, 3.0f}) {
        SceneObject &part = s.Create("Part", &rig);
        part.transform().SetPosition({x, 5.0f, 0.0f});
        part.AddComponent<BoxCollider>();
        bodies.push_back(&part.AddComponent<RigidBody>());
        bodies.back()->isKinematic = true;
    }
    // Half a second of free fall would take a body down about 1.23 m, from 5 to 3.77. Staying at 5
    // therefore shows that it is kinematic, and getting below 4 after the message shows that it
    // really falls.
    s.RunSeconds(0.5f);
    for (RigidBody *b : bodies) EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-4f);

    rig.SendMessage("ActivatePhysics");  // as an animation event sends it
    s.RunSeconds(0.5f);
    for (RigidBody *b : bodies) {
        EXPECT_FALSE(b->isKinematic);
        EXPECT_LT(b->transform().position().y, 4.0f);
    }

    switcher.DeactivatePhysics();
    // Heights are taken before another step runs, so any drift after the switch back to kinematic
    // would show. The bodies have speed at this point, and that speed must not carry them further.
    std::vector<float> heights;
    for (RigidBody *b : bodies) heights.push_back(b->transform().position().y);
    s.RunSeconds(0.5f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_TRUE(bodies[i]->isKinematic);
        EXPECT_NEAR(bodies[i]->transform().position().y, heights[i], 1e-4f);
    }
}

// `pushes` picks which set of expectations applies; the checks that the component ends up disabled
// and the spin stays constant hold for both rows.
struct TorqueCase {
    const char *name;
    float torqueTime;
    bool pushes;
};

void PrintTo(const TorqueCase &c, std::ostream *os) { *os << c.name; }

const TorqueCase kTorques[] = {{"PushesForItsTime", 1.0f, true}, {"NegativeTimeSwitchesOffAtOnce", -1.0f, false}};

class AddTorqueTime : public ::testing::TestWithParam<TorqueCase> {};

TEST_P(AddTorqueTime, SpinsAboutTheBodysOwnAxisUntilItsTimeIsUp) {
    const TorqueCase &c = GetParam();
    TestScene s;
    RigidBody &body = Crate(s, {0.0f, 5.0f, 0.0f});
    body.useGravity = false;
    body.angularDrag = 0.0f;
    // A quarter turn about z lays the body's up axis along world -x. A torque wrongly applied in
    // world space would spin it about world y, at right angles to `ownUp`, and the dot product
    // below would be near 0 instead of 1.
    body.transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));  // its own up is not the world's
    AddTorque &spin = body.gameObject().AddComponent<AddTorque>();
    spin.torque = {0.0f, 2.0f, 0.0f};
    spin.torqueTime = c.torqueTime;
    // Taken before the spin starts. Turning about this axis leaves it where it is, so it can still
    // be compared with the velocity 90 frames later.
    const Vector3 ownUp = body.transform().up();

    int enabledFrames = 0;
    // 90 frames are 1.5 s. A torque time of 1 s is 60 of them, and the bounds 58 to 61 leave room
    // for how the first and last frame are counted.
    for (int i = 0; i < 90; ++i) {
        s.RunFrames(1);
        if (spin.enabled()) ++enabledFrames;
    }
    // With gravity and angular drag off, only a torque could change this, so an equal value half a
    // second later means that nothing pushes any more.
    const Vector3 w = body.angularVelocity();
    s.RunSeconds(0.5f);
    EXPECT_FALSE(spin.enabled());
    EXPECT_LT((body.angularVelocity() - w).magnitude(), 1e-3f);  // nothing pushes once it is off
    if (c.pushes) {
        EXPECT_GE(enabledFrames, 58);
        EXPECT_LE(enabledFrames, 61);
        EXPECT_GT(w.magnitude(), 0.5f);
        EXPECT_GT(Vector3::Dot(w.normalized(), ownUp), 0.99f);
    } else {
        EXPECT_EQ(enabledFrames, 0);
        // Exact zero, without a tolerance: the component must switch itself off before it has
        // pushed even once.
        EXPECT_EQ(w, Vector3::zero);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AddTorqueTime, ::testing::ValuesIn(kTorques),
                         [](const ::testing::TestParamInfo<TorqueCase> &i) { return std::string(i.param.name); });

TEST(SelfThrowRigidbody, SendsTheBodyAlongItsForwardAxisWhateverItsMass) {
    TestScene s;
    // The large mass is the point of the test. Were `force` an ordinary impulse, 3 on 40 kg would
    // give 0.075 m/s; the expected 3 m/s means it is taken as a change of velocity.
    RigidBody &body = Crate(s, {0.0f, 5.0f, 0.0f}, 0.5f, 40.0f);
    body.useGravity = false;
    body.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // forward is +x
    body.gameObject().AddComponent<SelfThrowRigidbody>().force = 3.0f;
    s.RunFrames(3);
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f);
}

// `from` is where the follower starts and `expected` the nearest point of the shape, both in world
// space. A start inside the shape is its own nearest point, so in that row the follower must stay
// put.
struct ClosestCase {
    const char *name;
    int shape;  // 0 box, 1 sphere, 2 capsule, 3 mesh quad
    Vector3 scale;
    Vector3 euler;
    Vector3 from;
    Vector3 expected;
};

void PrintTo(const ClosestCase &c, std::ostream *os) { *os << c.name; }

const float kRoot2 = std::sqrt(2.0f);
// Every shape is centred at (0, 0, 5).
const ClosestCase kClosest[] = {
    {"BoxFace", 0, {2, 2, 2}, {0, 0, 0}, {0.5f, 0.2f, 0.0f}, {0.5f, 0.2f, 4.0f}},
    {"TurnedBoxEdge", 0, {2, 2, 2}, {0, 45, 0}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f - kRoot2}},
    {"InsideTheBox", 0, {2, 2, 2}, {0, 0, 0}, {0.3f, 0.3f, 5.2f}, {0.3f, 0.3f, 5.2f}},
    {"StretchedSphere", 1, {1, 3, 1}, {0, 0, 0}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.5f}},
    {"CapsuleSide", 2, {1, 1, 1}, {0, 0, 0}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 4.5f}},
    {"CapsuleCap", 2, {1, 1, 1}, {0, 0, 0}, {0.0f, 6.0f, 5.0f}, {0.0f, 2.0f, 5.0f}},
    {"MeshQuadEdge", 3, {1, 1, 1}, {0, 0, 0}, {3.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 5.0f}},
};

class ClosestColliderPointShape : public ::testing::TestWithParam<ClosestCase> {};

TEST_P(ClosestColliderPointShape, MovesToTheNearestPointOfTheShapeEveryFewFrames) {
    const ClosestCase &c = GetParam();
    TestScene s;
    SceneObject &shape = s.Create("Shape");
    shape.transform().SetPosition({0.0f, 0.0f, 5.0f});
    shape.transform().SetEulerAngles(c.euler);
    shape.transform().SetLocalScale(c.scale);
    Collider *collider = nullptr;
    if (c.shape == 0) {
        collider = &shape.AddComponent<BoxCollider>();  // 1 m, scaled
    } else if (c.shape == 1) {
        collider = &shape.AddComponent<SphereCollider>();  // radius 0.5, scaled by the largest axis
    } else if (c.shape == 2) {
        CapsuleCollider &capsule = shape.AddComponent<CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 4.0f;
        collider = &capsule;
    } else {
        auto quad = std::make_shared<Mesh>();  // 2 × 2 in the object's xy plane
        quad->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        // The two triangles share the diagonal from corner 0 to corner 2. The point expected in
        // the quad row, at x = 1, lies on the edge between corners 1 and 2, so x is clamped from 3
        // to 1 while y stays at 0.5.
        quad->triangles = {0, 1, 2, 0, 2, 3};
        MeshCollider &mesh = shape.AddComponent<MeshCollider>();
        mesh.mesh = quad;
        collider = &mesh;
    }
    SceneObject &follower = s.Create("Follower");
    follower.transform().SetPosition(c.from);
    ClosestColliderPoint &snap = follower.AddComponent<ClosestColliderPoint>();
    snap.closestCollider = collider;

    // The interval must end between the fourth and the fifth frame. Checking both sides catches a
    // follower that snaps on each frame as well as one that snaps too late.
    s.RunFrames(4);  // 0.067 s: not yet
    EXPECT_EQ(follower.transform().position(), c.from);
    s.RunFrames(1);  // 0.083 s
    const Vector3 at = follower.transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
    // The timer starts again from zero on the frame that moved the follower, so the next interval
    // is a full one.
    EXPECT_FLOAT_EQ(snap.timer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, ClosestColliderPointShape, ::testing::ValuesIn(kClosest),
                         [](const ::testing::TestParamInfo<ClosestCase> &i) { return std::string(i.param.name); });

TEST(DestroyEmpty, TheHolderGoesOnceItsLastChildHasGone) {
    TestScene s;
    SceneObject &holder = s.Create("Holder");
    // No frame runs until both children exist; a frame in between would show the component a
    // holder that is empty from the start.
    holder.AddComponent<DestroyEmpty>();
    SceneObject &first = s.Create("First", &holder);
    SceneObject &second = s.Create("Second", &holder);
    // The holder is expected to be destroyed, so its end is watched through a Ref; the plain
    // reference must not be used after that.
    const Ref<SceneObject> kept(holder);
    s.scene().Destroy(first);
    s.RunFrames(3);
    EXPECT_TRUE(kept);
    s.scene().Destroy(second);
    s.RunFrames(2);
    EXPECT_FALSE(kept);
}

TEST(DisableTimer, DeactivatesAfterItsTimeEachTimeItIsEnabledAndOnReset) {
    TestScene s;
    SceneObject &piece = s.Create("Piece");
    DisableTimer &timer = piece.AddComponent<DisableTimer>();
    timer.timer = 0.5f;
    timer.ReseTimer();  // the field was set after it was enabled
    // 0.45 s and 0.55 s lie on either side of the 0.5 s countdown.
    s.RunSeconds(0.45f);
    EXPECT_TRUE(piece.activeSelf());
    s.RunSeconds(0.1f);
    EXPECT_FALSE(piece.activeSelf());

    // Enabled again (a pooled piece fired once more): the whole countdown again.
    piece.SetActive(true);
    // A timer that kept its spent countdown would switch the piece off again at once; lasting 0.45
    // s shows that enabling starts it afresh.
    s.RunSeconds(0.45f);
    EXPECT_TRUE(piece.activeSelf());
    // Reset with 0.05 s left. The next check comes 0.9 s after enabling, far past 0.5 s, so the
    // piece can still be active there only because of the reset.
    timer.ReseTimer();
    s.RunSeconds(0.45f);
    EXPECT_TRUE(piece.activeSelf());
    s.RunSeconds(0.1f);
    EXPECT_FALSE(piece.activeSelf());
}

TEST(DisableMeshTimer, HidesTheMeshForTheAskedTime) {
    TestScene s;
    SceneObject &prop = s.Create("Prop");
    MeshRenderer &renderer = prop.AddComponent<MeshRenderer>();
    DisableMeshTimer &hider = prop.AddComponent<DisableMeshTimer>();
    // One frame gives the component the chance to find the renderer on its own object; `mesh` was
    // never assigned here.
    s.RunFrames(1);
    EXPECT_EQ(hider.mesh.Get(), &renderer);
    // Hiding takes effect inside the call, as no frame runs before the check. The mesh is still
    // hidden at 0.25 s and back at 0.35 s, on either side of the 0.3 s asked for.
    hider.DisableMesh(0.3f);
    EXPECT_FALSE(renderer.enabled());
    s.RunSeconds(0.25f);
    EXPECT_FALSE(renderer.enabled());
    s.RunSeconds(0.1f);
    EXPECT_TRUE(renderer.enabled());

    prop.BroadcastMessage("DisableMesh", 0.2f);  // how a reaction reaches every such mesh of a tree
    EXPECT_FALSE(renderer.enabled());
    s.RunSeconds(0.25f);
    EXPECT_TRUE(renderer.enabled());
}

TEST(Spinner, TurnsAboutItsOwnUpAxisAtItsRate) {
    TestScene s;
    SceneObject &top = s.Create("Top");
    top.transform().SetRotation(Quaternion::Euler(30.0f, 0.0f, 0.0f));
    top.AddComponent<Spinner>().spinRate = 90.0f;
    s.RunSeconds(1.0f);
    // The order of the product matters: with the turn on the right it is made about the object's
    // own tilted axis, while the reverse order would turn it about the world's up. One second at
    // 90 degrees a second gives the 90.
    const Quaternion expected = Quaternion::Euler(30.0f, 0.0f, 0.0f) * Quaternion::Euler(0.0f, 90.0f, 0.0f);
    EXPECT_LT(Quaternion::Angle(top.transform().rotation(), expected), 0.05f);
}

TEST(Arrow, RunsItsTextureTowardTheGoalAndRemovesItselfAfterItsLifeSpan) {
    TestScene s;
    SceneObject &o = s.Create("Arrow");
    Arrow &arrow = o.AddComponent<Arrow>();
    arrow.textureSpeed = 3.0f;
    arrow.lifeSpan = 0.5f;
    const Ref<SceneObject> kept(o);
    // Starting from zero makes the first frame count too: the offset must be negative already,
    // then fall on every frame while staying short of the goal.
    float previous = 0.0f;
    for (int i = 0; i < 27; ++i) {  // 0.45 s
        s.RunFrames(1);
        const float x = arrow.textureOffset().x;
        EXPECT_LT(x, previous);
        EXPECT_GT(x, Arrow::kOffsetGoal);
        EXPECT_EQ(arrow.textureOffset().y, 0.0f);
        previous = x;
    }
    EXPECT_TRUE(kept);
    s.RunSeconds(0.1f);
    EXPECT_FALSE(kept);
}

TEST(LockOnSensorMotion, RidesOnTheJellysSquashAndStretch) {
    TestScene s;
    SceneObject &jelly = s.Create("Jelly");
    jelly.transform().SetPosition({0.0f, 2.0f, 0.0f});
    RigidBody &body = jelly.AddComponent<RigidBody>();
    body.useGravity = false;
    jelly.AddComponent<SphereCollider>();
    // The wobbling mesh and the decoration are siblings: only the follower carries the decoration along.
    SceneObject &mesh = s.Create("Mesh", &jelly);
    VertexMotionSensor &sensor = mesh.AddComponent<VertexMotionSensor>();
    SceneObject &cherry = s.Create("Cherry", &jelly);
    cherry.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    cherry.AddComponent<LockOnSensorMotion>().m_sensor = sensor;
    // At rest the follower must not move the decoration at all, which is why the comparison after
    // these frames is exact.
    s.RunFrames(2);
    EXPECT_EQ(cherry.transform().localPosition(), Vector3(0.0f, 0.5f, 0.0f));

    body.SetVelocity({0.0f, 4.0f, 0.0f});  // a kick straight up stretches and squashes it along y
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        s.RunFrames(1);
        // The stretch is measured against the resting scale, so 1 means undisturbed. At 1.1 the
        // cherry, 0.5 above the centre, has to sit at 0.55. The jelly is neither turned nor
        // scaled, so the difference of world positions can be compared directly.
        const float stretchY = mesh.transform().localScale().y / sensor.restScale().y;
        largest = std::max(largest, std::fabs(stretchY - 1.0f));
        const Vector3 offset = cherry.transform().position() - jelly.transform().position();
        EXPECT_NEAR(offset.y, 0.5f * stretchY, 1e-4f);
        EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
        EXPECT_NEAR(offset.z, 0.0f, 1e-4f);
    }
    // Guards the loop above: with a mesh that never wobbled, the stretch would stay at 1 and each
    // comparison would pass without testing anything.
    EXPECT_GT(largest, 0.02f);
}

/// A scene file of the test's own, loaded with the shipped data (sounds, templates).
class ImpactSceneData : public ::testing::Test {
protected:
    void SetUp() override {
        ImpactArena::RegisterComponents();
        m_file = m_scratch / "scene.json";
    }

    /// Loads without starting anything: only the data and its checks count here.
    bool Load(const std::string &objects) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the loader opens the file. The caller passes the inside of the "objects" array,
        // without its brackets.
        std::ofstream(m_file) << R"({ "objects": [ )" + objects + " ] }";
        return SceneLoader(std::filesystem::path(ARENA_SOURCE_DIR) / "data")
            .LoadFile(world.scene(), m_file, faults, SceneLoader::Start::No);
    }
    // Looks at top-level objects and does not descend, so the child "Part" cannot be found this
    // way. Gives null if no root has the name.
    SceneObject *Root(const std::string &name) {
        for (Transform *root : world.scene().roots())
            if (root->gameObject().name == name) return &root->gameObject();
        return nullptr;
    }
    std::string Joined() const {
        // Put into the failure messages, so that a failed load shows the faults behind it.
        std::string out;
        for (const LoadFault &f : faults) out += f.ToString() + "\n";
        return out;
    }

    TestScene world;
    LoadFaults faults;

private:
    TempDir m_scratch{"impact-data"};
    std::filesystem::path m_file;
};

// The keys are the contract with existing scene files, odd spellings such as "impactThresold"
// included; a key that a component does not know fails the load, as the fault table below shows.
// "Item" refers to "/Receiver", which comes after it, so references have to be resolved once the
// objects exist.
const char *kEveryComponent = R"(
  { "name": "Item", "layer": 4, "components": [
      { "type": "RigidBody", "mass": 2 },
      { "type": "SphereCollider", "radius": 0.2 },
      { "type": "FixedJoint" },
      { "type": "MeshRenderer" },
      { "type": "CollisionEffect", "layerMask": [8, 11], "impactThresold": 2.5, "waitTime": 0.3, "changeLayerTimer": 5,
        "newLayer": 9, "hitSounds": ["hits/thud", "hits/punch"], "hitParticles": [ { "template": "props/crate" } ],
        "currWaitTime": 0, "allowEffect": true, "forceDir": 4, "slideMultiplier": 2, "default_gain_coins": 6,
        "default_damage": 3, "disableOnCollision": true, "damage": "multiple_time", "oneTimeDamage": false,
        "audioSource": null, "mCharacter": null, "mStuffObject": null },
      { "type": "ObjectRaycast", "layerMask": [8], "rayLength": 0.4, "speed": 12, "hitSounds": ["hits/stab"],
        "hitParticles": [ "props/crate" ], "force": 30, "xSlideForce": 1.5, "zForce": 2, "unpin": 4, "isHit": false },
      { "type": "RigidbodyHit", "xForce": 1, "zForce": 2, "hitDelay": 0.3, "hitRigidbody": { "ref": "Item", "component": "RigidBody" },
        "hitForce": 20, "unpin": 1, "hitDirection": [0, 0, 1], "hitSound": "hits/thud", "hitParticles": "props/crate",
        "collisionPrefab": null, "isHit": false },
      { "type": "CollisionMessage", "targetObject": "/Receiver" },
      { "type": "CollisionMessageOrigin", "targetObject": "/Receiver" },
      { "type": "CollisionUnpin", "unpin": 3, "forceDir": [0, 0, 10] },
      { "type": "DeactivateOnCollision" },
      { "type": "JointBreakControl", "normalizeTimer": 0.3, "normalized": false,
        "fixedJoint": { "ref": "Item", "component": "FixedJoint" }, "normalBreakForce": 0, "normalBreakTorque": 0 },
      { "type": "CenterOfMassControl", "waitTimer": 0.2, "centerOfMass": [0, 0, 0.1],
        "rb": { "ref": "Item", "component": "RigidBody" }, "timeout": false },
      { "type": "ActivateRigidbodies" },
      { "type": "AddTorque", "torque": [0, 1, 0], "torqueTime": 0.5, "rb": null },
      { "type": "SelfThrowRigidbody", "force": 2 },
      { "type": "ClosestColliderPoint", "closestCollider": { "ref": "Item", "component": "SphereCollider" }, "timer": 0 },
      { "type": "DisableTimer", "timer": 3, "currTime": 0 },
      { "type": "DisableMeshTimer", "timer": 0, "mesh": null },
      { "type": "ObjectReference", "reference": "Target" },
      { "type": "Spinner", "spinRate": 45 },
      { "type": "Arrow", "textureSpeed": 2, "lifeSpan": 4 },
      { "type": "AttackObject", "damage": 5 },
      { "type": "LockOnSensorMotion", "m_sensor": null, "m_initLocalPos": [0, 0.5, 0] } ],
    "children": [ { "name": "Part", "components": [ { "type": "DestroyEmpty" } ] } ] },
  { "name": "Receiver" }
)";

TEST_F(ImpactSceneData, EveryComponentLoadsUnderTheNamesDesignersWrite) {
    ASSERT_TRUE(Load(kEveryComponent)) << Joined();
    SceneObject *item = Root("Item");
    ASSERT_NE(item, nullptr);
    const CollisionEffect *effect = item->GetComponent<CollisionEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->damage, damageMode::multiple_time);
    // The list [8, 11] becomes a mask. Layer 4 is the item's own and must not have slipped in.
    EXPECT_TRUE(effect->layerMask.Contains(8) && effect->layerMask.Contains(11) && !effect->layerMask.Contains(4));
    EXPECT_FLOAT_EQ(effect->impactThresold, 2.5f);
    EXPECT_EQ(effect->newLayer, 9);
    ASSERT_EQ(effect->hitSounds.size(), 2u);
    EXPECT_TRUE(effect->hitSounds[0] && effect->hitSounds[1]);
    ASSERT_EQ(effect->hitParticles.size(), 1u);
    EXPECT_TRUE(effect->hitParticles[0]);
    EXPECT_EQ(effect->default_gain_coins, 6);
    EXPECT_TRUE(effect->disableOnCollision);
    const JointBreakControl *guard = item->GetComponent<JointBreakControl>();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->fixedJoint.Get(), item->GetComponent<FixedJoint>());
    EXPECT_EQ(item->GetComponent<CollisionMessage>()->targetObject.Get(), Root("Receiver"));
    EXPECT_FLOAT_EQ(item->GetComponent<ObjectRaycast>()->rayLength, 0.4f);
}

// `component` and `field` are what the fault must name. An empty `field` stands for a fault of the
// component as a whole, such as a missing neighbour it depends on.
struct FaultCase {
    const char *name;
    const char *objects;
    const char *component;
    const char *field;
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

// The rows cover an unknown key, values out of range, a null entry in a list, and components whose
// object lacks the body or mesh they work on.
const FaultCase kFaults[] = {
    {"ThresholdSpeltTheUsualWay",
     R"({ "name": "Item", "components": [ { "type": "CollisionEffect", "impactThreshold": 2 } ] })",
     "CollisionEffect", "impactThreshold"},
    {"LayerOutOfRange", R"({ "name": "Item", "components": [ { "type": "CollisionEffect", "newLayer": 40 } ] })",
     "CollisionEffect", "newLayer"},
    {"EmptyEffectEntry", R"({ "name": "Item", "components": [ { "type": "CollisionEffect", "hitParticles": [ null ] } ] })",
     "CollisionEffect", "hitParticles"},
    {"RayOfNoLength", R"({ "name": "Item", "components": [ { "type": "ObjectRaycast", "rayLength": 0 } ] })",
     "ObjectRaycast", "rayLength"},
    {"TorqueWithoutABody", R"({ "name": "Item", "components": [ { "type": "AddTorque" } ] })", "AddTorque", ""},
    {"ThrowWithoutABody", R"({ "name": "Item", "components": [ { "type": "SelfThrowRigidbody" } ] })",
     "SelfThrowRigidbody", ""},
    {"HiderWithoutAMesh", R"({ "name": "Item", "components": [ { "type": "DisableMeshTimer" } ] })", "DisableMeshTimer", ""},
};

// ImpactSceneData is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ImpactSceneFault : public ImpactSceneData, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ImpactSceneFault, IsReportedAtItsComponentAndField) {
    const FaultCase &c = GetParam();
    EXPECT_FALSE(Load(c.objects));
    // One matching fault is enough: the load may report others as well, and their order does not
    // matter.
    bool found = false;
    for (const LoadFault &f : faults) found = found || (f.component == c.component && f.field == c.field);
    EXPECT_TRUE(found) << Joined();
}

INSTANTIATE_TEST_SUITE_P(Table, ImpactSceneFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase> &i) { return std::string(i.param.name); });

}  // namespace
}  // namespace arena
