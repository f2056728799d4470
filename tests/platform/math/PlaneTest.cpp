/*
 * Checks planes held as a unit normal and a signed distance, and the rays cast against them. The
 * raycast rows run through one parameterised test on a constant plane, while the other tests build
 * their own planes and rays. Expected values are small hand-worked numbers, so a wrong sign in the
 * plane or the ray shows up as a wrong distance.
 */
#include "platform/math/Plane.h"

#include "platform/math/MathExpect.h"
#include "platform/math/Ray.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace arena {
namespace {

struct RaycastCase {
    const char *name;
    Ray ray;
    bool hit;
    // Signed distance along the normalised direction. In Slanted the unit direction is (0, -0.6,
    // 0.8), so dropping 3 from y = 5 to y = 2 takes 3 / 0.6 = 5.
    float enter;
};

void PrintTo(const RaycastCase &c, std::ostream *os) { *os << c.name << ' ' << c.ray; }

class PlaneRaycastTest : public ::testing::TestWithParam<RaycastCase> {
protected:
    // The floor lifted to y = 2, facing up.
    const Plane m_floor{Vector3::up, Vector3(5, 2, -3)};
};

TEST_P(PlaneRaycastTest, ReportsHitAndDistance) {
    const RaycastCase c = GetParam();
    // A value no row expects, so a Raycast that leaves enter unwritten on a miss fails too.
    float enter = 123.0f;
    EXPECT_EQ(m_floor.Raycast(c.ray, enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-4f);
    // Even with the plane behind the origin the signed distance must lead back onto it; the
    // parallel rows report 0, which leaves the point at the origin.
    if (c.enter != 0.0f) {
        EXPECT_NEAR(m_floor.GetDistanceToPoint(c.ray.GetPoint(enter)), 0.0f, 1e-4f);
    } else {
        EXPECT_EQ(c.ray.GetPoint(enter), c.ray.origin);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rays, PlaneRaycastTest,
    ::testing::Values(RaycastCase{"StraightDown", Ray({0, 10, 0}, {0, -1, 0}), true, 8},
                      RaycastCase{"Slanted", Ray({0, 5, 0}, {0, -3, 4}), true, 5},
                      RaycastCase{"FromBelow", Ray({1, -1, 1}, {0, 2, 0}), true, 3},
                      RaycastCase{"PlaneBehind", Ray({0, 10, 0}, {0, 1, 0}), false, -8},
                      RaycastCase{"PlaneBehindSlanted", Ray({0, 5, 0}, {0, 3, -4}), false, -5},
                      RaycastCase{"Parallel", Ray({0, 10, 0}, {1, 0, 1}), false, 0},
                      RaycastCase{"ParallelInPlane", Ray({0, 2, 0}, {0, 0, 1}), false, 0}),
    [](const ::testing::TestParamInfo<RaycastCase> &info) { return std::string(info.param.name); });

TEST(PlaneTest, SignedDistanceSideAndClosestPoint) {
    const Plane p(Vector3(0, 0, 4), Vector3(0, 0, 3));  // z = 3, facing forward; the normal gets normalised
    EXPECT_EQ(p.normal, Vector3::forward);
    EXPECT_FLOAT_EQ(p.distance, -3.0f);
    // A distance is the dot product with the normal plus p.distance: (7, -2, 5) gives 5 - 3 = 2.
    const struct {
        Vector3 point;
        float distance;
    } cases[] = {{{0, 0, 3}, 0}, {{7, -2, 5}, 2}, {{1, 1, -1}, -4}, {{0, 0, 3.5f}, 0.5f}};
    for (const auto &c : cases) {
        EXPECT_FLOAT_EQ(p.GetDistanceToPoint(c.point), c.distance) << c.point;
        // A point on the plane itself does not count as being on the positive side.
        EXPECT_EQ(p.GetSide(c.point), c.distance > 0) << c.point;
        const Vector3 closest = p.ClosestPointOnPlane(c.point);
        EXPECT_EQ(closest, Vector3(c.point.x, c.point.y, 3)) << c.point;
    }
    EXPECT_TRUE(p.SameSide(Vector3(0, 0, 4), Vector3(9, 9, 9)));
    EXPECT_FALSE(p.SameSide(Vector3(0, 0, 4), Vector3(0, 0, 0)));
}

TEST(PlaneTest, ConstructorsAgree) {
    const Plane byPoint(Vector3(1, 1, 0), Vector3(2, 0, 0));
    const Plane byDistance(Vector3(2, 2, 0), byPoint.distance);
    EXPECT_EQ(byDistance.normal, byPoint.normal);
    EXPECT_NEAR(byPoint.distance, -std::sqrt(2.0f), 1e-6f);
    // Wound clockwise as seen from +z, so the normal faces +z.
    const Plane byPoints(Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(0, 1, 1));
    EXPECT_EQ(byPoints.normal, Vector3::forward);
    EXPECT_NEAR(byPoints.GetDistanceToPoint(Vector3(5, 5, 1)), 0.0f, 1e-6f);
    const Plane flipped = byPoints.flipped();
    EXPECT_EQ(flipped.normal, Vector3::back);
    // Flipping negates the distance along with the normal: -3 + 1 = -2.
    EXPECT_NEAR(flipped.GetDistanceToPoint(Vector3(0, 0, 3)), -2.0f, 1e-6f);
}

TEST(RayTest, NormalisesItsDirection) {
    const Ray r(Vector3(1, 2, 3), Vector3(0, 0, -10));
    EXPECT_EQ(r.direction, Vector3::back);
    // The parameter counts world units, not multiples of the given length 10, so z goes from 3 to
    // -1.
    EXPECT_EQ(r.GetPoint(4), Vector3(1, 2, -1));
    EXPECT_EQ(r.GetPoint(-1), Vector3(1, 2, 4));
}

}  // namespace
}  // namespace arena
