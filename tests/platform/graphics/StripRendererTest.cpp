// The ribbon a strip becomes: as wide as asked, flat toward the viewer, tapering and fading along.
#include "platform/graphics/StripRenderer.h"

#include "platform/math/MathExpect.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace arena {
namespace {

class StripTest : public ::testing::Test {
protected:
    void SetUp() override { strip = &world.CreateWith<StripRenderer>("Bolt"); }
    TestScene world;
    StripRenderer *strip = nullptr;
    std::vector<StripRenderer::Vertex> ribbon;
};

TEST_F(StripTest, CornersSitHalfAWidthEitherSideAcrossTheView) {
    strip->points = {{0, 0, 5}, {0, 1, 5.5f}, {0.3f, 2, 5}, {0, 3, 5}};
    strip->width = 0.2f;
    const Vector3 viewer(0, 1.5f, -3);
    strip->BuildRibbon(viewer, ribbon);
    ASSERT_EQ(ribbon.size(), 8u);
    for (size_t i = 0; i < strip->points.size(); ++i) {
        const Vector3 &p = strip->points[i];
        const Vector3 a = ribbon[2 * i].position, b = ribbon[2 * i + 1].position;
        EXPECT_TRUE(VectorNear((a + b) * 0.5f, p, 1e-5f));
        EXPECT_NEAR((b - a).magnitude(), 0.2f, 1e-5f);
        // Flat toward the viewer: the corners are side by side, not one behind the other.
        EXPECT_NEAR(Vector3::Dot((b - a).normalized(), (viewer - p).normalized()), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(ribbon[2 * i].uv.y, 0.0f);
        EXPECT_FLOAT_EQ(ribbon[2 * i + 1].uv.y, 1.0f);
    }
    // One side stays one side: no twist between neighbouring points.
    for (size_t i = 0; i + 1 < strip->points.size(); ++i) {
        const Vector3 s0 = ribbon[2 * i + 1].position - ribbon[2 * i].position;
        const Vector3 s1 = ribbon[2 * i + 3].position - ribbon[2 * i + 2].position;
        EXPECT_GT(Vector3::Dot(s0, s1), 0.0f) << "between points " << i << " and " << i + 1;
    }
}

TEST_F(StripTest, TapersAndFadesFromStartToEnd) {
    strip->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    strip->width = 0.4f;
    strip->endWidth = 0.0f;
    strip->color = Color(1, 1, 1, 1);
    strip->endColor = Color(0, 0, 1, 0);
    strip->BuildRibbon(Vector3(1, 5, 0), ribbon);
    ASSERT_EQ(ribbon.size(), 6u);
    EXPECT_NEAR((ribbon[1].position - ribbon[0].position).magnitude(), 0.4f, 1e-5f);
    EXPECT_NEAR((ribbon[3].position - ribbon[2].position).magnitude(), 0.2f, 1e-5f);
    EXPECT_NEAR((ribbon[5].position - ribbon[4].position).magnitude(), 0.0f, 1e-5f);
    EXPECT_EQ(ribbon[2].color, Color(0.5f, 0.5f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(ribbon[4].uv.x, 1.0f);
}

TEST_F(StripTest, FewerThanTwoPointsDrawNothingAndBuffersAreReused) {
    strip->points = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    strip->BuildRibbon(Vector3(0, 1, -5), ribbon);
    const auto *data = ribbon.data();
    strip->points = {{0, 0, 0}, {0, 1, 0}};
    strip->BuildRibbon(Vector3(0, 1, -5), ribbon);
    EXPECT_EQ(ribbon.size(), 4u);
    EXPECT_EQ(ribbon.data(), data);
    strip->points = {{0, 0, 0}};
    strip->BuildRibbon(Vector3(0, 1, -5), ribbon);
    EXPECT_TRUE(ribbon.empty());
}

TEST_F(StripTest, SeenEndOnKeepsAWidth) {
    // The middle segment points straight at the viewer; its corners must not collapse or go NaN.
    strip->points = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 3}};
    strip->BuildRibbon(Vector3(0, 0, -10), ribbon);
    for (const auto &v : ribbon) EXPECT_TRUE(IsFinite(v.position));
    EXPECT_NEAR((ribbon[3].position - ribbon[2].position).magnitude(), strip->width, 1e-5f);
}

}  // namespace
}  // namespace arena
