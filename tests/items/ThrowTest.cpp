// Thrown items, through taps on the item router: the copy's start, flight line and orientation,
// which body is launched, the ray-cast throw, and thrown objects sticking into what they hit.
#include "items/thrown/ThrowRigidbody.h"

#include "interaction/ItemArena.h"
#include "items/thrown/ThrowingAttach.h"
#include "platform/anim/Animation.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/physics/Collision.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace arena {
namespace {

// Off centre both ways, so the ray through it has a sideways and an upward part. A copy that
// simply flew straight ahead would fail the comparisons made with this ray.
constexpr Vector2 kAim{1300.0f, 800.0f};
constexpr Vector2 kCentre{960.0f, 540.0f};

void ExpectNear(const Vector3 &actual, const Vector3 &expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Distance of `point` from the line through `origin` along unit `direction`.
float OffLine(const Vector3 &point, const Vector3 &origin, const Vector3 &direction) {
    // The cross product with a unit vector is as long as the part of the offset at right angles to
    // it. With origin at zero and direction +z, the point (3, 0, 7) gives (0, -3, 0), a distance
    // of 3. A direction that is not unit length would scale the result.
    return Vector3::Cross(point - origin, direction).magnitude();
}

class ThrowTest : public ItemArena {
protected:
    /// A throwable item that flies a straight line at `force` m/s.
    Template Throwable(const std::string &name, float force = 10.0f) {
        Template t = Item(name);
        Settings(t).canThrow = true;
        Settings(t).force = force;
        return t;
    }
    SceneObject &OnlyCopyOf(const Template &t) {
        const std::vector<SceneObject *> copies = LiveCopiesOf(t);
        EXPECT_EQ(copies.size(), 1u);
        // EXPECT_EQ only records the failure and carries on, so this throw is what keeps copies[0]
        // from being read out of an empty list. With two or more copies the test has already
        // failed and goes on with the first.
        if (copies.empty()) throw std::runtime_error("no copy");
        return *copies[0];
    }
};

struct RotationCase {
    const char *name;
    RotationModes mode;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type it
// prints.
void PrintTo(const RotationCase &c, std::ostream *os) { *os << c.name; }

// The fixture already derives from a plain Test, so the parameter comes in through
// WithParamInterface instead of TestWithParam.
class ThrowRotation : public ThrowTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(ThrowRotation, CopyFliesAlongTheRayTurnedAsTheItemSays) {
    Template ball = Throwable("Ball");
    Settings(ball).rotationMode = GetParam().mode;
    Begin(ball);
    Tap(kAim);
    Frames(3);

    SceneObject &copy = OnlyCopyOf(ball);
    const Vector3 along = RayThrough(kAim).direction;
    // The whole vector is compared three frames later, so any pull of gravity or drag would show
    // here as well as a wrong direction.
    ExpectNear(copy.GetComponent<RigidBody>()->velocity(), along * 10.0f);
    const Quaternion turned = copy.transform().rotation();
    switch (GetParam().mode) {
    case RotationModes::identity: EXPECT_LT(Quaternion::Angle(turned, Quaternion::identity), 0.01f); break;
    case RotationModes::ray_direction: ExpectNear(copy.transform().forward(), along); break;
    case RotationModes::random:
        // A random turn has no expected value, so it is only told apart from the other two modes:
        // more than a degree from unrotated, and a forward axis that is not the ray's.
        EXPECT_GT(Quaternion::Angle(turned, Quaternion::identity), 1.0f);
        EXPECT_GT((copy.transform().forward() - along).magnitude(), 1e-2f);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ThrowRotation,
                         ::testing::Values(RotationCase{"Identity", RotationModes::identity},
                                           RotationCase{"Random", RotationModes::random},
                                           RotationCase{"RayDirection", RotationModes::ray_direction}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ThrowTest, UnknownRotationModeLeavesTheCopyUnrotated) {
    Template ball = Throwable("Ball");
    Begin(ball);
    // Called on the component directly because the mode is a plain integer here, and 7 is a value
    // the settings' enum cases above do not produce. The lookup result is used unchecked, so the
    // scene must hold a ThrowRigidbody by now.
    scene().FindObjectOfType<ThrowRigidbody>()->ThrowForward(ball, {kAim.x, kAim.y, 0.0f}, 10.0f, 7, Vector3::zero, nullptr);
    Frames(1);
    EXPECT_LT(Quaternion::Angle(OnlyCopyOf(ball).transform().rotation(), Quaternion::identity), 0.01f);
}

TEST_F(ThrowTest, CameraOffsetLaunchesParallelToTheTapRay) {
    Template ball = Throwable("Ball", 8.0f);
    Settings(ball).camOffset = {0.0f, -1.0f, 0.0f};
    Begin(ball);
    Tap(kAim);
    const Ray tap = RayThrough(kAim);
    const Vector3 launch = kCamera + Vector3(0.0f, -1.0f, 0.0f);
    // Sampled at three moments along the flight, so a copy that starts on the right line but
    // drifts or converges on the tap ray is caught too.
    for (int i = 0; i < 3; ++i) {
        Frames(10);
        const Vector3 at = OnlyCopyOf(ball).transform().position();
        EXPECT_LT(OffLine(at, launch, tap.direction), 1e-3f);  // on the parallel line a unit below
        // The offset is one unit straight down, but the ray is tilted upward, so the distance at
        // right angles to it is a little under 1. That is why the bound is 0.5 and not 1.
        EXPECT_GT(OffLine(at, kCamera, tap.direction), 0.5f);  // not on the tap ray itself
    }
}

TEST_F(ThrowTest, TemplateWithTheBodyOnItsFirstChildIsLaunchedThroughTheChild) {
    Template rig = Item("Rig", false);
    Settings(rig).canThrow = true;
    Settings(rig).force = 10.0f;
    SceneObject &child = SceneBuilder(scene()).CreatePrototype("Projectile", &rig.prototype()->transform());
    child.AddComponent<SphereCollider>().radius = 0.1f;
    child.AddComponent<RigidBody>().useGravity = false;
    Begin(rig);
    Tap(kAim);
    Frames(5);

    SceneObject &copy = OnlyCopyOf(rig);
    ExpectNear(copy.transform().position(), kCamera);
    RigidBody &body = *copy.transform().GetChild(0)->gameObject().GetComponent<RigidBody>();
    ExpectNear(body.velocity(), RayThrough(kAim).direction * 10.0f);
    EXPECT_GT((body.transform().position() - kCamera).magnitude(), 0.5f);
}

TEST_F(ThrowTest, TemplateWithoutABodyThrowsNothingAndIsNamedOnce) {
    // Opened before the item is set up, so a message logged at any stage of the test is counted.
    LogCapture log;
    Template fist = Item("Fist", false);
    Settings(fist).canThrow = true;
    Begin(fist);
    Tap(kAim);
    Frames(3);
    // The second tap is what proves "once": a message per throw would bring the count below to 2.
    Tap(kAim);
    Frames(1);
    EXPECT_EQ(LiveItems(), 0);
    EXPECT_EQ(log.CountContaining({"items/Fist", "RigidBody"}), 1);
}

TEST_F(ThrowTest, RayCastThrowTurnsACopyTowardWhatThePointerHitsNow) {
    SceneObject &wall = world.Create("Wall");
    wall.transform().SetPosition({0.0f, 2.0f, 10.0f});
    // Centred at z = 10 and 1 deep, so the face turned to the camera lies at z = 9.5, the plane
    // used for the expected hit.
    wall.AddComponent<BoxCollider>().size = {6.0f, 6.0f, 1.0f};
    Template spell = Item("Spell", false);
    Settings(spell).canThrow = true;
    Settings(spell).throwMode = ThrowModes::raycast;
    Settings(spell).camOffset = {0.5f, 0.0f, 0.0f};
    Begin(spell);
    Frames(1);  // the wall is in the world

    // The pointer as it is at the release, not where the finger was a frame before.
    Press({1000.0f, 560.0f});
    MoveTo({1005.0f, 560.0f});
    Release({1015.0f, 560.0f});
    const Ray now = RayThrough({1015.0f, 560.0f});
    // Solves origin.z + t * direction.z = 9.5 for t, which is the distance along the ray to the
    // wall's near face.
    const Vector3 hit = now.GetPoint((9.5f - now.origin.z) / now.direction.z);
    SceneObject &copy = OnlyCopyOf(spell);
    const Vector3 start = kCamera + Vector3(0.5f, 0.0f, 0.0f);
    ExpectNear(copy.transform().position(), start);
    // The heading runs from the offset start to the hit point, not along the pointer's ray. The
    // two differ because the copy starts half a unit to the right of the camera.
    ExpectNear(copy.transform().forward(), (hit - start).normalized());
    EXPECT_EQ(copy.GetComponent<RigidBody>(), nullptr);

    Frames(20);
    Tap({1850.0f, 1050.0f});  // past the wall, above the ground
    // Still 1 means two things: the first copy has outlived the 20 frames, and a ray that hits
    // nothing has added no second one.
    EXPECT_EQ(LiveItems(), 1);
}

/// Knives thrown from the camera at a limb ahead: a kinematic box at (0, 2, 0) under an unmoving body.
class Sticking : public ThrowTest {
protected:
    void Build(const Vector3 &limbScale, const Vector3 &bodyScale) {
        body = &world.Create("Body");
        body->transform().SetLocalScale(bodyScale);
        limb = &world.Create("Limb", body);
        limb->transform().SetPosition({0.0f, 2.0f, 0.0f});
        limb->transform().SetLocalScale(limbScale);
        limb->AddComponent<RigidBody>().isKinematic = true;
        limb->AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};

        knife = Throwable("Knife", 8.0f);
        SceneObject &proto = *knife.prototype();
        ThrowingAttach &attach = proto.AddComponent<ThrowingAttach>();
        SceneObject &model = SceneBuilder(scene()).CreatePrototype("Model", &proto.transform());
        model.transform().SetLocalPosition({0.2f, 0.0f, 0.0f});
        model.AddComponent<Animation>();
        attach.pivot = &model.transform();
        attach.anim = model.GetComponent<Animation>();
        attach.posOnHit = {0.0f, 0.0f, 0.3f};
        attach.rotOnHit = {0.0f, 0.0f, 45.0f};
        Begin(knife);
    }
    /// Throws one through the screen centre and lets it arrive.
    SceneObject &ThrowOne() {
        const std::vector<SceneObject *> before = LiveCopiesOf(knife);
        Tap(kCentre);
        world.RunSeconds(1.6f);
        for (SceneObject *o : LiveCopiesOf(knife))
            if (std::find(before.begin(), before.end(), o) == before.end()) return *o;
        throw std::runtime_error("no new knife");
    }

    // Both objects belong to the world and these are plain pointers to them, null until Build has
    // run.
    SceneObject *body = nullptr;
    SceneObject *limb = nullptr;
    Template knife;
};

struct ScaleCase {
    Vector3 limbScale, bodyScale;
    // The inverse of the limb's own scale on each axis: (1, 4, 0.5) gives (1, 0.25, 2), so that
    // the product of the two is 1.
    Vector3 stuckLocalScale;
};

void PrintTo(const ScaleCase &c, std::ostream *os) { *os << "limb " << c.limbScale << " body " << c.bodyScale; }

class StickingScale : public Sticking, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(StickingScale, StuckKnifePointsIntoTheLimbAtThePivotPoseMakingUpForTheLimbsOwnScale) {
    const ScaleCase &c = GetParam();
    Build(c.limbScale, c.bodyScale);
    SceneObject &k = ThrowOne();
    ThrowingAttach &attach = *k.GetComponent<ThrowingAttach>();

    EXPECT_TRUE(attach.isCollided);
    EXPECT_EQ(k.transform().parent(), &limb->transform());
    ExpectNear(k.transform().localScale(), c.stuckLocalScale);
    // Kinematic and with its collider off, the stuck knife is no longer moved by forces or
    // contacts, only by its parent.
    EXPECT_TRUE(attach.rb->isKinematic);
    EXPECT_FALSE(attach.coll->enabled());
    ExpectNear(attach.rb->velocity(), Vector3::zero);
    ExpectNear(k.transform().forward(), Vector3::forward);  // into the face turned to the camera
    // On the centre ray, at the face (a thin limb lets a step's worth of penetration show).
    const float face = -0.25f * c.limbScale.z * c.bodyScale.z;
    // The expected face is at z = -0.5 for the limb scaled by 2, -0.125 for the thin limb, and
    // -0.5 again for the unscaled limb under the body scaled by 2.
    ExpectNear(k.transform().position(), {0.0f, 2.0f, face}, 0.1f);
    ExpectNear(attach.pivot->localPosition(), {0.0f, 0.0f, 0.3f});
    EXPECT_LT(Quaternion::Angle(attach.pivot->localRotation(), Quaternion::Euler(0.0f, 0.0f, 45.0f)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, StickingScale,
    ::testing::Values(ScaleCase{{2, 2, 2}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}}, ScaleCase{{1, 4, 0.5f}, {1, 1, 1}, {1, 0.25f, 2}},
                      // Only the direct parent counts: under a scaled body the knife grows with it.
                      ScaleCase{{1, 1, 1}, {2, 2, 2}, {1, 1, 1}}));

TEST_F(Sticking, StuckKnifeRidesAlongWithTheLimbAndIgnoresLaterHits) {
    Build({2, 2, 2}, {1, 1, 1});
    SceneObject &first = ThrowOne();
    const Vector3 local = first.transform().localPosition();
    const Quaternion localTurn = first.transform().localRotation();

    limb->transform().SetPosition({1.5f, 3.0f, 2.0f});
    limb->transform().SetRotation(Quaternion::Euler(0.0f, 40.0f, 0.0f));
    world.RunSeconds(0.5f);
    // TransformPoint applies the limb's new position, turn and scale to the local point recorded
    // before the move, so this holds only if the knife follows as a child.
    ExpectNear(first.transform().position(), limb->transform().TransformPoint(local));
    ExpectNear(first.transform().localPosition(), local);

    // Another knife at the moved limb, and a collision report straight to the stuck one.
    limb->transform().SetPosition({0.0f, 2.0f, 0.0f});
    limb->transform().SetRotation(Quaternion::identity);
    // Steps the world with the limb back in the line of flight before the next knife is thrown at
    // it.
    world.RunSeconds(0.1f);
    SceneObject &second = ThrowOne();
    EXPECT_EQ(second.transform().parent(), &limb->transform());
    // The report names the body and a far point, so acting on it would show as a new parent or a
    // changed local position. The span below only refers to this contact, which therefore has to
    // outlive the call.
    const ContactPoint elsewhere{{5.0f, 5.0f, 5.0f}, Vector3::up};
    Collision later;
    later.gameObject = body;
    later.transform = &body->transform();
    later.contacts = std::span<const ContactPoint>(&elsewhere, 1);
    first.GetComponent<ThrowingAttach>()->OnCollision(later);
    EXPECT_EQ(first.transform().parent(), &limb->transform());
    ExpectNear(first.transform().localPosition(), local);
    EXPECT_LT(Quaternion::Angle(first.transform().localRotation(), localTurn), 0.05f);
}

TEST_F(Sticking, FirstContactDecidesWhereAndWhichWayItSticks) {
    Build({2, 2, 2}, {1, 1, 1});
    // Placed at y = 5, well above the limb, which reaches from 1.5 to 2.5. No real contact can
    // then come before the one made by hand.
    SceneObject &k = scene().Instantiate(knife, {0.0f, 5.0f, 0.0f}, Quaternion::identity);
    Frames(1);
    // The first contact has its normal along +x, so the knife must face -x. Using the second would
    // put it at (-3, 0, 0), pointing down.
    const ContactPoint contacts[] = {{{0.7f, 2.1f, 0.4f}, {1.0f, 0.0f, 0.0f}}, {{-3.0f, 0.0f, 0.0f}, Vector3::up}};
    Collision hit;
    hit.gameObject = limb;
    hit.transform = &limb->transform();
    hit.contacts = contacts;
    k.GetComponent<ThrowingAttach>()->OnCollision(hit);
    ExpectNear(k.transform().position(), {0.7f, 2.1f, 0.4f});
    ExpectNear(k.transform().forward(), {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(k.transform().parent(), &limb->transform());
    ExpectNear(k.transform().localScale(), {0.5f, 0.5f, 0.5f});
}

}  // namespace
}  // namespace arena
