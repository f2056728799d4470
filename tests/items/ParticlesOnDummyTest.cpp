// Particle hazards on the real dummy: coins and damage counted from collision reports, muscle hits and
// slides, and copies stuck at the bones that ride along through a fall.
#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/ClosestColliderPoint.h"
#include "interaction/GrabHandler.h"
#include "interaction/StuffHandler.h"
#include "items/particles/Biohazard.h"
#include "items/particles/ParticlesAtBone.h"
#include "items/particles/ParticlesBoneMask.h"
#include "items/particles/ParticlesAttachPuppet.h"
#include "items/particles/ParticlesDamageGainCoins.h"
#include "items/particles/ParticlesSkinEffect.h"
#include "items/particles/ParticlesUnpin.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/input/InputSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace arena {
namespace {

class DummyInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        InputSource::SetScreenSize(1920, 1080);
        std::string why;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", why)) << why;
        a.RunSeconds(1.0f);
        ASSERT_EQ(a.game().state, GameState::play);
    }
    void TearDown() override { InputSource::Reset(); }

    SceneObject &Muscle(const std::string &name) { return a.Object("/Dummy/Rig/Puppet/" + name); }
    Transform &Bone(const std::string &path) { return a.Object("/Dummy/Rig/CharacterModel/" + path).transform(); }
    PuppetBehaviour &Behaviour() { return *a.dummy().puppet; }
    RigidBody &Carrier() { return *a.Object("/Dummy/Rig/CharacterModel").GetComponent<RigidBody>(); }

    /// A stream from 1.2 m in front of `at` straight at it, reporting its hits.
    ParticleSystem &StreamAt(const Vector3 &at, const std::function<void(SceneObject &)> &fit) {
        SceneObject &o = a.scene().CreateObject("Stream");
        o.SetActive(false);
        const Vector3 from = at + Vector3(0.0f, 0.0f, -1.2f);
        o.transform().SetPosition(from);
        o.transform().SetRotation(Quaternion::LookRotation(at - from));
        ParticleSystem &ps = o.AddComponent<ParticleSystem>();
        ps.rateOverTime = 120.0f;
        ps.startSpeed = MinMax(10.0f);
        ps.startLifetime = MinMax(0.5f);
        ps.startSize = MinMax(0.02f);
        ps.shape.angle = 3.0f;
        ps.shape.radius = 0.0f;
        ps.simulationSpace = SimulationSpace::World;
        ps.collision.enabled = true;
        ps.collision.collidesWith = LayerMask::Of(8);
        ps.collision.lifetimeLoss = 1.0f;
        ps.collision.sendCollisionMessages = true;
        fit(o);
        o.SetActive(true);
        return ps;
    }

    ArenaGame a;
};

// ---- coins and damage -----------------------------------------------------------------------------

struct CountCase {
    const char *name;
    int perCoin, perHP, gain;
    float damage;
    int reports;
    bool onMuscle;
    PuppetBehaviour::State state;
    bool grabbed;
    int coins;          // paid in all
    float healthLost;
    int coinCounter, hpCounter;
};

using enum PuppetBehaviour::State;

const CountCase kCounts[] = {
    {"DefaultsPayTwiceInTwentyFive", 10, 10, 1, 1.0f, 25, true, Normal, false, 2, 2.0f, 5, 5},
    {"EveryThirdPaysEveryFifthCosts", 3, 5, 2, 1.5f, 16, true, Normal, false, 10, 4.5f, 1, 1},
    {"EveryReportPays", 1, 4, 1, 1.0f, 7, true, Normal, false, 7, 1.0f, 0, 3},
    {"NotAMuscleCountsNothing", 10, 10, 1, 1.0f, 25, false, Normal, false, 0, 0.0f, 0, 0},
    {"DownCountsNothing", 10, 10, 1, 1.0f, 25, true, Unpinned, false, 0, 0.0f, 0, 0},
    {"GettingUpCountsNothing", 10, 10, 1, 1.0f, 25, true, GetUp, false, 0, 0.0f, 0, 0},
    {"DownButHeldCounts", 10, 10, 1, 1.0f, 25, true, Unpinned, true, 2, 2.0f, 5, 5},
};

void PrintTo(const CountCase &c, std::ostream *os) { *os << c.name; }

class CoinCounting : public DummyInPlay, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CoinCounting, EveryNthReportPaysAndEveryMthCostsHealth) {
    const CountCase &c = GetParam();
    SceneObject &bleeder = a.scene().CreateObject("Bleeder");
    ParticlesDamageGainCoins &rule = bleeder.AddComponent<ParticlesDamageGainCoins>();
    rule.particlesPerCoin = c.perCoin;
    rule.particlesPerHP = c.perHP;
    rule.gain_coins = c.gain;
    rule.damage = c.damage;
    SceneObject &other = c.onMuscle ? Muscle("Spine") : a.Object("/Ground");
    const int coins = a.game().Coins();
    const float health = a.dummy().health();
    Behaviour().state = c.state;
    ASSERT_NE(GrabHandler::instance, nullptr);
    GrabHandler::instance->isGrabbed = c.grabbed;
    GrabHandler::instance->grab_enabled = c.grabbed;

    for (int i = 0; i < c.reports; ++i) rule.OnParticleCollision(other);

    EXPECT_EQ(a.game().Coins() - coins, c.coins);
    EXPECT_FLOAT_EQ(health - a.dummy().health(), c.healthLost);
    EXPECT_EQ(rule.particlesCoin, c.coinCounter);
    EXPECT_EQ(rule.particlesHP, c.hpCounter);
    GrabHandler::instance->isGrabbed = false;
    GrabHandler::instance->grab_enabled = false;
    Behaviour().state = Normal;
}

INSTANTIATE_TEST_SUITE_P(Reports, CoinCounting, ::testing::ValuesIn(kCounts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DummyInPlay, ARealStreamOnTheChestPaysAndCosts) {
    const int coins = a.game().Coins();
    const float health = a.dummy().health();
    ParticleSystem &ps = StreamAt(Bone("Hips/Spine/Chest").position(), [](SceneObject &o) {
        ParticlesDamageGainCoins &rule = o.AddComponent<ParticlesDamageGainCoins>();
        rule.particlesPerCoin = 5;
        rule.particlesPerHP = 5;
    });
    a.RunSeconds(1.0f);
    ps.Stop();
    // One report per muscle struck per frame: a second of hits pays several times but at most once
    // every five frames for each muscle in the stream's way.
    EXPECT_GE(a.game().Coins() - coins, 4);
    EXPECT_LT(health - a.dummy().health(), 60.0f);
    EXPECT_GT(health - a.dummy().health(), 3.0f);
}

// ---- muscle hits and slides -----------------------------------------------------------------------

struct SlideCase {
    const char *name;
    bool slide;
    int every;
    std::vector<int> slidesAt;  // 1-based report numbers
};

void PrintTo(const SlideCase &c, std::ostream *os) { *os << c.name; }

const SlideCase kSlides[] = {
    {"Off", false, 10, {}},
    {"FirstOnTheEleventhThenEveryTenth", true, 10, {11, 21, 31}},
    {"EveryFourthAfterTheFirstFour", true, 4, {5, 9, 13, 17, 21, 25, 29}},
    {"EveryReport", true, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                              24, 25, 26, 27, 28, 29, 30, 31}},
};

class Slides : public DummyInPlay, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slides, TheDummySlidesOnTheReportAfterEverySlideEvery) {
    const SlideCase &c = GetParam();
    SceneObject &hose = a.scene().CreateObject("Hose");
    ParticlesUnpin &push = hose.AddComponent<ParticlesUnpin>();
    push.unpin = 0.0f;
    push.slideOnCollisions = c.slide;
    push.slideEvery = c.every;
    push.forceDir = {0.0f, 0.0f, 1.0f};
    push.zMlp = 2.0f;
    std::vector<int> slides;
    int report = 0;
    for (int i = 0; i < 31; ++i) {
        // A report from the ground between two on the dummy neither counts nor slides.
        push.OnParticleCollision(a.Object("/Ground"));
        const float before = Carrier().velocity().z;
        push.OnParticleCollision(Muscle("Spine"));
        ++report;
        if (std::abs(Carrier().velocity().z - before) > 1.0f) slides.push_back(report);
    }
    EXPECT_EQ(slides, c.slidesAt);
}

INSTANTIATE_TEST_SUITE_P(Reports, Slides, ::testing::ValuesIn(kSlides),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DummyInPlay, EachReportOnAMuscleHitsItAndOthersDoNot) {
    Puppet &puppet = *a.dummy().puppetController();
    SceneObject &hose = a.scene().CreateObject("Hose");
    ParticlesUnpin &push = hose.AddComponent<ParticlesUnpin>();
    push.unpin = 0.3f;
    const float pin = puppet.MeanPinWeight();
    for (int i = 0; i < 5; ++i) push.OnParticleCollision(a.Object("/Ground"));
    a.RunFrames(1);
    EXPECT_NEAR(puppet.MeanPinWeight(), pin, 1e-3f);
    for (int i = 0; i < 5; ++i) push.OnParticleCollision(Muscle("Head"));
    a.RunFrames(1);
    EXPECT_LT(puppet.MeanPinWeight(), pin - 0.02f);
}

// ---- stuck copies ---------------------------------------------------------------------------------

class StuckCopies : public DummyInPlay {
protected:
    ParticlesAtBone &Goo(int pool) {
        SceneObject &proto = SceneBuilder(a.scene()).CreatePrototype("Blob", nullptr);
        proto.SetActive(false);
        proto.AddComponent<ClosestColliderPoint>().SetEnabled(false);
        const Template blob{"fx/blob", Ref<SceneObject>(proto)};
        ParticlesAtBone *atBone = nullptr;
        StreamAt(Bone("Hips/Spine/Chest").position(), [&](SceneObject &o) {
            atBone = &o.AddComponent<ParticlesAtBone>();
            atBone->maxParticlesAttach = pool;
            atBone->particlePrefab = blob;
        });
        a.RunFrames(1);
        return *atBone;
    }
    int InUse(const ParticlesAtBone &goo) {
        int n = 0;
        for (const Ref<SceneObject> &e : goo.particlesPool) n += e && e->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(StuckCopies, ThePoolIsMadeAtStartAndEachHitSticksOneToTheBoneOfThePartStruck) {
    ParticlesAtBone &goo = Goo(40);
    ASSERT_EQ(goo.particlesPool.size(), 40u);
    EXPECT_EQ(InUse(goo), 0);
    const int objects = a.scene().objectCount();
    a.RunSeconds(0.5f);
    EXPECT_GT(InUse(goo), 3);
    EXPECT_EQ(a.scene().objectCount(), objects) << "hits move pooled copies, they make none";
    for (const Ref<SceneObject> &e : goo.particlesPool) {
        if (!e->activeSelf()) continue;
        Transform *bone = e->transform().parent();
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(a.dummy().modelBonesDict.at(bone->gameObject().name), bone);
        const ClosestColliderPoint *follow = e->GetComponent<ClosestColliderPoint>();
        EXPECT_TRUE(follow->enabled());
        ASSERT_TRUE(follow->closestCollider);
        EXPECT_EQ(follow->closestCollider->gameObject().name, bone->gameObject().name);
        // Stuck on the surface of the part: within a hand's width of its bone.
        EXPECT_LT((e->transform().position() - bone->position()).magnitude(), 0.45f);
    }
}

TEST_F(StuckCopies, TheFourthHitOfAPoolOfThreeMovesTheFirstCopy) {
    ParticlesAtBone &goo = Goo(3);
    std::vector<Vector3> placed;
    while (goo.poolIndex != 0 || InUse(goo) < 3) {
        a.RunFrames(1);
        ASSERT_LT(a.scene().time(), 10.0) << "the stream never filled the pool";
    }
    SceneObject &first = *goo.particlesPool[0];
    const Vector3 firstAt = first.transform().localPosition();
    const Vector3 secondAt = goo.particlesPool[1]->transform().localPosition();
    while (goo.poolIndex == 0) a.RunFrames(1);
    EXPECT_EQ(goo.poolIndex, 1);
    EXPECT_EQ(goo.particlesPool.size(), 3u);
    EXPECT_NE(first.transform().localPosition(), firstAt);
    EXPECT_EQ(goo.particlesPool[1]->transform().localPosition(), secondAt);
}

TEST_F(StuckCopies, StuckCopiesRideTheirBonesThroughAFall) {
    ParticlesAtBone &goo = Goo(20);
    a.RunSeconds(0.4f);
    goo.particlesLauncher->Stop(true);
    a.RunFrames(2);
    struct Stuck {
        SceneObject *entry;
        Transform *bone;
        Vector3 local;
    };
    std::vector<Stuck> stuck;
    for (const Ref<SceneObject> &e : goo.particlesPool)
        if (e->activeSelf()) stuck.push_back({e.Get(), e->transform().parent(), e->transform().localPosition()});
    ASSERT_GE(stuck.size(), 3u);
    const float chestY = Bone("Hips/Spine/Chest").position().y;

    // Knocked flat: a hard shove on the chest muscle.
    Muscle("Spine").GetComponent<MuscleHitRelay>()->Hit(1.0f, {0.0f, 0.0f, 400.0f}, Vector3::zero);
    a.RunSeconds(1.5f);
    ASSERT_LT(Bone("Hips/Spine/Chest").position().y, chestY - 0.5f) << "the dummy did not fall";
    for (const Stuck &s : stuck) {
        EXPECT_EQ(s.entry->transform().parent(), s.bone);
        // ClosestColliderPoint may slide it over the surface, never away from its bone.
        EXPECT_LT((s.entry->transform().position() - s.bone->position()).magnitude(), 0.45f);
        EXPECT_LT((s.entry->transform().localPosition() - s.local).magnitude(), 0.2f);
    }
}

TEST_F(StuckCopies, CopiesGoWithTheirStream) {
    ParticlesAtBone &goo = Goo(10);
    a.RunSeconds(0.4f);
    std::vector<Ref<SceneObject>> pool = goo.particlesPool;
    a.scene().Destroy(goo.gameObject());
    a.RunFrames(1);
    for (const Ref<SceneObject> &e : pool) EXPECT_FALSE(e);
}

// ---- body parts that react ------------------------------------------------------------------------

TEST_F(DummyInPlay, TheGasGivesEachBodyPartItsEffectAndAHitPartEmitsFromItsOwnSkin) {
    const Template gas = SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data")
                             .Get("items/particles/biohazard_gas");
    ASSERT_TRUE(gas);
    StuffHandler::instance->ChangeStuffObject(gas);
    a.RunFrames(2);
    const Biohazard *hazard = a.scene().FindObjectOfType<Biohazard>();
    ASSERT_NE(hazard, nullptr);
    EXPECT_EQ(hazard->particlesBoneMasks.size(), 13u);
    for (const Ref<ParticlesBoneMask> &mask : hazard->particlesBoneMasks) {
        ASSERT_TRUE(mask);
        EXPECT_TRUE(mask->enabled());
        ASSERT_TRUE(mask->particles) << mask->gameObject().name;
        EXPECT_EQ(mask->particles->gameObject().name, "BH" + mask->gameObject().name);
        EXPECT_NE(mask->particles->surfaceSource(), nullptr);
        EXPECT_TRUE(mask->particles->surfaceMask());
    }

    // Hits on the head alone: only the head's effect emits, and from the head.
    ParticlesBoneMask &head = *Muscle("Head").GetComponent<ParticlesBoneMask>();
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 3; ++i) head.OnParticleCollision(Muscle("Head"));
        a.RunFrames(1);
    }
    EXPECT_GT(head.particles->particleCount(), 5);
    const Vector3 at = Bone("Hips/Spine/Chest/Head").position();
    for (const Particle &p : head.particles->particles())
        EXPECT_LT((p.position - at).magnitude(), 0.5f) << "a head particle far from the head";
    EXPECT_EQ(Muscle("LegLowL").GetComponent<ParticlesBoneMask>()->particles->particleCount(), 0);
}

TEST_F(DummyInPlay, ASecondGasCanMovesTheMasksToItsOwnEffects) {
    const Template gas = SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data")
                             .Get("items/particles/biohazard_gas");
    StuffHandler::instance->ChangeStuffObject(gas);
    a.RunFrames(2);
    Ref<ParticleSystem> first = Muscle("Head").GetComponent<ParticlesBoneMask>()->particles;
    const Template hose = SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data")
                              .Get("items/particles/water_hose");
    StuffHandler::instance->ChangeStuffObject(hose);
    a.RunFrames(2);
    StuffHandler::instance->ChangeStuffObject(gas);
    a.RunFrames(2);
    ParticlesBoneMask &mask = *Muscle("Head").GetComponent<ParticlesBoneMask>();
    EXPECT_FALSE(first);
    ASSERT_TRUE(mask.particles);
    EXPECT_NE(mask.particles->surfaceSource(), nullptr) << "an already enabled mask must still dress the new effect";
}

// ---- flames on the skin ---------------------------------------------------------------------------

class SkinFlames : public DummyInPlay {
protected:
    ParticlesSkinEffect &Burner() {
        const Template flames = SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data")
                                    .Get("items/particles/parts/skin_flames");
        EXPECT_TRUE(flames);
        ParticlesSkinEffect *burner = nullptr;
        stream = &StreamAt(Bone("Hips/Spine/Chest").position(), [&](SceneObject &o) {
            burner = &o.AddComponent<ParticlesSkinEffect>();
            burner->effect = flames;
            burner->holdTime = 0.3f;
        });
        return *burner;
    }
    int Copies() { return static_cast<int>(a.scene().FindObjectsOfType<ParticlesAttachPuppet>().size()); }
    ParticleSystem &System(ParticlesSkinEffect &b) { return *b.live->GetComponent<ParticleSystem>(); }

    ParticleSystem *stream = nullptr;
};

TEST_F(SkinFlames, HitsLightOneCopyOnTheSkinThatDiesDownAndLightsAgain) {
    ParticlesSkinEffect &burner = Burner();
    EXPECT_EQ(Copies(), 0) << "nothing burns before the first hit";
    a.RunSeconds(0.6f);
    ASSERT_TRUE(burner.live);
    EXPECT_EQ(Copies(), 1);
    EXPECT_EQ(burner.live->name, "SkinFlames");
    ParticleSystem &flames = System(burner);
    const SkinnedMeshRenderer *skin = a.scene().FindWithTag("DummyMesh")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(flames.surfaceSource(), skin);
    EXPECT_TRUE(flames.isEmitting());
    EXPECT_GT(flames.particleCount(), 5);
    const Vector3 hips = Bone("Hips").position();
    for (const Particle &p : flames.particles())
        EXPECT_LT((p.position - hips).magnitude(), 1.3f) << "a flame far from the dummy";

    // The stream stops: the flames die down, the copy is kept.
    stream->Stop(true);
    a.RunSeconds(1.0f);
    ASSERT_TRUE(burner.live);
    EXPECT_FALSE(flames.isEmitting());
    EXPECT_EQ(flames.particleCount(), 0);

    // Hit again: the same copy burns, still the only one.
    const SceneObject *copy = burner.live.Get();
    stream->Play();
    a.RunSeconds(0.4f);
    EXPECT_EQ(burner.live.Get(), copy);
    EXPECT_EQ(Copies(), 1);
    EXPECT_TRUE(flames.isEmitting());
    EXPECT_GT(flames.particleCount(), 0);
}

TEST_F(SkinFlames, HitsOffTheDummyLightNothing) {
    ParticlesSkinEffect &burner = Burner();
    // Aimed over the dummy's head.
    stream->transform().SetRotation(Quaternion::LookRotation(Vector3(0.0f, 1.0f, 1.0f)));
    a.RunSeconds(0.6f);
    EXPECT_FALSE(burner.live);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(SkinFlames, TheFlamesGoWithTheStreamAndWithAClearedArena) {
    ParticlesSkinEffect &burner = Burner();
    a.RunSeconds(0.4f);
    ASSERT_TRUE(burner.live);
    Ref<SceneObject> first = burner.live;
    a.scene().Destroy(burner.gameObject());
    a.RunFrames(1);
    EXPECT_FALSE(first);

    // A copy left by no one (another stream's, or one placed) goes when the arena is cleared.
    ParticlesSkinEffect &second = Burner();
    a.RunSeconds(0.4f);
    ASSERT_TRUE(second.live);
    Ref<SceneObject> left = second.live;
    second.live = {};
    stream->Stop(true);
    StuffHandler::instance->DestroyStuffObjects();
    a.RunFrames(1);
    EXPECT_FALSE(left);
    EXPECT_EQ(Copies(), 0);
}

}  // namespace
}  // namespace arena
