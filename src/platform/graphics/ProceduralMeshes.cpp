/*
 * Generates vertices, normals, uv and triangle indices for the builtin shapes and for convex
 * hulls. Sphere and Capsule describe their outline as rows for Lathe, Cylinder makes its own side
 * and closes it with Cap, and the flat shapes place their corners directly. ConvexHull grows a
 * tetrahedron point by point in double precision. All of them append through AddVertex and
 * AddTriangle, and the triangle winding must agree with the outward normals.
 */
#include "platform/graphics/ProceduralMeshes.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace arena {

namespace {

// Triangles are clockwise seen from outside: (b - a) x (c - a) points out (see Mesh::RecalculateNormals).
void AddTriangle(Mesh &m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.triangles.push_back(a);
    m.triangles.push_back(b);
    m.triangles.push_back(c);
}

// Grows the three arrays together, so that one index is valid in each of them.
std::uint32_t AddVertex(Mesh &m, const Vector3 &p, const Vector3 &n, const Vector2 &uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A latitude row of a round shape: the angle from the top pole and the height offset of the row.
struct Row {
    float theta;  // radians, 0 at the top
    float offset;
    float v;
};

// Rows of vertices around the y axis, stitched into quads. Rows that sit on a pole get no triangle
// that would have zero area there.
void Lathe(Mesh &m, float radius, const std::vector<Row> &rows, int segments) {
    // Indices start at the mesh's current vertex count, so a lathe can be added to a mesh that
    // already has vertices.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // One vertex more than segments: the last lies where the first does but carries u = 1 instead
    // of 0, so the texture does not run backwards across the seam.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (const Row &row : rows) {
        const float s = std::sin(row.theta), c = std::cos(row.theta);
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            // The unit direction serves as normal and, times the radius, as position. The row
            // offset shifts only the position, so the straight part of a capsule keeps its
            // horizontal normals.
            const Vector3 n(s * std::cos(phi), c, s * std::sin(phi));
            AddVertex(m, n * radius + Vector3(0.0f, row.offset, 0.0f), n,
                      Vector2(static_cast<float>(j) / static_cast<float>(segments), row.v));
        }
    }
    // Float angles may miss 0 or pi slightly, so the poles are recognised within a tolerance.
    const float poleEpsilon = 1e-4f;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const bool topIsPole = rows[i].theta < poleEpsilon;
        const bool bottomIsPole = rows[i + 1].theta > Mathf::PI - poleEpsilon;
        // A band of zero height (a capsule without a middle part) adds nothing.
        if (std::fabs(rows[i].theta - rows[i + 1].theta) < 1e-6f && std::fabs(rows[i].offset - rows[i + 1].offset) < 1e-6f)
            continue;
        for (int j = 0; j < segments; ++j) {
            // With base 0, 4 segments (stride 5), i = 1 and j = 2, the corners are v00 = 7, v01 =
            // 8, v10 = 12 and v11 = 13.
            const std::uint32_t v00 = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
            const std::uint32_t v01 = v00 + 1, v10 = v00 + stride, v11 = v10 + 1;
            // At the top pole v00 and v01 coincide, at the bottom pole v10 and v11 do; the
            // triangle using both would have no area.
            if (!topIsPole) AddTriangle(m, v00, v01, v10);
            if (!bottomIsPole) AddTriangle(m, v01, v11, v10);
        }
    }
}

// A flat disc at height y facing up (+y) or down.
void Cap(Mesh &m, float radius, float y, bool up, int segments) {
    // The disc gets vertices of its own, because its flat normal differs from that of the side at
    // the same rim positions.
    const Vector3 n = up ? Vector3::up : Vector3::down;
    const std::uint32_t centre = AddVertex(m, Vector3(0.0f, y, 0.0f), n, Vector2(0.5f, 0.5f));
    const auto rim = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        const float x = std::cos(phi), z = std::sin(phi);
        AddVertex(m, Vector3(x * radius, y, z * radius), n, Vector2(0.5f + 0.5f * x, 0.5f + 0.5f * z));
    }
    for (int j = 0; j < segments; ++j) {
        const std::uint32_t a = rim + static_cast<std::uint32_t>(j), b = a + 1;
        // The rim runs from +x towards +z, so centre, b, a has its normal along +y; the lower disc
        // needs the reverse order.
        if (up) AddTriangle(m, centre, b, a);
        else AddTriangle(m, centre, a, b);
    }
}

// The top point (0, 1, 0) goes to (1, 0, 0) for X and to (0, 0, 1) for Z. Swapping just two
// coordinates would mirror the shape and turn its triangles inside out.
Vector3 ToAxis(const Vector3 &v, ProceduralMeshes::Axis axis) {
    // Rotations of y onto the wanted axis that keep the winding (cyclic permutations of x, y, z).
    switch (axis) {
        case ProceduralMeshes::Axis::X: return {v.y, v.z, v.x};
        case ProceduralMeshes::Axis::Z: return {v.z, v.x, v.y};
        case ProceduralMeshes::Axis::Y: break;
    }
    return v;
}

// Convex hull in double precision: the incremental algorithm, fine for the few hundred points of a
// body part.
struct HullFace {
    std::array<int, 3> v;
    double nx, ny, nz, d;  // outward plane: n . p = d
    // Dead faces stay in the list, so the indices collected in `visible` remain valid while new
    // faces are appended.
    bool alive = true;
};

struct P3 {
    double x, y, z;
};

P3 Sub(const P3 &a, const P3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 CrossD(const P3 &a, const P3 &b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double DotD(const P3 &a, const P3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double LenD(const P3 &a) { return std::sqrt(DotD(a, a)); }

// The order a, b, c decides which way the normal points. A triangle without area keeps a zero
// normal and d = 0, so Distance returns 0 for it and no point counts as outside.
HullFace MakeFace(const std::vector<P3> &p, int a, int b, int c) {
    const P3 n = CrossD(Sub(p[b], p[a]), Sub(p[c], p[a]));
    const double len = LenD(n);
    HullFace f{{a, b, c}, 0, 0, 0, 0};
    if (len > 0.0) {
        f.nx = n.x / len;
        f.ny = n.y / len;
        f.nz = n.z / len;
    }
    f.d = f.nx * p[a].x + f.ny * p[a].y + f.nz * p[a].z;
    return f;
}

// Signed distance in mesh units: positive on the outer side of the face, negative on the inner
// side.
double Distance(const HullFace &f, const P3 &q) { return f.nx * q.x + f.ny * q.y + f.nz * q.z - f.d; }

}  // namespace

// Each side has four vertices of its own, 24 in all, since the three sides meeting at a corner
// need different normals and uv.
Mesh ProceduralMeshes::Box(const Vector3 &size) {
    Mesh m;
    m.name = "builtin/box";
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, up;
    };
    static const Face faces[] = {{Vector3::right, Vector3::up},   {Vector3::left, Vector3::up},
                                 {Vector3::up, Vector3::forward}, {Vector3::down, Vector3::back},
                                 {Vector3::forward, Vector3::up}, {Vector3::back, Vector3::up}};
    for (const Face &f : faces) {
        // Seen from outside, `right` = n x up points right: corners go bottom-left, top-left, top-right, bottom-right.
        const Vector3 right = Vector3::Cross(f.n, f.up);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        // These are corners of a cube from -1 to 1; scaling by half the size gives the real ones.
        // For size (2, 4, 6), (1, -1, -1) becomes (1, -2, -3).
        const Vector3 corners[4] = {f.n - right - f.up, f.n - right + f.up, f.n + right + f.up, f.n + right - f.up};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) AddVertex(m, Vector3::Scale(corners[i], h), f.n, uvs[i]);
        AddTriangle(m, base, base + 1, base + 2);
        AddTriangle(m, base, base + 2, base + 3);
    }
    return m;
}

// Too small counts are raised, not refused: two rings are the least that leave a row between the
// poles. With 24 segments and 16 rings there are 17 rows of 25 vertices, 425 in all.
Mesh ProceduralMeshes::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Mesh m;
    m.name = "builtin/sphere";
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        rows.push_back({Mathf::PI * t, 0.0f, 1.0f - t});
    }
    Lathe(m, radius, rows, segments);
    return m;
}

Mesh ProceduralMeshes::Capsule(float radius, float height, Axis axis, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    Mesh m;
    m.name = "builtin/capsule";
    // The height includes both caps: radius 0.5 and height 2 leave a middle part of 1, so half is
    // 0.5. A height below the diameter gives a sphere of the full radius.
    const float half = std::max(0.0f, height * 0.5f - radius);  // half the straight middle part
    const float total = 2.0f * (half + radius);
    std::vector<Row> rows;
    // The top cap ends at the equator with offset +half and the bottom cap begins there with
    // -half; the band between these two rows is the straight wall. v follows the height, from 1 at
    // the top to 0 at the bottom.
    for (int k = 0; k <= capRings; ++k) {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(capRings);
        const float y = half + radius * std::cos(theta);
        rows.push_back({theta, half, 0.5f + y / total});
    }
    for (int k = 0; k <= capRings; ++k) {
        const float theta = 0.5f * Mathf::PI * (1.0f + static_cast<float>(k) / static_cast<float>(capRings));
        const float y = -half + radius * std::cos(theta);
        rows.push_back({theta, -half, 0.5f + y / total});
    }
    Lathe(m, radius, rows, segments);
    if (axis != Axis::Y) {
        // Normals must turn along with the positions; indices and uv stay as they are.
        for (Vector3 &v : m.vertices) v = ToAxis(v, axis);
        for (Vector3 &n : m.normals) n = ToAxis(n, axis);
    }
    return m;
}

Mesh ProceduralMeshes::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Mesh m;
    m.name = "builtin/cylinder";
    const float h = height * 0.5f;
    // The side as a lathe of two rows at the equator, lifted to the top and lowered to the bottom.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Side and discs share no vertices, which keeps the rim sharp in the lighting. With 24
    // segments the side has 2 * 25 vertices and each disc 26, together 102.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? h : -h;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(std::cos(phi), 0.0f, std::sin(phi));
            AddVertex(m, Vector3(n.x * radius, y, n.z * radius), n,
                      Vector2(static_cast<float>(j) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f));
        }
    }
    for (int j = 0; j < segments; ++j) {
        const std::uint32_t v00 = base + static_cast<std::uint32_t>(j), v01 = v00 + 1, v10 = v00 + stride, v11 = v10 + 1;
        AddTriangle(m, v00, v01, v10);
        AddTriangle(m, v01, v11, v10);
    }
    Cap(m, radius, h, true, segments);
    Cap(m, radius, -h, false, segments);
    return m;
}

// Lies in the xz plane facing +y, with size.y as the extent along z. Ten subdivisions give 11 * 11
// = 121 vertices and 200 triangles.
Mesh ProceduralMeshes::Plane(const Vector2 &size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    Mesh m;
    m.name = "builtin/plane";
    const int n = subdivisions;
    for (int iz = 0; iz <= n; ++iz)
        for (int ix = 0; ix <= n; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(n), v = static_cast<float>(iz) / static_cast<float>(n);
            AddVertex(m, Vector3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y), Vector3::up, Vector2(u, v));
        }
    const auto stride = static_cast<std::uint32_t>(n + 1);
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            // Seen from above with +z up the screen, +x is to the right.
            const std::uint32_t bl = static_cast<std::uint32_t>(iz) * stride + static_cast<std::uint32_t>(ix);
            const std::uint32_t br = bl + 1, tl = bl + stride, tr = tl + 1;
            AddTriangle(m, bl, tl, tr);
            AddTriangle(m, bl, tr, br);
        }
    return m;
}

// Faces -z, so a camera looking along its +z at an unrotated quad sees the front.
Mesh ProceduralMeshes::Quad(const Vector2 &size) {
    Mesh m;
    m.name = "builtin/quad";
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    AddVertex(m, Vector3(-x, -y, 0.0f), Vector3::back, Vector2(0, 0));
    AddVertex(m, Vector3(-x, y, 0.0f), Vector3::back, Vector2(0, 1));
    AddVertex(m, Vector3(x, y, 0.0f), Vector3::back, Vector2(1, 1));
    AddVertex(m, Vector3(x, -y, 0.0f), Vector3::back, Vector2(1, 0));
    AddTriangle(m, 0, 1, 2);
    AddTriangle(m, 0, 2, 3);
    return m;
}

// Fewer than four points, or points that coincide or lie on one line or plane, give a mesh without
// triangles; callers test for that. Points inside the hull are dropped.
Mesh ProceduralMeshes::ConvexHull(std::span<const Vector3> points) {
    Mesh m;
    m.name = "hull";
    if (points.size() < 4) return m;
    std::vector<P3> p;
    p.reserve(points.size());
    for (const Vector3 &v : points) p.push_back({v.x, v.y, v.z});

    // Tolerance relative to the size of the cloud, so millimetre parts and metre parts behave alike.
    P3 lo = p[0], hi = p[0];
    for (const P3 &q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (extent <= 0.0) return m;
    // A cloud 2 units across gets a tolerance of 0.000002 units.
    const double eps = extent * 1e-6;

    // A first tetrahedron from well-spread points.
    int a = 0;
    // The point with the smallest x lies on the hull for certain. From it, b is the farthest
    // point, c the one spanning the largest triangle and d the farthest from that triangle's
    // plane.
    for (int i = 1; i < static_cast<int>(p.size()); ++i)
        if (p[i].x < p[a].x) a = i;
    int b = a;
    double best = 0.0;
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
        if (const double d = LenD(Sub(p[i], p[a])); d > best) best = d, b = i;
    int c = a;
    best = 0.0;
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
        if (const double d = LenD(CrossD(Sub(p[b], p[a]), Sub(p[i], p[a]))); d > best) best = d, c = i;
    // The cross product's length is |ab| times the distance from the line ab, so this compares
    // that distance with eps.
    if (best <= eps * LenD(Sub(p[b], p[a]))) return m;  // all on a line
    const HullFace base = MakeFace(p, a, b, c);
    int d = a;
    best = 0.0;
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
        if (const double dist = std::fabs(Distance(base, p[i])); dist > best) best = dist, d = i;
    if (best <= eps) return m;  // flat

    std::vector<HullFace> faces;
    // The average of the four corners lies strictly inside the tetrahedron, so a face with this
    // point on its positive side is wound the wrong way and gets two corners swapped.
    const P3 inside = {(p[a].x + p[b].x + p[c].x + p[d].x) / 4.0, (p[a].y + p[b].y + p[c].y + p[d].y) / 4.0,
                       (p[a].z + p[b].z + p[c].z + p[d].z) / 4.0};
    auto addOutward = [&](int i, int j, int k) {
        HullFace f = MakeFace(p, i, j, k);
        if (Distance(f, inside) > 0.0) f = MakeFace(p, i, k, j);
        faces.push_back(f);
    };
    addOutward(a, b, c);
    addOutward(a, b, d);
    addOutward(a, c, d);
    addOutward(b, c, d);

    struct Edge {
        int from, to;
    };
    std::vector<int> visible;
    std::vector<Edge> horizon;
    std::unordered_set<std::uint64_t> visibleEdges;
    // Packs a directed edge into one number, `from` in the upper half: 1 to 2 gives 4294967298, a
    // different key from 2 to 1.
    auto key = [](int from, int to) { return (static_cast<std::uint64_t>(from) << 32) | static_cast<std::uint32_t>(to); };
    for (int i = 0; i < static_cast<int>(p.size()); ++i) {
        if (i == a || i == b || i == c || i == d) continue;
        visible.clear();
        // Points within eps of a face count as lying on it, which avoids sliver faces from
        // rounding noise.
        for (int f = 0; f < static_cast<int>(faces.size()); ++f)
            if (faces[f].alive && Distance(faces[f], p[i]) > eps) visible.push_back(f);
        if (visible.empty()) continue;  // inside (or on) the hull so far
        visibleEdges.clear();
        // Neighbouring faces run along their shared edge in opposite directions. If the reverse of
        // an edge is in this set too, both its faces are visible and the edge is not on the
        // horizon.
        for (int f : visible)
            for (int e = 0; e < 3; ++e) visibleEdges.insert(key(faces[f].v[e], faces[f].v[(e + 1) % 3]));
        // The horizon: edges of the visible region whose other side is a face that stays.
        horizon.clear();
        for (int f : visible)
            for (int e = 0; e < 3; ++e) {
                const int from = faces[f].v[e], to = faces[f].v[(e + 1) % 3];
                if (!visibleEdges.count(key(to, from))) horizon.push_back({from, to});
            }
        for (int f : visible) faces[f].alive = false;
        // A horizon edge keeps the direction it had in the removed face, so the new face is wound
        // outward without a test against `inside`.
        for (const Edge &e : horizon) faces.push_back(MakeFace(p, e.from, e.to, i));
    }

    // Faces share no vertices, so each is lit flat: a hull of 12 triangles has 36 vertices.
    for (const HullFace &f : faces) {
        if (!f.alive) continue;
        const Vector3 n(static_cast<float>(f.nx), static_cast<float>(f.ny), static_cast<float>(f.nz));
        // Planar uv along the two axes the face is most spread over.
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (int k = 0; k < 3; ++k) {
            // Takes the caller's float coordinates by index, so positions do not pass through the
            // double copy.
            const Vector3 &v = points[static_cast<size_t>(f.v[k])];
            // For example, a face pointing mostly along x uses (z, y). The values are in mesh
            // units and may lie outside 0..1.
            const Vector2 uv = ax >= ay && ax >= az ? Vector2(v.z, v.y) : (ay >= az ? Vector2(v.x, v.z) : Vector2(v.x, v.y));
            AddVertex(m, v, n, uv);
        }
        AddTriangle(m, base, base + 1, base + 2);
    }
    return m;
}

}  // namespace arena
