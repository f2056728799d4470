// The spray can's nozzle: a real ray along its +z finds the painted plane's collider and paints the
// texel under the hit, only while enabled and within reach, and only on Paintables.
#include "platform/effects/PaintBrush.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/effects/Paintable.h"
#include "platform/geometry/Texture2D.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {
namespace {

struct Spray {
    const char *name;
    bool enabled;
    float maxDistance;
    bool paintable;  // the plane carries a Paintable
    bool expectPaint;
};

class PaintBrushSpray : public ::testing::TestWithParam<Spray> {};

TEST_P(PaintBrushSpray, PaintsWhereItsRayHitsThePlane) {
    const Spray &c = GetParam();
    TestScene t;
    SceneObject &floor = t.Create("Floor");
    MeshRenderer &r = floor.AddComponent<MeshRenderer>();
    r.mesh = BuiltinMeshes::Get("plane");  // 10 m, uv = local x, z / 10 + 0.5
    BoxCollider &box = floor.AddComponent<BoxCollider>();
    box.size = {10.0f, 0.1f, 10.0f};
    box.center = {0.0f, -0.05f, 0.0f};  // top face on the mesh
    Paintable *paint = c.paintable ? &floor.AddComponent<Paintable>() : nullptr;
    if (paint) paint->baseColor = Color::white;
    Texture2D &tex = r.UniqueTexture(256, 256, Color::white);  // the Paintable's, or one to watch anyway
    const auto blank = tex.pixels();

    SceneObject &can = t.Create("Nozzle");
    can.transform().SetPosition({2.0f, 0.4f, -1.0f});
    can.transform().LookAt({2.5f, 0.0f, -1.0f});  // slanted: the hit is at x = 2.5, not under the nozzle
    PaintBrush &brush = can.AddComponent<PaintBrush>();
    brush.radius = 0.2f;
    brush.color = Color::magenta;
    brush.maxDistance = c.maxDistance;
    brush.SetEnabled(c.enabled);
    t.RunFrames(2);

    const Color hit = tex.GetPixel(static_cast<int>(0.75f * 256), static_cast<int>(0.4f * 256));
    const Color below = tex.GetPixel(static_cast<int>(0.70f * 256), static_cast<int>(0.4f * 256));
    if (c.expectPaint) {
        EXPECT_NEAR(hit.r, 1.0f, 0.01f);
        EXPECT_NEAR(hit.g, 0.0f, 0.01f);
        EXPECT_NEAR(below.g, 1.0f, 0.01f) << "0.5 m off the hit is outside the 0.2 m spray";
    } else {
        EXPECT_EQ(tex.pixels(), blank);
    }
}

// The slanted ray meets the floor after sqrt(0.5² + 0.4²) = 0.64 m.
INSTANTIATE_TEST_SUITE_P(PaintBrush, PaintBrushSpray,
                         ::testing::Values(Spray{"Reaches", true, 1.0f, true, true},
                                           Spray{"Disabled", false, 1.0f, true, false},
                                           Spray{"OutOfReach", true, 0.6f, true, false},
                                           Spray{"NotPaintable", true, 1.0f, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
