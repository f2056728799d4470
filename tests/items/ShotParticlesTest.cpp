// The particle weapon: the stream starts and stops with the finger, aims through it, and draws on a
// supply that empties in the same game time at any frame rate and refills on the item load bar.
#include "items/particles/ShotParticles.h"

#include "GunRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace arena {
namespace {

class Hose : public GunRange {
protected:
    /// A self-managed weapon whose stream leaves from a child "Nozzle"; `withDisplay` gives it a supply.
    Template Weapon(bool withDisplay, float consumption, float loadTime) {
        Template item = Item("Hose", false);
        Settings(item).SelfManaged = true;
        SceneObject &proto = *item.prototype();
        proto.AddComponent<AudioSource>().playOnAwake = false;
        SceneObject &nozzle = SceneBuilder(scene()).CreatePrototype("Nozzle", &proto.transform());
        ParticleSystem &ps = nozzle.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.rateOverTime = 100.0f;
        ps.simulationSpace = SimulationSpace::World;
        ShotParticles &shot = proto.AddComponent<ShotParticles>();
        shot.barrelDir = nozzle.transform();
        shot.particles = ps;
        shot.camOffset = {0.3f, -0.4f, 0.0f};
        shot.consumption = consumption;
        shot.loadTime = loadTime;
        if (withDisplay) shot.particlesHUDPrefab = Display();
        return item;
    }
    ShotParticles &Weapon() {
        ShotParticles *w = scene().FindObjectOfType<ShotParticles>();
        if (!w) throw std::runtime_error("no live particle weapon");
        return *w;
    }
    ParticleSystem &StreamOf() { return *Weapon().particles; }
};

TEST_F(Hose, FingerDownPlaysTheStreamAimedThroughTheFingerAndFingerUpStopsIt) {
    Begin(Weapon(true, 0.001f, 1.0f));
    EXPECT_FALSE(StreamOf().isPlaying());
    const Vector2 at{1300.0f, 700.0f};
    Press(at);
    EXPECT_TRUE(StreamOf().isPlaying());
    Frames(1);
    ShotParticles &w = Weapon();
    const Vector3 origin = camera->transform().position() + Vector3(0.3f, -0.4f, 0.0f);
    EXPECT_EQ(w.updatePos, origin);
    EXPECT_EQ(w.barrelDir->position(), origin);
    const Vector3 aim = RayThrough(at).direction;
    EXPECT_GT(Vector3::Dot(w.barrelDir->forward(), aim), 0.9999f);
    Frames(20);
    EXPECT_GT(StreamOf().particleCount(), 0);
    Release(at);
    EXPECT_FALSE(StreamOf().isPlaying());
}

struct SupplyCase {
    const char *name;
    float frameRate;  // frames a second the game is drawn at
};

class SupplyRates : public Hose, public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(SupplyRates, AFullSupplyLastsTheSameGameTimeAtAnyFrameRate) {
    const float dt = 1.0f / GetParam().frameRate;
    Begin(Weapon(true, 0.01f, 1.0f));  // 100 frames of 1/60 s: 1.67 s
    ProgressBarWidget *bar = Weapon().particlesBar.Get();
    ASSERT_NE(bar, nullptr);
    InputSource::PointerDown(1, kCentre.x, kCentre.y);
    scene().Tick(dt);  // the finger goes down; it is held from the next frame on
    ASSERT_TRUE(StreamOf().isPlaying());
    float held = 0.0f;
    float last = Weapon().amount;
    while (StreamOf().isPlaying() && held < 5.0f) {
        scene().Tick(dt);
        held += dt;
        EXPECT_LE(Weapon().amount, last);
        last = Weapon().amount;
        EXPECT_NEAR(bar->fraction(), Weapon().amount, 1e-5f);
    }
    EXPECT_NEAR(held, 100.0f / 60.0f, 2.0f * dt);
    EXPECT_FLOAT_EQ(Weapon().amount, 0.0f);
    EXPECT_FALSE(StreamOf().isPlaying());
    InputSource::PointerUp(1, kCentre.x, kCentre.y);
}

const SupplyCase kRates[] = {{"Sixty", 60.0f}, {"OneTwenty", 120.0f}, {"Thirty", 30.0f}};

INSTANTIATE_TEST_SUITE_P(Frames, SupplyRates, ::testing::ValuesIn(kRates),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Hose, AnEmptySupplyRefillsOnTheLoadBarAndTheFingerWaitsForIt) {
    Begin(Weapon(true, 0.25f, 1.0f));
    Press(kCentre);
    Frames(4);
    ShotParticles &w = Weapon();
    EXPECT_FLOAT_EQ(w.amount, 0.0f);
    EXPECT_FALSE(StreamOf().isPlaying());
    Release(kCentre);

    // Empty: a new touch does nothing while the load bar fills.
    Press(kCentre);
    EXPECT_FALSE(StreamOf().isPlaying());
    Release(kCentre);
    const float fill = loadBar->fillAmount;
    EXPECT_NEAR(fill, w.currLoadTime / 1.0f, 1e-5f);
    EXPECT_GT(fill, 0.0f);
    world.RunSeconds(0.5f);
    EXPECT_GT(loadBar->fillAmount, fill);
    world.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(w.amount, 1.0f);
    EXPECT_FLOAT_EQ(loadBar->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(w.currLoadTime, 0.0f);
    EXPECT_NEAR(w.particlesBar->fraction(), 1.0f, 1e-5f);
    Press(kCentre);
    EXPECT_TRUE(StreamOf().isPlaying());
}

TEST_F(Hose, ASupplyPartlyUsedDoesNotRefill) {
    Begin(Weapon(true, 0.01f, 1.0f));
    Press(kCentre);
    Frames(10);
    Release(kCentre);
    const float left = Weapon().amount;
    EXPECT_LT(left, 1.0f);
    world.RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(Weapon().amount, left);
    EXPECT_FLOAT_EQ(loadBar->fillAmount, 0.0f);
}

TEST_F(Hose, WithoutADisplayTheSupplyNeverRunsOutAndTheHudStaysEmpty) {
    Begin(Weapon(false, 0.01f, 1.0f));
    Press(kCentre);
    Frames(600);
    EXPECT_FLOAT_EQ(Weapon().amount, 1.0f);
    EXPECT_TRUE(StreamOf().isPlaying());
    EXPECT_EQ(hud->transform().childCount(), 0);
    Release(kCentre);
}

TEST_F(Hose, TheDisplayFillsTheHudHolderAndGoesWithTheWeapon) {
    Begin(Weapon(true, 0.001f, 1.0f));
    ASSERT_EQ(hud->transform().childCount(), 1);
    Ref<SceneObject> display = Weapon().particlesHUD;
    ASSERT_TRUE(display);
    EXPECT_EQ(display->GetComponent<RectTransform>()->offsetMin(), Vector2::zero);
    EXPECT_EQ(display->GetComponent<RectTransform>()->offsetMax(), Vector2::zero);
    scene().Destroy(Weapon().gameObject());
    Frames(1);
    EXPECT_FALSE(display);
}

}  // namespace
}  // namespace arena
