// Tap-fired cannons: the jelly cannon's block on its grid around the camera, its pooled blocks taken in
// turn, pieces re-armed and launched along the tap ray; the sonic cannon's aim and its lock-out while a
// blast plays; the blast's hits pushing and hurting; and the template faults both refuse.
#include "items/GunRange.h"

#include "app/HeadlessRunner.h"
#include "dummy/Character.h"
#include "impact/CollisionEffect.h"
#include "impact/DisableTimer.h"
#include "items/cannons/BlastParticlesHit.h"
#include "items/cannons/JellyCannon.h"
#include "items/cannons/JellyWobble.h"
#include "items/cannons/SonicCannon.h"
#include "platform/data/LoadFault.h"
#include "platform/physics/BoxCollider.h"
#include "support/ScratchData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr float kStep = 0.02f;  // one physics step

Finger At(Vector2 screen) {
    Finger f;
    f.index = 1;
    f.screenPosition = f.lastScreenPosition = f.startScreenPosition = screen;
    return f;
}

class Cannon : public GunRange {
protected:
    /// A jelly piece: a small box without gravity (so the grid can be read after flight), hiding after `hideAfter`.
    Template Piece(const std::string &name, float mass = 1.0f, float hideAfter = 10.0f) {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype(name, nullptr);
        proto.AddComponent<BoxCollider>().size = {0.1f, 0.1f, 0.1f};
        RigidBody &body = proto.AddComponent<RigidBody>();
        body.useGravity = false;
        body.mass = mass;
        CollisionEffect &effect = proto.AddComponent<CollisionEffect>();
        effect.damage = damageMode::single_time;
        proto.AddComponent<DisableTimer>().timer = hideAfter;
        return Template{"items/jelly/" + name, Ref<SceneObject>(proto)};
    }
    /// A jelly cannon item with the cannon's defaults but the pieces and the offset in front of the camera.
    Template JellyItem(std::vector<Template> pieces, const Vector3 &camOffset = {0.0f, 0.0f, 4.0f}) {
        Template item = Item("Jelly", false);
        Settings(item).SelfManaged = true;
        SceneObject &proto = *item.prototype();
        proto.AddComponent<AudioSource>();
        JellyCannon &c = proto.AddComponent<JellyCannon>();
        c.jellyPrefabs = std::move(pieces);
        c.shootSound = splat;
        c.camOffset = camOffset;
        return item;
    }
    JellyCannon &Jelly() {
        JellyCannon *c = scene().FindObjectOfType<JellyCannon>();
        if (!c) throw std::runtime_error("no live jelly cannon");
        return *c;
    }
    int ActiveIn(const JellyCannon::JellySet &set) {
        return static_cast<int>(std::count_if(set.begin(), set.end(), [](const Ref<SceneObject> &p) { return p && p->activeSelf(); }));
    }
    int Plays(const AudioClipHandle &clip) const {
        int n = 0;
        for (const NullMixer::VoiceInfo &v : world.mixer().Voices()) n += v.clip == clip.get() ? 1 : 0;
        return n;
    }
    Vector3 Centre(const JellyCannon &c) const { return camera->transform().position() + c.camOffset; }

    // Long enough to be heard still playing when counted.
    AudioClipHandle splat = std::make_shared<AudioClip>("splat", 8000, 1, std::vector<float>(24000, 0.0f));
    AudioClipHandle whoom = std::make_shared<AudioClip>("whoom", 8000, 1, std::vector<float>(24000, 0.0f));
};

// ---- the jelly cannon ---------------------------------------------------------------------------

TEST_F(Cannon, ThePoolHoldsTheDefaultBlocksHiddenUnderTheCannonFromEveryTemplate) {
    Begin(JellyItem({Piece("Red"), Piece("Blue")}));
    JellyCannon &c = Jelly();
    ASSERT_EQ(c.jellySets.size(), 2u);
    std::set<std::string> names;
    for (const JellyCannon::JellySet &set : c.jellySets) {
        ASSERT_EQ(set.size(), 96u);
        for (const Ref<SceneObject> &p : set) {
            ASSERT_TRUE(p);
            EXPECT_FALSE(p->activeSelf());
            EXPECT_EQ(p->transform().parent(), &c.transform());
            names.insert(p->name);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Red(Clone)", "Blue(Clone)"})) << "a piece of each kind among 192";
    EXPECT_EQ(c.currJellySet, 0);
}

TEST_F(Cannon, WithTheDefaultsOneTapLaysNinetySixPiecesOnTheJitteredGridAroundTheCentre) {
    Begin(JellyItem({Piece("Red")}));
    JellyCannon &c = Jelly();
    c.OnTapCall(At(kCentre));
    EXPECT_EQ(Plays(splat), 1);
    EXPECT_EQ(ActiveIn(c.jellySets[0]), 96);
    EXPECT_EQ(ActiveIn(c.jellySets[1]), 0);
    const Vector3 centre = Centre(c);
    EXPECT_LT(Vector3::Distance(c.initPoint, centre + Vector3(-2.0f, -1.0f, -0.75f)), 1e-5f);
    // Piece (column, row, sheet) sits at its grid place, moved by the jitter of the steps before it:
    // at most 0.1 per step on each axis, and the first of each line not at all on that axis.
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 4; ++row)
            for (int sheet = 0; sheet < 3; ++sheet) {
                const SceneObject &p = *c.jellySets[0][static_cast<size_t>((col * 4 + row) * 3 + sheet)];
                const Vector3 d = p.transform().position() - centre;
                const Vector3 grid{-2.0f + 0.5f * col, -1.0f + 0.5f * row, -0.75f + 0.5f * sheet};
                EXPECT_LE(std::fabs(d.x - grid.x), 0.1f * col + 1e-4f) << col << row << sheet;
                EXPECT_LE(std::fabs(d.y - grid.y), 0.1f * row + 1e-4f) << col << row << sheet;
                EXPECT_LE(std::fabs(d.z - grid.z), 0.1f * sheet + 1e-4f) << col << row << sheet;
                EXPECT_TRUE(p.transform().rotation() == Quaternion::identity);
                if (col == 0) {
                    EXPECT_NEAR(d.x, -2.0f, 1e-4f);
                }
                if (row == 0) {
                    EXPECT_NEAR(d.y, -1.0f, 1e-4f);
                }
                if (sheet == 0) {
                    EXPECT_NEAR(d.z, -0.75f, 1e-4f);
                }
            }
}

struct GridCase {
    int columns, rows, sheets;
    float offsetX, offsetY, offsetZ;
};

void PrintTo(const GridCase &g, std::ostream *os) {
    *os << g.columns << "x" << g.rows << "x" << g.sheets << " at " << g.offsetX << "/" << g.offsetY << "/" << g.offsetZ;
}

class JellyGrid : public Cannon, public ::testing::WithParamInterface<GridCase> {};

TEST_P(JellyGrid, WithoutJitterThePiecesStandOnTheExactGridWithTheirSpacings) {
    const GridCase &g = GetParam();
    Template item = JellyItem({Piece("Red")}, {0.4f, -0.3f, 5.0f});
    JellyCannon &proto = *item.prototype()->GetComponent<JellyCannon>();
    proto.columns = g.columns, proto.rows = g.rows, proto.sheets = g.sheets;
    proto.offsetX = g.offsetX, proto.offsetY = g.offsetY, proto.offsetZ = g.offsetZ;
    proto.minRndOffset = proto.maxRndOffset = 0.0f;
    Begin(item);
    JellyCannon &c = Jelly();
    c.OnTapCall(At(kCentre));
    const Vector3 centre = Centre(c);
    const Vector3 corner = centre - Vector3(g.offsetX * g.columns, g.offsetY * g.rows, g.offsetZ * g.sheets) * 0.5f;
    EXPECT_LT(Vector3::Distance(c.initPoint, corner), 1e-5f);
    ASSERT_EQ(c.jellySets[0].size(), static_cast<size_t>(g.columns * g.rows * g.sheets));
    for (int col = 0; col < g.columns; ++col)
        for (int row = 0; row < g.rows; ++row)
            for (int sheet = 0; sheet < g.sheets; ++sheet) {
                const SceneObject &p = *c.jellySets[0][static_cast<size_t>((col * g.rows + row) * g.sheets + sheet)];
                const Vector3 expected = corner + Vector3(g.offsetX * col, g.offsetY * row, g.offsetZ * sheet);
                EXPECT_LT(Vector3::Distance(p.transform().position(), expected), 1e-4f) << col << "," << row << "," << sheet;
            }
}

// Unequal counts and spacings, so a swapped axis or loop shows.
INSTANTIATE_TEST_SUITE_P(Grids, JellyGrid,
                         ::testing::Values(GridCase{8, 4, 3, 0.5f, 0.5f, 0.5f}, GridCase{3, 2, 4, 0.3f, 0.45f, 0.6f},
                                           GridCase{1, 1, 1, 0.5f, 0.5f, 0.5f}, GridCase{2, 5, 1, 0.7f, 0.2f, 0.9f}));

TEST_F(Cannon, EveryPieceFliesAlongTheTapRayAtTheForceOverOneStepForItsMass) {
    Begin(JellyItem({Piece("Light", 1.0f), Piece("Heavy", 4.0f)}));
    JellyCannon &c = Jelly();
    c.throwForce = 200.0f;
    const Vector2 at{1400.0f, 300.0f};
    const Vector3 dir = RayThrough(at).direction;
    c.OnTapCall(At(at));
    Frames(1);
    for (const Ref<SceneObject> &p : c.jellySets[0]) {
        const RigidBody &body = *p->GetComponent<RigidBody>();
        const Vector3 v = body.velocity();
        EXPECT_NEAR(Vector3::Dot(v.normalized(), dir), 1.0f, 1e-4f) << "in parallel along the ray, not at the tap point";
        EXPECT_NEAR(v.magnitude(), 200.0f * kStep / body.mass, 1e-3f) << p->name;
    }
}

TEST_F(Cannon, TheBlocksTakeTurnsAndTheThirdTapTakesTheFirstBlockBackFromWhereItFlew) {
    Begin(JellyItem({Piece("Red")}));
    JellyCannon &c = Jelly();
    c.minRndOffset = c.maxRndOffset = 0.0f;
    c.throwForce = 100.0f;
    const Vector2 first{700.0f, 500.0f}, third{1300.0f, 650.0f};
    c.OnTapCall(At(first));
    EXPECT_EQ(c.currJellySet, 1);
    SceneObject &corner = *c.jellySets[0][0];
    const Vector3 laid = corner.transform().position();
    Frames(30);
    ASSERT_GT(Vector3::Distance(corner.transform().position(), laid), 0.5f) << "flew off";
    c.OnTapCall(At(kCentre));
    EXPECT_EQ(ActiveIn(c.jellySets[1]), 96);
    EXPECT_EQ(c.currJellySet, 0);
    Frames(30);
    c.OnTapCall(At(third));
    EXPECT_EQ(c.currJellySet, 1);
    EXPECT_LT(Vector3::Distance(corner.transform().position(), laid), 1e-4f) << "back on the grid for the new shot";
    Frames(1);
    // The first flight's speed is gone: only the new push, along the new ray.
    const Vector3 v = corner.GetComponent<RigidBody>()->velocity();
    EXPECT_NEAR(Vector3::Dot(v.normalized(), RayThrough(third).direction), 1.0f, 1e-4f);
    EXPECT_NEAR(v.magnitude(), 100.0f * kStep, 1e-3f);
    EXPECT_EQ(scene().FindObjectsOfType<RigidBody>().size(), 192u) << "no copies beyond the pool";
}

TEST_F(Cannon, APieceFiredAnewIsReArmedForItsSingleDamageAndGetsItsWholeHideTime) {
    Template item = JellyItem({Piece("Red", 1.0f, 3.0f)});
    item.prototype()->GetComponent<JellyCannon>()->maxSets = 1;
    Begin(item);
    JellyCannon &c = Jelly();
    c.OnTapCall(At(kCentre));
    Frames(60);
    for (const Ref<SceneObject> &p : c.jellySets[0]) p->GetComponent<CollisionEffect>()->oneTimeDamage = true;  // as after a hit
    const DisableTimer &timer = *c.jellySets[0][5]->GetComponent<DisableTimer>();
    ASSERT_LT(timer.currTime, 2.1f) << "a second of its time has run";
    c.OnTapCall(At(kCentre));  // still out: no enabling resets them
    for (const Ref<SceneObject> &p : c.jellySets[0]) {
        EXPECT_FALSE(p->GetComponent<CollisionEffect>()->oneTimeDamage);
        EXPECT_FLOAT_EQ(p->GetComponent<DisableTimer>()->currTime, 3.0f);
    }
    Frames(3 * 60 + 5);
    EXPECT_EQ(ActiveIn(c.jellySets[0]), 0) << "hidden when their time ran out";
    c.OnTapCall(At(kCentre));
    EXPECT_EQ(ActiveIn(c.jellySets[0]), 96) << "and out again for the next shot";
}

TEST_F(Cannon, TheBlockGoesWithTheCannonAndAPieceTheArenaTookLeavesAHole) {
    Begin(JellyItem({Piece("Red")}));
    JellyCannon &c = Jelly();
    scene().Destroy(*c.jellySets[0][7]);
    Frames(1);
    c.OnTapCall(At(kCentre));
    EXPECT_EQ(ActiveIn(c.jellySets[0]), 95);
    const Ref<SceneObject> piece(*c.jellySets[1][3]);
    router->ChangeStuffObject(Item("Other"));
    Frames(2);
    EXPECT_EQ(scene().FindObjectOfType<JellyCannon>(), nullptr);
    EXPECT_FALSE(piece);
}

TEST_F(Cannon, AJellyPieceThatLandsWobblesItsDrawnBodyAndSettlesBackIntoACube) {
    SceneObject &piece = world.Create("Jelly");
    piece.transform().SetPosition({0.0f, 1.5f, 0.0f});
    piece.AddComponent<BoxCollider>().size = {0.26f, 0.26f, 0.26f};
    piece.AddComponent<RigidBody>().mass = 0.5f;
    SceneObject &drawn = world.Create("Body", &piece);
    JellyWobble &wobble = piece.AddComponent<JellyWobble>();
    wobble.body = Ref<Transform>(drawn.transform());
    float most = 0.0f;
    int frames = 0;
    for (; frames < 60 && wobble.wobble == 0.0f; ++frames) Frames(1);
    ASSERT_GT(wobble.wobble, 0.0f) << "a drop of over a metre onto the floor sets it wobbling";
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        const Vector3 s = drawn.transform().localScale();
        most = std::max(most, std::fabs(s.y - 1.0f));
        EXPECT_NEAR(s.x, s.z, 1e-6f);
        if (s.y < 1.0f) {
            EXPECT_GT(s.x, 1.0f) << "squashed flat it spreads wide";
        }
    }
    EXPECT_GT(most, 0.1f) << "a wobble that shows";
    EXPECT_LT(most, 0.5f) << "not a pancake";
    Frames(120);
    EXPECT_TRUE(drawn.transform().localScale() == Vector3::one) << "still again, a cube";
    EXPECT_TRUE(piece.transform().localScale() == Vector3::one) << "only the drawing wobbled, not the collider";
}

// ---- the sonic cannon ---------------------------------------------------------------------------

class Sonic : public Cannon {
protected:
    /// A sonic cannon whose blast is a one-off burst lasting `seconds`, shot forward, reporting hits.
    Template SonicItem(float seconds = 0.4f, const Vector3 &camOffset = {0.0f, -0.3f, 0.5f}) {
        Template item = Item("Sonic", false);
        Settings(item).SelfManaged = true;
        Settings(item).damage = 1.0f;
        Settings(item).gain_coins = 2;
        SceneObject &proto = *item.prototype();
        SceneObject &blast = SceneBuilder(scene()).CreatePrototype("Blast", &proto.transform());
        ParticleSystem &ps = blast.AddComponent<ParticleSystem>();
        ps.loop = false;
        ps.playOnAwake = false;
        ps.duration = seconds;
        ps.rateOverTime = 600.0f;
        ps.startLifetime = MinMax(0.5f);
        ps.startSpeed = MinMax(25.0f);
        ps.startSize = MinMax(0.1f);
        ps.maxParticles = 400;
        ps.simulationSpace = SimulationSpace::World;
        ps.shape.angle = 4.0f;
        ps.shape.radius = 0.05f;
        ps.collision.enabled = true;
        ps.collision.collidesWith = LayerMask{LayerMask::Of(0).value | LayerMask::Of(8).value};
        ps.collision.lifetimeLoss = 1.0f;
        ps.collision.sendCollisionMessages = true;
        blast.AddComponent<BlastParticlesHit>().hitsPerDamage = 10;
        SonicCannon &c = proto.AddComponent<SonicCannon>();
        c.particles = Ref<ParticleSystem>(ps);
        c.shotSound = whoom;
        c.camOffset = camOffset;
        return item;
    }
    SonicCannon &Live() {
        SonicCannon *c = scene().FindObjectOfType<SonicCannon>();
        if (!c) throw std::runtime_error("no live sonic cannon");
        return *c;
    }
};

TEST_F(Sonic, ATapPlacesTheMuzzleAtTheCameraAimsItAlongTheRayAndBlastsOnce) {
    Begin(SonicItem());
    SonicCannon &c = Live();
    const Vector2 at{1250.0f, 420.0f};
    c.OnTapCall(At(at));
    EXPECT_LT(Vector3::Distance(c.transform().position(), camera->transform().position() + c.camOffset), 1e-5f);
    EXPECT_NEAR(Vector3::Dot(c.transform().forward(), RayThrough(at).direction), 1.0f, 1e-5f);
    EXPECT_TRUE(c.particles->isPlaying());
    EXPECT_EQ(Plays(whoom), 1);
}

TEST_F(Sonic, TapsWhileTheBlastPlaysDoNothingAndTheFirstTapAfterItFiresAgain) {
    Begin(SonicItem(0.3f));
    SonicCannon &c = Live();
    const Vector2 first{900.0f, 500.0f}, second{1500.0f, 800.0f};
    c.OnTapCall(At(first));
    Frames(1);
    c.OnTapCall(At(second));  // two quick taps: one blast
    EXPECT_EQ(Plays(whoom), 1);
    EXPECT_NEAR(Vector3::Dot(c.transform().forward(), RayThrough(first).direction), 1.0f, 1e-5f) << "still aimed at the first";
    int frames = 0;
    while (c.particles->isPlaying() && frames < 600) {
        c.OnTapCall(At(second));
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 600) << "the blast never ended";
    EXPECT_GE(frames, 0.3f * 60 - 2) << "it lasts its duration";
    EXPECT_EQ(Plays(whoom), 1) << "not one more blast while it played";
    c.OnTapCall(At(second));
    EXPECT_EQ(Plays(whoom), 2);
    EXPECT_TRUE(c.particles->isPlaying());
    EXPECT_NEAR(Vector3::Dot(c.transform().forward(), RayThrough(second).direction), 1.0f, 1e-5f);
}

TEST_F(Sonic, TheBlastPushesALooseBodyAwayAlongItWithoutPayingForIt) {
    // Straight ahead of the camera, a loose crate on layer 0.
    SceneObject &crate = world.Create("Crate");
    crate.transform().SetPosition({0.0f, 2.0f, -4.0f});
    crate.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    RigidBody &body = crate.AddComponent<RigidBody>();
    body.useGravity = false;
    body.mass = 2.0f;
    Begin(SonicItem(0.3f, {0.0f, 0.0f, 0.5f}));
    const int coins = game->Coins();
    Live().OnTapCall(At(kCentre));
    Frames(30);
    EXPECT_GT(body.velocity().z, 0.5f) << "pushed away from the camera";
    EXPECT_LT(std::fabs(body.velocity().x), 0.5f * body.velocity().z);
    EXPECT_EQ(game->Coins(), coins) << "a crate is no dummy";
}

TEST_F(Sonic, EveryTenthParticleHitOnTheDummyCostsItTheItemsDamageAndPaysTheItemsCoins) {
    Character &character = dummy->AddComponent<Character>();
    Muscle("Chest", {0.0f, 2.0f, -4.0f}, {1.2f, 1.2f, 0.4f});
    Begin(SonicItem(0.3f, {0.0f, 0.0f, 0.5f}));
    character.SetHealth(100.0f);
    const int coins = game->Coins();
    SonicCannon &c = Live();
    BlastParticlesHit &hits = *c.particles->gameObject().GetComponent<BlastParticlesHit>();
    c.OnTapCall(At(kCentre));
    for (int f = 0; f < 120 && c.particles->isPlaying(); ++f) Frames(1);
    const float lost = 100.0f - character.health();
    EXPECT_GE(lost, 3.0f) << "a blast of some 180 particles into a body part";
    EXPECT_FLOAT_EQ(lost, std::floor(lost)) << "whole damage steps only";
    EXPECT_EQ(game->Coins() - coins, 2 * static_cast<int>(lost)) << "each step pays the item's coins";
    EXPECT_GE(hits.hitCount, 0);
    EXPECT_LT(hits.hitCount, 10) << "the hits short of a step wait for the next blast";
}

// ---- faults the cannons refuse --------------------------------------------------------------------

struct CannonFault {
    const char *name;
    const char *component;  // the component's JSON, fields and all
    const char *type;
    const char *field;      // the field the fault names
};

void PrintTo(const CannonFault &c, std::ostream *os) { *os << c.name; }

class CannonFaults : public ::testing::TestWithParam<CannonFault> {
protected:
    static void WriteParts(const ScratchData &data) {
        data.Write("templates/jelly/good.json", R"({ "name": "Good", "components": [ { "type": "RigidBody" },
            { "type": "BoxCollider" }, { "type": "CollisionEffect" }, { "type": "DisableTimer" } ] })");
        data.Write("templates/jelly/bodiless.json", R"({ "name": "Bodiless", "components": [
            { "type": "BoxCollider" }, { "type": "CollisionEffect" }, { "type": "DisableTimer" } ] })");
        data.Write("templates/jelly/harmless.json", R"({ "name": "Harmless", "components": [ { "type": "RigidBody" },
            { "type": "BoxCollider" }, { "type": "DisableTimer" } ] })");
        data.Write("templates/jelly/lasting.json", R"({ "name": "Lasting", "components": [ { "type": "RigidBody" },
            { "type": "BoxCollider" }, { "type": "CollisionEffect" } ] })");
        data.Write("sounds/pop.json", R"({ "layers": [ { "kind": "noise", "duration": 0.05 } ] })");
    }
};

TEST_P(CannonFaults, AreLoadFaultsNamingTheField) {
    const CannonFault &c = GetParam();
    RegisterAllComponents();
    ScratchData data(std::string("cannon-") + c.name);
    WriteParts(data);
    Scene scene;
    LoadFaults faults;
    data.Load(scene, std::string(R"({ "name": "Cannon", "components": [ )") + c.component + R"( ], "children": [
                  { "name": "Blast", "components": [ { "type": "ParticleSystem" } ] } ] })",
              faults);
    const bool named = std::any_of(faults.begin(), faults.end(), [&](const LoadFault &f) {
        return f.component == c.type && f.field.rfind(c.field, 0) == 0;
    });
    EXPECT_TRUE(named) << ScratchData::Joined(faults);
}

#define JELLY(fields) R"({ "type": "JellyCannon", )" fields " }"
#define SONIC(fields) R"({ "type": "SonicCannon", )" fields " }"

INSTANTIATE_TEST_SUITE_P(
    Cannons, CannonFaults,
    ::testing::Values(
        CannonFault{"NoPieces", JELLY(R"("jellyPrefabs": [], "shootSound": "pop")"), "JellyCannon", "jellyPrefabs"},
        CannonFault{"NoColumns", JELLY(R"("jellyPrefabs": ["jelly/good"], "columns": 0, "shootSound": "pop")"), "JellyCannon", "columns"},
        CannonFault{"NoRows", JELLY(R"("jellyPrefabs": ["jelly/good"], "rows": 0, "shootSound": "pop")"), "JellyCannon", "rows"},
        CannonFault{"NoSheets", JELLY(R"("jellyPrefabs": ["jelly/good"], "sheets": -2, "shootSound": "pop")"), "JellyCannon", "sheets"},
        CannonFault{"NoSets", JELLY(R"("jellyPrefabs": ["jelly/good"], "maxSets": 0, "shootSound": "pop")"), "JellyCannon", "maxSets"},
        CannonFault{"PieceWithoutBody", JELLY(R"("jellyPrefabs": ["jelly/good", "jelly/bodiless"], "shootSound": "pop")"),
                    "JellyCannon", "jellyPrefabs[1]"},
        CannonFault{"PieceWithoutImpactRule", JELLY(R"("jellyPrefabs": ["jelly/harmless"], "shootSound": "pop")"),
                    "JellyCannon", "jellyPrefabs[0]"},
        CannonFault{"PieceWithoutHideTimer", JELLY(R"("jellyPrefabs": ["jelly/lasting"], "shootSound": "pop")"),
                    "JellyCannon", "jellyPrefabs[0]"},
        CannonFault{"SilentJelly", JELLY(R"("jellyPrefabs": ["jelly/good"])"), "JellyCannon", "shootSound"},
        CannonFault{"NoBlast", SONIC(R"("shotSound": "pop")"), "SonicCannon", "particles"},
        CannonFault{"SilentSonic", SONIC(R"("particles": { "ref": "Cannon/Blast", "component": "ParticleSystem" })"),
                    "SonicCannon", "shotSound"},
        CannonFault{"BlastHitWithoutParticles", R"({ "type": "BlastParticlesHit" })", "BlastParticlesHit", "particles"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CannonFaultsSound, BothCannonsWithEverythingSetLoadClean) {
    RegisterAllComponents();
    ScratchData data("cannon-sound");
    data.Write("templates/jelly/good.json", R"({ "name": "Good", "components": [ { "type": "RigidBody" },
        { "type": "BoxCollider" }, { "type": "CollisionEffect" }, { "type": "DisableTimer" } ] })");
    data.Write("sounds/pop.json", R"({ "layers": [ { "kind": "noise", "duration": 0.05 } ] })");
    Scene scene;
    LoadFaults faults;
    EXPECT_TRUE(data.Load(scene, R"({ "name": "Cannon", "components": [
            { "type": "JellyCannon", "jellyPrefabs": ["jelly/good"], "shootSound": "pop" },
            { "type": "SonicCannon", "shotSound": "pop", "particles": { "ref": "Cannon/Blast", "component": "ParticleSystem" } } ],
          "children": [ { "name": "Blast", "components": [ { "type": "ParticleSystem" }, { "type": "BlastParticlesHit" } ] } ] })",
                          faults));
    EXPECT_TRUE(faults.empty()) << ScratchData::Joined(faults);
}

}  // namespace
}  // namespace arena
