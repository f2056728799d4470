// Builtin shapes and hulls: sound index data, closed surfaces wound the way the renderer culls, normals
// pointing out, and the sizes the data names.
#include "platform/graphics/ProceduralMeshes.h"

#include "platform/graphics/BuiltinMeshes.h"
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace arena {
namespace {

// Vertices split at seams and hard edges are one point of the surface: weld them by position.
std::vector<int> WeldIds(const Mesh &m) {
    // Keys are positions rounded to ten-thousandths: x = 0.5 becomes 5000. Floats that differ by a
    // rounding error thus normally share a key, while map lookups on raw floats would split them.
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const Vector3 &v : m.vertices) {
        const auto key = std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f));
        // emplace keeps an existing entry, so a repeated position gets its old id back and a new
        // one gets the current size. Ids therefore run 0, 1, 2 without gaps.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

// Left at its natural length, which is twice the triangle's area; Area and the zero-area check
// rely on that. `t` is the position of the triangle's first index, so it advances in steps of
// three.
Vector3 FaceNormal(const Mesh &m, size_t t) {
    const Vector3 &a = m.vertices[m.triangles[t]], &b = m.vertices[m.triangles[t + 1]], &c = m.vertices[m.triangles[t + 2]];
    return Vector3::Cross(b - a, c - a);
}

// Closed and consistently wound: every welded edge is used once in each direction.
::testing::AssertionResult Closed(const Mesh &m) {
    const std::vector<int> id = WeldIds(m);
    std::map<std::pair<int, int>, int> directed;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        if (FaceNormal(m, t).magnitude() < 1e-9f) return ::testing::AssertionFailure() << "triangle " << t / 3 << " has no area";
        // Triangle (0, 1, 2) records 0 to 1, 1 to 2 and 2 to 0. A neighbour with the same winding
        // walks the shared edge backwards, as 1 to 0.
        for (int e = 0; e < 3; ++e) ++directed[{id[m.triangles[t + e]], id[m.triangles[t + (e + 1) % 3]]}];
    }
    for (const auto &[edge, count] : directed) {
        // Two uses in one direction mean that a neighbour is wound the other way or that too many
        // triangles meet at the edge.
        if (count != 1) return ::testing::AssertionFailure() << "edge used " << count << " times the same way";
        // No use in the reverse direction means the edge borders a hole.
        if (!directed.count({edge.second, edge.first})) return ::testing::AssertionFailure() << "an edge has one side only";
    }
    return ::testing::AssertionSuccess();
}

// Adds up the signed tetrahedra between the origin and each triangle. Parts outside the surface
// cancel, so the result holds for a closed mesh wherever the origin lies, and it turns negative
// when the faces are wound inward.
float SignedVolume(const Mesh &m) {
    double v = 0.0;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3 &a = m.vertices[m.triangles[t]], &b = m.vertices[m.triangles[t + 1]], &c = m.vertices[m.triangles[t + 2]];
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

float Area(const Mesh &m) {
    float a = 0.0f;
    for (size_t t = 0; t < m.triangles.size(); t += 3) a += 0.5f * FaceNormal(m, t).magnitude();
    return a;
}

// Vertex normals are unit and agree with the winding of every triangle they belong to.
::testing::AssertionResult NormalsAgree(const Mesh &m, const Vector3 &centre, bool convexOutward) {
    for (const Vector3 &n : m.normals)
        if (std::fabs(n.magnitude() - 1.0f) > 1e-4f) return ::testing::AssertionFailure() << "normal " << n << " is not unit";
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3 face = FaceNormal(m, t).normalized();
        // A positive dot product only asks for less than 90 degrees between the two, since smooth
        // normals on round shapes differ from the flat face.
        for (int k = 0; k < 3; ++k)
            if (Vector3::Dot(m.normals[m.triangles[t + k]], face) <= 0.0f)
                return ::testing::AssertionFailure() << "triangle " << t / 3 << " faces against its normals";
        // Facing away from `centre` means facing outward only for a convex shape with `centre`
        // inside it, so callers turn this check on for those alone.
        const Vector3 mid = (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] + m.vertices[m.triangles[t + 2]]) / 3.0f;
        if (convexOutward && Vector3::Dot(face, mid - centre) <= 0.0f)
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " faces inward";
    }
    return ::testing::AssertionSuccess();
}

struct Shape {
    const char *name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    Mesh (*build)();
    bool closed;
    float measure;  // volume when closed, area when open
    // A fraction of `measure`, not an absolute amount: 0.03 on the sphere's volume of 0.524 allows
    // about 0.016. Round shapes need the room because flat facets cut off a little of the curve.
    float tolerance;
    Vector3 size;   // of the bounds
    // Read only for open shapes, as the side their faces must look to.
    Vector3 openFacing;
};

// A capsule's volume is a cylinder of height minus two radii plus one whole sphere. For capsule_x
// the middle is 0.5 - 0.2 = 0.3 long; a height of 0.4 with radius 0.5 leaves no middle, so only
// the sphere remains.
const Shape kShapes[] = {
    {"box", [] { return ProceduralMeshes::Box(); }, true, 1.0f, 1e-4f, Vector3(1, 1, 1), {}},
    {"box_sized", [] { return ProceduralMeshes::Box(Vector3(2, 0.5f, 3)); }, true, 3.0f, 1e-4f, Vector3(2, 0.5f, 3), {}},
    {"sphere", [] { return ProceduralMeshes::Sphere(); }, true, 4.0f / 3.0f * Mathf::PI * 0.125f, 0.03f, Vector3(1, 1, 1), {}},
    {"capsule", [] { return ProceduralMeshes::Capsule(); }, true, Mathf::PI * 0.25f * 1.0f + 4.0f / 3.0f * Mathf::PI * 0.125f,
     0.03f, Vector3(1, 2, 1), {}},
    {"capsule_x", [] { return ProceduralMeshes::Capsule(0.1f, 0.5f, ProceduralMeshes::Axis::X); }, true,
     Mathf::PI * 0.01f * 0.3f + 4.0f / 3.0f * Mathf::PI * 0.001f, 0.03f, Vector3(0.5f, 0.2f, 0.2f), {}},
    {"capsule_short_is_sphere", [] { return ProceduralMeshes::Capsule(0.5f, 0.4f, ProceduralMeshes::Axis::Z); }, true,
     4.0f / 3.0f * Mathf::PI * 0.125f, 0.03f, Vector3(1, 1, 1), {}},
    {"cylinder", [] { return ProceduralMeshes::Cylinder(); }, true, Mathf::PI * 0.25f * 2.0f, 0.02f, Vector3(1, 2, 1), {}},
    {"plane", [] { return ProceduralMeshes::Plane(); }, false, 100.0f, 1e-3f, Vector3(10, 0, 10), Vector3::up},
    {"quad", [] { return ProceduralMeshes::Quad(); }, false, 1.0f, 1e-4f, Vector3(1, 1, 0), Vector3::back},
};

class ProceduralMeshesTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ProceduralMeshesTest, IsValidWithNormalsAndUvInRange) {
    const Mesh m = GetParam().build();
    std::string error;
    EXPECT_TRUE(m.Validate(error)) << error;
    // An empty mesh would pass the loops below without checking anything, so stop here.
    ASSERT_FALSE(m.triangles.empty());
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (const Vector2 &uv : m.uv) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1.0f + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1.0f + 1e-5f);
    }
}

TEST_P(ProceduralMeshesTest, SizeIsCentredOnTheOrigin) {
    const Shape &s = GetParam();
    const Bounds b = s.build().ComputeBounds();
    EXPECT_LT(b.center.magnitude(), 1e-4f);
    EXPECT_NEAR(b.size().x, s.size.x, 1e-4f);
    EXPECT_NEAR(b.size().y, s.size.y, 1e-4f);
    EXPECT_NEAR(b.size().z, s.size.z, 1e-4f);
}

TEST_P(ProceduralMeshesTest, SurfaceIsClosedOrFacesItsSide) {
    const Shape &s = GetParam();
    const Mesh m = s.build();
    if (s.closed) {
        EXPECT_TRUE(Closed(m));
        EXPECT_TRUE(NormalsAgree(m, Vector3::zero, true));
        // Positive only when (b - a) x (c - a) points out of every face.
        EXPECT_NEAR(SignedVolume(m), s.measure, s.measure * s.tolerance);
    } else {
        // The outward check is off because these sheets pass through the origin: the line from
        // there to a face's middle lies in the sheet, and the dot product would be zero.
        EXPECT_TRUE(NormalsAgree(m, Vector3::zero, false));
        for (size_t t = 0; t < m.triangles.size(); t += 3)
            EXPECT_GT(Vector3::Dot(FaceNormal(m, t), s.openFacing), 0.0f) << "triangle " << t / 3;
        EXPECT_NEAR(Area(m), s.measure, s.measure * s.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Builtins, ProceduralMeshesTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape> &info) { return std::string(info.param.name); });

TEST(BuiltinMeshesTest, EveryKindIsSharedByName) {
    for (std::string_view kind : BuiltinMeshes::Kinds()) {
        SCOPED_TRACE(std::string(kind));
        const MeshHandle a = BuiltinMeshes::Get(kind);
        ASSERT_TRUE(a);
        // The short name and the prefixed one must lead to the same shared mesh.
        EXPECT_EQ(BuiltinMeshes::Get("builtin/" + std::string(kind)), a);
        EXPECT_EQ(a->name, "builtin/" + std::string(kind));
    }
    EXPECT_FALSE(BuiltinMeshes::Get("builtin/teapot"));
}

// Random points inside a unit cube with its corners: the hull is the cube.
TEST(ConvexHullTest, OfACubeCloudIsTheCube) {
    // The fixed seed repeats the same cloud on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> in(-0.49f, 0.49f);
    std::vector<Vector3> points;
    for (int i = 0; i < 300; ++i) points.emplace_back(in(rng), in(rng), in(rng));
    // The three bits of c choose the signs of x, y and z: c = 5 gives (0.5, -0.5, 0.5).
    for (int c = 0; c < 8; ++c) points.emplace_back(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f);
    const Mesh hull = ProceduralMeshes::ConvexHull(points);
    std::string error;
    ASSERT_TRUE(hull.Validate(error)) << error;
    EXPECT_TRUE(Closed(hull));
    EXPECT_TRUE(NormalsAgree(hull, Vector3::zero, true));
    EXPECT_NEAR(SignedVolume(hull), 1.0f, 1e-4f);
    // Every coordinate must be half a unit from the centre, so each vertex is a cube corner and no
    // inner point survives.
    for (const Vector3 &v : hull.vertices)
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(std::fabs(v[axis]), 0.5f, 1e-5f) << v;
}

TEST(ConvexHullTest, EnclosesEveryPointOfAnOffCentreCloud) {
    std::mt19937 rng(11);
    std::normal_distribution<float> g(0.0f, 1.0f);
    std::vector<Vector3> points;
    // The cloud sits around (3, -1, 0.5), away from the origin, and is thin along y. A hull that
    // judged outward from the origin would get some faces wrong.
    for (int i = 0; i < 400; ++i) points.push_back(Vector3(3 + g(rng) * 0.2f, -1 + g(rng) * 0.05f, 0.5f + g(rng)));
    const Mesh hull = ProceduralMeshes::ConvexHull(points);
    ASSERT_FALSE(hull.triangles.empty());
    EXPECT_TRUE(Closed(hull));
    EXPECT_GT(SignedVolume(hull), 0.0f);
    for (size_t t = 0; t < hull.triangles.size(); t += 3) {
        const Vector3 n = FaceNormal(hull, t).normalized();
        const Vector3 &a = hull.vertices[hull.triangles[t]];
        // No point may lie more than 1e-4 in front of a face's plane. ASSERT stops at the first,
        // as one bad face could otherwise report hundreds.
        for (const Vector3 &p : points) ASSERT_LE(Vector3::Dot(p - a, n), 1e-4f) << "point " << p << " outside a face";
    }
}

TEST(ConvexHullTest, FlatOrTooFewPointsGiveNothing) {
    const std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_TRUE(ProceduralMeshes::ConvexHull(three).triangles.empty());
    std::vector<Vector3> flat;
    // The points spread over x and z but share y = 0.25, so they have area and no volume.
    for (int i = 0; i < 20; ++i) flat.emplace_back(std::cos(i * 0.3f), 0.25f, std::sin(i * 0.7f));
    EXPECT_TRUE(ProceduralMeshes::ConvexHull(flat).triangles.empty());
}

}  // namespace
}  // namespace arena
