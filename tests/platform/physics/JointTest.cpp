// Joints: holding, breaking, drives and limits, and bodies leaving under them.
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"

#include "platform/data/TypeInfo.h"
#include "platform/physics/PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace arena {
namespace {

using namespace physics_test;

/// Hears OnJointBreak the way game code does: as a message with the force.
class BreakListener : public Component {
public:
    // One entry for each message heard, so the size tells how often the joint broke.
    std::vector<float> forces;
    void OnJointBreak(float force) { forces.push_back(force); }
    // OnJointBreak overrides nothing; registering it under this name is what ties the message to
    // the method.
    static void Describe(TypeInfo<BreakListener> &t) { t.Message("OnJointBreak", &BreakListener::OnJointBreak); }
};

struct BreakCase {
    const char *name;
    // In newtons, with breakTorque in newton metres. Infinity switches a limit off, so each case
    // tests a single limit.
    float breakForce;
    float breakTorque;
    float offset;  // the box's centre beside the joint: 1 kg hanging 1 m out bears 9.81 N·m
    bool breaks;
    // In the unit of the limit that gave way: 9.81 N for the force case, 9.81 N·m for the torque
    // case with its 1 m lever. Unused when the joint holds.
    float measure;  // what it reports when it breaks
};

// A 1 kg box held to the world bears its weight: 9.81 N.
const BreakCase kBreaks[] = {
    {"BelowTheLoad", 9.0f, Mathf::Infinity, 0.0f, true, 9.81f},
    {"AboveTheLoad", 10.0f, Mathf::Infinity, 0.0f, false, 0.0f},
    {"TorqueBelowTheLoad", Mathf::Infinity, 9.0f, 1.0f, true, 9.81f},
    {"TorqueAboveTheLoad", Mathf::Infinity, 12.0f, 1.0f, false, 0.0f},
    {"TorqueLimitWithoutLever", Mathf::Infinity, 0.5f, 0.0f, false, 0.0f},
};

class FixedJointBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(FixedJointBreak, BreaksOnceWhenItsLoadExceedsTheLimit) {
    const BreakCase &c = GetParam();
    TestScene s;
    SceneObject &o = s.Create("Lamp");
    o.transform().SetPosition({0.0f, 3.0f, 0.0f});
    RigidBody &body = o.AddComponent<RigidBody>();
    auto &box = o.AddComponent<BoxCollider>();
    box.size = {1.0f, 0.5f, 0.5f};  // enough inertia that Bullet's solver holds a lever without swinging
    // Moves the box sideways while the joint stays at the object's origin, so the weight gets a
    // lever arm of this length.
    box.center = {c.offset, 0.0f, 0.0f};
    auto &joint = o.AddComponent<FixedJoint>();
    joint.breakForce = c.breakForce;
    joint.breakTorque = c.breakTorque;
    BreakListener &listener = o.AddComponent<BreakListener>();
    s.RunSeconds(1.0f);

    // The joint reference is read only in this branch; when the joint breaks, its component is
    // removed and the reference must not be used.
    if (!c.breaks) {
        EXPECT_TRUE(listener.forces.empty());
        EXPECT_NE(o.GetComponent<FixedJoint>(), nullptr);
        EXPECT_NEAR(o.transform().position().y, 3.0f, 0.002f);
        EXPECT_NEAR(joint.currentForce().y, 9.81f, 0.05f) << "holds the weight up";
        // Weight times lever: 9.81 N·m at an offset of 1, and zero for the cases without one.
        EXPECT_NEAR(joint.currentTorque().magnitude(), 9.81f * c.offset, 0.05f);
        return;
    }
    ASSERT_EQ(listener.forces.size(), 1u);
    // It reports what it bore when it broke: over its limit, about the load (a lever swings a little).
    EXPECT_GT(listener.forces[0], std::min(c.breakForce, c.breakTorque));
    // The min above picks the finite limit, 9 in both breaking cases. Together the two checks
    // accept readings from just over 9 up to 9.81 + 1.47 = 11.28.
    EXPECT_NEAR(listener.forces[0], c.measure, 0.15f * c.measure);
    EXPECT_EQ(o.GetComponent<FixedJoint>(), nullptr) << "a broken joint is removed";
    // There is no ground in this scene, and almost a second of free fall from y = 3 takes the box
    // well below zero.
    EXPECT_LT(body.transform().position().y, 0.0f) << "nothing holds it any more";
}

INSTANTIATE_TEST_SUITE_P(Limits, FixedJointBreak, ::testing::ValuesIn(kBreaks),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FixedJoint, HoldsTwoBodiesTogetherAndLetsGoWhenOneLeaves) {
    TestScene s;
    Ground(s);
    RigidBody &a = Crate(s, {0.0f, 2.0f, 0.0f}, 0.5f, 1.0f, "A");
    RigidBody &b = Crate(s, {1.0f, 2.0f, 0.0f}, 0.5f, 1.0f, "B");
    // The joint sits on B and names A, so destroying B's object takes the joint with it.
    b.gameObject().AddComponent<FixedJoint>().connectedBody = &a;
    s.RunSeconds(2.0f);
    EXPECT_NEAR(Vector3::Distance(a.transform().position(), b.transform().position()), 1.0f, 0.01f);
    EXPECT_NEAR(a.transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(World(s).jointCount(), 1);

    // A is thrown upwards just before B goes. Alone it rises 5² / (2 · 9.81) = 1.27 m and is back
    // after about 1 s, so it has come to rest on the ground by the last check.
    a.SetVelocity({0.0f, 5.0f, 0.0f});
    s.scene().Destroy(b.gameObject());
    s.RunSeconds(0.1f);
    EXPECT_EQ(World(s).jointCount(), 0);
    s.RunSeconds(1.5f);
    EXPECT_NEAR(a.transform().position().y, 0.25f, 0.02f);
}

TEST(FixedJoint, JointToABodyThatLeftDoesNotGrabTheWorld) {
    TestScene s;
    RigidBody &anchor = Crate(s, {0.0f, 5.0f, 0.0f}, 0.5f, 1.0f, "Anchor");
    anchor.isKinematic = true;
    RigidBody &hanging = Crate(s, {0.0f, 4.0f, 0.0f}, 0.5f, 1.0f, "Hanging");
    hanging.gameObject().AddComponent<FixedJoint>().connectedBody = &anchor;
    s.RunSeconds(0.5f);
    EXPECT_NEAR(hanging.transform().position().y, 4.0f, 0.01f);
    // The joint still names a body, but that body is out of the simulation. This must not be
    // treated like a joint with no connected body, which holds to the world.
    anchor.SetEnabled(false);
    s.RunSeconds(0.5f);
    // Half a second of free fall is about 1.23 m, from 4.0 to 2.77.
    EXPECT_LT(hanging.transform().position().y, 3.0f);
    anchor.SetEnabled(true);
    // No step runs between enabling the anchor and these two resets. Otherwise the fallen distance
    // and a speed of about 4.9 m/s would carry over into the joint that holds again.
    hanging.transform().SetPosition({0.0f, 4.0f, 0.0f});
    hanging.SetVelocity(Vector3::zero);
    s.RunSeconds(0.5f);
    EXPECT_NEAR(hanging.transform().position().y, 4.0f, 0.01f) << "held again once its body is back";
}

struct DriveCase {
    const char *name;
    // The spring is torque per radian of error, as the sag computed in the test shows; the damper
    // works against the turning speed.
    float spring, damper;
};

class AngularDrive : public ::testing::TestWithParam<DriveCase> {};

TEST_P(AngularDrive, TurnsTheBodyToTheTargetRotationAndStaysStable) {
    const DriveCase &c = GetParam();
    TestScene s;
    RigidBody &parent = Crate(s, {0.0f, 2.0f, 0.0f}, 0.4f, 10.0f, "Upper");
    // A kinematic parent does not give way to the drive's reaction, so the pivot stays where it
    // is.
    parent.isKinematic = true;
    SceneObject &o = s.Create("Lower");
    o.transform().SetPosition({0.0f, 1.4f, 0.0f});
    RigidBody &limb = o.AddComponent<RigidBody>();
    limb.mass = 2.0f;
    auto &box = o.AddComponent<BoxCollider>();
    box.size = {0.1f, 0.6f, 0.1f};
    auto &joint = o.AddComponent<ConfigurableJoint>();
    joint.connectedBody = &parent;
    // The upper end of the 0.6 m limb: 1.4 + 0.3 = 1.7 in world height, the point checked at the
    // end.
    joint.anchor = {0.0f, 0.3f, 0.0f};
    // Only the position is locked; the turning axes keep their default motion, so that the drive
    // can rotate the limb.
    joint.xMotion = joint.yMotion = joint.zMotion = JointMotion::Locked;
    joint.angularDriveSpring = c.spring;
    joint.angularDriveDamper = c.damper;
    const Quaternion target = Quaternion::Euler(0.0f, 0.0f, 40.0f);
    joint.targetRotation = target;
    s.RunSeconds(3.0f);
    // The lower box swings about the anchor to the target (gravity pulls it back a little for soft springs).
    // Gravity on the 2 kg limb, 0.3 m below the anchor, sags it by its torque over the spring.
    const float sag = 2.0f * 9.81f * 0.3f * std::sin(40.0f * Mathf::Deg2Rad) / c.spring * Mathf::Rad2Deg;
    // The parent is not rotated, so the limb's world rotation compares directly with the target.
    // For the soft spring the sag is 5.886 · sin 40° / 400 = 0.0095 rad, or 0.54°. For the stiffer
    // ones it is almost zero, and the fixed 0.02° supplies nearly all of the tolerance.
    EXPECT_NEAR(Quaternion::Angle(o.transform().rotation(), target), sag, 0.1f * sag + 0.02f)
        << o.transform().eulerAngles();
    EXPECT_NEAR(Vector3::Distance(o.transform().TransformPoint(joint.anchor), {0.0f, 1.7f, 0.0f}), 0.0f, 0.01f);
    // A drive that oscillates could pass the angle check by chance at one instant; a speed near
    // zero shows that it has settled.
    EXPECT_LT(limb.angularVelocity().magnitude(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Gains, AngularDrive,
                         ::testing::Values(DriveCase{"Soft", 400.0f, 20.0f}, DriveCase{"Stiff", 1e5f, 1e3f},
                                           DriveCase{"Huge", 1e9f, 1e7f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ConfigurableJoint, AngularLimitStopsATurnAndLinearLimitAMove) {
    TestScene s;
    SceneObject &o = s.Create("Door");
    o.transform().SetPosition({0.0f, 2.0f, 0.0f});
    RigidBody &door = o.AddComponent<RigidBody>();
    door.useGravity = false;
    // With neither gravity nor angular drag, only the limits can end the two motions.
    door.angularDrag = 0.0f;
    o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    auto &joint = o.AddComponent<ConfigurableJoint>();
    joint.xMotion = joint.zMotion = JointMotion::Locked;
    joint.yMotion = JointMotion::Limited;
    joint.linearLimit = 0.3f;
    joint.angularXMotion = JointMotion::Limited;
    joint.lowAngularXLimit = -10.0f;
    joint.highAngularXLimit = 20.0f;
    joint.angularYMotion = joint.angularZMotion = JointMotion::Locked;
    // Lets the joint be made while the door is still at its starting pose, from which the limits
    // are measured.
    s.RunFrames(2);
    // 5 rad/s covers 20° in about 0.07 s, and 3 m/s covers 0.3 m in 0.1 s, so both limits are
    // reached early in the run.
    door.SetAngularVelocity({5.0f, 0.0f, 0.0f});
    door.SetVelocity({0.0f, 3.0f, 0.0f});
    s.RunSeconds(1.0f);
    float angle = 0.0f;
    Vector3 axis;
    o.transform().rotation().ToAngleAxis(angle, axis);
    // The limits differ on purpose: a door held at the low side would read 10, not 20. The axis
    // may come out as +x or -x, so only its size is checked.
    EXPECT_NEAR(angle, 20.0f, 1.5f);
    EXPECT_NEAR(std::fabs(axis.x), 1.0f, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 2.3f, 0.02f);
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-3f);
}

/// A spinning ball thrown through a crate from 1 m away; joined to it by a configurable joint with every axis
/// free, or not joined at all (and then nothing in its way). Each step's pose of the ball; with `lockAfter`
/// the joint's moves lock at that step, and the poses are the ball's place in the crate's frame and its turn.
std::vector<std::pair<Vector3, Quaternion>> ThrowThroughCrate(bool joined, int lockAfter = -1) {
    TestScene s;
    RigidBody &ball = Ball(s, {0.0f, 2.0f, -1.0f}, 0.2f, 1.0f);
    ball.angularDrag = 0.0f;
    ConfigurableJoint *joint = nullptr;
    RigidBody *crate = nullptr;
    if (joined) {
        crate = &Crate(s, {0.0f, 2.0f, 0.0f}, 0.6f, 5.0f);
        crate->useGravity = false;
        joint = &ball.gameObject().AddComponent<ConfigurableJoint>();
        joint->connectedBody = crate;
    }
    s.RunFrames(1);
    ball.SetVelocity({0.0f, 1.0f, 4.0f});
    ball.SetAngularVelocity({3.0f, -2.0f, 7.0f});
    std::vector<std::pair<Vector3, Quaternion>> poses;
    for (int i = 0; i < 80; ++i) {
        if (joint && i == lockAfter) joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
        s.Steps(1);
        const Vector3 at = ball.transform().position();
        poses.emplace_back(lockAfter >= 0 ? crate->transform().InverseTransformPoint(at) : at, ball.transform().rotation());
    }
    return poses;
}

// A joint that holds nothing costs the solver nothing; it must still hold nothing, keep the bodies from
// colliding, and hold again as soon as an axis is no longer free.
TEST(ConfigurableJoint, WithEveryAxisFreeTheBodyMovesAsIfUnjoinedAndPassesThroughTheOther) {
    const auto joined = ThrowThroughCrate(true);
    const auto alone = ThrowThroughCrate(false);
    ASSERT_EQ(joined.size(), alone.size());
    for (size_t i = 0; i < joined.size(); ++i) {
        EXPECT_LT(Vector3::Distance(joined[i].first, alone[i].first), 1e-5f) << "step " << i;
        EXPECT_LT(Quaternion::Angle(joined[i].second, alone[i].second), 1e-3f) << "step " << i;
    }
    EXPECT_GT(joined.back().first.z, 0.5f) << "it went through the crate";
    const auto locked = ThrowThroughCrate(true, 25);
    EXPECT_GT(locked[24].first.z, 0.5f) << "free, it has passed the crate";
    EXPECT_LT(Vector3::Distance(locked.back().first, Vector3(0.0f, 0.0f, -1.0f)), 0.05f)
        << "locked, the joint pulls the ball back to where it was on the crate when it was made";
}

TEST(HingeJoint, MotorTurnsAtItsSpeedUntilTheLimit) {
    TestScene s;
    SceneObject &o = s.Create("Wheel");
    o.transform().SetPosition({0.0f, 2.0f, 0.0f});
    RigidBody &wheel = o.AddComponent<RigidBody>();
    wheel.useGravity = false;
    o.AddComponent<BoxCollider>().size = {0.1f, 1.0f, 1.0f};
    auto &hinge = o.AddComponent<HingeJoint>();
    hinge.axis = Vector3::right;
    hinge.useMotor = true;
    hinge.motorTargetVelocity = 90.0f;
    hinge.motorForce = 100.0f;
    s.RunSeconds(0.5f);
    // 90° per second for 0.5 s gives 45°; the tolerance leaves room for the motor to get up to
    // speed.
    EXPECT_NEAR(hinge.angle(), 45.0f, 3.0f);
    EXPECT_NEAR(std::fabs(wheel.angularVelocity().x), 90.0f * Mathf::Deg2Rad, 0.05f);
    EXPECT_NEAR(wheel.angularVelocity().y, 0.0f, 1e-3f) << "only about its axis";

    // The limits are switched on while the wheel turns, so the live joint has to take up changed
    // fields. The wheel is near 45°, inside the range, and needs only about 0.17 s more to reach
    // 60°, where it must hold against the running motor.
    hinge.useLimits = true;
    hinge.minLimit = -10.0f;
    hinge.maxLimit = 60.0f;
    s.RunSeconds(1.0f);
    EXPECT_NEAR(hinge.angle(), 60.0f, 2.0f);
    EXPECT_NEAR(o.transform().position().y, 2.0f, 1e-3f);
}

TEST(Joint, RemovedWithEitherBodyAndMadeAgainWhenBothAreBack) {
    TestScene s;
    RigidBody &top = Crate(s, {0.0f, 5.0f, 0.0f}, 0.5f, 1.0f, "Top");
    top.isKinematic = true;
    RigidBody &bottom = Crate(s, {0.0f, 4.0f, 0.0f}, 0.5f, 1.0f, "Bottom");
    auto &joint = bottom.gameObject().AddComponent<HingeJoint>();
    joint.connectedBody = &top;
    // One metre above the lower crate's centre, which is the centre of the upper crate.
    joint.anchor = {0.0f, 1.0f, 0.0f};
    s.RunSeconds(0.2f);
    EXPECT_EQ(World(s).jointCount(), 1);
    bottom.gameObject().SetActive(false);
    s.RunFrames(1);
    EXPECT_EQ(World(s).jointCount(), 0);
    // Return takes up to two frames here: the body has to be back before the joint can be made
    // again.
    bottom.gameObject().SetActive(true);
    s.RunFrames(2);
    EXPECT_EQ(World(s).jointCount(), 1);
    // Switching off the joint alone, with both bodies present, must remove it too.
    joint.SetEnabled(false);
    s.RunFrames(2);
    EXPECT_EQ(World(s).jointCount(), 0);
    joint.SetEnabled(true);
    // No step runs between enabling the joint and destroying its partner, so it must notice that
    // the body is gone and not be made. The lower crate then falls more than 1.2 m, well below
    // 3.5.
    s.scene().Destroy(top.gameObject());
    s.RunSeconds(0.5f);
    EXPECT_EQ(World(s).jointCount(), 0);
    EXPECT_LT(bottom.transform().position().y, 3.5f);
}

}  // namespace
}  // namespace arena
