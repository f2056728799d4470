// Pooled launchers: the pool's order and reuse over many shots, the fire interval of a held finger,
// where a shot starts and how fast, a round taken back in flight, a round that stuck somewhere, and
// the template faults a launcher refuses.
#include "items/GunRange.h"

#include "app/HeadlessRunner.h"
#include "items/firearms/ShooterRigidbody.h"
#include "items/thrown/ThrowingAttach.h"
#include "platform/data/LoadFault.h"
#include "support/ScratchData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace arena {
namespace {

class Launcher : public GunRange {
protected:
    /// A round: a small ball without gravity named `name`, waiting hidden as a launcher's rounds do.
    Template Round(const std::string &name, bool sticks = false) {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype(name, nullptr);
        proto.AddComponent<SphereCollider>().radius = 0.05f;
        proto.AddComponent<RigidBody>().useGravity = false;
        if (sticks) proto.AddComponent<ThrowingAttach>();
        proto.SetActive(false);
        return Template{"items/rounds/" + name, Ref<SceneObject>(proto)};
    }
    Template LauncherItem(std::vector<Template> rounds, int poolSets, float fireRate, float force = 20.0f) {
        Template item = Item("Launcher", false);
        Settings(item).SelfManaged = true;
        SceneObject &proto = *item.prototype();
        proto.AddComponent<AudioSource>();
        ShooterRigidbody &l = proto.AddComponent<ShooterRigidbody>();
        l.templates = std::move(rounds);
        l.poolSets = poolSets;
        l.fireRate = fireRate;
        l.force = force;
        l.spread = 0.0f;
        return item;
    }
    ShooterRigidbody &Live() {
        ShooterRigidbody *l = scene().FindObjectOfType<ShooterRigidbody>();
        if (!l) throw std::runtime_error("no live launcher");
        return *l;
    }
    /// Presses at `at`, keeps the finger down `frames` held frames, lifts it; the pool entries fired, in order.
    std::vector<int> Hold(Vector2 at, int frames) {
        std::vector<int> fired;
        Press(at);  // held from the frame after the press, as the gestures report it
        int before = 0;
        for (int f = 1; f <= frames; ++f) {
            before = Live().poolIndex;
            Frames(1);
            if (Live().poolIndex != before) fired.push_back(before);
        }
        Release(at);
        return fired;
    }
};

TEST_F(Launcher, TwoTemplatesInThreeSetsFireInListOrderRoundAfterRound) {
    Begin(LauncherItem({Round("A"), Round("B")}, 3, 0.0f));
    ShooterRigidbody &l = Live();
    ASSERT_EQ(l.prefabPool.size(), 6u);
    const char *names[] = {"A(Clone)", "B(Clone)", "A(Clone)", "B(Clone)", "A(Clone)", "B(Clone)"};
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(l.prefabPool[i]);
        EXPECT_EQ(l.prefabPool[i]->name, names[i]) << i;
        EXPECT_FALSE(l.prefabPool[i]->activeSelf()) << "waits hidden until fired";
        EXPECT_EQ(l.prefabPool[i]->transform().parent(), &l.transform());
    }
    // Thirteen shots, one a frame: round after round over the same six copies.
    const std::vector<int> fired = Hold(kCentre, 13);
    ASSERT_EQ(fired.size(), 13u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], static_cast<int>(i % 6)) << "shot " << i;
    EXPECT_EQ(scene().FindObjectsOfType<RigidBody>().size(), 6u) << "no copies beyond the pool";
}

struct RateCase {
    float fireRate;
    int frames;
    int shots;
};

void PrintTo(const RateCase &c, std::ostream *os) { *os << c.fireRate << " s, " << c.frames << " frames"; }

class LauncherRate : public Launcher, public ::testing::WithParamInterface<RateCase> {};

TEST_P(LauncherRate, AHeldFingerFiresAtTheRateAndEveryNewTouchFiresAtOnce) {
    const RateCase &c = GetParam();
    Begin(LauncherItem({Round("A")}, 4, c.fireRate));
    EXPECT_EQ(static_cast<int>(Hold(kCentre, c.frames).size()), c.shots);
    EXPECT_EQ(Hold(kCentre, 1).size(), 1u) << "a new touch fires on its first frame";
}

// 1/60 s frames: 2.5 s at one a second is three shots (frames 1, 61, 121).
INSTANTIATE_TEST_SUITE_P(Rates, LauncherRate,
                         ::testing::Values(RateCase{1.0f, 150, 3}, RateCase{0.5f, 61, 3}, RateCase{0.5f, 60, 2},
                                           RateCase{0.25f, 1, 1}));

Finger At(Vector2 screen) {
    Finger f;
    f.index = 1;
    f.screenPosition = f.lastScreenPosition = f.startScreenPosition = screen;
    return f;
}

TEST_F(Launcher, WithoutSpreadAShotLeavesAlongTheRayHalfAUnitFromTheCameraAtItsForce) {
    Begin(LauncherItem({Round("A")}, 2, 1.0f, 20.0f));
    const Vector2 at{1300.0f, 700.0f};
    const Ray ray = RayThrough(at);
    Live().Shot(At(at));
    SceneObject &round = *Live().prefabPool[0];
    EXPECT_TRUE(round.activeSelf());
    // From the camera itself, not from the ray's start on the near plane.
    const Vector3 expected = camera->transform().position() + ray.direction * 0.5f;
    EXPECT_LT(Vector3::Distance(round.transform().position(), expected), 1e-4f);
    EXPECT_NEAR(Vector3::Dot(round.transform().forward(), ray.direction), 1.0f, 1e-5f);
    Frames(1);
    const Vector3 v = round.GetComponent<RigidBody>()->velocity();
    EXPECT_NEAR(Vector3::Dot(v.normalized(), ray.direction), 1.0f, 1e-4f);
    EXPECT_NEAR(v.magnitude(), 20.0f, 1e-3f);
}

TEST_F(Launcher, ARoundTakenBackInFlightStartsItsNewShotFromRest) {
    Begin(LauncherItem({Round("A")}, 1, 0.0f, 15.0f));
    const Vector2 first{700.0f, 500.0f}, second{1200.0f, 600.0f};
    Live().Shot(At(first));
    Frames(10);
    Live().Shot(At(second));
    Frames(1);
    const Vector3 v = Live().prefabPool[0]->GetComponent<RigidBody>()->velocity();
    EXPECT_NEAR(Vector3::Dot(v.normalized(), RayThrough(second).direction), 1.0f, 1e-4f);
    EXPECT_NEAR(v.magnitude(), 15.0f, 1e-3f) << "the first flight's speed is gone";
}

TEST_F(Launcher, ARoundThatStuckInSomethingFliesAgainWhenItsTurnComes) {
    Wall({0.0f, 2.0f, 2.0f});
    Begin(LauncherItem({Round("Nail", true)}, 1, 0.0f, 25.0f));
    SceneObject &nail = *Live().prefabPool[0];
    Live().Shot(At(kCentre));
    Frames(40);
    ASSERT_TRUE(nail.GetComponent<ThrowingAttach>()->isCollided) << "stuck in the wall";
    ASSERT_TRUE(nail.GetComponent<RigidBody>()->isKinematic);
    Live().Shot(At(kCentre));
    EXPECT_FALSE(nail.GetComponent<ThrowingAttach>()->isCollided);
    EXPECT_FALSE(nail.GetComponent<RigidBody>()->isKinematic);
    EXPECT_EQ(nail.transform().parent(), &Live().transform());
    Frames(1);
    EXPECT_NEAR(nail.GetComponent<RigidBody>()->velocity().magnitude(), 25.0f, 1e-3f);
}

TEST_F(Launcher, RoundsStuckInSomethingGoWithTheLauncher) {
    Wall({0.0f, 2.0f, 2.0f});
    Begin(LauncherItem({Round("Nail", true)}, 2, 0.0f, 25.0f));
    const Ref<SceneObject> nail(*Live().prefabPool[0]), unused(*Live().prefabPool[1]);
    Live().Shot(At(kCentre));
    Frames(40);
    ASSERT_TRUE(nail->GetComponent<ThrowingAttach>()->isCollided);
    router->ChangeStuffObject(Item("Other"));
    Frames(2);
    EXPECT_EQ(scene().FindObjectOfType<ShooterRigidbody>(), nullptr);
    EXPECT_FALSE(nail);
    EXPECT_FALSE(unused);
}

TEST_F(Launcher, ARoundTheArenaTookAwayLeavesAGapAndTheOthersFireOn) {
    Begin(LauncherItem({Round("A"), Round("B")}, 1, 0.0f));
    scene().Destroy(*Live().prefabPool[0]);
    Frames(1);
    Live().Shot(At(kCentre));  // the gap: nothing flies, the turn passes
    EXPECT_EQ(Live().poolIndex, 1);
    Live().Shot(At(kCentre));
    EXPECT_TRUE(Live().prefabPool[1]->activeSelf());
    EXPECT_EQ(Live().poolIndex, 0);
}

TEST_F(Launcher, TheBarePoolHoldsItsCopiesHiddenUnderItsObject) {
    Template round = Round("A");
    round.prototype()->SetActive(true);  // even a round stored active waits hidden in this pool
    SceneObject &holder = world.Create("Holder");
    holder.transform().SetPosition({1.0f, 2.0f, 3.0f});
    holder.SetActive(false);
    ShotRigidbody &pool = holder.AddComponent<ShotRigidbody>();
    pool.template_ = round;
    pool.poolLength = 4;
    holder.SetActive(true);
    ASSERT_EQ(pool.prefabPool.size(), 4u);
    for (const Ref<SceneObject> &copy : pool.prefabPool) {
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &holder.transform());
        EXPECT_LT(Vector3::Distance(copy->transform().position(), {1.0f, 2.0f, 3.0f}), 1e-5f);
    }
}

// ---- faults a launcher refuses ----------------------------------------------------------------

struct LauncherFault {
    const char *name;
    const char *launcher;  // the ShooterRigidbody's fields
    const char *field;     // the field the fault names
};

void PrintTo(const LauncherFault &c, std::ostream *os) { *os << c.name; }

class LauncherFaults : public ::testing::TestWithParam<LauncherFault> {};

TEST_P(LauncherFaults, AreLoadFaultsNamingTheField) {
    const LauncherFault &c = GetParam();
    RegisterAllComponents();
    ScratchData data(std::string("launcher-") + c.name);
    data.Write("templates/rounds/ball.json",
               R"({ "name": "Ball", "components": [ { "type": "RigidBody" }, { "type": "SphereCollider", "radius": 0.1 } ] })");
    data.Write("templates/rounds/bodiless.json",
               R"({ "name": "Bodiless", "components": [ { "type": "SphereCollider", "radius": 0.1 } ] })");
    data.Write("sounds/pop.json", R"({ "layers": [ { "kind": "noise", "duration": 0.05 } ] })");
    Scene scene;
    LoadFaults faults;
    data.Load(scene, std::string(R"({ "name": "Launcher", "components": [ { "type": "ShooterRigidbody", )") + c.launcher + " } ] }",
              faults);
    const bool named = std::any_of(faults.begin(), faults.end(), [&](const LoadFault &f) {
        return f.component == "ShooterRigidbody" && f.field.rfind(c.field, 0) == 0;
    });
    EXPECT_TRUE(named) << ScratchData::Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Launchers, LauncherFaults,
    ::testing::Values(
        LauncherFault{"NoTemplates", R"("templates": [], "shootSound": "pop")", "templates"},
        LauncherFault{"NoRounds", R"("templates": ["rounds/ball"], "poolSets": 0, "shootSound": "pop")", "poolSets"},
        LauncherFault{"RoundWithoutBody", R"("templates": ["rounds/ball", "rounds/bodiless"], "shootSound": "pop")",
                      "templates[1]"},
        LauncherFault{"Silent", R"("templates": ["rounds/ball"])", "shootSound"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LauncherFaultsSound, TheSameLauncherWithEverythingSetLoadsClean) {
    RegisterAllComponents();
    ScratchData data("launcher-sound");
    data.Write("templates/rounds/ball.json",
               R"({ "name": "Ball", "components": [ { "type": "RigidBody" }, { "type": "SphereCollider", "radius": 0.1 } ] })");
    data.Write("sounds/pop.json", R"({ "layers": [ { "kind": "noise", "duration": 0.05 } ] })");
    Scene scene;
    LoadFaults faults;
    EXPECT_TRUE(data.Load(scene,
                          R"({ "name": "Launcher", "components": [ { "type": "ShooterRigidbody", "templates": ["rounds/ball"], "shootSound": "pop" } ] })",
                          faults));
    EXPECT_TRUE(faults.empty()) << ScratchData::Joined(faults);
}

}  // namespace
}  // namespace arena
