#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/puppet/DummyMesh.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace arena::skin {

// The dummy's palette.
inline const Color kBody(0.97f, 0.80f, 0.34f);     // crash-test yellow, softened
inline const Color kJoint(0.30f, 0.33f, 0.40f);    // the dark rubber at the joints
inline const Color kInk(0.06f, 0.06f, 0.07f);      // eyes, smile, target quarters
inline const Color kMark(1.0f, 0.88f, 0.05f);      // the bright target quarters
inline const Color kSole(0.22f, 0.24f, 0.28f);

/// A vertex's share between two bones.
struct Weighting {
    int a = 0, b = 0;   // bones
    float t = 0.0f;     // share of b
};

/// The point of a surface at (u, v), u and v in 0..1: where it is, its outward normal, colour and weights.
using Surface = std::function<void(float u, float v, Vector3 &p, Vector3 &n, Color &c, Weighting &w)>;

/// A grid of (rings + 1) × (segments + 1) points on `surface`, closed in v. Ring i lies at u = i / rings.
struct Shape {
    int rings = 0, segments = 0;
    Surface surface;
    std::vector<float> along;  // a limb's: each ring's place along its bone, as its weights get it
};

/// An ellipsoid turned by `rotation`, coloured and weighted per point (given in the ellipsoid's frame too).
/// u runs from the pole along the turned +y (u = 0) to the one along −y.
using Paint = std::function<void(const Vector3 &world, const Vector3 &local, Color &, Weighting &)>;
Shape Ellipsoid(const Vector3 &centre, const Vector3 &radii, const Quaternion &rotation, int rings, int segments, Paint paint);

/// A rounded limb from `a` to `b`: a tube of radius ra → rb swelling a little in the middle, closed by
/// half balls. `weigh(t)` gets the place along the bone (0 at a, 1 at b, beyond at the caps).
/// Its rings: kCapRings on each half ball, kBodyRings along the tube.
struct Limb {
    static constexpr int kCapRings = 4, kBodyRings = 8, kRings = 2 * kCapRings + kBodyRings;
    static Shape Make(const Vector3 &a, const Vector3 &b, float ra, float rb, float swell, int segments,
                      std::function<Weighting(float t)> weigh);
};

/// Weights along a bone that bends with its parent at t = 0 and hands over to its child at t = 1.
std::function<Weighting(float)> Along(int parent, int self, int child, float blend = 0.22f);

/// Up the trunk: hips, then spine, then chest.
Weighting Trunk(const DummyMesh::Joints &j, float y);

/// The dummy's rounded parts, from its joints: what DummyMesh draws and what the clothes are cut from.
struct DummyShapes {
    using Part = DummyMesh::Part;
    std::array<Shape, static_cast<size_t>(Part::Count)> parts;
    Vector3 chestCentre, headCentre;
    float chestDepth = 0, chestHeight = 0, headRadius = 0;
    float soleTop = 0;  // shoes are sole-coloured below this height

    explicit DummyShapes(const DummyMesh::Joints &j);
    const Shape &operator[](Part p) const { return parts[static_cast<size_t>(p)]; }
    /// The limb part on `side` (0 left, 1 right) of the left one given.
    static Part OnSide(Part left, int side) { return static_cast<Part>(static_cast<int>(left) + 6 * side); }
};

/// Collects vertices and triangles; every triangle is wound so its front faces along the vertex normals.
class SkinBuilder {
public:
    explicit SkinBuilder(Mesh &mesh) : m_mesh(mesh) {}

    std::uint32_t Vertex(const Vector3 &p, const Vector3 &n, const Color &c, const Weighting &w);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Every ring and segment of `shape`; returns its first vertex.
    std::uint32_t Grid(const Shape &shape);
    /// A thin tube through `points` (the smile), closed at both ends.
    void Stroke(const std::vector<Vector3> &points, float radius, const Color &colour, int bone);
    /// A round target mark lying on a surface at `centre` facing `normal`: four quarters, ink and yellow,
    /// in an ink ring. Each quarter has its own vertices so the colours meet in sharp lines.
    void Target(const Vector3 &centre, const Vector3 &normal, float radius, int bone);

    Mesh &mesh() { return m_mesh; }
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(m_mesh.vertices.size()); }

    /// Grids laid side by side on the uv atlas: each grid gets a square of its own (kAtlasTiles a side),
    /// so paint laid on the skin's texture lands on one part only. Other pieces sit at uv (0, 0), a
    /// corner no tile reaches.
    static constexpr int kAtlasTiles = 5;

private:
    Mesh &m_mesh;
    int m_grids = 0;
};

}  // namespace arena::skin
