// Grab mode on the real arena: the magic it drains, what it switches off and arms, the seized body
// part following the finger across the drag plane, the fling on release, the tear at high load, the
// impact sensors of the thrown dummy, and grabs that end because the part or the fingers went away.
#include "interaction/GrabHandler.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "interaction/GrabDummyCollider.h"
#include "game/GameQueries.h"
#include "platform/core/Scene.h"
#include "platform/effects/LightningBolt.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/InputSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace arena {
namespace {

// Taken from ArenaGame so that the drain and regeneration sums below use the very frame length the
// game runs with.
constexpr float kFrame = ArenaGame::kFrame;
constexpr const char *kGrabToggle = "PanelRight/ModeToggles/Grab";

/// A stage in play with the dummy standing at its place, and finger 0 (the mouse) to grab with.
class GrabArena : public ::testing::Test {
protected:
    // The input state is static and outlives a test, so it is cleared before and after each one. A
    // failed ASSERT here skips the test's body, and the tests can use `handler` and `camera`
    // without checking them. The second after Play lets the stage settle before anything is
    // grabbed.
    void SetUp() override {
        InputSource::Reset();
        ASSERT_TRUE(a.started());
        std::string reason;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", reason)) << reason;
        a.RunSeconds(1.0f);
        handler = GrabHandler::instance;
        ASSERT_NE(handler, nullptr);
        camera = Camera::main(a.scene());
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override { InputSource::Reset(); }

    GrabHandler &grab() { return *handler; }
    GameManager &game() { return a.game(); }
    Puppet &puppet() { return *a.dummy().puppetController(); }
    PuppetBehaviour &balance() { return *a.dummy().puppet; }

    // Works as a switch: the same call enters and leaves grab mode. The ASSERT returns from this
    // helper only and not from the test, so a failed click shows up in the checks that follow.
    void ClickGrab() {
        std::string reason;
        ASSERT_TRUE(UiTree::Click(a.scene(), kGrabToggle, reason)) << reason;
    }
    Toggle &GrabToggle() { return *UiTree::FindByPath(a.scene(), kGrabToggle)->GetComponent<Toggle>(); }

    RigidBody &Part(const std::string &name) {
        return a.At<RigidBody>("Dummy/Rig/Puppet/" + name);
    }
    /// Where the body part's middle shows on screen now.
    Vector2 OnScreen(RigidBody &part) {
        const Vector3 p = camera->WorldToScreenPoint(part.worldCenterOfMass());
        return {p.x, p.y};
    }

    void Down(Vector2 at, int finger = 0) {
        InputSource::PointerDown(finger, at.x, at.y);
        a.RunFrames(1);
    }
    void MoveTo(Vector2 at, int finger = 0) {
        InputSource::PointerMove(finger, at.x, at.y);
        a.RunFrames(1);
    }
    void Up(Vector2 at, int finger = 0) {
        InputSource::PointerUp(finger, at.x, at.y);
        a.RunFrames(1);
    }
    /// Seizes the spine and drags it `steps` frames up the screen by `pxPerFrame`; returns where the finger is.
    /// Screen px per metre at the dummy. The drags below were measured at 170 (the camera's first
    /// framing); Scaled keeps them the same distances in the world whatever the camera's framing.
    float PxPerMetre() {
        const Vector3 spine = Part("Spine").worldCenterOfMass();
        return camera->WorldToScreenPoint(spine + Vector3(0.0f, 1.0f, 0.0f)).y - camera->WorldToScreenPoint(spine).y;
    }
    float Scaled(float px) { return px * PxPerMetre() / 170.0f; }

    Vector2 LiftSpine(int steps, float pxPerFrame) {
        Vector2 at = OnScreen(Part("Spine"));
        const float step = Scaled(pxPerFrame);
        Down(at);
        for (int i = 0; i < steps; ++i) {
            at.y += step;
            MoveTo(at);
        }
        return at;
    }

    std::vector<GrabDummyCollider *> Sensors() {
        std::vector<GrabDummyCollider *> out;
        for (const Ref<GrabDummyCollider> &s : grab().grabDummyColliders) out.push_back(s.Get());
        return out;
    }
    // One enabled renderer anywhere under the zone counts as shown, so false means that all of
    // them are off.
    bool DropZoneShown() {
        for (MeshRenderer *r : grab().dropZone->GetComponentsInChildren<MeshRenderer>(true))
            if (r->enabled()) return true;
        return false;
    }

    // Owns the scene that the two pointers below point into.
    ArenaGame a;
    GrabHandler *handler = nullptr;
    Camera *camera = nullptr;
};

// ---- magic --------------------------------------------------------------------------------------

struct DrainCase {
    const char *name;
    // The drain belongs to the mode and not to the grip, so both rows expect the same rate.
    bool holding;  // a body part is held the whole time
};

void PrintTo(const DrainCase &c, std::ostream *os) { *os << c.name; }

class MagicDrain : public GrabArena, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(MagicDrain, DrainsAtTheTickWhileOnAndRegeneratesAgainWhenOff) {
    game().SetMagic(1.0f);
    ClickGrab();
    ASSERT_TRUE(grab().grab_enabled);
    EXPECT_FALSE(game().regenerateMagic);
    if (GetParam().holding) {
        Down(OnScreen(Part("Spine")));
        ASSERT_TRUE(grab().isGrabbed);
    }
    // Read after the press, whose frame has drained some magic already. 120 frames are 2 s; at
    // 0.15 a second that takes 0.3 of the 1.0 set above, so the magic cannot run out midway.
    const float before = game().Magic();
    a.RunFrames(120);
    EXPECT_NEAR(game().Magic(), before - 120 * kFrame * grab().grabMagicTick, 1e-4f);

    // This click comes while the part may still be held, so leaving the mode has to let go by
    // itself, without the finger being lifted.
    ClickGrab();
    EXPECT_FALSE(grab().grab_enabled);
    EXPECT_FALSE(grab().isGrabbed);
    EXPECT_TRUE(game().regenerateMagic);
    EXPECT_EQ(game().Mode, modes::normal);
    const float off = game().Magic();
    a.RunFrames(60);
    EXPECT_NEAR(game().Magic(), off + 60 * kFrame * game().magicRegenerationRate, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Grab, MagicDrain,
                         ::testing::Values(DrainCase{"Idle", false}, DrainCase{"Holding", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GrabArena, RunningOutOfMagicEndsGrabModeAndLetsGo) {
    // 21 frames of drain at 0.15 a second.
    game().SetMagic(21 * kFrame * 0.15f);
    ClickGrab();
    Down(OnScreen(Part("Spine")));
    a.RunFrames(18);
    ASSERT_TRUE(grab().grab_enabled);
    ASSERT_TRUE(grab().isGrabbed);
    // The press took one frame and the run above 18. The magic lasts for 21, and one frame more is
    // allowed because rounding may leave a sliver after the last full drain. The limit of 30 keeps
    // a broken drain from looping forever.
    int frames = 19;
    while (grab().grab_enabled && frames < 30) {
        a.RunFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 21);
    EXPECT_LE(frames, 22);
    EXPECT_FALSE(grab().isGrabbed);
    EXPECT_LT(game().Magic(), 0.005f) << "empty, bar a frame of regeneration";
    EXPECT_TRUE(game().regenerateMagic);
    // Nobody clicked the toggle this time, so the handler must have set it back.
    EXPECT_FALSE(GrabToggle().isOn()) << "the switch shows the mode it is in";
    EXPECT_EQ(game().Mode, modes::normal);
    for (GrabDummyCollider *sensor : Sensors()) EXPECT_FALSE(sensor->enabled());
}

// ---- what grab mode switches ----------------------------------------------------------------------

TEST_F(GrabArena, WhileOnGesturesStandStillMenusAreOffAndTheDummyIsHurtAnyway) {
    Button &spells = *grab().magicSpellsButton;
    ASSERT_FALSE(GameQueries::IsGrabEnabled());
    ASSERT_TRUE(spells.interactable);
    balance().SetState(PuppetBehaviour::State::Unpinned);
    const float health = a.dummy().health();
    a.dummy().ApplyDamage(2.0f);
    ASSERT_EQ(a.dummy().health(), health) << "a dummy on the floor is not hurt outside grab mode";

    ClickGrab();
    EXPECT_TRUE(GameQueries::IsGrabEnabled());
    EXPECT_FALSE(spells.interactable);
    EXPECT_EQ(game().Mode, modes::grab);
    a.dummy().ApplyDamage(2.0f);
    EXPECT_EQ(a.dummy().health(), health - 2.0f);
    for (GrabDummyCollider *sensor : Sensors()) {
        EXPECT_TRUE(sensor->enabled());
        EXPECT_GT(sensor->curDisableTime, 90.0f);
    }

    ClickGrab();
    EXPECT_FALSE(GameQueries::IsGrabEnabled());
    EXPECT_TRUE(spells.interactable);
    for (GrabDummyCollider *sensor : Sensors()) EXPECT_FALSE(sensor->enabled());
}

TEST_F(GrabArena, OpeningAMenuEndsGrabMode) {
    ClickGrab();
    Down(OnScreen(Part("Spine")));
    // No frame runs between opening the menu and the checks, so the mode has to end inside this
    // call. Afterwards the magic may stand still or grow, but not fall.
    game().ShowPauseMenu(true);
    EXPECT_FALSE(grab().grab_enabled);
    EXPECT_FALSE(grab().isGrabbed);
    const float magic = game().Magic();
    a.RunFrames(30);
    EXPECT_GE(game().Magic(), magic) << "no drain behind the menu";
}

// ---- holding and dragging -------------------------------------------------------------------------

TEST_F(GrabArena, SeizingAPartUnpinsTheDummyAndHoldsThatPart) {
    ClickGrab();
    RigidBody &spine = Part("Spine");
    Down(OnScreen(spine));
    ASSERT_TRUE(grab().isGrabbed);
    ConfigurableJoint &joint = *grab().joint;
    EXPECT_EQ(joint.connectedBody.Get(), &spine);
    EXPECT_EQ(balance().state, PuppetBehaviour::State::Unpinned);
    EXPECT_FALSE(balance().canGetUp) << "held, it stays down";
    EXPECT_EQ(grab().otherPuppet.Get(), &balance());
    EXPECT_TRUE(grab().spellThrowing->isCasting());
    EXPECT_TRUE(DropZoneShown());
    // The drag plane faces the camera: its normal points against the view direction, so the finger
    // moves the part parallel to the screen.
    EXPECT_NEAR(Vector3::Dot(grab().objPlane.normal, camera->transform().forward()), -1.0f, 1e-4f);
    // The grab point went to the seized point, so nothing lies between the finger and it yet.
    EXPECT_LT(grab().m0.magnitude(), 1e-3f);
    EXPECT_NEAR(grab().objPlane.GetDistanceToPoint(grab().grabPoint->transform().position()), 0.0f, 1e-4f);
}

TEST_F(GrabArena, AMissOrSomethingThatIsNoMuscleGrabsNothing) {
    ClickGrab();
    // This press hits nothing at all, while the one further down hits a collider of the wrong
    // kind; both must leave the dummy standing. The lift in between makes the second one a new
    // press.
    Down({960.0f, 1000.0f});  // the sky
    EXPECT_FALSE(grab().isGrabbed);
    Up({960.0f, 1000.0f});

    // With the ground in the grab ray's layers, a press on it finds a collider that is no muscle.
    grab().layerMask = LayerMask{LayerMask::Of(8).value | LayerMask::Of(11).value};
    ConfigurableJoint &joint = *grab().grabPoint->GetComponent<ConfigurableJoint>();
    // A value the handler would not choose, so that the reset on the next press can be seen.
    joint.linearLimitSpring = 5.0f;
    Down({300.0f, 150.0f});
    EXPECT_FALSE(grab().isGrabbed);
    EXPECT_EQ(balance().state, PuppetBehaviour::State::Normal);
    EXPECT_EQ(joint.linearLimitSpring, grab().jointSpringNormal.spring) << "the spring is reset all the same";
}

TEST_F(GrabArena, TheGrabPointFollowsTheFingerAcrossTheDragPlane) {
    ClickGrab();
    Vector2 at = OnScreen(Part("Spine"));
    Down(at);
    ASSERT_TRUE(grab().isGrabbed);
    const Plane plane = grab().objPlane;
    const Vector2 path[] = {{at.x + Scaled(20.0f), at.y + Scaled(110.0f)}, {at.x + Scaled(80.0f), at.y + Scaled(170.0f)},
                            {at.x - Scaled(60.0f), at.y + Scaled(230.0f)}, {at.x - Scaled(100.0f), at.y + Scaled(170.0f)}};
    for (const Vector2 &p : path) {
        MoveTo(p);
        const Vector3 point = grab().grabPoint->transform().position();
        const Ray ray = camera->ScreenPointToRay(p);
        EXPECT_NEAR(plane.GetDistanceToPoint(point), 0.0f, 1e-3f);
        EXPECT_LT(Vector3::Cross(point - ray.origin, ray.direction).magnitude(), 1e-3f) << "on the finger's ray";
    }
    // Held there a while, the seized point hangs near the grab point: the part came along.
    a.RunSeconds(1.5f);
    const Vector3 seized = grab().contactPoint->position();
    EXPECT_LT(Vector3::Distance(seized, grab().grabPoint->transform().position()), 1.0f);
    EXPECT_GT(Part("Spine").worldCenterOfMass().y, 0.9f);

    // The depth key pushes the grab point along world z, on top of the plane point.
    InputSource::Key(KeyCode::Z, true);
    a.RunFrames(5);
    InputSource::Key(KeyCode::Z, false);
    EXPECT_NEAR(grab().zMovement, 0.5f, 1e-4f);
    MoveTo({870.0f, 700.0f});
    float enter = 0.0f;
    const Ray ray = camera->ScreenPointToRay({870.0f, 700.0f});
    ASSERT_TRUE(plane.Raycast(ray, enter));
    const Vector3 expected = ray.GetPoint(enter) + grab().m0 + Vector3(0.0f, 0.0f, 0.5f);
    EXPECT_LT(Vector3::Distance(grab().grabPoint->transform().position(), expected), 1e-3f);
}

TEST_F(GrabArena, ReleaseLetsTheDummyFlyOnWithTheSpeedOfTheDrag) {
    ClickGrab();
    Vector2 at = LiftSpine(30, 8.0f);
    a.RunSeconds(1.0f);  // hanging below the finger
    // A jump to the left, then a second to settle, makes room for the run to the right: 40 frames
    // of 15 pixels are 600 pixels in two thirds of a second.
    at.x -= 300.0f;
    MoveTo(at);
    a.RunSeconds(1.0f);
    for (int i = 0; i < 40; ++i) {
        at.x += 15.0f;
        MoveTo(at);
    }
    // A dummy that touched the floor would be braked by it, and the check for pure gravity below
    // would fail for the wrong reason.
    ASSERT_GT(Part("Hips").worldCenterOfMass().y, 0.6f) << "swinging clear of the floor";
    Up(at);
    ASSERT_FALSE(grab().isGrabbed);
    const Vector3 flung = puppet().Velocity();
    EXPECT_GT(flung.x, 1.0f) << "the sideways drag carries on";
    // No pull and no kick from now on: 6 frames are 5 physics steps of nothing but gravity.
    a.RunFrames(6);
    const Vector3 later = puppet().Velocity();
    // Five steps of 0.02 s are 0.1 s, in which gravity takes 0.98 m/s from the vertical speed. The
    // sideways speeds have to stay as they were at the release.
    EXPECT_NEAR(later.y, flung.y - 9.81f * 0.1f, 0.15f);
    EXPECT_NEAR(later.x, flung.x, 0.1f);
    EXPECT_NEAR(later.z, flung.z, 0.1f);

    EXPECT_EQ(grab().joint->connectedBody.Get(), nullptr);
    EXPECT_TRUE(balance().canGetUp);
    EXPECT_EQ(grab().otherPuppet.Get(), nullptr);
    EXPECT_FALSE(grab().spellThrowing->isCasting());
    EXPECT_FALSE(DropZoneShown());
    for (GrabDummyCollider *sensor : Sensors()) {
        EXPECT_TRUE(sensor->enabled());
        EXPECT_LE(sensor->curDisableTime, 1.0f) << "armed one second more for the landing";
    }
    // By now the second granted at the release has run out, so the sensors have switched
    // themselves off while the mode is still on.
    a.RunSeconds(1.0f);
    for (GrabDummyCollider *sensor : Sensors()) EXPECT_FALSE(sensor->enabled());
    EXPECT_TRUE(grab().grab_enabled) << "letting go is not leaving grab mode";
}

// With some 700 N on the tether, a limit of 5000 stays below half load and keeps the spring at
// 1000. At 1100 the half, 550, is passed but not the whole, so the spring drops to 700 and the
// grip holds. At 300 the whole is passed and the part is lost. The spring value 700 and the weight
// merely share a number.
struct LoadCase {
    const char *name;
    float breakForce;   // N
    bool stillHeld;
    float spring;       // the tether's spring after the drag
};

void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

class TetherLoad : public GrabArena, public ::testing::WithParamInterface<LoadCase> {};

// Hanging by the spine, the dummy weighs some 700 N on the tether.
TEST_P(TetherLoad, HalfTheBreakForceSoftensTheSpringAndTheWholeTearsItLoose) {
    const LoadCase &c = GetParam();
    grab().breakForce = c.breakForce;
    ClickGrab();
    Vector2 at = LiftSpine(30, 8.0f);
    a.RunSeconds(1.5f);
    // After 1.5 s of hanging, a nudge of 2 pixels gives one more frame of dragging under the full
    // weight. In the tearing row the finger is still down here, and the part must not have been
    // seized again.
    MoveTo({at.x + 2.0f, at.y});
    EXPECT_EQ(grab().isGrabbed, c.stillHeld);
    EXPECT_EQ(grab().joint->linearLimitSpring, c.spring);
}

INSTANTIATE_TEST_SUITE_P(Grab, TetherLoad,
                         ::testing::Values(LoadCase{"Light", 5000.0f, true, 1000.0f},
                                           LoadCase{"Heavy", 1100.0f, true, 700.0f},
                                           LoadCase{"Tearing", 300.0f, false, 700.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- fingers and parts that go away --------------------------------------------------------------

TEST_F(GrabArena, TwoFingersAreNoGrabAndACancelledTouchHoldsOn) {
    ClickGrab();
    const Vector2 spine = OnScreen(Part("Spine"));
    // Both presses go in before a frame runs, so the handler meets two fingers at once and never
    // sees the first one alone.
    InputSource::PointerDown(0, spine.x, spine.y);
    InputSource::PointerDown(1, spine.x + 5.0f, spine.y);
    a.RunFrames(1);
    EXPECT_FALSE(grab().isGrabbed);
    Up(spine, 1);
    Up(spine, 0);

    // The position from the start can be used again, as nothing was seized and the dummy still
    // stands in its place.
    Down(spine);
    ASSERT_TRUE(grab().isGrabbed);
    const Vector3 held = grab().grabPoint->transform().position();
    Down({spine.x + 300.0f, spine.y}, 1);
    // Finger 0 moves 200 pixels, yet the grab point must not move at all, hence the exact
    // comparison.
    MoveTo({spine.x, spine.y + 200.0f}, 0);
    EXPECT_EQ(grab().grabPoint->transform().position(), held) << "a second finger stops the drag";
    Up({spine.x + 300.0f, spine.y}, 1);
    EXPECT_TRUE(grab().isGrabbed) << "and its lifting does not let go";

    InputSource::PointerCancel(0);
    a.RunFrames(2);
    EXPECT_TRUE(grab().isGrabbed) << "a cancelled touch is no release";
}

TEST_F(GrabArena, APartDestroyedMidDragEndsTheGrabAndTheNextGrabWorks) {
    ClickGrab();
    RigidBody &hand = Part("ArmLowL");
    Vector2 at = OnScreen(hand);
    Down(at);
    ASSERT_TRUE(grab().isGrabbed);
    ASSERT_EQ(grab().joint->connectedBody.Get(), &hand);
    MoveTo({at.x, at.y + 40.0f});
    // The finger stays down across the removal, so the handler finds the part gone in the middle
    // of a drag. `hand` must not be used from here on.
    a.scene().Destroy(hand.gameObject());
    MoveTo({at.x, at.y + 80.0f});
    a.RunFrames(2);
    EXPECT_FALSE(grab().isGrabbed);
    EXPECT_EQ(grab().joint->connectedBody.Get(), nullptr);
    EXPECT_FALSE(grab().spellThrowing->isCasting());
    EXPECT_FALSE(DropZoneShown());
    ASSERT_TRUE(grab().contactPoint) << "the marker rode along; it was not the part's child";
    // The message is evaluated on failure only, so front() is not called on an empty list.
    EXPECT_TRUE(a.log.errors().empty()) << a.log.errors().front();

    // The finger has to be lifted first, as a new grab needs a new press.
    Up({at.x, at.y + 80.0f});
    RigidBody &spine = Part("Spine");
    Down(OnScreen(spine));
    EXPECT_TRUE(grab().isGrabbed);
    EXPECT_EQ(grab().joint->connectedBody.Get(), &spine);
    // The marker stays on the seized point of the spine as it moves.
    const Vector3 onSpine = spine.transform().InverseTransformPoint(grab().contactPoint->position());
    a.RunFrames(30);
    EXPECT_LT(Vector3::Distance(grab().contactPoint->position(), spine.transform().TransformPoint(onSpine)), 1e-4f);
}

// ---- impacts of the thrown dummy ------------------------------------------------------------------

struct ImpactCase {
    const char *name;
    float speed;      // m/s of relative velocity
    bool againstOwn;  // the other side is one of the dummy's own limbs
    float damage;     // health lost
};

void PrintTo(const ImpactCase &c, std::ostream *os) { *os << c.name; }

class Impact : public GrabArena, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impact, CostsTheSensorsDamageOnlyAboveItsThreshold) {
    const ImpactCase &c = GetParam();
    ClickGrab();
    GrabDummyCollider &sensor = *Sensors().front();
    ASSERT_EQ(sensor.collisionThresold, 2.0f);  // the dummy's own data
    Collider &ground = a.At<Collider>("Ground");
    RigidBody &leg = Part("LegLowL");
    const ContactPoint contact{{0.3f, 0.0f, 0.2f}, Vector3::up};
    Collision hit;
    hit.collider = c.againstOwn ? leg.gameObject().GetComponent<Collider>() : &ground;
    hit.rigidbody = c.againstOwn ? &leg : nullptr;
    hit.gameObject = c.againstOwn ? &leg.gameObject() : &ground.gameObject();
    hit.transform = &hit.gameObject->transform();
    hit.relativeVelocity = Vector3(0.0f, c.speed, 0.0f);
    hit.contacts = std::span<const ContactPoint>(&contact, 1);
    const float health = a.dummy().health();
    const int objects = a.scene().objectCount();
    sensor.OnCollision(hit);
    EXPECT_FLOAT_EQ(a.dummy().health(), health - c.damage);
    EXPECT_EQ(a.scene().objectCount() > objects, c.damage > 0.0f) << "a puff for every impact that counts";
}

INSTANTIATE_TEST_SUITE_P(Grab, Impact,
                         ::testing::Values(ImpactCase{"Soft", 1.5f, false, 0.0f},
                                           ImpactCase{"AtTheThreshold", 2.0f, false, 0.0f},
                                           ImpactCase{"Above", 2.2f, false, 1.0f},
                                           ImpactCase{"Hard", 9.0f, false, 1.0f},
                                           ImpactCase{"OwnLimb", 9.0f, true, 0.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GrabArena, AThrownDummyLosesHealthLandingButNotOnceGrabModeEnds) {
    ClickGrab();
    Vector2 at = LiftSpine(40, 8.0f);
    a.RunSeconds(1.2f);
    ASSERT_GT(Part("Hips").worldCenterOfMass().y, 1.2f) << "lifted off the floor";
    const float health = a.dummy().health();
    // The release leaves the sensors armed for one second, and the run after it covers that time,
    // in which the dummy lands.
    Up(at);
    a.RunSeconds(1.0f);
    EXPECT_LT(a.dummy().health(), health) << "the landing hurt";

    // Once more, but grab mode ends at the release: the landing is free.
    at = LiftSpine(40, 8.0f);
    a.RunSeconds(1.2f);
    const float second = a.dummy().health();
    // The finger is still down here: leaving the mode is what drops the dummy, from the same lift
    // as before. With the sensors off at once the health must not change at all.
    ClickGrab();
    for (GrabDummyCollider *sensor : Sensors()) EXPECT_FALSE(sensor->enabled());
    a.RunSeconds(1.0f);
    EXPECT_EQ(a.dummy().health(), second);
}

}  // namespace
}  // namespace arena
