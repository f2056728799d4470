// Raycast guns: the fire interval of a held finger, the magazine and its timed refill, which hit a shot
// takes, the muzzle point and spread, steady fire on pooled objects, and on the real arena the damage,
// coins and delayed muscle hit of every shipped gun, and firing on into a won stage.
#include "items/GunRange.h"

#include "dummy/Character.h"
#include "interaction/StuffHandler.h"
#include "interaction/InteractionComponents.h"
#include "items/ItemComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"
#include "support/ScratchData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

// ---- a held finger on the range ------------------------------------------------------------------

/// What a run of held frames did: the held frame (1-based) of every shot and the magazine's refills.
struct Volley {
    std::vector<int> shotFrames;
    int refills = 0;
};

class GunFire : public GunRange {
protected:
    /// Presses at the centre, keeps the finger down `heldFrames` frames (each one an "OnTouchCall"),
    /// releases; shots are read off the magazine frame by frame.
    Volley Hold(int heldFrames, Volley volley = {}, int frameOffset = 0) {
        Press(kCentre);
        int last = Live().currMag;
        for (int f = 1; f <= heldFrames; ++f) {
            Frames(1);
            const int now = Live().currMag;
            if (now < last) volley.shotFrames.push_back(frameOffset + f);
            if (now > last) ++volley.refills;
            last = now;
        }
        Release(kCentre);
        return volley;
    }
};

struct FireCase {
    const char *name;
    float fireRate;
    int magSize;
    float magLoadTime;
    int presses;       // holds of `heldFrames`, released in between
    int heldFrames;
    int shots;
    int interval;      // held frames between shots in one hold; 0: not checked
    int refills;
    int magLeft;
};

void PrintTo(const FireCase &c, std::ostream *os) { *os << c.name; }

// 1/60 s frames: 0.09 s is 5.4 frames, so a held gun fires every 6th; 1.45 s of refill is 87-88 frames.
const FireCase kFireCases[] = {
    {"ASingleTouchFiresOnce", 0.3f, 12, 1.5f, 1, 1, 1, 0, 0, 11},
    {"TwoAndAHalfSecondsAtOnePerSecondFireThree", 1.0f, 12, 1.5f, 1, 150, 3, 0, 0, 9},
    {"EverySixthFrameUntilTheMagazineIsEmpty", 0.09f, 12, 1.45f, 1, 120, 12, 6, 0, 0},
    // Empty from frame 67, full again by frame 155; the timer went on running: next shots 157, 163, 169, 175.
    {"RefillThenFireOn", 0.09f, 12, 1.45f, 1, 180, 16, 0, 1, 8},
    {"ZeroRateFiresEveryFrame", 0.0f, 5, 1.5f, 1, 8, 5, 1, 0, 0},
    {"LiftingTheFingerReadiesTheNextShot", 1.0f, 12, 1.5f, 3, 4, 3, 0, 0, 9},
};

class FireTable : public GunFire, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireTable, HeldFingerFiresAtTheRateTheMagazineAllows) {
    const FireCase &c = GetParam();
    Muscle("Target", {0.0f, 2.0f, 5.0f});
    Begin(Gun(c.fireRate, c.magSize, c.magLoadTime));
    Volley volley;
    for (int p = 0; p < c.presses; ++p) volley = Hold(c.heldFrames, volley, p * 1000);
    EXPECT_EQ(static_cast<int>(volley.shotFrames.size()), c.shots);
    EXPECT_EQ(volley.refills, c.refills);
    EXPECT_EQ(Live().currMag, c.magLeft);
    ASSERT_FALSE(volley.shotFrames.empty());
    EXPECT_EQ(volley.shotFrames.front(), 1);  // the first held frame of a touch fires
    if (c.interval > 0) {
        for (size_t i = 1; i < volley.shotFrames.size(); ++i)
            EXPECT_EQ(volley.shotFrames[i] - volley.shotFrames[i - 1], c.interval) << "shot " << i;
    }
    if (c.presses > 1) {  // every touch fired on its first held frame
        for (int p = 0; p < c.presses; ++p) EXPECT_EQ(volley.shotFrames[static_cast<size_t>(p)], p * 1000 + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Guns, FireTable, ::testing::ValuesIn(kFireCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GunFire, MagazineBarCountsDownAndTheLoadBarShowsTheRefill) {
    Muscle("Target", {0.0f, 2.0f, 5.0f});
    Begin(Gun(0.0f, 12, 1.5f));
    ProgressBarWidget *bar = Live().magBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Live().currMag, 12);
    EXPECT_FLOAT_EQ(loadBar->fillAmount, 0.0f);

    Press(kCentre);
    Frames(1);
    EXPECT_NEAR(bar->fraction(), 11.0f / 12.0f, 1e-5f);
    Frames(11);
    EXPECT_EQ(Live().currMag, 0);
    EXPECT_NEAR(bar->fraction(), 0.0f, 1e-6f);
    Release(kCentre);

    // The refill shows on the shared load bar and only runs while the magazine is empty.
    float fill = loadBar->fillAmount;
    EXPECT_GT(fill, 0.0f);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_GT(loadBar->fillAmount, fill);
        fill = loadBar->fillAmount;
    }
    EXPECT_NEAR(fill, 62.0f / 90.0f, 0.02f);
    Frames(30);
    EXPECT_EQ(Live().currMag, 12);
    EXPECT_FLOAT_EQ(bar->fraction(), 1.0f);
    EXPECT_FLOAT_EQ(loadBar->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(Live().currMagLoadTime, 0.0f);
    Frames(30);  // a full magazine does not count on
    EXPECT_FLOAT_EQ(loadBar->fillAmount, 0.0f);
}

// ---- what a shot hits ----------------------------------------------------------------------------

struct LineCase {
    const char *name;
    void (*build)(GunRange &range, std::vector<SceneObject *> &muscles);
    int hitMuscle;  // index into the muscles the scene made, -1 for no hit
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class LineOfFire : public GunRange, public ::testing::WithParamInterface<LineCase> {};

const Vector3 kBox{0.6f, 0.6f, 0.5f};

const LineCase kLines[] = {
    {"NearerOfTwoMuscles",
     [](GunRange &r, std::vector<SceneObject *> &m) {
         m.push_back(&r.Muscle("Far", {0.0f, 2.0f, 8.0f}));
         m.push_back(&r.Muscle("Near", {0.0f, 2.0f, 5.0f}));
     },
     1},
    {"WallInFrontBlocks",
     [](GunRange &r, std::vector<SceneObject *> &m) {
         m.push_back(&r.Muscle("Behind", {0.0f, 2.0f, 6.0f}));
         r.Wall({0.0f, 2.0f, 3.0f});
     },
     -1},
    {"BeyondAHundredUnits",
     [](GunRange &r, std::vector<SceneObject *> &m) { m.push_back(&r.Muscle("Distant", {0.0f, 2.0f, 92.0f})); }, -1},
    {"MuscleWithoutABody",
     [](GunRange &r, std::vector<SceneObject *> &m) { m.push_back(&r.Muscle("Loose", {0.0f, 2.0f, 5.0f}, kBox, false)); },
     -1},
    {"LayerOutsideTheMaskIsSeenThrough",
     [](GunRange &r, std::vector<SceneObject *> &m) {
         r.Muscle("Ghost", {0.0f, 2.0f, 4.0f}, kBox, true, 9);
         m.push_back(&r.Muscle("Real", {0.0f, 2.0f, 6.0f}));
     },
     0},
};

TEST_P(LineOfFire, OnlyTheNearestHitCountsAndOnlyOnAMuscleWithABody) {
    std::vector<SceneObject *> muscles;
    GetParam().build(*this, muscles);
    Begin(Gun(0.5f, 12, 1.5f));
    Frames(1);  // the colliders are in the world
    Press(kCentre);
    Frames(1);
    EXPECT_EQ(Live().currMag, 11);  // hit or not, the shot is spent
    const std::vector<RigidbodyHit *> armed = Armed();
    if (GetParam().hitMuscle < 0) {
        EXPECT_TRUE(armed.empty());
        return;
    }
    ASSERT_EQ(armed.size(), 1u);
    SceneObject &target = *muscles[static_cast<size_t>(GetParam().hitMuscle)];
    EXPECT_EQ(armed[0]->hitRigidbody.Get(), target.GetComponent<RigidBody>());
    EXPECT_EQ(armed[0]->gameObject().name, RigidbodyHit::kObjectName);
    // Placed on the near face of the box the ray struck, facing the camera.
    const Vector3 at = armed[0]->transform().position();
    EXPECT_NEAR(at.z, target.transform().position().z - 0.25f, 1e-3f);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LineOfFire, ::testing::ValuesIn(kLines),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GunFire, ArmedHitCarriesTheGunsForcesAndStrikesATenthOfASecondLater) {
    Muscle("Target", {0.0f, 2.0f, 5.0f});
    Template gun = Gun(0.5f, 12, 1.5f);
    ShotRaycast &settings = *gun.prototype()->GetComponent<ShotRaycast>();
    settings.xForce = 0.3f;
    settings.zForce = 0.6f;
    Begin(gun);
    Frames(1);
    Press(kCentre);
    Frames(1);
    ASSERT_EQ(Armed().size(), 1u);
    RigidbodyHit &hit = *Armed()[0];
    EXPECT_FLOAT_EQ(hit.hitForce, 7.0f);
    EXPECT_FLOAT_EQ(hit.unpin, 0.4f);
    EXPECT_FLOAT_EQ(hit.xForce, 0.3f);
    EXPECT_FLOAT_EQ(hit.zForce, 0.6f);
    EXPECT_FALSE(hit.hitSound);
    EXPECT_FALSE(hit.hitParticles);
    EXPECT_FALSE(hit.collisionPrefab);
    EXPECT_LT((hit.hitDirection - Vector3::forward).magnitude(), 1e-5f);
    Release(kCentre);
    // Counted down from the shot frame on: still waiting 4 frames later (at most 5/60 s gone), struck by
    // 7 frames later.
    Frames(3);
    EXPECT_TRUE(hit.isHit);
    Frames(3);
    EXPECT_FALSE(hit.isHit);
}

TEST_F(GunFire, WithoutSpreadTheShotGoesThroughTheFingerAndTheMuzzleIsAheadOfTheCamera) {
    Template gun = Gun(0.2f, 30, 1.5f, 0.0f);
    gun.prototype()->GetComponent<ShotRaycast>()->zOffset = 0.8f;
    Begin(gun);
    const Vector2 aim{1300.0f, 700.0f};
    Press(aim);
    Frames(1);
    const Vector3 along = RayThrough(aim).direction;
    EXPECT_LT((Live().transform().forward() - along).magnitude(), 1e-5f);
    EXPECT_LT((Live().transform().position() - (kCamera + along * 0.8f)).magnitude(), 1e-4f);
}

TEST_F(GunFire, SpreadScattersEachShotWithinItsWidth) {
    Template gun = Gun(0.0f, 40, 1.5f, 0.05f);
    Begin(gun);
    Press(kCentre);
    float widest = 0.0f;
    int differentFromLast = 0;
    Vector3 last = Vector3::zero;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const Vector3 d = Live().transform().forward();
        // Each axis got at most ±0.05 before the direction was made unit length again.
        EXPECT_LT(std::abs(d.x), 0.052f);
        EXPECT_LT(std::abs(d.y), 0.052f);
        widest = std::max(widest, std::max(std::abs(d.x), std::abs(d.y)));
        differentFromLast += (d - last).magnitude() > 1e-4f ? 1 : 0;
        last = d;
    }
    EXPECT_GT(widest, 0.025f);
    EXPECT_EQ(differentFromLast, 30);
}

struct PelletCase {
    const char *name;
    int pellets;
    float spread;
    Vector3 muscleSize;  // 15 m ahead of the camera
    int minArmed, maxArmed;
};

void PrintTo(const PelletCase &c, std::ostream *os) { *os << c.name; }

// At 15 m, ±s on each axis puts a ray up to 15·s off the aim on each axis.
const PelletCase kPellets[] = {
    {"OneRayIsTheWholeShot", 1, 0.01f, {0.6f, 0.6f, 0.5f}, 1, 1},
    {"EveryPelletOnAWideTargetLands", 8, 0.05f, {3.0f, 3.0f, 0.5f}, 8, 8},
    // Up to 0.75 m off: about half of eight pellets miss a 1 m box.
    {"SomePelletsMissANarrowerTarget", 8, 0.05f, {1.0f, 1.0f, 0.5f}, 1, 7},
    {"NoneBelowOneStillFiresOneRay", 0, 0.01f, {0.6f, 0.6f, 0.5f}, 1, 1},
};

class Pellets : public GunFire, public ::testing::WithParamInterface<PelletCase> {};

TEST_P(Pellets, EachPelletIsARayWithItsShareOfTheForceAndTheShotPaysOnce) {
    const PelletCase &c = GetParam();
    Muscle("Target", {0.0f, 2.0f, 5.0f}, c.muscleSize);
    Template gun = Gun(0.5f, 12, 1.5f, c.spread);
    gun.prototype()->GetComponent<ShotRaycast>()->pellets = c.pellets;
    Begin(gun);
    Frames(1);
    const int coins = game->Coins();
    Press(kCentre);
    Frames(1);
    EXPECT_EQ(Live().currMag, 11) << "a shot of pellets is still one round";
    const std::vector<RigidbodyHit *> armed = Armed();
    EXPECT_GE(static_cast<int>(armed.size()), c.minArmed);
    EXPECT_LE(static_cast<int>(armed.size()), c.maxArmed);
    const float share = 1.0f / static_cast<float>(std::max(1, c.pellets));
    for (RigidbodyHit *h : armed) {
        EXPECT_FLOAT_EQ(h->hitForce, 7.0f * share);
        EXPECT_FLOAT_EQ(h->unpin, 0.4f * share);
    }
    EXPECT_EQ(game->Coins() - coins, 3) << "paid per pellet instead of per shot";
    Release(kCentre);
}

INSTANTIATE_TEST_SUITE_P(Shots, Pellets, ::testing::ValuesIn(kPellets),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the gun's objects ---------------------------------------------------------------------------

TEST_F(GunFire, DisplayFillsTheHudHolderAndGoesWithTheGun) {
    Template gun = Gun(0.2f, 12, 1.5f);
    Template glove = Item("Glove");
    Begin(gun);
    SceneObject *display = Live().magHUD.Get();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->transform().parent(), &hud->transform());
    const RectTransform &rect = *display->GetComponent<RectTransform>();
    EXPECT_EQ(rect.offsetMin(), Vector2::zero);
    EXPECT_EQ(rect.offsetMax(), Vector2::zero);
    EXPECT_EQ(display->transform().localScale(), Vector3::one);
    EXPECT_EQ(Live().magBar.Get(), display->GetComponentInChildren<ProgressBarWidget>(true));

    router->ChangeStuffObject(glove);
    Frames(2);
    EXPECT_EQ(scene().FindObjectOfType<ShotRaycast>(), nullptr);
    EXPECT_EQ(hud->transform().childCount(), 0);
}

TEST_F(GunFire, SteadyFireMakesNoNewObjectsOnceItsEffectsAreAllOut) {
    Muscle("Target", {0.0f, 2.0f, 5.0f});
    Begin(Gun(0.09f, 1000, 1.5f));
    Press(kCentre);
    Frames(120);  // every pooled muzzle copy and every overlapping hit has been made
    const int settled = scene().objectCount();
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        ASSERT_EQ(scene().objectCount(), settled) << "frame " << i;
    }
    EXPECT_LT(Live().currMag, 1000 - 60);
    Release(kCentre);
}

TEST_F(GunFire, ArmedHitsOutliveTheGunAndThenGo) {
    Muscle("Target", {0.0f, 2.0f, 5.0f});
    Template gun = Gun(0.5f, 12, 1.5f);
    Template glove = Item("Glove");
    Begin(gun);
    Frames(1);
    Press(kCentre);
    Frames(1);
    Release(kCentre);
    ASSERT_EQ(Armed().size(), 1u);
    Ref<RigidbodyHit> pending = Armed()[0];
    router->ChangeStuffObject(glove);
    Frames(1);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(pending->isHit);
    Frames(8);
    EXPECT_FALSE(pending);  // struck, then removed itself
}

// ---- scene data ----------------------------------------------------------------------------------

class GunData : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterPhysicsComponents();
        RegisterParticleComponents();
        RegisterUiComponents();
        RegisterInteractionComponents();
        RegisterItemComponents();
        Write("templates/ui/mag.json", R"({ "name": "Mag", "components": [ { "type": "RectTransform" } ],
            "children": [ { "name": "Bar", "components": [ { "type": "RectTransform" }, { "type": "ProgressBarWidget" } ],
              "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" },
                { "type": "Image", "imageType": "Filled" } ] } ] } ] })");
        Write("templates/ui/plain.json", R"({ "name": "Plain", "components": [ { "type": "RectTransform" } ] })");
        Write("templates/fx/flash.json", R"({ "name": "Flash", "components": [ { "type": "ParticleSystem", "loop": false } ] })");
    }
    void Write(const std::string &file, const std::string &text) { data.Write(file, text); }
    bool Load(const std::string &gun) { return data.Load(world.scene(), gun, faults); }
    std::string Joined() const { return ScratchData::Joined(faults); }

    ScratchData data{"guns"};
    TestScene world;
    LoadFaults faults;
};

struct GunFault {
    const char *name;
    const char *gun;
    const char *field;  // "" for a sound gun
};

void PrintTo(const GunFault &c, std::ostream *os) { *os << c.name; }

const GunFault kGunFaults[] = {
    {"Sound", R"({ "name": "G", "components": [ { "type": "StuffObject", "SelfManaged": true },
        { "type": "ShotRaycast", "magHUDPrefab": "ui/mag", "shotParticles": "fx/flash" } ] })", ""},
    {"NoDisplay", R"({ "name": "G", "components": [ { "type": "StuffObject", "SelfManaged": true },
        { "type": "ShotRaycast", "shotParticles": "fx/flash" } ] })", "magHUDPrefab"},
    {"DisplayWithoutABar", R"({ "name": "G", "components": [ { "type": "StuffObject", "SelfManaged": true },
        { "type": "ShotRaycast", "magHUDPrefab": "ui/plain", "shotParticles": "fx/flash" } ] })", "magHUDPrefab"},
    {"NoMuzzleEffect", R"({ "name": "G", "components": [ { "type": "StuffObject", "SelfManaged": true },
        { "type": "ShotRaycast", "magHUDPrefab": "ui/mag" } ] })", "shotParticles"},
    {"EmptyMagazine", R"({ "name": "G", "components": [ { "type": "StuffObject", "SelfManaged": true },
        { "type": "ShotRaycast", "magSize": 0, "magHUDPrefab": "ui/mag", "shotParticles": "fx/flash" } ] })", "magSize"},
    {"NotPartOfAnItem", R"({ "name": "G", "components": [
        { "type": "ShotRaycast", "magHUDPrefab": "ui/mag", "shotParticles": "fx/flash" } ] })", ""},
};

class GunFaults : public GunData, public ::testing::WithParamInterface<GunFault> {};

TEST_P(GunFaults, AGunMissingWhatItShowsIsRefusedOnThatField) {
    const GunFault &c = GetParam();
    const bool loaded = Load(c.gun);
    if (std::string(c.name) == "Sound") {
        EXPECT_TRUE(loaded) << Joined();
        return;
    }
    EXPECT_FALSE(loaded);
    bool named = false;
    for (const LoadFault &f : faults) named = named || (f.component == "ShotRaycast" && f.field == c.field);
    EXPECT_TRUE(named) << Joined();
}

INSTANTIATE_TEST_SUITE_P(Guns, GunFaults, ::testing::ValuesIn(kGunFaults),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the real arena ------------------------------------------------------------------------------

/// The arena in stage 1 with a shipped item selected, and a finger to hold on the dummy.
class ArenaRange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        InputSource::SetScreenSize(1920, 1080);
        std::string why;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", why)) << why;  // stage 1, as a player starts it
        a.RunSeconds(1.0f);
        ASSERT_EQ(a.game().state, GameState::play);
    }
    void TearDown() override { InputSource::Reset(); }

    void Select(const std::string &item) {
        Template t = SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data").Get(item);
        ASSERT_TRUE(t) << item;
        StuffHandler::instance->ChangeStuffObject(t);
        a.RunFrames(1);
    }
    /// Where the camera sees a point of the dummy's animated model ("Hips/Spine/Chest").
    Vector2 OnScreen(const std::string &bone) {
        SceneObject *o = a.scene().Find("/Dummy/Rig/CharacterModel/" + bone);
        EXPECT_NE(o, nullptr) << bone;
        const Vector3 s = Camera::main(a.scene())->WorldToScreenPoint(o ? o->transform().position() : Vector3::zero);
        return {s.x, s.y};
    }
    /// One shot: a finger down and held for a frame.
    void ShootOnce(Vector2 at) {
        InputSource::PointerDown(1, at.x, at.y);
        a.RunFrames(2);
        InputSource::PointerUp(1, at.x, at.y);
    }
    ShotRaycast *Gun() { return a.scene().FindObjectOfType<ShotRaycast>(); }
    std::vector<RigidbodyHit *> Armed() {
        std::vector<RigidbodyHit *> out;
        for (RigidbodyHit *h : a.scene().FindObjectsOfType<RigidbodyHit>())
            if (h->isHit) out.push_back(h);
        return out;
    }
    float MeanPin() {
        Puppet *p = a.dummy().puppetController();
        return p ? p->MeanPinWeight() : -1.0f;
    }

    ArenaGame a;
};

class ShippedGun : public ArenaRange, public ::testing::WithParamInterface<const char *> {};

TEST_P(ShippedGun, EveryShotOnTheDummyCostsItsDamageAndPaysItsCoinsOnItsFrame) {
    Select(GetParam());
    ShotRaycast *gun = Gun();
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->magHUD.Get(), nullptr);
    EXPECT_EQ(gun->currMag, gun->magSize);
    const StuffObject &item = *gun->mStuffObject;

    // A held finger on the chest: a shot that lands (spread may throw one wide) costs health and pays at
    // once and arms one delayed hit on a muscle; one that misses changes neither.
    const Vector2 chest = OnScreen("Hips/Spine/Chest");
    InputSource::PointerDown(1, chest.x, chest.y);
    a.RunFrames(1);
    int shots = 0, hits = 0;
    for (int frame = 0; frame < 150 && a.game().state == GameState::play && hits < 3; ++frame) {
        const float health = a.dummy().health();
        const int coins = a.game().Coins();
        const int mag = gun->currMag;
        const size_t armed = Armed().size();
        a.RunFrames(1);
        if (gun->currMag == mag) {
            EXPECT_FLOAT_EQ(a.dummy().health(), health) << "frame " << frame;
            continue;
        }
        ++shots;
        if (a.dummy().health() == health) {
            EXPECT_EQ(a.game().Coins(), coins) << "frame " << frame;
            continue;
        }
        ++hits;
        EXPECT_FLOAT_EQ(a.dummy().health(), std::max(0.0f, health - item.damage)) << "frame " << frame;
        EXPECT_EQ(a.game().Coins(), coins + item.gain_coins) << "frame " << frame;
        EXPECT_GT(Armed().size(), armed > 0 ? armed - 1 : 0) << "frame " << frame;
        for (RigidbodyHit *h : Armed()) {
            ASSERT_NE(h->hitRigidbody.Get(), nullptr);
            EXPECT_NE(h->hitRigidbody->gameObject().GetComponent<MuscleHitRelay>(), nullptr);
            EXPECT_FLOAT_EQ(h->hitForce, gun->hitForce / static_cast<float>(std::max(1, gun->pellets)));
            EXPECT_FLOAT_EQ(h->unpin, gun->unpin / static_cast<float>(std::max(1, gun->pellets)));
        }
    }
    InputSource::PointerUp(1, chest.x, chest.y);
    EXPECT_GE(hits, 1) << shots << " shots";
    EXPECT_EQ(gun->magSize - gun->currMag, shots);
}

INSTANTIATE_TEST_SUITE_P(Arena, ShippedGun,
                         ::testing::Values("items/firearms/pistol", "items/firearms/revolver",
                                           "items/firearms/machine_gun", "items/firearms/shotgun",
                                           "items/firearms/sniper"),
                         [](const auto &info) {
                             std::string n = info.param;
                             return n.substr(n.rfind('/') + 1);
                         });

TEST_F(ArenaRange, MuscleIsHitATenthOfASecondAfterTheShot) {
    Select("items/firearms/sniper");  // no spread: the shot goes where the finger is
    const float pin = MeanPin();
    ASSERT_GT(pin, 0.99f);
    const float health = a.dummy().health();
    ShootOnce(OnScreen("Hips/Spine/Chest"));  // the shot is on the second of these frames
    ASSERT_LT(a.dummy().health(), health);
    const std::vector<RigidbodyHit *> armed = Armed();
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_NEAR(MeanPin(), pin, 1e-4f);  // nothing has touched the body yet
    a.RunFrames(4);
    EXPECT_TRUE(armed[0]->isHit);
    EXPECT_NEAR(MeanPin(), pin, 1e-3f);
    a.RunFrames(3);
    EXPECT_FALSE(armed[0]->isHit);
    EXPECT_LT(MeanPin(), pin - 0.05f);
}

TEST_F(ArenaRange, ShotAtTheGroundBesideTheDummySpendsARoundAndNothingElse) {
    Select("items/firearms/sniper");  // no spread: the shot goes where the finger is
    const Vector2 feet = OnScreen("Hips/LegL/LegLowL/FootL");
    const Vector2 ground{feet.x - 260.0f, feet.y - 60.0f};
    const float health = a.dummy().health();
    const int coins = a.game().Coins();
    ShootOnce(ground);
    EXPECT_EQ(Gun()->currMag, Gun()->magSize - 1);
    EXPECT_FLOAT_EQ(a.dummy().health(), health);
    EXPECT_EQ(a.game().Coins(), coins);
    EXPECT_TRUE(Armed().empty());
}

TEST_F(ArenaRange, FiringIntoAWonStagePaysOnUntilTheItemsAreSwept) {
    Select("items/firearms/machine_gun");
    a.dummy().SetHealth(1.0f);
    const Vector2 chest = OnScreen("Hips/Spine/Chest");
    InputSource::PointerDown(1, chest.x, chest.y);
    for (int i = 0; i < 60 && a.game().state == GameState::play; ++i) a.RunFrames(1);
    ASSERT_EQ(a.game().state, GameState::success);
    EXPECT_FLOAT_EQ(a.dummy().health(), 0.0f);
    const int afterWin = a.game().Coins();

    // Still held: the gun fires on at the fallen dummy and every hit still pays its coin, on the frame of
    // its shot; health stays at 0 and the win (with its bonus) is not paid again.
    const int gain = Gun()->mStuffObject->gain_coins;
    int paidShots = 0;
    for (int i = 0; i < 30; ++i) {
        const int coins = a.game().Coins();
        const int mag = Gun()->currMag;
        a.RunFrames(1);
        const int paid = a.game().Coins() - coins;
        if (Gun()->currMag < mag) {
            EXPECT_TRUE(paid == 0 || paid == gain) << "frame " << i << " paid " << paid;
            paidShots += paid > 0 ? 1 : 0;
        } else {
            EXPECT_EQ(paid, 0) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(a.dummy().health(), 0.0f);
    }
    EXPECT_GE(paidShots, 1);
    EXPECT_GT(a.game().Coins(), afterWin);
    EXPECT_EQ(a.game().state, GameState::success);

    // The won stage sweeps the items: the gun and its display go, the default item is selected.
    a.RunSeconds(1.0f);
    EXPECT_EQ(Gun(), nullptr);
    EXPECT_EQ(StuffHandler::instance->currentStuffObject.name, StuffHandler::instance->defaultStuffObject.name);
    const int swept = a.game().Coins();
    a.RunSeconds(0.5f);
    EXPECT_EQ(a.game().Coins(), swept);
    InputSource::PointerUp(1, chest.x, chest.y);
}

}  // namespace
}  // namespace arena
