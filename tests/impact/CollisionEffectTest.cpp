// The impact damage rule through real contacts: which impacts make effects, which cost the dummy health
// and pay coins, how the re-arm clock and the damage mode limit them, and when a hit sound may cut in.
#include "impact/CollisionEffect.h"
#include "impact/ImpactArena.h"

#include "interaction/StuffObject.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace arena {
namespace {

constexpr float kThreshold = 4.0f;
constexpr float kForceDir = 6.0f;
constexpr float kSlide = 0.5f;
constexpr float kBallRadius = 0.25f;
constexpr float kTargetZ = 3.0f;                    // the target's centre
constexpr float kTargetFace = kTargetZ - 0.1f;      // its face toward the ball
constexpr float kItemDamage = 7.0f;
constexpr int kItemCoins = 3;
constexpr float kDefaultDamage = 2.5f;
constexpr int kDefaultCoins = 4;

/// A weightless ball carrying the effect (the item's body), and a static target it is thrown at.
class ImpactBench {
public:
    explicit ImpactBench(ImpactArena &arena, int targetLayer = 8, bool partOfDummy = true, bool itemSettings = true)
        : a(arena) {
        // The camera looks down a little, so the shove's camera direction is not just +z.
        a.camera().transform().SetRotation(Quaternion::Euler(20.0f, 0.0f, 0.0f));
        target = &a.StaticBox("Target", targetLayer, {0.0f, 0.0f, kTargetZ}, {2.0f, 2.0f, 0.2f}, partOfDummy);
        SceneObject &ball = a.test().Create("Ball");
        ball.transform().SetPosition(kAway);
        collider = &ball.AddComponent<SphereCollider>();
        collider->radius = kBallRadius;
        body = &ball.AddComponent<RigidBody>();
        body->useGravity = false;
        if (itemSettings) {
            StuffObject &item = ball.AddComponent<StuffObject>();
            item.damage = kItemDamage;
            item.gain_coins = kItemCoins;
        }
        effect = &ball.AddComponent<CollisionEffect>();
        effect->layerMask.value = (1u << 8) | (1u << 11);
        effect->impactThresold = kThreshold;
        effect->forceDir = kForceDir;
        effect->slideMultiplier = kSlide;
        effect->default_damage = kDefaultDamage;
        effect->default_gain_coins = kDefaultCoins;
        hitSound = ImpactArena::Clip(0.5f, "hit");
        effect->hitSounds = {hitSound};
        effect->hitParticles = {a.Effect("Spark")};
        a.Steps(1);  // the effect starts and arms
    }

    /// Puts the ball just into the target's face moving at `speed` toward it: the next step reports the impact.
    void Launch(float speed) {
        body->transform().SetPosition({0.0f, 0.0f, kTargetFace - kBallRadius + 0.005f});
        body->SetVelocity({0.0f, 0.0f, speed});
        body->SetAngularVelocity(Vector3::zero);
    }
    /// Takes the ball out of contact, so the next launch is a new impact.
    void Withdraw() {
        body->transform().SetPosition(kAway);
        body->SetVelocity(Vector3::zero);
    }
    /// One impact at `speed`, then the ball is out of contact again.
    void Impact(float speed) {
        Launch(speed);
        a.Steps(1);
        Withdraw();
        a.Steps(1);
    }
    /// Runs until the re-arm clock has just ticked (at most two periods).
    void UntilClockTicks() {
        for (int i = 0; i < 40; ++i) {
            const float before = effect->currWaitTime;
            a.Steps(1);
            if (effect->currWaitTime > before) return;
        }
        ADD_FAILURE() << "the re-arm clock never ticked";
    }

    static constexpr Vector3 kAway{0.0f, 0.0f, -3.0f};

    ImpactArena &a;
    SceneObject *target = nullptr;
    SphereCollider *collider = nullptr;
    RigidBody *body = nullptr;
    CollisionEffect *effect = nullptr;
    AudioClipHandle hitSound;
};

struct GateCase {
    const char *name;
    int layer;
    GameState state;
    float speed;
    bool partOfDummy;
    bool itemSettings;
    bool effects;     // sound, particles (and the shove when the target is part of the dummy)
    bool damages;
    bool reacted;     // passed the layer test: the ball's collider is switched off
};

void PrintTo(const GateCase &c, std::ostream *os) { *os << c.name; }

const GateCase kGates[] = {
    {"BelowThreshold", 8, GameState::play, 3.5f, true, true, false, false, true},
    {"ExactlyAtThreshold", 8, GameState::play, kThreshold, true, true, false, false, true},
    {"AboveThreshold", 8, GameState::play, 4.5f, true, true, true, true, true},
    {"NoItemSettingsPayDefaults", 8, GameState::play, 6.0f, true, false, true, true, true},
    {"GroundLayerInMask", 11, GameState::play, 6.0f, true, true, true, false, true},
    {"LayerOutsideMask", 3, GameState::play, 6.0f, true, true, false, false, false},
    {"Menu", 8, GameState::menu, 6.0f, true, true, true, false, true},
    {"Pause", 8, GameState::pause, 6.0f, true, true, true, true, true},
    {"GameOver", 8, GameState::game_over, 6.0f, true, false, true, true, true},
    {"Success", 8, GameState::success, 6.0f, true, true, true, true, true},
    {"LooseBodyOnDummyLayer", 8, GameState::play, 6.0f, false, true, true, true, true},
};

class CollisionEffectGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(CollisionEffectGate, ImpactEffectsDamageAndCoins) {
    const GateCase &c = GetParam();
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    ImpactBench bench(a, c.layer, c.partOfDummy, c.itemSettings);
    bench.effect->disableOnCollision = true;
    a.game().state = c.state;

    bench.Launch(c.speed);
    a.Steps(1);

    // Effects: one hit particle copy at the contact point, the hit sound on the shared source, the shove.
    EXPECT_EQ(a.Copies("Spark"), c.effects ? 1 : 0);
    if (c.effects && a.Copies("Spark") == 1) {
        const Transform &spark = a.scene().Find("Spark(Clone)")->transform();
        EXPECT_NEAR(spark.position().z, kTargetFace, 0.02f);
        EXPECT_TRUE(spark.rotation() == Quaternion::identity);
    }
    EXPECT_EQ(a.sharedSource().clip == bench.hitSound && a.sharedSource().isPlaying(), c.effects);
    EXPECT_EQ(bench.effect->allowEffect, !c.effects);
    const Vector3 slide = a.model().velocity();
    if (c.effects && c.partOfDummy) {
        // Hit left of the model: pushed right by 3.2 × slideMultiplier; the camera's forward × forceDir gives
        // the rise, forceDir itself the push away.
        const Vector3 forward = a.camera().transform().forward();
        EXPECT_NEAR(slide.x, 3.2f * kSlide, 1e-3f);
        EXPECT_NEAR(slide.y, forward.y * kForceDir, 1e-3f);
        EXPECT_NEAR(slide.z, kForceDir, 1e-3f);
    } else {
        EXPECT_EQ(slide, Vector3::zero);
    }

    const float damage = c.itemSettings ? kItemDamage : kDefaultDamage;
    const int coins = c.itemSettings ? kItemCoins : kDefaultCoins;
    EXPECT_FLOAT_EQ(a.character().health(), c.damages ? 100.0f - damage : 100.0f);
    EXPECT_EQ(a.game().Coins(), c.damages ? coins : 0);
    EXPECT_EQ(a.StoredCoins(), std::optional<int>(c.damages ? coins : 0));
    EXPECT_EQ(a.coinsLabel().text, std::to_string(c.damages ? coins : 0));

    EXPECT_EQ(bench.collider->enabled(), !c.reacted);
}

INSTANTIATE_TEST_SUITE_P(Table, CollisionEffectGate, ::testing::ValuesIn(kGates),
                         [](const ::testing::TestParamInfo<GateCase> &i) { return std::string(i.param.name); });

struct ModeCase {
    const char *name;
    damageMode mode;
    bool clearAfterFirst;  // what the jelly cannon does when it fires a pooled piece again
    int damagingHits;      // of three armed impacts
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

const ModeCase kModes[] = {
    {"SingleTimeDamagesOnce", damageMode::single_time, false, 1},
    {"SingleTimeClearedDamagesAgain", damageMode::single_time, true, 2},
    {"MultipleTimeDamagesEveryHit", damageMode::multiple_time, false, 3},
};

class CollisionEffectMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CollisionEffectMode, ArmedImpactsDamageAsTheModeAllows) {
    const ModeCase &c = GetParam();
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    ImpactBench bench(a);
    bench.effect->damage = c.mode;
    for (int hit = 0; hit < 3; ++hit) {
        bench.UntilClockTicks();
        bench.Impact(6.0f);
        if (hit == 0 && c.clearAfterFirst) {
            EXPECT_TRUE(bench.effect->oneTimeDamage);
            bench.effect->oneTimeDamage = false;
        }
    }
    // Every armed impact shows its effect; only the damage is limited.
    EXPECT_EQ(a.Copies("Spark"), 3);
    EXPECT_FLOAT_EQ(a.character().health(), 100.0f - kItemDamage * static_cast<float>(c.damagingHits));
    EXPECT_EQ(a.game().Coins(), kItemCoins * c.damagingHits);
    EXPECT_EQ(a.StoredCoins(), std::optional<int>(kItemCoins * c.damagingHits));
}

INSTANTIATE_TEST_SUITE_P(Table, CollisionEffectMode, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase> &i) { return std::string(i.param.name); });

TEST(CollisionEffect, ABodyPressedAgainstTheDummyPaysOncePerContact) {
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    ImpactBench bench(a);
    bench.effect->damage = damageMode::multiple_time;
    // Gravity toward the target keeps the ball pressed on it for a second: many re-arm periods, one contact.
    PhysicsWorld::Of(a.scene()).SetGravity({0.0f, 0.0f, 9.81f});
    bench.body->useGravity = true;
    bench.Launch(6.0f);
    a.Steps(50);
    EXPECT_LT(bench.body->transform().position().z, kTargetFace);  // still lying on the face
    EXPECT_FLOAT_EQ(a.character().health(), 100.0f - kItemDamage);
    EXPECT_EQ(a.game().Coins(), kItemCoins);
    EXPECT_EQ(a.Copies("Spark"), 1);
}

TEST(CollisionEffect, AnImpactInTheSamePeriodDoesNothingAndOneAfterTheTickFiresAgain) {
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    ImpactBench bench(a);
    bench.effect->damage = damageMode::multiple_time;

    // Right after a tick: the first impact fires, the next a few frames later falls in the same period.
    bench.UntilClockTicks();
    bench.Impact(6.0f);
    bench.Impact(6.0f);
    EXPECT_EQ(a.Copies("Spark"), 1);
    EXPECT_FLOAT_EQ(a.character().health(), 100.0f - kItemDamage);

    // Late in the next period one fires; just after that period ends one fires again, well within waitTime.
    bench.UntilClockTicks();
    while (bench.effect->currWaitTime > 2.5f * ImpactArena::kStep) a.Steps(1);
    bench.Launch(6.0f);
    a.Steps(1);
    const double first = a.scene().time();
    EXPECT_EQ(a.Copies("Spark"), 2);
    bench.Withdraw();
    bench.UntilClockTicks();
    bench.Launch(6.0f);
    a.Steps(1);
    EXPECT_LT(a.scene().time() - first, bench.effect->waitTime);
    EXPECT_EQ(a.Copies("Spark"), 3);
    EXPECT_FLOAT_EQ(a.character().health(), 100.0f - 3.0f * kItemDamage);
}

struct SoundCase {
    const char *name;
    float position;  // s into the clip the shared source is playing; 0: stopped
    bool cutsIn;
};

void PrintTo(const SoundCase &c, std::ostream *os) { *os << c.name; }

const SoundCase kSounds[] = {
    {"SourceStopped", 0.0f, true},
    {"JustStarted", 0.05f, false},
    {"AtTheLimit", 0.12f, false},
    {"PastTheLimit", 0.13f, true},
};

class CollisionEffectSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(CollisionEffectSound, AHitSoundCutsInOnlyOutsideTheFirstMomentOfTheSharedClip) {
    const SoundCase &c = GetParam();
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    ImpactBench bench(a);
    AudioSource &shared = a.sharedSource();
    const AudioClipHandle music = ImpactArena::Clip(2.0f, "music");
    shared.clip = music;
    if (c.position > 0.0f) {
        shared.Play();
        shared.SetTime(c.position);
    }
    bench.Launch(6.0f);
    a.Steps(1);
    EXPECT_EQ(shared.clip, c.cutsIn ? bench.hitSound : music);
    EXPECT_EQ(a.Sounding(bench.hitSound), c.cutsIn);
    EXPECT_EQ(a.Sounding(music), !c.cutsIn && c.position > 0.0f);
    EXPECT_EQ(a.Copies("Spark"), 1);  // the rest of the effect goes on either way
}

INSTANTIATE_TEST_SUITE_P(Table, CollisionEffectSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase> &i) { return std::string(i.param.name); });

TEST(CollisionEffect, ZeroForceDirNeverShovesButStillDamages) {
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    ImpactBench bench(a);
    bench.effect->forceDir = 0.0f;
    bench.Launch(6.0f);
    a.Steps(1);
    EXPECT_EQ(a.model().velocity(), Vector3::zero);
    EXPECT_EQ(a.Copies("Spark"), 1);
    EXPECT_FLOAT_EQ(a.character().health(), 100.0f - kItemDamage);
}

struct LayerSwitchCase {
    const char *name;
    float changeLayerTimer;
    bool switches;
    float timerAfter;
};

void PrintTo(const LayerSwitchCase &c, std::ostream *os) { *os << c.name; }

const LayerSwitchCase kLayerSwitches[] = {
    {"DueSwitchesOnce", 0.0f, true, 999.0f},
    {"OverdueSwitchesOnce", -4.0f, true, 999.0f},
    {"PendingIsNeverCountedDown", 0.5f, false, 0.5f},
};

class CollisionEffectLayerSwitch : public ::testing::TestWithParam<LayerSwitchCase> {};

TEST_P(CollisionEffectLayerSwitch, TheLayerChangesOnceAndOnlyForATimerAtOrBelowZero) {
    const LayerSwitchCase &c = GetParam();
    ImpactArena a;
    ASSERT_TRUE(a.ready());
    ImpactBench bench(a);
    SceneObject &ball = bench.body->gameObject();
    bench.effect->newLayer = 13;
    bench.effect->changeLayerTimer = c.changeLayerTimer;
    a.Steps(1);
    EXPECT_EQ(ball.layer, c.switches ? 13 : 0);
    EXPECT_FLOAT_EQ(bench.effect->changeLayerTimer, c.timerAfter);
    // Over a second more (longer than the pending timer): no second switch, no countdown to one.
    ball.layer = 5;
    a.Steps(60);
    EXPECT_EQ(ball.layer, 5);
    EXPECT_FLOAT_EQ(bench.effect->changeLayerTimer, c.timerAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, CollisionEffectLayerSwitch, ::testing::ValuesIn(kLayerSwitches),
                         [](const ::testing::TestParamInfo<LayerSwitchCase> &i) { return std::string(i.param.name); });

}  // namespace
}  // namespace arena
