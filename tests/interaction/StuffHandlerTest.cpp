// The item router as the player meets it: taps throw along the finger's ray within the rate limit,
// drags drop and place copies over the ground, a selection resets the mode and the toggles, the
// sweep clears the arena, and self-managed items hear every gesture but swipes.
#include "interaction/StuffHandler.h"

#include "interaction/ItemArena.h"
#include "interaction/ItemBarButton.h"
#include "interaction/SwipeEndRelay.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace arena {
namespace {

constexpr Vector2 kSky{960.0f, 900.0f};  // the ray through it rises: no ground under it

// Compares axis by axis, so each component may be off by `tolerance` on its own. The checks are
// non-fatal, so one failing axis doesn't hide the others or stop the test.
void ExpectNear(const Vector3 &actual, const Vector3 &expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using StuffHandlerTest = ItemArena;

// Total finger travel is only 18 px, so the release still counts as a tap. The velocity is read
// five frames after the throw and must still equal direction times force, so this holds only while
// nothing slows or pulls the ball in flight.
TEST_F(StuffHandlerTest, TapThrowsOneCopyAlongTheRayThroughTheFingersLastPosition) {
    Template ball = Item("Ball");
    Settings(ball).canThrow = true;
    Settings(ball).force = 12.0f;
    Begin(ball);

    // The release lands 8 px further than the frame before it: the throw takes the earlier point.
    Press({1200.0f, 700.0f});
    MoveTo({1210.0f, 700.0f});
    Release({1218.0f, 700.0f});
    Frames(5);

    // The exact count of one matters: neither the press nor the held frame may throw a copy of its
    // own.
    const std::vector<SceneObject *> copies = LiveCopiesOf(ball);
    ASSERT_EQ(copies.size(), 1u);
    const Ray aimed = RayThrough({1210.0f, 700.0f});
    const Ray released = RayThrough({1218.0f, 700.0f});
    ASSERT_GT((aimed.direction - released.direction).magnitude(), 1e-3f);  // the two are told apart
    ExpectNear(copies[0]->GetComponent<RigidBody>()->velocity(), aimed.direction * 12.0f);
    // It left from the camera and is still on that ray.
    const Vector3 fromCamera = copies[0]->transform().position() - kCamera;
    // Five frames at 12 units a second carry the ball about 1 unit. Without this check a ball
    // stuck at the camera would pass the next line, because the cross product of a zero vector is
    // zero.
    EXPECT_GT(fromCamera.magnitude(), 0.5f);
    // With a unit direction, the cross product's length is the ball's distance from the aimed
    // line.
    EXPECT_LT(Vector3::Cross(fromCamera, aimed.direction).magnitude(), 1e-3f);
}

// One pair of taps and the number of balls it must leave. The gap must be at least 2, because the
// second tap's own press and release frames are part of it.
struct RateCase {
    const char *name;
    bool useRateLimit;
    float rateTimer;     // s
    modes firstTapMode;  // the second tap is always in normal mode
    int gapFrames;       // from the first tap's release to the second's, at 60 frames a second
    int thrown;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of its
// type. Without it, a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RateCase &c, std::ostream *os) { *os << c.name; }

class RateLimit : public ItemArena, public ::testing::WithParamInterface<RateCase> {};

// Both taps point at the sky, so a first tap in drop or place mode has no ground on which to start
// a drag copy. The final count therefore holds thrown balls only.
TEST_P(RateLimit, SecondTapOfTwoIsThrownOnlyOnceTheTimerRanOut) {
    const RateCase &c = GetParam();
    Template ball = Item("Ball");
    Settings(ball).canThrow = true;
    Settings(ball).useRateLimit = c.useRateLimit;
    Settings(ball).rateTimer = c.rateTimer;
    Begin(ball);

    game->Mode = c.firstTapMode;
    Tap(kSky);
    game->Mode = modes::normal;
    // For a gap of 6 this waits 4 frames and the tap supplies the other 2. For a gap of 2 it waits
    // none, so the taps follow each other directly.
    Frames(c.gapFrames - 2);  // a tap is a press frame and a release frame
    Tap(kSky);

    EXPECT_EQ(static_cast<int>(LiveCopiesOf(ball).size()), c.thrown);
}

// With a 0.2 s timer, 12 frames is exactly on time and 6 frames (0.1 s) is too early. The
// "Restarts" rows expect 0: had the first tap left the timer alone, the second would be thrown and
// the count would be 1. "DropModeThenOnTime" expects 1, the second ball alone, because the
// drop-mode tap throws nothing.
INSTANTIATE_TEST_SUITE_P(
    Taps, RateLimit,
    ::testing::Values(RateCase{"TooEarly", true, 0.2f, modes::normal, 6, 1},
                      RateCase{"OnTime", true, 0.2f, modes::normal, 12, 2},
                      RateCase{"Later", true, 0.2f, modes::normal, 18, 2},
                      // 60 frame times add up to a hair under 1 s in floats: still on time.
                      RateCase{"OnTimeAfterASecond", true, 1.0f, modes::normal, 60, 2},
                      RateCase{"WithoutLimit", false, 0.2f, modes::normal, 2, 2},
                      // A tap outside normal mode throws nothing but still restarts the timer.
                      RateCase{"GrabModeRestarts", true, 0.2f, modes::grab, 6, 0},
                      RateCase{"DropModeRestarts", true, 0.2f, modes::drop, 6, 0},
                      RateCase{"PlaceModeRestarts", true, 0.2f, modes::place, 6, 0},
                      RateCase{"TargetModeRestarts", true, 0.2f, modes::target, 6, 0},
                      RateCase{"DropModeThenOnTime", true, 0.2f, modes::drop, 12, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A timer length and whether the bar reacts to it. The cases 0.3 s (ignored) and 0.35 s (shown)
// pin the threshold between them, so a change to that limit shows up here.
struct BarCase {
    float rateTimer;  // s
    bool showsOnBar;
};

void PrintTo(const BarCase &c, std::ostream *os) { *os << "rateTimer " << c.rateTimer; }

class LoadBar : public ItemArena, public ::testing::WithParamInterface<BarCase> {};

// Follows the bar frame by frame from an accepted tap until ten frames after the item is ready, so
// that both the rise and the return to empty are covered.
TEST_P(LoadBar, FillsOverTheRateTimerAfterATapOnlyForLongTimers) {
    const BarCase &c = GetParam();
    Template fist = Item("Fist", false);
    Settings(fist).useRateLimit = true;
    Settings(fist).rateTimer = c.rateTimer;
    Begin(fist);
    // Neither 0 nor a value the bar would rest at, so a bar that was never written can be told
    // from one that was emptied.
    constexpr float kUntouched = 0.7f;
    loadBar->fillAmount = kUntouched;

    Tap(kSky);  // accepted at the start of this frame, which already counts
    // Rounded rather than truncated, since a float product may land just below the whole number:
    // 0.35 s gives 21 frames, 0.75 s gives 45.
    const int readyFrame = static_cast<int>(std::lround(c.rateTimer * 60.0f));
    for (int frame = 1; frame <= readyFrame + 10; ++frame) {
        // For a 0.5 s timer, frame 1 expects 1/30, frame 15 expects 0.5, and frame 30 onward
        // expects 0. The full value 1 is never expected, because the bar is emptied on the very
        // frame the item becomes ready.
        const float expected = !c.showsOnBar           ? kUntouched
                               : frame < readyFrame    ? frame / (60.0f * c.rateTimer)
                                                       : 0.0f;  // empty whenever the item is ready
        ASSERT_NEAR(loadBar->fillAmount, expected, 1e-3f) << "frame " << frame;
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(RateTimers, LoadBar,
                         ::testing::Values(BarCase{0.3f, false}, BarCase{0.35f, true}, BarCase{0.5f, true},
                                           BarCase{0.75f, true}));

// The two drag modes share one test, and `hangs` picks the height expected of the held copy.
struct DragCase {
    const char *name;
    modes mode;
    bool hangs;  // drop: at a fixed height; place: just above the circle
};

void PrintTo(const DragCase &c, std::ostream *os) { *os << c.name; }

class Drag : public ItemArena, public ::testing::WithParamInterface<DragCase> {
protected:
    // Takes the circle's position from before the frame, because the copy lags it by one. A
    // dropped copy ignores the circle's height and hangs at 3.4; a placed one sits 0.05 above it.
    Vector3 Expected(const Vector3 &circleBefore) const {
        return GetParam().hangs ? Vector3(circleBefore.x, 3.4f, circleBefore.z)
                                : Vector3(circleBefore.x, circleBefore.y + 0.05f, circleBefore.z);
    }
};

TEST_P(Drag, CopyTrailsTheGroundCircleWithoutPhysicsAndGetsItBackOnRelease) {
    Template crate = Item("Crate");
    SceneObject &proto = *crate.prototype();
    Settings(crate).canDrop = Settings(crate).canPlace = true;
    proto.GetComponent<RigidBody>()->useGravity = true;
    proto.AddComponent<SelfDestruct>().delay = 0.5f;
    SceneObject &handle = SceneBuilder(scene()).CreatePrototype("Handle", &proto.transform());
    handle.AddComponent<BoxCollider>().isTrigger = true;  // solid after release all the same
    Begin(crate);
    game->Mode = GetParam().mode;

    Vector2 finger{700.0f, 250.0f};
    Press(finger);
    const Ref<SceneObject> copy = router->currentNewObject;  // reads as gone, not freed, if destroyed early
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Crate(Clone)");
    // Under the finger from the press on: a plain tap must not leave it at the arena's centre.
    const Vector3 under = GroundUnder(finger);
    ExpectNear(groundCircle->position(), {under.x, 0.0f, under.z});
    ExpectNear(copy->transform().position(), Expected({under.x, 0.0f, under.z}));
    EXPECT_TRUE(ring->enabled());
    EXPECT_FALSE(copy->GetComponent<SelfDestruct>()->enabled());
    for (RigidBody *b : copy->GetComponentsInChildren<RigidBody>()) EXPECT_TRUE(b->isKinematic);
    for (Collider *col : copy->GetComponentsInChildren<Collider>()) EXPECT_TRUE(col->isTrigger);

    // Held frames see where the finger was a frame before; the copy goes where the circle was.
    Vector2 seen = finger;
    for (int step = 0; step < 40; ++step) {
        const Vector3 circleBefore = groundCircle->position();
        finger = {700.0f + 10.0f * step, 250.0f + 2.0f * step};
        MoveTo(finger);
        const Vector3 g = GroundUnder(seen);
        ExpectNear(groundCircle->position(), {g.x, 0.0f, g.z});
        ExpectNear(copy->transform().position(), Expected(circleBefore));
        seen = finger;
    }
    ASSERT_TRUE(copy);  // held beyond its self-destruct delay

    Release(finger);
    EXPECT_FALSE(ring->enabled());
    EXPECT_TRUE(copy->GetComponent<SelfDestruct>()->enabled());
    for (RigidBody *b : copy->GetComponentsInChildren<RigidBody>()) EXPECT_FALSE(b->isKinematic);
    for (Collider *col : copy->GetComponentsInChildren<Collider>()) EXPECT_FALSE(col->isTrigger);
    if (GetParam().hangs) {
        Frames(20);
        EXPECT_LT(copy->transform().position().y, 3.2f);  // falls once released
    }
    world.RunSeconds(0.6f);  // the countdown started at release
    EXPECT_FALSE(copy);
}

INSTANTIATE_TEST_SUITE_P(Modes, Drag,
                         ::testing::Values(DragCase{"Drop", modes::drop, true}, DragCase{"Place", modes::place, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(Drag, APlainTapLeavesTheCopyUnderTheFinger) {
    Template crate = Item("Crate");
    Settings(crate).canDrop = Settings(crate).canPlace = true;
    Begin(crate);
    game->Mode = GetParam().mode;
    for (const Vector2 finger : {Vector2{700.0f, 250.0f}, Vector2{1250.0f, 300.0f}}) {
        Press(finger);
        Release(finger);
        const Ref<SceneObject> copy = router->currentNewObject;
        ASSERT_TRUE(copy);
        const Vector3 under = GroundUnder(finger);
        EXPECT_NEAR(copy->transform().position().x, under.x, 1e-3f);
        EXPECT_NEAR(copy->transform().position().z, under.z, 1e-3f);
        EXPECT_GT(Vector3::Distance(copy->transform().position(), Vector3::zero), 0.5f) << "not at the centre";
    }
}

// Removes one condition at a time: first drop mode without ground, then ground without a drag
// mode. The second point is the one where the drag test does get a copy.
TEST_F(StuffHandlerTest, DragNeedsGroundUnderTheFingerAndDragMode) {
    Template crate = Item("Crate");
    Begin(crate);
    game->Mode = modes::drop;
    Press(kSky);  // nothing under it
    MoveTo({kSky.x + 5.0f, kSky.y});
    Release({kSky.x + 5.0f, kSky.y});
    EXPECT_EQ(LiveItems(), 0);
    EXPECT_FALSE(ring->enabled());

    game->Mode = modes::normal;
    Press({700.0f, 250.0f});
    Release({700.0f, 250.0f});
    EXPECT_EQ(LiveItems(), 0);
}

struct SelectCase {
    bool canDrop, canPlace;
};

void PrintTo(const SelectCase &c, std::ostream *os) { *os << "drop " << c.canDrop << " place " << c.canPlace; }

class Selection : public ItemArena, public ::testing::WithParamInterface<SelectCase> {};

// The click goes from the cell to the router, which then resets the mode and toggles. The
// highlight is checked a frame later, because the cell picks up the current selection in its own
// update.
TEST_P(Selection, ItemBarCellSelectsItsItemResettingModeAndToggles) {
    const SelectCase &c = GetParam();
    Template start = Item("Start");
    Template pick = Item("Pick");
    Settings(pick).canDrop = c.canDrop;
    Settings(pick).canPlace = c.canPlace;
    Begin(start);

    SceneObject &cell = world.Create("Cell");
    Button &button = cell.AddComponent<Button>();
    ItemBarButton &bar = cell.AddComponent<ItemBarButton>();
    bar.item = pick;
    bar.highlight = &world.Create("Highlight", &cell).AddComponent<Image>();
    Frames(1);
    EXPECT_FALSE(bar.highlight->enabled());

    game->ChangeMode(static_cast<int>(modes::drop));
    dropToggle->SetIsOn(true);
    // Both toggles start at the opposite of what the item calls for, so a selection that left them
    // untouched would fail in every case.
    dropToggle->interactable = !c.canDrop;
    placeToggle->interactable = !c.canPlace;
    // Cleared after the setup, or the "on" event raised by `SetIsOn(true)` would be counted among
    // the selection's own.
    toggleEvents.clear();

    ASSERT_TRUE(button.Click());
    EXPECT_EQ(router->currentStuffObject.prototype(), pick.prototype());
    // The router points at the settings on the prototype, not at those of a copy.
    EXPECT_EQ(router->stuffObject.Get(), &Settings(pick));
    EXPECT_EQ(game->Mode, modes::normal);
    EXPECT_FALSE(modeGroup->AnyTogglesOn());
    EXPECT_EQ(toggleEvents, (std::vector<std::string>{"Drop:off"}));  // switched off with its callback
    EXPECT_EQ(dropToggle->interactable, c.canDrop);
    EXPECT_EQ(placeToggle->interactable, c.canPlace);
    Frames(1);
    EXPECT_TRUE(bar.highlight->enabled());

    router->ChangeStuffObject(start);  // selected elsewhere: the cell follows
    Frames(1);
    EXPECT_FALSE(bar.highlight->enabled());
}

INSTANTIATE_TEST_SUITE_P(Toggles, Selection,
                         ::testing::Values(SelectCase{true, false}, SelectCase{false, true}, SelectCase{true, true},
                                           SelectCase{false, false}));

TEST_F(StuffHandlerTest, SweepClearsEveryItemWithEffectsWhereItemsMarkThem) {
    Template gun = Item("Gun", false);
    Settings(gun).SelfManaged = true;
    Template rock = Item("Rock");
    SceneObject &mark = SceneBuilder(scene()).CreatePrototype("Mark", &rock.prototype()->transform());
    mark.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    Settings(rock).destroyEffect = &mark;
    Template dart = Item("Dart");
    SceneObject &poof = SceneBuilder(scene()).CreatePrototype("Poof", nullptr);
    poof.tag = "Effect";
    Begin(gun);
    router->destroyEffect = Template{"effects/poof", Ref<SceneObject>(poof)};
    ASSERT_TRUE(router->currentNewObject);  // the gun's live copy

    scene().Instantiate(rock, {1.0f, 0.0f, 1.0f}, Quaternion::identity);
    scene().Instantiate(rock, {-2.0f, 0.0f, 3.0f}, Quaternion::identity);
    scene().Instantiate(dart, {0.0f, 0.0f, 4.0f}, Quaternion::identity);
    static int s_hookCalls;
    s_hookCalls = 0;
    StuffHandler::SetSweepHook([](Scene &) { ++s_hookCalls; });
    loadBar->fillAmount = 0.6f;
    ASSERT_EQ(LiveItems(), 4);

    router->DestroyStuffObjects();
    Frames(1);

    EXPECT_EQ(LiveItems(), 0);
    EXPECT_EQ(s_hookCalls, 1);
    EXPECT_EQ(loadBar->fillAmount, 0.0f);  // a destroyed item empties the shared bar
    std::vector<Vector3> effects;
    for (SceneObject *e : scene().FindObjectsWithTag("Effect")) {
        EXPECT_EQ(e->transform().rotation(), Quaternion::identity);
        effects.push_back(e->transform().position());
    }
    ASSERT_EQ(effects.size(), 2u);
    std::sort(effects.begin(), effects.end(), [](const Vector3 &a, const Vector3 &b) { return a.x < b.x; });
    ExpectNear(effects[0], {-2.0f, 0.5f, 3.0f});
    ExpectNear(effects[1], {1.0f, 0.5f, 1.0f});
    EXPECT_EQ(router->currentStuffObject.prototype(), gun.prototype());  // the caller selects the default
}

TEST_F(StuffHandlerTest, NewSelectionRemovesTheLastDragCopyButAPersistentLiveCopyStays) {
    Template crate = Item("Crate");
    crate.prototype()->AddComponent<ItemProbe>();
    Template c4 = Item("C4", false);
    Settings(c4).SelfManaged = Settings(c4).Persistent = true;
    c4.prototype()->AddComponent<ItemProbe>();
    SceneBuilder(scene()).CreatePrototype("Detonator", &c4.prototype()->transform()).AddComponent<ItemProbe>();
    Begin(crate);

    game->Mode = modes::drop;
    Press({600.0f, 250.0f});
    Release({600.0f, 250.0f});
    SceneObject *earlier = router->currentNewObject.Get();
    Press({1300.0f, 250.0f});
    Release({1300.0f, 250.0f});
    SceneObject *last = router->currentNewObject.Get();
    ASSERT_TRUE(earlier && last && earlier != last);

    router->ChangeStuffObject(c4);
    Frames(1);
    EXPECT_EQ(LiveCopiesOf(crate), (std::vector<SceneObject *>{earlier}));
    SceneObject *live = router->currentNewObject.Get();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->name, "C4(Clone)");
    ExpectNear(live->transform().position(), Vector3::zero);

    ItemProbe::Log().clear();
    router->ChangeStuffObject(crate);
    Frames(1);
    EXPECT_TRUE(router->currentNewObject);  // not destroyed: told instead
    std::vector<std::string> heard = ItemProbe::Names();
    std::sort(heard.begin(), heard.end());
    // Every item's own object, not its children.
    EXPECT_EQ(heard, (std::vector<std::string>{"C4(Clone):DestroyStuffPersistent", "Crate(Clone):DestroyStuffPersistent"}));
    EXPECT_EQ(LiveItems(), 2);
}

TEST_F(StuffHandlerTest, SelfManagedItemHearsEveryGestureButSwipesAndNothingWhileGrabbing) {
    Template gun = Item("Gun", false);
    Settings(gun).SelfManaged = true;
    gun.prototype()->AddComponent<ItemProbe>();
    SceneBuilder(scene()).CreatePrototype("Barrel", &gun.prototype()->transform()).AddComponent<ItemProbe>();
    Begin(gun);
    const Vector3 markerAt = planePoint->position();

    Press({800.0f, 500.0f});
    MoveTo({806.0f, 500.0f});
    Release({806.0f, 500.0f});
    EXPECT_EQ(ItemProbe::Names(),
              (std::vector<std::string>{"Gun(Clone):OnTouchDownCall", "Barrel:OnTouchDownCall", "Gun(Clone):OnTouchCall",
                                        "Barrel:OnTouchCall", "Gun(Clone):OnTouchUpCall", "Barrel:OnTouchUpCall",
                                        "Gun(Clone):OnTapCall", "Barrel:OnTapCall"}));
    EXPECT_EQ(ItemProbe::Log()[2].finger.lastScreenPosition, Vector2(800.0f, 500.0f));

    ItemProbe::Log().clear();
    Press({800.0f, 500.0f});
    Release({1100.0f, 500.0f});  // a swipe
    EXPECT_EQ(ItemProbe::Names(), (std::vector<std::string>{"Gun(Clone):OnTouchDownCall", "Barrel:OnTouchDownCall",
                                                            "Gun(Clone):OnTouchUpCall", "Barrel:OnTouchUpCall"}));
    EXPECT_EQ(planePoint->position(), markerAt);

    // The target mode: a press sets the dummy's target, and the item hears none of it.
    ItemProbe::Log().clear();
    game->Mode = modes::target;
    Press({800.0f, 500.0f});
    MoveTo({806.0f, 500.0f});
    Release({806.0f, 500.0f});
    EXPECT_EQ(ItemProbe::Names(), (std::vector<std::string>{"Gun(Clone):OnTouchUpCall", "Barrel:OnTouchUpCall"}))
        << "only the release, which stops whatever a press before the switch began";
    game->Mode = modes::normal;

    ItemProbe::Log().clear();
    GameQueries::SetGrabQuery([] { return true; });
    Press({800.0f, 500.0f});
    MoveTo({806.0f, 500.0f});
    Release({806.0f, 500.0f});
    Press({800.0f, 500.0f});
    Release({1100.0f, 500.0f});
    EXPECT_TRUE(ItemProbe::Log().empty());
}

TEST_F(StuffHandlerTest, SwipeRelayOnAnItemHandsItSwipesWhileItIsInTheArena) {
    Template sword = Item("Sword", false);
    Settings(sword).SelfManaged = true;
    sword.prototype()->AddComponent<ItemProbe>();
    SceneObject &blade = SceneBuilder(scene()).CreatePrototype("Blade", &sword.prototype()->transform());
    blade.AddComponent<ItemProbe>();
    blade.AddComponent<SwipeEndRelay>();
    Template other = Item("Other", false);
    Begin(sword);

    Press({800.0f, 500.0f});
    Release({1100.0f, 500.0f});
    EXPECT_EQ(ItemProbe::Names(),
              (std::vector<std::string>{"Sword(Clone):OnTouchDownCall", "Blade:OnTouchDownCall",
                                        "Sword(Clone):OnTouchUpCall", "Blade:OnTouchUpCall",
                                        "Sword(Clone):OnSwipeEndCall", "Blade:OnSwipeEndCall"}));

    ItemProbe::Log().clear();
    Tap({800.0f, 500.0f});
    GameQueries::SetGrabQuery([] { return true; });
    Press({800.0f, 500.0f});
    Release({1100.0f, 500.0f});
    GameQueries::SetGrabQuery(nullptr);
    router->ChangeStuffObject(other);
    Frames(1);
    Press({800.0f, 500.0f});
    Release({1100.0f, 500.0f});
    for (const std::string &heard : ItemProbe::Names()) EXPECT_EQ(heard.find("OnSwipeEndCall"), std::string::npos) << heard;
}

TEST_F(StuffHandlerTest, GrabbingStopsThrowsAndDrags) {
    Template ball = Item("Ball");
    Settings(ball).canThrow = Settings(ball).canDrop = true;
    Begin(ball);
    GameQueries::SetGrabQuery([] { return true; });
    Tap(kSky);
    game->Mode = modes::drop;
    Tap({700.0f, 250.0f});
    EXPECT_EQ(LiveItems(), 0);
    GameQueries::SetGrabQuery(nullptr);
    Tap({700.0f, 250.0f});
    EXPECT_EQ(LiveItems(), 1);  // the same gestures work once the grab is over
}

TEST_F(StuffHandlerTest, PlaneMarkerGoesToTheItemPlaneOnDownAndFacesTheSwipe) {
    Template ball = Item("Ball");
    Begin(ball);
    // Must precede the press, since the plane is laid through the dummy's position when the finger
    // goes down.
    dummy->transform().SetPosition({0.0f, 1.0f, 7.0f});
    // The camera looks down +z: the item plane is z = 7 through the dummy.
    auto onPlane = [this](Vector2 screen) {
        const Ray r = RayThrough(screen);
        // Solves origin.z + t * direction.z = 7 for t. With an origin at z = -1 and direction.z =
        // 0.8, for example, t is 10. This needs a ray that is not parallel to the plane, which
        // holds for a camera looking along z.
        return r.GetPoint((7.0f - r.origin.z) / r.direction.z);
    };
    const Vector2 from{700.0f, 600.0f}, to{1100.0f, 750.0f};
    Press(from);
    ExpectNear(planePoint->position(), onPlane(from));
    // Works for a point the finger has not reached yet: the press fixed the plane, and any screen
    // point can then be projected onto it.
    ExpectNear(router->GetPlanePoint({to.x, to.y, 0.0f}), onPlane(to));
    EXPECT_NEAR(router->mPlane.GetDistanceToPoint(dummy->transform().position()), 0.0f, 1e-4f);

    MoveTo(to);
    Release(to);
    // The swipe only turns the marker. It stays where the press put it and faces the release
    // point, both taken on the plane.
    ExpectNear(planePoint->position(), onPlane(from));
    ExpectNear(planePoint->forward(), (onPlane(to) - onPlane(from)).normalized());
}

}  // namespace
}  // namespace arena
