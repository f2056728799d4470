/*
 * Exercises an axis-aligned box built from a center and a full size: ray hits, containment,
 * growth, overlap and closest point. The ray tests run one body over a table of named cases, and
 * the others loop over local tables or grow one box step by step. Faces count as part of the box
 * throughout, so touching is a hit and a box with zero thickness can still contain points.
 */
#include "platform/math/Bounds.h"

#include "platform/math/MathExpect.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace arena {
namespace {

struct RayCase {
    const char *name;
    Ray ray;
    bool hit;
    float distance;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the case in
// failure messages.
void PrintTo(const RayCase &c, std::ostream *os) { *os << c.name << ' ' << c.ray; }

class BoundsRayTest : public ::testing::TestWithParam<RayCase> {
protected:
    // x 0..4, y -1..1, z 2..8.
    const Bounds m_box{Vector3(2, 0, 5), Vector3(4, 2, 6)};
};

TEST_P(BoundsRayTest, SlabTest) {
    const RayCase c = GetParam();
    // A start value that no case expects: the misses expect 0, so the call has to write the
    // distance even when it returns false.
    float distance = -1.0f;
    EXPECT_EQ(m_box.IntersectRay(c.ray, distance), c.hit);
    EXPECT_NEAR(distance, c.distance, 1e-4f);
    EXPECT_EQ(m_box.IntersectRay(c.ray), c.hit);
    if (c.hit) {
        // The entry point lies on a face, where rounding can put it just outside. A nudge of 1e-4
        // along the ray moves it inside, and either point is accepted.
        EXPECT_TRUE(m_box.Contains(c.ray.GetPoint(distance + 1e-4f)) || m_box.Contains(c.ray.GetPoint(distance)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rays, BoundsRayTest,
                         ::testing::Values(RayCase{"AlongZ", Ray({1, 0, 0}, {0, 0, 1}), true, 2},
                                           RayCase{"AlongMinusX", Ray({10, 0.5f, 3}, {-1, 0, 0}), true, 6},
                                           RayCase{"Diagonal", Ray({-1, -2, 1}, {1, 1, 1}), true, 1.7320508f},
                                           RayCase{"StartsInside", Ray({2, 0, 5}, {0, 1, 0}), true, 0},
                                           RayCase{"BoxBehind", Ray({1, 0, 10}, {0, 0, 1}), false, 0},
                                           RayCase{"Misses", Ray({1, 3, 0}, {0, 0, 1}), false, 0},
                                           RayCase{"ParallelOutsideSlab", Ray({5, 0, 0}, {0, 0, 1}), false, 0},
                                           RayCase{"ParallelGrazingFace", Ray({4, 0, 0}, {0, 0, 1}), true, 2},
                                           RayCase{"PassesCorner", Ray({-3, 0, 4.9f}, {1, 0, -1}), false, 0},
                                           RayCase{"ThroughEdge", Ray({-1, 0, 1}, {1, 0, 1}), true, 1.4142136f}),
                         [](const ::testing::TestParamInfo<RayCase> &info) { return std::string(info.param.name); });

TEST(BoundsTest, MinMaxAndContainsIncludeTheFaces) {
    Bounds b;
    // Equal z limits make a flat box, which contains points at exactly z = 2 and rejects 2.01.
    b.SetMinMax(Vector3(-1, 0, 2), Vector3(3, 4, 2));
    EXPECT_EQ(b.center, Vector3(1, 2, 2));
    EXPECT_EQ(b.size(), Vector3(4, 4, 0));
    const struct {
        Vector3 p;
        bool inside;
    } cases[] = {
        {{1, 2, 2}, true}, {{-1, 0, 2}, true}, {{3, 4, 2}, true}, {{3.01f, 2, 2}, false}, {{1, 2, 2.01f}, false}};
    for (const auto &c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p;
}

TEST(BoundsTest, EncapsulateGrowsJustEnough) {
    // A zero-size box is still a point at the origin, not an empty box, so the origin stays
    // enclosed: min z remains 0 although the added points have z of 0, 1 and 0.5.
    Bounds b(Vector3::zero, Vector3::zero);
    b.Encapsulate(Vector3(2, -1, 0));
    b.Encapsulate(Vector3(-1, 3, 1));
    b.Encapsulate(Vector3(0, 0, 0.5f));  // already inside: no change
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 3, 1));
    // This box spans 9..11 on x and -1..1 on y and z, so it moves max x and min z and leaves the
    // rest.
    b.Encapsulate(Bounds(Vector3(10, 0, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(11, 3, 1));
    // Expand adds to the full size, so 2 moves each face outward by 1.
    b.Expand(2);
    EXPECT_EQ(b.min(), Vector3(-2, -2, -2));
    EXPECT_EQ(b.max(), Vector3(12, 4, 2));
}

TEST(BoundsTest, IntersectsCountsTouchingAndNotSeparated) {
    // Spans -1..1 on each axis. The box centered at x = 2.1 starts at 1.1, leaving a gap of 0.1.
    const Bounds a(Vector3::zero, Vector3(2, 2, 2));
    const struct {
        Bounds b;
        bool hit;
    } cases[] = {
        {Bounds(Vector3(1, 1, 1), Vector3(1, 1, 1)), true},  // overlapping corner
        {Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)), true},  // faces touch
        {Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2)), false},
        {Bounds(Vector3(0, -5, 0), Vector3(1, 1, 1)), false},  // apart on y only
        {Bounds(Vector3::zero, Vector3(10, 10, 10)), true},    // contains a
    };
    // Overlap must not depend on which box is asked.
    for (const auto &c : cases) {
        EXPECT_EQ(a.Intersects(c.b), c.hit) << c.b;
        EXPECT_EQ(c.b.Intersects(a), c.hit) << c.b;
    }
}

TEST(BoundsTest, ClosestPointAndSqrDistance) {
    const Bounds b(Vector3::zero, Vector3(2, 4, 6));  // half sizes 1, 2, 3
    const struct {
        Vector3 p, closest;
        float sqrDistance;
    } cases[] = {
        {{0.5f, -1, 2}, {0.5f, -1, 2}, 0},
        {{5, 0, 0}, {1, 0, 0}, 16},
        {{2, 3, 4}, {1, 2, 3}, 3},
        {{-1, -2, -10}, {-1, -2, -3}, 49},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(b.ClosestPoint(c.p), c.closest) << c.p;
        EXPECT_FLOAT_EQ(b.SqrDistance(c.p), c.sqrDistance) << c.p;
    }
}

}  // namespace
}  // namespace arena
