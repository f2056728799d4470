// Paint on arena surfaces: a world point finds its texel through the object's pose and the mesh's uv,
// the disc's size follows the surface's real size, and stored states come back exactly on Undo.
#include "platform/effects/Paintable.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/geometry/Texture2D.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/MeshRenderer.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace arena {
namespace {

// Paints planes and quads in a TestScene and reads the texels back to check where paint lands, how
// large it is, whose texture it changes and what Undo restores. Surface builds each object with
// its pose, mesh and Paintable, using kWall as the base colour, so a texel that still reads kWall
// counts as unpainted. The point tests go from a local point through the object's pose to the
// world and then look at the expected uv. The undo tests compare whole pixel arrays, so a state
// must return byte for byte.
const Color kWall{0.8f, 0.8f, 0.8f, 1.0f};

// Sets the base colour before anyone asks for the texture or paints. The returned reference
// belongs to the scene in t and must not outlive it.
Paintable &Surface(TestScene &t, const std::string &mesh, const Vector3 &at = Vector3::zero,
                   const Vector3 &euler = Vector3::zero, const Vector3 &scale = Vector3::one) {
    SceneObject &o = t.Create(mesh);
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    o.AddComponent<MeshRenderer>().mesh = BuiltinMeshes::Get(mesh);
    Paintable &p = o.AddComponent<Paintable>();
    p.baseColor = kWall;
    return p;
}

// Allows one step of an 8-bit channel, since 1 / 255 is below the limit and 2 / 255 is above it.
// Alpha is not compared.
bool Near(const Color &a, const Color &b) {
    const float e = 1.5f / 255.0f;
    return std::fabs(a.r - b.r) < e && std::fabs(a.g - b.g) < e && std::fabs(a.b - b.b) < e;
}

// Truncates to the texel holding the uv: 0.7 * 256 = 179.2 gives 179. A uv of 1 would land one
// past the last texel, so callers stay below it.
Color At(Texture2D &tex, const Vector2 &uv) {
    return tex.GetPixel(static_cast<int>(uv.x * static_cast<float>(tex.width())),
                        static_cast<int>(uv.y * static_cast<float>(tex.height())));
}

struct Hit {
    const char *mesh;
    Vector3 position, euler, scale;
    Vector3 local;     // the point on the mesh, in its own space
    Vector3 lift;      // world offset of the painted point off the surface
    // For the plane, local x = 2 gives 2 / 10 + 0.5 = 0.7; for the quad, 0.25 + 0.5 = 0.75. Pose
    // and scale do not change it.
    Vector2 uv;        // where that point is in the texture
    // Includes the scale: the 10 m plane at scale 0.5 is 5 m wide.
    float metresWide;  // the mesh's extent along u in the world
};

class PaintAtPoint : public ::testing::TestWithParam<Hit> {};

TEST_P(PaintAtPoint, ColoursTheTexelUnderThePointOnlyWithinTheRadius) {
    const Hit &h = GetParam();
    TestScene t;
    Paintable &p = Surface(t, h.mesh, h.position, h.euler, h.scale);
    Texture2D &tex = *p.texture();
    ASSERT_EQ(tex.width(), p.textureSize);
    const std::uint32_t before = tex.version();

    const float radius = 0.05f * h.metresWide;  // 5 % of the width: 12.8 texels on 256
    const Vector3 world = p.transform().TransformPoint(h.local) + h.lift;
    ASSERT_TRUE(p.PaintAtPoint(world, radius, Color::red));
    EXPECT_GT(tex.version(), before) << "the upload must be told";

    // Comes to 0.05 in every case, so the probes below sit at the same texel distances: 0.4 of it
    // is about 5 texels, and 1.15 is about 14.7, just outside the 12.8 of the disc.
    const float r = radius / h.metresWide;  // in uv
    EXPECT_TRUE(Near(At(tex, h.uv), Color::red));
    EXPECT_TRUE(Near(At(tex, h.uv + Vector2(r * 0.4f, 0.0f)), Color::red)) << "the disc is solid inside";
    EXPECT_TRUE(Near(At(tex, h.uv + Vector2(0.0f, -r * 0.4f)), Color::red));
    EXPECT_TRUE(Near(At(tex, h.uv + Vector2(r * 1.15f, 0.0f)), kWall)) << "metres became too many texels";
    EXPECT_TRUE(Near(At(tex, h.uv + Vector2(0.0f, r * 1.15f)), kWall));
    // Looks half a texture away, wrapped to stay below 1: 0.7 + 0.5 becomes 0.2.
    EXPECT_TRUE(Near(At(tex, Vector2(std::fmod(h.uv.x + 0.5f, 1.0f), h.uv.y)), kWall)) << "far texels untouched";
}

// The plane is 10 m with u along local x and v along local z; the quad is 1 m with u along x, v along y.
INSTANTIATE_TEST_SUITE_P(
    Paint, PaintAtPoint,
    ::testing::Values(Hit{"plane", {}, {}, Vector3::one, {2.0f, 0.0f, -3.0f}, {}, {0.7f, 0.2f}, 10.0f},
                      Hit{"plane", {}, {}, Vector3::one, {-1.0f, 0.0f, 2.5f}, {0.0f, 0.3f, 0.0f}, {0.4f, 0.75f}, 10.0f},
                      Hit{"plane", {2.0f, 1.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {2.0f, 0.0f, -3.0f},
                          {}, {0.7f, 0.2f}, 5.0f},
                      Hit{"quad", {0.0f, 1.0f, 4.0f}, {0.0f, 180.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, {0.25f, -0.2f, 0.0f},
                          {0.0f, 0.0f, 0.1f}, {0.75f, 0.3f}, 2.0f}));

TEST(Paintable, CopiesAMaterialTextureAndLeavesTheSharedOneClean) {
    TestScene t;
    auto shared = std::make_shared<Texture2D>(64, 64, Color::blue);
    SceneObject &a = t.Create("A"), &b = t.Create("B");
    for (SceneObject *o : {&a, &b}) {
        MeshRenderer &r = o->AddComponent<MeshRenderer>();
        r.mesh = BuiltinMeshes::Get("quad");
        // Both quads hold the same texture pointer, so painting in place on one would show on the
        // other.
        r.material.texture = shared;
    }
    Paintable &pa = a.AddComponent<Paintable>();
    ASSERT_TRUE(pa.PaintAtUv({0.5f, 0.5f}, 4.0f, Color::yellow));
    EXPECT_TRUE(Near(pa.texture()->GetPixel(32, 32), Color::yellow));
    EXPECT_NE(a.GetComponent<MeshRenderer>()->material.texture, shared);
    EXPECT_TRUE(Near(shared->GetPixel(32, 32), Color::blue)) << "the other quad shares it";
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->material.texture, shared);
}

TEST(Paintable, UndoReturnsExactlyToTheLastStoredState) {
    TestScene t;
    Paintable &p = Surface(t, "plane");
    // The reference is kept for the whole test, so Undo has to restore the pixels inside this
    // texture rather than swap in another one.
    Texture2D &tex = *p.texture();
    const std::vector<std::uint8_t> blank = tex.pixels();

    p.PaintAtPoint({1.0f, 0.0f, 1.0f}, 0.6f, Color::green);
    p.Undo();
    EXPECT_EQ(tex.pixels(), blank) << "before any StoreState, Undo wipes to the fresh surface";

    p.PaintAtPoint({1.0f, 0.0f, 1.0f}, 0.6f, Color::green);
    p.StoreState();
    const std::vector<std::uint8_t> stored = tex.pixels();
    const std::uint32_t version = tex.version();
    // Two strokes through both painting calls, one of them half transparent, must both go with a
    // single Undo.
    p.PaintAtPoint({1.3f, 0.0f, 1.2f}, 0.8f, Color(0.2f, 0.1f, 0.9f, 0.5f));
    p.PaintAtUv({0.1f, 0.9f}, 20.0f, Color::black);
    ASSERT_NE(tex.pixels(), stored);
    p.Undo();
    EXPECT_EQ(tex.pixels(), stored);
    // The version keeps rising and is not restored along with the pixels.
    EXPECT_GT(tex.version(), version);
    p.Undo();
    EXPECT_EQ(tex.pixels(), stored) << "Undo goes back to the stored state, not one step further";
}

TEST(Paintable, StoreAllAndUndoAllReachEveryPaintableInTheScene) {
    TestScene t;
    Paintable &floor = Surface(t, "plane");
    Paintable &wall = Surface(t, "quad", {0.0f, 1.0f, 5.0f});
    // Only the floor is painted before StoreAll, so the wall's stored state is its bare surface.
    floor.PaintAtUv({0.2f, 0.2f}, 6.0f, Color::red);
    Paintable::StoreAll(t.scene());
    const auto floorStored = floor.texture()->pixels(), wallStored = wall.texture()->pixels();

    floor.PaintAtUv({0.8f, 0.8f}, 6.0f, Color::green);
    wall.PaintAtUv({0.5f, 0.5f}, 6.0f, Color::green);
    Paintable::UndoAll(t.scene());
    EXPECT_EQ(floor.texture()->pixels(), floorStored);
    EXPECT_EQ(wall.texture()->pixels(), wallStored);
    // uv 0.2 on 256 texels is 51.2, hence texel 51.
    EXPECT_TRUE(Near(floor.texture()->GetPixel(51, 51), Color::red)) << "the stored paint stays";
}

}  // namespace
}  // namespace arena
