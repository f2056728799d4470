// Particle collision behaviours that need no dummy: lit cells on a target, body-part emission rates that
// follow the hits, skin effects that replace each other, and the scene-data faults of them all.
#include "app/HeadlessRunner.h"
#include "impact/DisableTimer.h"
#include "items/particles/ParticleCells.h"
#include "items/particles/ParticlesAttachPuppet.h"
#include "items/particles/ParticlesBoneMask.h"
#include "items/particles/ParticlesShooter.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ProceduralMeshes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "support/ScratchData.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace arena {
namespace {

/// A stream from `from` straight at `to`: thin particles that die where they strike and report it.
ParticleSystem &Stream(TestScene &world, const Vector3 &from, const Vector3 &to, float rate = 60.0f) {
    SceneObject &o = world.Create("Stream");
    o.SetActive(false);
    o.transform().SetPosition(from);
    o.transform().SetRotation(Quaternion::LookRotation(to - from));
    ParticleSystem &ps = o.AddComponent<ParticleSystem>();
    ps.rateOverTime = rate;
    ps.startSpeed = MinMax(12.0f);
    ps.startLifetime = MinMax(1.0f);
    ps.startSize = MinMax(0.02f);
    ps.shape.angle = 0.0f;
    ps.shape.radius = 0.0f;
    ps.simulationSpace = SimulationSpace::World;
    ps.collision.enabled = true;
    ps.collision.lifetimeLoss = 1.0f;
    ps.collision.sendCollisionMessages = true;
    o.SetActive(true);
    return ps;
}

// ---- lit cells ------------------------------------------------------------------------------------

class CellTarget : public ::testing::Test {
protected:
    void SetUp() override {
        target = &world.StaticBox("Target", {0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 0.2f});
        root = &world.Create("Cells", target).transform();
        // A 2 x 2 grid just in front of the face the streams strike.
        for (int i = 0; i < 4; ++i) {
            SceneObject &cell = world.Create("Cell" + std::to_string(i), &root->gameObject());
            cell.transform().SetLocalPosition({i % 2 == 0 ? -0.5f : 0.5f, i < 2 ? -0.5f : 0.5f, -0.11f});
        }
        cells = &target->AddComponent<ParticleCells>();
        cells->rootCells = *root;
        world.RunFrames(1);
    }
    ParticleSystem &Shoot(const Vector3 &at) {
        ParticleSystem &ps = Stream(world, {at.x, at.y, 0.0f}, at);
        ParticlesShooter &shooter = ps.gameObject().AddComponent<ParticlesShooter>();
        shooter.meshToCell = std::make_shared<const Mesh>(ProceduralMeshes::Box({0.2f, 0.2f, 0.02f}));
        shooter.cellMaterial.color = Color(1.0f, 0.5f, 0.0f);
        return ps;
    }
    SceneObject &Cell(int i) { return root->GetChild(i)->gameObject(); }
    std::vector<bool> Lit() {
        std::vector<bool> out;
        for (int i = 0; i < root->childCount(); ++i) out.push_back(Cell(i).activeSelf());
        return out;
    }

    TestScene world;
    SceneObject *target = nullptr;
    Transform *root = nullptr;
    ParticleCells *cells = nullptr;
};

TEST_F(CellTarget, CellsStartDarkEachWithItsOwnTimer) {
    ASSERT_EQ(cells->cells.size(), 4u);
    EXPECT_EQ(Lit(), std::vector<bool>(4, false));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(Cell(i).GetComponent<DisableTimer>(), nullptr);
        EXPECT_EQ(cells->cells[static_cast<size_t>(i)].initLocPos, Cell(i).transform().localPosition());
    }
}

TEST_F(CellTarget, ClosestCellIsTheNearestStartPlaceWhereverTheCellNowIs) {
    // Lit cells wander a little; the search goes by where each began.
    Cell(3).transform().SetLocalPosition({-0.5f, -0.5f, -0.11f});
    ParticleCell *c = cells->GetClosestCell(target->transform().TransformPoint({0.45f, 0.4f, -0.1f}));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cellTransform.Get(), &Cell(3).transform());
    c = cells->GetClosestCell(target->transform().TransformPoint({-0.4f, -0.6f, -0.1f}));
    EXPECT_EQ(c->cellTransform.Get(), &Cell(0).transform());
}

TEST_F(CellTarget, AStreamLightsTheCellItStrikesWhichStaysLitTwelveSecondsAfterTheLastHit) {
    ParticleSystem &ps = Shoot({0.5f, 1.5f, 5.0f});  // in front of cell 3
    world.RunSeconds(0.5f);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, true}));
    const MeshRenderer *shown = Cell(3).GetComponent<MeshRenderer>();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->mesh, nullptr);
    EXPECT_EQ(shown->material.color, Color(1.0f, 0.5f, 0.0f));
    const Vector3 off = Cell(3).transform().localPosition() - Vector3(0.5f, 0.5f, -0.11f);
    for (float d : {off.x, off.y, off.z}) EXPECT_LE(std::abs(d), ParticlesShooter::kJitter + 1e-5f);

    // Still struck at 3 s, so the countdown starts over; then the stream stops.
    world.RunSeconds(2.5f);
    ps.Stop();
    world.RunSeconds(11.5f);
    EXPECT_TRUE(Cell(3).activeSelf()) << "went out before 12 s had passed since the last hit";
    world.RunSeconds(1.0f);
    EXPECT_FALSE(Cell(3).activeSelf());
}

TEST_F(CellTarget, AnObjectWithoutCellsLightsNothingAndBreaksNothing) {
    SceneObject &plain = world.StaticBox("Plain", {3.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 0.2f});
    ParticleSystem &ps = Shoot({3.0f, 1.0f, 5.0f});
    world.RunSeconds(0.5f);
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_EQ(plain.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(Lit(), std::vector<bool>(4, false));
}

// ---- body-part emission ---------------------------------------------------------------------------

struct RateCase {
    const char *name;
    int collisions;   // in one window
    float multiplier;
    int maxRatio;
    float rate;       // particles/s after the window
};

const RateCase kRates[] = {
    {"NoHitsNoEmission", 0, 1.0f, 80, 0.0f},
    {"ThreeHitsFifteen", 3, 1.0f, 80, 15.0f},
    {"TwentyHitsCappedAtEighty", 20, 1.0f, 80, 80.0f},
    {"MultiplierScales", 3, 2.0f, 80, 30.0f},
    {"LowerCap", 3, 1.0f, 10, 10.0f},
};

class RateWindows : public ::testing::TestWithParam<RateCase> {
protected:
    TestScene world;
};

TEST_P(RateWindows, EmissionFollowsTheHitsOfTheLastWindow) {
    const RateCase &c = GetParam();
    SceneObject &part = world.Create("Head");
    ParticlesBoneMask &mask = part.AddComponent<ParticlesBoneMask>();
    mask.multiplier = c.multiplier;
    mask.maxRatio = c.maxRatio;
    ParticleSystem &effect = world.CreateWith<ParticleSystem>("BHHead");
    effect.rateOverTime = 33.0f;
    mask.particles = effect;
    world.RunFrames(1);

    for (int i = 0; i < c.collisions; ++i) mask.OnParticleCollision(part);
    EXPECT_FLOAT_EQ(effect.rateOverTime, 33.0f) << "the rate changes only at the end of a window";
    world.RunFrames(12);  // 0.2 s and one frame past it
    EXPECT_FLOAT_EQ(effect.rateOverTime, c.rate);
    EXPECT_EQ(mask.collCounter, 0);

    // A window without hits stops the part emitting.
    world.RunFrames(13);
    EXPECT_FLOAT_EQ(effect.rateOverTime, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Masks, RateWindows, ::testing::ValuesIn(kRates),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- skin effects ---------------------------------------------------------------------------------

class SkinEffects : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject &skin = world.Create("Skin");
        skin.tag = "DummyMesh";
        mesh = &skin.AddComponent<SkinnedMeshRenderer>();
        SceneObject &proto = SceneBuilder(world.scene()).CreatePrototype("Burning", nullptr);
        ParticleSystem &ps = proto.AddComponent<ParticleSystem>();
        ps.startDelay = 2.0f;
        ps.rateOverTime = 60.0f;
        ps.shape.type = ParticleShapeType::Sphere;  // emits whatever the skin is, so the delay shows
        attach = &proto.AddComponent<ParticlesAttachPuppet>();
        effect = Template{"fx/burning", Ref<SceneObject>(proto)};
    }
    SceneObject &Apply() {
        SceneObject &copy = world.scene().Instantiate(effect);
        world.RunFrames(1);
        return copy;
    }

    TestScene world;
    SkinnedMeshRenderer *mesh = nullptr;
    ParticlesAttachPuppet *attach = nullptr;
    Template effect;
};

TEST_F(SkinEffects, ACopyTakesItsTemplatesNameAndEmitsFromTheSkinAfterTheDelay) {
    SceneObject &first = Apply();
    EXPECT_EQ(first.name, "Burning");
    ParticleSystem &ps = *first.GetComponent<ParticleSystem>();
    EXPECT_EQ(ps.surfaceSource(), mesh);
    world.RunSeconds(1.0f);
    EXPECT_EQ(ps.particleCount(), 0) << "the template's start delay holds for a first copy";
}

TEST_F(SkinEffects, ASecondCopyReplacesTheFirstAndStartsWithoutDelay) {
    Ref<SceneObject> first = Apply();
    world.RunSeconds(0.5f);
    Ref<SceneObject> second = Apply();
    world.RunFrames(6);
    EXPECT_FALSE(first) << "the earlier copy should be gone";
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "Burning");
    ParticleSystem &ps = *second->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps.startDelay, 0.0f);
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_EQ(ps.surfaceSource(), mesh);
}

TEST_F(SkinEffects, WithoutReplacingBothCopiesStay) {
    attach->replaceParticles = false;
    Ref<SceneObject> first = Apply();
    Ref<SceneObject> second = Apply();
    world.RunFrames(2);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_FLOAT_EQ(second->GetComponent<ParticleSystem>()->startDelay, 2.0f);
}

// ---- scene data -----------------------------------------------------------------------------------

struct DataFault {
    const char *name;
    const char *object;
    const char *component;
    const char *field;
};

const DataFault kFaults[] = {
    {"CoinsWithoutSystem", R"({ "name": "O", "components": [ { "type": "ParticlesDamageGainCoins" } ] })",
     "ParticlesDamageGainCoins", ""},
    {"UnpinWithoutSystem", R"({ "name": "O", "components": [ { "type": "ParticlesUnpin" } ] })", "ParticlesUnpin", ""},
    {"UnpinOnASystemThatNeverReports", R"({ "name": "O", "components": [
        { "type": "ParticleSystem", "collision": { "enabled": true } }, { "type": "ParticlesUnpin" } ] })",
     "ParticlesUnpin", ""},
    {"AtBoneWithoutSystem", R"({ "name": "O", "components": [
        { "type": "ParticlesAtBone", "particlePrefab": { "template": "fx/stick" } } ] })", "ParticlesAtBone", ""},
    {"AtBoneWithoutPrefab", R"({ "name": "O", "components": [
        { "type": "ParticleSystem", "collision": { "enabled": true, "sendCollisionMessages": true } },
        { "type": "ParticlesAtBone" } ] })", "ParticlesAtBone", "particlePrefab"},
    {"AtBonePrefabThatCannotFollow", R"({ "name": "O", "components": [
        { "type": "ParticleSystem", "collision": { "enabled": true, "sendCollisionMessages": true } },
        { "type": "ParticlesAtBone", "particlePrefab": { "template": "fx/plain" } } ] })", "ParticlesAtBone",
     "particlePrefab"},
    {"ShooterWithoutSystem", R"({ "name": "O", "components": [
        { "type": "ParticlesShooter", "meshToCell": { "builtin": "box" } } ] })", "ParticlesShooter", ""},
    {"CellsWithoutCells", R"({ "name": "O", "components": [ { "type": "ParticleCells", "rootCells": { "ref": "Root" } } ],
        "children": [ { "name": "Root" } ] })", "ParticleCells", "rootCells"},
    {"CellsWithoutRoot", R"({ "name": "O", "components": [ { "type": "ParticleCells" } ] })", "ParticleCells",
     "rootCells"},
    {"SkinEffectWithoutSystem", R"({ "name": "O", "components": [ { "type": "ParticlesAttachPuppet" } ] })",
     "ParticlesAttachPuppet", ""},
    {"SkinFlamesWithoutSystem", R"({ "name": "O", "components": [
        { "type": "ParticlesSkinEffect", "effect": { "template": "fx/skin" } } ] })", "ParticlesSkinEffect", ""},
    {"SkinFlamesFromAnEffectOffTheSkin", R"({ "name": "O", "components": [
        { "type": "ParticleSystem", "collision": { "enabled": true, "sendCollisionMessages": true } },
        { "type": "ParticlesSkinEffect", "effect": { "template": "fx/plain" } } ] })", "ParticlesSkinEffect",
     "effect"},
    {"BiohazardWithShortName", R"({ "name": "O", "components": [ { "type": "Biohazard", "particleBones": [
        { "ref": "H", "component": "ParticleSystem" } ] } ],
        "children": [ { "name": "H", "components": [ { "type": "ParticleSystem" } ] } ] })", "Biohazard",
     "particleBones[0]"},
};

void PrintTo(const DataFault &c, std::ostream *os) { *os << c.name; }

class ParticleDataFaults : public ::testing::TestWithParam<DataFault> {
protected:
    void SetUp() override {
        RegisterAllComponents();
        data.Write("templates/fx/stick.json", R"({ "name": "Stick", "active": false,
            "components": [ { "type": "ClosestColliderPoint" } ] })");
        data.Write("templates/fx/plain.json", R"({ "name": "Plain", "active": false })");
        data.Write("templates/fx/skin.json", R"({ "name": "Skin", "components": [
            { "type": "ParticlesAttachPuppet" }, { "type": "ParticleSystem", "shape": { "type": "MeshSurface" } } ] })");
    }
    ScratchData data{"particles"};
    TestScene world;
    LoadFaults faults;
};

TEST_P(ParticleDataFaults, AreRefusedOnTheComponentAndField) {
    const DataFault &c = GetParam();
    EXPECT_FALSE(data.Load(world.scene(), c.object, faults));
    EXPECT_TRUE(ScratchData::Names(faults, c.component, c.field)) << ScratchData::Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Particles, ParticleDataFaults, ::testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ParticleDataFaults, TheMendedFormsLoad) {
    const char *sound = R"({ "name": "O", "components": [
        { "type": "ParticleSystem", "collision": { "enabled": true, "sendCollisionMessages": true } },
        { "type": "ParticlesDamageGainCoins" }, { "type": "ParticlesUnpin" },
        { "type": "ParticlesAtBone", "particlePrefab": { "template": "fx/stick" } },
        { "type": "ParticlesShooter", "meshToCell": { "builtin": "box" } },
        { "type": "ParticleCells", "rootCells": { "ref": "Root" } } ],
        "children": [ { "name": "Root", "children": [ { "name": "Cell" } ] } ] })";
    EXPECT_TRUE(data.Load(world.scene(), sound, faults)) << ScratchData::Joined(faults);
}

}  // namespace
}  // namespace arena
