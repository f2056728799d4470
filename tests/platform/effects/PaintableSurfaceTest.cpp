// Paint on a skinned surface as its bone has posed it, a surface's own colour kept under the paint,
// the read-back of what was laid on since the stored state (texels, colour, where), the spray's way onto
// a surface it hits by a stand-in collider (a bone's, a floor's trigger), and a mat lying on the floor
// taking the paint that lands on it.
#include "platform/effects/PaintBrush.h"
#include "platform/effects/Paintable.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/geometry/Texture2D.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace arena {
namespace {

const Color kInk{0.0f, 0.2f, 1.0f, 1.0f};

/// A 2 m square (uv 0..1 over x and y) in the xy plane, skinned whole onto one bone.
class SkinnedSheet : public ::testing::Test {
protected:
    void SetUp() override {
        bone = &world.Create("Bone");
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        mesh->normals = {Vector3::back, Vector3::back, Vector3::back, Vector3::back};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        BoneWeights w;
        w.bones = {0, 0, 0, 0};
        w.weights = {1, 0, 0, 0};
        mesh->boneWeights = {w, w, w, w};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        SceneObject &o = world.Create("Skin");
        skin = &o.AddComponent<SkinnedMeshRenderer>();
        skin->mesh = mesh;
        skin->bones = {Ref<Transform>(bone->transform())};
        paint = &o.AddComponent<Paintable>();
        paint->textureSize = 64;
        world.RunFrames(1);
    }
    Color At(const Vector2 &uv) {
        Texture2D &t = *paint->texture();
        return t.GetPixel(static_cast<int>(uv.x * t.width()), static_cast<int>(uv.y * t.height()));
    }
    TestScene world;
    SceneObject *bone = nullptr;
    SkinnedMeshRenderer *skin = nullptr;
    Paintable *paint = nullptr;
};

TEST_F(SkinnedSheet, PaintLandsOnTheTexelOfTheSurfaceAsTheBoneHasMovedIt) {
    bone->transform().SetPosition({5.0f, 0.0f, 0.0f});
    bone->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    world.RunFrames(1);
    // Where the sheet's corner uv (0.75, 0.25) now is in the world: model point (0.5, -0.5) turned a
    // quarter about z and carried 5 m along x.
    const Vector3 spot = bone->transform().TransformPoint({0.5f, -0.5f, 0.0f});
    ASSERT_TRUE(paint->PaintAtPoint(spot, 0.1f, kInk));
    EXPECT_LT(At({0.75f, 0.25f}).r, 0.1f);
    EXPECT_GT(At({0.75f, 0.25f}).b, 0.9f);
    EXPECT_GT(At({0.25f, 0.25f}).r, 0.9f) << "the unmoved place of that corner stays blank";
    EXPECT_GT(At({0.75f, 0.75f}).r, 0.9f);

    Vector3 back;
    ASSERT_TRUE(paint->PointAtUv({0.75f, 0.25f}, back));
    EXPECT_LT((back - spot).magnitude(), 1e-4f);
}

TEST_F(SkinnedSheet, TheReadBackFindsWhatWasLaidOnSinceTheStoredStateAndWhere) {
    Color mean;
    Vector2 uv;
    EXPECT_EQ(paint->PaintedSinceStored(mean, uv), 0);
    ASSERT_TRUE(paint->PaintAtPoint({-0.5f, 0.5f, 0.0f}, 0.2f, kInk));  // uv (0.25, 0.75)
    const int texels = paint->PaintedSinceStored(mean, uv);
    EXPECT_GT(texels, 4);
    EXPECT_NEAR(uv.x, 0.25f, 0.02f);
    EXPECT_NEAR(uv.y, 0.75f, 0.02f);
    EXPECT_GT(mean.b, mean.r + 0.3f);
    paint->StoreState();
    EXPECT_EQ(paint->PaintedSinceStored(mean, uv), 0) << "stored: the paint is the new clean state";
}

TEST(PaintableColour, ASurfaceKeepsItsColourUnderPaintThatShowsTrue) {
    TestScene t;
    SceneObject &o = t.Create("Mat");
    MeshRenderer &r = o.AddComponent<MeshRenderer>();
    r.mesh = BuiltinMeshes::Get("plane");
    r.material.color = Color(0.7f, 0.4f, 0.2f, 1.0f);
    Paintable &p = o.AddComponent<Paintable>();
    p.textureSize = 32;
    t.RunFrames(1);
    // What is drawn is material colour × texture: before any paint it is the mat's colour as it was.
    const Color blank = p.texture()->GetPixel(5, 5);
    EXPECT_NEAR(blank.r * r.material.color.r, 0.7f, 0.01f);
    EXPECT_NEAR(blank.g * r.material.color.g, 0.4f, 0.01f);
    EXPECT_NEAR(blank.b * r.material.color.b, 0.2f, 0.01f);
    ASSERT_TRUE(p.PaintAtUv({0.5f, 0.5f}, 4.0f, kInk));
    const Color painted = p.texture()->GetPixel(16, 16);
    EXPECT_NEAR(painted.b * r.material.color.b, 1.0f, 0.01f) << "blue paint on the orange mat is blue";
    EXPECT_NEAR(painted.r * r.material.color.r, 0.0f, 0.01f);
}

/// A brush 1 m in front of a collider standing in for a painted surface it has no renderer of its own for.
struct StandIn {
    const char *name;
    bool trigger;
    bool hitTriggers;
    bool paintableOnRoot;  // the painted surface is another object below the collider's root
    bool expectPaint;
};

class PaintBrushStandIn : public ::testing::TestWithParam<StandIn> {};

TEST_P(PaintBrushStandIn, PaintsTheSurfaceBelowTheRootOfWhatItHits) {
    const StandIn &c = GetParam();
    TestScene t;
    SceneObject &root = t.Create("Root");
    SceneObject &part = t.Create("Part", &root);
    BoxCollider &box = part.AddComponent<BoxCollider>();
    box.size = {2.0f, 2.0f, 0.1f};
    box.isTrigger = c.trigger;
    SceneObject &surface = t.Create("Surface", c.paintableOnRoot ? &root : nullptr);
    surface.AddComponent<MeshRenderer>().mesh = BuiltinMeshes::Get("quad");
    Paintable &p = surface.AddComponent<Paintable>();
    p.textureSize = 32;
    SceneObject &nozzle = t.Create("Nozzle");
    nozzle.transform().SetPosition({0.0f, 0.0f, -1.0f});
    PaintBrush &brush = nozzle.AddComponent<PaintBrush>();
    brush.maxDistance = 2.0f;
    brush.color = kInk;
    brush.hitTriggers = c.hitTriggers;
    t.RunFrames(1);
    EXPECT_EQ(brush.Spray(), c.expectPaint);
    Color mean;
    Vector2 uv;
    EXPECT_EQ(p.PaintedSinceStored(mean, uv) > 0, c.expectPaint);
}

const StandIn kStandIns[] = {
    {"ABoneOfTheRagdoll", false, false, true, true},
    {"AFloorsTrigger", true, true, true, true},
    {"ATriggerTheBrushLooksThrough", true, false, true, false},
    {"ASurfaceOfAnotherObject", false, false, false, false},
};
INSTANTIATE_TEST_SUITE_P(Hits, PaintBrushStandIn, ::testing::ValuesIn(kStandIns),
                         [](const auto &info) { return std::string(info.param.name); });

struct OverlayCase {
    const char *name;
    float x;          // where along the floor the brush sprays; the mat covers -1..1
    bool onMat;
};

void PrintTo(const OverlayCase &c, std::ostream *os) { *os << c.name; }

class FloorOverlay : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(FloorOverlay, PaintOnTheFloorWithinTheMatLandsOnTheMat) {
    const OverlayCase &c = GetParam();
    TestScene t;
    SceneObject &floor = t.Create("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.transform().SetLocalScale({10.0f, 1.0f, 10.0f});
    floor.AddComponent<BoxCollider>();
    floor.AddComponent<MeshRenderer>().mesh = BuiltinMeshes::Get("box");
    Paintable &under = floor.AddComponent<Paintable>();
    under.textureSize = 64;
    SceneObject &mat = t.Create("Mat");  // a 2 m plane 1 cm over the floor, no collider of its own
    mat.transform().SetPosition({0.0f, 0.01f, 0.0f});
    mat.transform().SetLocalScale({0.2f, 1.0f, 0.2f});
    mat.AddComponent<MeshRenderer>().mesh = BuiltinMeshes::Get("plane");
    Paintable &top = mat.AddComponent<Paintable>();
    top.textureSize = 64;
    under.overlay = top;
    SceneObject &nozzle = t.Create("Nozzle");
    nozzle.transform().SetPosition({c.x, 0.5f, 0.0f});
    nozzle.transform().LookAt({c.x, 0.0f, 0.0f});
    PaintBrush &brush = nozzle.AddComponent<PaintBrush>();
    brush.maxDistance = 1.0f;
    brush.color = kInk;
    t.RunFrames(1);
    Color mean;
    Vector2 uv;
    EXPECT_EQ(top.PaintedSinceStored(mean, uv) > 0, c.onMat);
    EXPECT_EQ(under.PaintedSinceStored(mean, uv) > 0, !c.onMat);
    if (c.onMat) {
        EXPECT_NEAR(uv.x, 0.5f + c.x / 2.0f, 0.03f) << "where the brush points on the mat";
    }
}

const OverlayCase kOverlays[] = {
    {"InsideTheMat", 0.5f, true},
    {"BesideTheMat", 2.0f, false},
};
INSTANTIATE_TEST_SUITE_P(Floor, FloorOverlay, ::testing::ValuesIn(kOverlays),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
