// Melee swings: where a tap and a swipe put the swinging pose and which way it faces, poses taking
// turns, what a tap reaches (a muscle, a muscle beside the tap, the floor, nothing), the swipe's force
// growing with its length, the hiding message, and on the real arena a shipped bat through its template.
#include "items/GunRange.h"
#include "items/melee/MeleeShoot.h"

#include "dummy/Character.h"
#include "interaction/InteractionComponents.h"
#include "interaction/SwipeEndRelay.h"
#include "items/ItemComponents.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/puppet/Puppet.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

// The three parts differ in size and sign, so a swapped axis or a lost minus shows up as a wrong
// position. The negative z pulls the pose back from the hit, against its own forward.
constexpr Vector3 kPoseOffset{0.1f, 0.2f, -0.3f};

// Compares each axis on its own, so a failure names the axis that is off.
void ExpectNear(const Vector3 &actual, const Vector3 &expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each call makes a clip of its own; the sounds are told apart by which clip object plays, since
// their samples are all the same zeros.
AudioClipHandle Silent(const std::string &name) {
    return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(800, 0.0f));
}

class Swings : public GunRange {
protected:
    /// A self-managed weapon with `poses` poses (anchor "Pose<i>" with its "Graphic" child and an
    /// Animation without a clip), two hit sounds, two hit effects and a collision effect.
    Template Weapon(int poses = 2) {
        Template weapon = Item("Club", false);
        Settings(weapon).SelfManaged = true;
        Settings(weapon).canSwipe = true;
        SceneObject &proto = *weapon.prototype();
        proto.AddComponent<SwipeEndRelay>();
        MeleeShoot &m = proto.AddComponent<MeleeShoot>();
        m.force = 20.0f;
        m.unpin = 0.5f;
        m.xForce = 0.25f;
        m.zForce = 0.75f;
        m.hitlayerMask = LayerMask{LayerMask::Of(0).value | LayerMask::Of(8).value | LayerMask::Of(11).value};
        for (int i = 0; i < poses; ++i) {
            SceneObject &anchor = SceneBuilder(scene()).CreatePrototype("Pose" + std::to_string(i), &proto.transform());
            SceneObject &graphic = SceneBuilder(scene()).CreatePrototype("Graphic", &anchor.transform());
            MeleeObject pose;
            pose.objName = anchor.name;
            pose.obj = &anchor.transform();
            pose.offsetPos = kPoseOffset;
            pose.graphic = &graphic;
            pose.anim = &anchor.AddComponent<Animation>();
            m.meleeObjects.push_back(pose);
        }
        m.hitSounds = {first, second};
        m.hitParticles = {Effect("Chips"), Effect("Dust")};
        m.collisionPrefab = Effect("Stars");
        return weapon;
    }
    Template Effect(const std::string &name) {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype(name, nullptr);
        return Template{"fx/" + name, Ref<SceneObject>(proto)};
    }
    MeleeShoot &Live() {
        MeleeShoot *w = scene().FindObjectOfType<MeleeShoot>();
        if (!w) throw std::runtime_error("no live weapon");
        return *w;
    }
    SceneObject &Graphic(int pose) { return *Live().meleeObjects[static_cast<size_t>(pose)].graphic; }
    Transform &Anchor(int pose) { return *Live().meleeObjects[static_cast<size_t>(pose)].obj; }
    /// Screen point of a world point.
    Vector2 Screen(const Vector3 &world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// The item plane under a screen point: "Dummy" stands at z = 5 and the camera looks along +z.
    Vector3 PlaneUnder(Vector2 screen) const {
        const Ray r = RayThrough(screen);
        return r.GetPoint((5.0f - r.origin.z) / r.direction.z);
    }
    void Swipe(Vector2 from, Vector2 to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    int Copies(const std::string &name) {
        int n = 0;
        for (Transform *root : scene().roots()) n += root->gameObject().name == name + "(Clone)" ? 1 : 0;
        return n;
    }
    bool Sounding(const AudioClipHandle &clip) const {
        for (const NullMixer::VoiceInfo &v : mixer.Voices())
            if (v.clip == clip.get()) return true;
        return false;
    }

    AudioClipHandle first = Silent("first"), second = Silent("second");
};

// ---- placing the pose ----------------------------------------------------------------------------

TEST_F(Swings, TapPutsThePoseAtTheHitFacingAlongTheRayAndArmsAShortDelayedHit) {
    const Vector2 aim{1250.0f, 720.0f};
    const Ray ray = RayThrough(aim);
    // Placed on the tap's own ray, so the tap is sure to meet it.
    SceneObject &muscle = Muscle("Muscle", ray.GetPoint(14.0f));
    Begin(Weapon());
    Frames(1);
    Tap(aim);

    // On the face the ray struck, then moved along the pose's own forward, right and up axes.
    RaycastHit struck;
    // Casts the same ray again to get the expected point independently of the weapon. Everything
    // below rests on this point, hence the assert.
    ASSERT_TRUE(PhysicsWorld::Of(scene()).Raycast(ray, struck, 100.0f));
    const Quaternion facing = Quaternion::LookRotation(ray.direction);
    // Equals struck.point + facing * kPoseOffset. For a ray straight along +z that struck (0, 2,
    // 4.7), the anchor would belong at (0.1, 2.2, 4.4).
    const Vector3 expected = struck.point + facing * Vector3::forward * kPoseOffset.z +
                             facing * Vector3::right * kPoseOffset.x + facing * Vector3::up * kPoseOffset.y;
    ExpectNear(Anchor(0).position(), expected);
    ExpectNear(Anchor(0).forward(), ray.direction, 1e-4f);
    EXPECT_TRUE(Graphic(0).activeSelf());
    // Only the pose whose turn it is may show.
    EXPECT_FALSE(Graphic(1).activeSelf());

    const std::vector<RigidbodyHit *> armed = Armed();
    ASSERT_EQ(armed.size(), 1u);
    const RigidbodyHit &hit = *armed[0];
    EXPECT_EQ(hit.hitRigidbody.Get(), muscle.GetComponent<RigidBody>());
    ExpectNear(hit.transform().position(), struck.point);
    ExpectNear(hit.hitDirection, ray.direction, 1e-5f);
    EXPECT_FLOAT_EQ(hit.hitForce, 20.0f);
    EXPECT_FLOAT_EQ(hit.unpin, 0.5f);
    EXPECT_FLOAT_EQ(hit.xForce, 0.25f);
    EXPECT_FLOAT_EQ(hit.zForce, 0.75f);
    // Either of the two is accepted for a hit on a muscle; the test does not fix which one gets
    // picked.
    EXPECT_TRUE(hit.hitSound == first || hit.hitSound == second);
    EXPECT_TRUE(hit.hitParticles.name == "fx/Chips" || hit.hitParticles.name == "fx/Dust");
    EXPECT_EQ(hit.collisionPrefab.name, "fx/Stars");
    // Armed at the tap's release: 0.12 s to go, less the frame that has run since.
    EXPECT_NEAR(hit.hitDelay, MeleeShoot::kTapHitDelay - TestScene::kFrame, 1e-4f);
}

// The swipe runs left to right through the muscle and drops slightly on the way, so a pose that
// merely faced sideways or along the camera would fail.
TEST_F(Swings, SwipeAcrossAMusclePutsThePoseAlongTheSwipeAndArmsTheWholeSweepLater) {
    SceneObject &muscle = Muscle("Muscle", {0.0f, 2.0f, 5.0f});
    Begin(Weapon());
    Frames(1);
    const Vector2 from = Screen({-1.5f, 2.1f, 5.0f});
    const Vector2 to = Screen({1.5f, 1.9f, 5.0f});
    Swipe(from, to);

    // Both ends lie on the z = 5 plane, so this is about (3, -0.2, 0), with a length near 3.007.
    // The pose faces its unit vector, about (0.998, -0.067, 0), while the hit keeps the full
    // length.
    const Vector3 sweep = PlaneUnder(to) - PlaneUnder(from);
    ExpectNear(Anchor(0).forward(), sweep.normalized(), 1e-4f);
    EXPECT_TRUE(Graphic(0).activeSelf());
    // The swing used pose 0, so the turn has passed to pose 1.
    EXPECT_EQ(Live().currentMeleeObj, 1);
    const std::vector<RigidbodyHit *> armed = Armed();
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_EQ(armed[0]->hitRigidbody.Get(), muscle.GetComponent<RigidBody>());
    ExpectNear(armed[0]->hitDirection, sweep, 1e-3f);  // not made unit length
    // The tolerance is a little over a frame, so the check holds whether or not a frame has run
    // since the release.
    EXPECT_NEAR(armed[0]->hitDelay, MeleeShoot::kSwipeHitDelay, TestScene::kFrame + 1e-4f);
    // The sweep met the muscle's left side, where the pose swings from.
    const Vector3 at = armed[0]->transform().position();
    EXPECT_NEAR(at.x, -0.3f, 0.02f);
    // Starts from the hit's own position and the anchor's own axes, so it checks that the pose and
    // the armed hit agree on one point.
    const Vector3 placed = at + Anchor(0).forward() * kPoseOffset.z + Anchor(0).right() * kPoseOffset.x +
                           Anchor(0).up() * kPoseOffset.y;
    ExpectNear(Anchor(0).position(), placed);
}

// The item plane faces the camera squarely, so doubling a swipe on the screen also doubles it on
// the plane: 1.8 m from x = -1.2 to 0.6, then 3.6 m to x = 2.4. Both pass through the muscle at x
// = 0.
TEST_F(Swings, SwipeTwiceAsLongOnTheItemPlaneHitsTwiceAsHard) {
    Muscle("Muscle", {0.0f, 2.0f, 5.0f});
    Begin(Weapon());
    Frames(1);
    const Vector2 from = Screen({-1.2f, 2.0f, 5.0f});
    const Vector2 step = Screen({0.6f, 2.0f, 5.0f}) - from;
    Swipe(from, from + step);
    ASSERT_EQ(Armed().size(), 1u);
    const Vector3 shorter = Armed()[0]->hitDirection;
    Swipe(from, from + step * 2.0f);
    // The first hit must still be waiting when the second swipe ends, or only one would be found
    // here.
    ASSERT_EQ(Armed().size(), 2u);
    // The order of Armed() is not relied on: whichever hit does not equal the first swipe's is the
    // longer one.
    const Vector3 longer = Armed()[0]->hitDirection == shorter ? Armed()[1]->hitDirection : Armed()[0]->hitDirection;
    ExpectNear(longer, shorter * 2.0f, 2e-3f);
    // Rules out two zero directions, which would satisfy the doubling check as well.
    EXPECT_GT(shorter.magnitude(), 1.0f);
}

// Besides arming no hit and showing no pose, a swipe in vain must not use up the turn, so
// currentMeleeObj stays 0 through both halves.
TEST_F(Swings, SwipeThatEndsWhereItBeganOrPassesNoMuscleDoesNothing) {
    Muscle("Muscle", {0.0f, 2.0f, 5.0f});
    Begin(Weapon());
    Frames(1);
    // The item's handlers are called directly with a finger that never moves, so the sweep is
    // exactly zero and has no direction a pose could face.
    Finger finger;
    finger.lastScreenPosition = Screen({-1.0f, 2.0f, 5.0f});
    StuffObject &item = *StuffObject::OfRoot(Live().gameObject());
    item.OnTouchDown(finger);
    item.OnSwipeEnd(finger);  // no sweep at all
    EXPECT_TRUE(Armed().empty());
    EXPECT_EQ(Live().currentMeleeObj, 0);
    EXPECT_FALSE(Graphic(0).activeSelf());

    Swipe(Screen({-1.5f, 4.0f, 5.0f}), Screen({1.5f, 4.0f, 5.0f}));  // well above the muscle
    EXPECT_TRUE(Armed().empty());
    EXPECT_EQ(Live().currentMeleeObj, 0);
    EXPECT_FALSE(Graphic(0).activeSelf());
}

// ---- turns and what a tap reaches ----------------------------------------------------------------

TEST_F(Swings, PosesSwingInTurnAndATapAtNothingKeepsTheTurn) {
    Muscle("Muscle", {0.0f, 2.0f, 5.0f});
    Begin(Weapon(2));
    Frames(1);
    // The turn after each tap, which is already the next pose: tap 0 shows pose 0 and leaves 1,
    // tap 1 shows pose 1 and wraps to 0.
    const int expected[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        Tap(kCentre);
        EXPECT_EQ(Live().currentMeleeObj, expected[i]) << "tap " << i;
        EXPECT_TRUE(Graphic(i % 2).activeSelf()) << "tap " << i;
        // Hides what this tap showed; otherwise pose 0 would still be visible from tap 0 when tap
        // 2 is checked.
        Live().GraphicsOnOff(false);
    }
    Tap({960.0f, 1070.0f});  // the sky: the ray meets nothing
    // Still 1, as the third tap left it. A miss that took a turn would have wrapped it to 0.
    EXPECT_EQ(Live().currentMeleeObj, 1);
    EXPECT_FALSE(Graphic(0).activeSelf());
    EXPECT_FALSE(Graphic(1).activeSelf());
}

// The two flags are separate because a tap on the distant floor swings a pose without hitting a
// body.
struct ReachCase {
    const char *name;
    Vector3 tapAt;    // world point whose screen point is tapped
    bool onMuscle;    // a delayed hit on the muscle
    bool shown;       // a pose swings
};

// GoogleTest finds this by the argument's type and prints the case name in its messages instead of
// the struct's raw bytes.
void PrintTo(const ReachCase &c, std::ostream *os) { *os << c.name; }

// The muscle's left side is at about x = -0.3, so the near floor point at x = -0.5 is some 0.2 m
// from it, and the far one at x = -5 is 4.7 m away.
const ReachCase kReach[] = {
    {"OnTheMuscle", {0.0f, 0.3f, 5.0f}, true, true},
    {"FloorJustBesideIt", {-0.5f, 0.0f, 5.0f}, true, true},
    {"FloorFarAway", {-5.0f, 0.0f, 5.0f}, false, true},
    {"Sky", {0.0f, 30.0f, 50.0f}, false, false},
};

class Reach : public Swings, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, TapLandsOnAMuscleWithinReachOrShowsTheFirstMissEffect) {
    const ReachCase &c = GetParam();
    SceneObject &muscle = Muscle("Muscle", {0.0f, 0.3f, 5.0f});  // standing on the floor
    Begin(Weapon());
    Frames(1);
    Tap(Screen(c.tapAt));

    const std::vector<RigidbodyHit *> armed = Armed();
    EXPECT_EQ(armed.size(), c.onMuscle ? 1u : 0u);
    EXPECT_EQ(Graphic(0).activeSelf(), c.shown);
    if (c.onMuscle) {
        ASSERT_FALSE(armed.empty());
        EXPECT_EQ(armed[0]->hitRigidbody.Get(), muscle.GetComponent<RigidBody>());
        // On the muscle, not the floor point the tap ray struck.
        const Vector3 at = armed[0]->transform().position();
        // These bounds reject the tapped floor point of the near case, (-0.5, 0, 5): its y is not
        // above 0.02 and its x lies left of -0.32. The 0.02 beyond the muscle's side is slack.
        EXPECT_GT(at.y, 0.02f);
        EXPECT_GT(at.x, -0.32f);
        EXPECT_EQ(Copies("Chips"), 0);  // its effects come with the delayed hit
        return;
    }
    // A swing that finds no body: the first sound and the first effect, where the ray struck.
    EXPECT_EQ(Sounding(first), c.shown);
    // A miss makes no choice between the sounds, and a tap at the sky plays neither.
    EXPECT_FALSE(Sounding(second));
    EXPECT_EQ(Copies("Chips"), c.shown ? 1 : 0);
    EXPECT_EQ(Copies("Dust"), 0);
    if (c.shown) {
        const Vector3 floor = GroundUnder(Screen(c.tapAt));
        // This loop passes silently if there is no copy; the count above is what makes sure there
        // is one.
        for (Transform *root : scene().roots())
            if (root->gameObject().name == "Chips(Clone)") ExpectNear(root->position(), floor, 0.01f);
    }
}

// GoogleTest builds the test names from these strings, so they must be unique and free of spaces
// and dashes.
INSTANTIATE_TEST_SUITE_P(Taps, Reach, ::testing::ValuesIn(kReach),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Swings, AnimationMessageHidesOnlyThePoseItNames) {
    Muscle("Muscle", {0.0f, 2.0f, 5.0f});
    Begin(Weapon(2));
    Frames(1);
    // Two taps with no hiding between them leave both poses showing, so hiding too many or the
    // wrong one can be seen.
    Tap(kCentre);
    Tap(kCentre);
    ASSERT_TRUE(Graphic(0).activeSelf());
    ASSERT_TRUE(Graphic(1).activeSelf());
    Live().gameObject().SendMessage("AnimationMessage", std::string("Nobody"));
    EXPECT_TRUE(Graphic(0).activeSelf());
    EXPECT_TRUE(Graphic(1).activeSelf());
    Live().gameObject().SendMessage("AnimationMessage", std::string("Pose1"));
    EXPECT_TRUE(Graphic(0).activeSelf());
    EXPECT_FALSE(Graphic(1).activeSelf());
    // The lookup is case-sensitive and gives null for a name that no pose has.
    EXPECT_EQ(Live().FindMeleeObject("Pose0")->graphic.Get(), &Graphic(0));
    EXPECT_EQ(Live().FindMeleeObject("pose0"), nullptr);
}

// ---- scene data ----------------------------------------------------------------------------------

class MeleeData : public ::testing::Test {
protected:
    // The component types are registered before any load, so that the loader can build them from
    // the names in the JSON.
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterAudioComponents();
        RegisterPhysicsComponents();
        RegisterUiComponents();
        RegisterInteractionComponents();
        RegisterItemComponents();
        // The random suffix keeps test processes running at the same time out of each other's
        // folder, which TearDown deletes whole.
        root = std::filesystem::temp_directory_path() / ("arena-melee-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "scene");
        std::filesystem::create_directories(root / "templates" / "fx");
        std::filesystem::create_directories(root / "sounds");
        // This file and the next are what "fx/chips" and "thud" in the weapon's fields refer to.
        // With them in place, a refused weapon is refused for its own fields.
        std::ofstream(root / "templates/fx/chips.json") << R"({ "name": "Chips" })";
        std::ofstream(root / "sounds/thud.json") << R"({ "layers": [ { "kind": "sine", "freq": 100, "duration": 0.05 } ] })";
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    /// Loads a weapon with one pose object "Club/Pose" and the MeleeShoot fields `melee` into a fresh scene.
    bool Load(const std::string &melee) {
        // The text of melee is spliced in right after a comma, so it must be a non-empty list of
        // fields with no comma at either end. The unnamed stream closes at the end of this
        // statement, so the file is complete before it is loaded.
        std::ofstream(root / "scene/test.json") << R"({ "objects": [ { "name": "Club", "components": [
            { "type": "StuffObject", "SelfManaged": true }, { "type": "MeleeShoot", )" + melee +
                                                       R"( } ], "children": [ { "name": "Pose", "children": [ { "name": "Graphic" } ] } ] } ] })";
        // The list is reused between loads, and faults of an earlier one would make Names() answer
        // for the wrong weapon.
        faults.clear();
        world = std::make_unique<TestScene>();
        return SceneLoader(root).Load(world->scene(), "test", faults);
    }
    // Needs an exact match of both component and field; further faults in the list do no harm.
    bool Names(const std::string &field) const {
        for (const LoadFault &f : faults)
            if (f.component == "MeleeShoot" && f.field == field) return true;
        return false;
    }

    std::filesystem::path root;
    std::unique_ptr<TestScene> world;
    LoadFaults faults;
};

struct MeleeFault {
    const char *name;
    std::string fields;
    const char *field;  // "" for a sound weapon
};

void PrintTo(const MeleeFault &c, std::ostream *os) { *os << c.name; }

// These three strings must stay above kMeleeFaults. They are built at start-up in the order they
// are defined, and the table joins them while it is being built.
const std::string kPose = R"("meleeObjects": [ { "objName": "Pose", "obj": "/Club/Pose", "graphic": "/Club/Pose/Graphic" } ])";
const std::string kSounds = R"("hitSounds": ["thud"])";
const std::string kEffects = R"("hitParticles": ["fx/chips"])";

// Each row after the first leaves out or spoils one thing of the sound weapon, so its fault can be
// pinned to one field. In the last row there is a single pose, so 0 is the only valid turn and 1
// is the first value out of range.
const MeleeFault kMeleeFaults[] = {
    {"Sound", kPose + ", " + kSounds + ", " + kEffects, ""},
    {"NoPose", kSounds + ", " + kEffects, "meleeObjects"},
    {"NoSound", kPose + ", " + kEffects, "hitSounds"},
    {"NoEffect", kPose + ", " + kSounds, "hitParticles"},
    {"PoseWithoutAnchor", R"("meleeObjects": [ { "objName": "Pose", "graphic": "/Club/Pose/Graphic" } ], )" + kSounds + ", " + kEffects,
     "meleeObjects[0].obj"},
    {"TurnPastThePoses", kPose + ", " + kSounds + ", " + kEffects + R"(, "currentMeleeObj": 1)", "currentMeleeObj"},
};

class MeleeFaults : public MeleeData, public ::testing::WithParamInterface<MeleeFault> {};

// The sound weapon has to load: without that row, a loader that refused everything would come
// closer to passing.
TEST_P(MeleeFaults, AWeaponThatCannotPickWhatItShowsIsRefusedOnThatField) {
    const MeleeFault &c = GetParam();
    const bool loaded = Load(c.fields);
    // Wrapped in a string to compare the text; comparing the pointers would not.
    if (std::string(c.field).empty()) {
        EXPECT_TRUE(loaded);
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(Names(c.field)) << c.field;
}

INSTANTIATE_TEST_SUITE_P(Weapons, MeleeFaults, ::testing::ValuesIn(kMeleeFaults),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the real arena ------------------------------------------------------------------------------

class ArenaBat : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        InputSource::SetScreenSize(1920, 1080);
        std::string why;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", why)) << why;
        a.RunSeconds(1.0f);
        Template bat = SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data").Get("items/melee/bat");
        ASSERT_TRUE(bat);
        StuffHandler::instance->ChangeStuffObject(bat);
        // A self-managed weapon is in the scene without any tap, so its MeleeShoot can be looked
        // up a frame after the selection.
        a.RunFrames(1);
        weapon = a.scene().FindObjectOfType<MeleeShoot>();
        ASSERT_NE(weapon, nullptr);
    }
    // The input state is static and outlives the arena, so it is cleared for the next test.
    void TearDown() override { InputSource::Reset(); }
    Vector2 Chest() {
        const Vector3 s = Camera::main(a.scene())->WorldToScreenPoint(
            a.scene().Find("/Dummy/Rig/CharacterModel/Hips/Spine/Chest")->transform().position());
        return {s.x, s.y};
    }
    // Shows when a delayed hit lands: the blow loosens the puppet's muscles, which lowers their
    // mean pin weight.
    float MeanPin() { return a.dummy().puppetController()->MeanPinWeight(); }

    ArenaGame a;
    MeleeShoot *weapon = nullptr;
};

// Follows one tap through three moments: the release, when health and coins change and the pose
// appears; 0.2 s later, when the blow has landed but the pose still shows; and 0.5 s, when the
// clip has hidden it.
TEST_F(ArenaBat, TapOnTheChestCostsHealthAtOnceHitsLaterAndItsAnimationHidesThePose) {
    const float health = a.dummy().health();
    const int coins = a.game().Coins();
    const StuffObject &item = *weapon->mStuffObject;
    const float pin = MeanPin();
    const Vector2 chest = Chest();
    InputSource::PointerDown(1, chest.x, chest.y);
    // A frame runs between press and release, so the game sees the finger down before it is
    // lifted.
    a.RunFrames(1);
    InputSource::PointerUp(1, chest.x, chest.y);
    a.RunFrames(1);
    EXPECT_FLOAT_EQ(a.dummy().health(), health - item.damage);
    EXPECT_EQ(a.game().Coins(), coins + item.gain_coins);
    // Pose 0 has the first turn on a freshly selected weapon. It is held by reference, since
    // currentMeleeObj has already moved on.
    SceneObject &shown = *weapon->meleeObjects[0].graphic;
    EXPECT_TRUE(shown.activeInHierarchy());
    // The pins have not moved yet, although the damage is already paid: the physical hit is still
    // waiting out its delay.
    EXPECT_NEAR(MeanPin(), pin, 1e-4f);

    a.RunSeconds(0.2f);  // past the 0.12 s of the tap's hit
    // The margin of 0.05 is far above the 1e-4 allowed before the hit, so small drift cannot pass
    // for a blow.
    EXPECT_LT(MeanPin(), pin - 0.05f);
    EXPECT_TRUE(shown.activeInHierarchy());
    a.RunSeconds(0.3f);  // the swing's clip has sent its hiding message through the pose's relay
    EXPECT_FALSE(shown.activeInHierarchy());
    EXPECT_EQ(weapon->currentMeleeObj, 1);
}

}  // namespace
}  // namespace arena
