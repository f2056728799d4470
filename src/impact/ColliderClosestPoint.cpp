/*
 * Finds the nearest point of a collider by picking a routine for its concrete type. A box is
 * clamped in its own turned frame, a ball or capsule comes down to a distance from a centre, and a
 * mesh is searched triangle by triangle. Points go in and come out in world space, and nothing is
 * kept between calls, so a moved collider is answered as it stands.
 */
#include "impact/ColliderClosestPoint.h"

#include "platform/core/Transform.h"
#include "platform/geometry/Mesh.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace arena {

namespace {

// Shapes are built from the collider's fields scaled by the object's lossy scale, centred on the
// object's transform of `center` and turned with the object; the same rules apply here.

Vector3 OutToRadius(const Vector3 &centre, const Vector3 &point, float radius) {
    const Vector3 d = point - centre;
    const float length = d.magnitude();
    // The second test matters only for a negative radius, where a point at the centre would divide
    // by zero below.
    if (length <= radius || length <= 0.0f) return point;
    // With radius 2 and a point 5 away, d is scaled by 0.4 and ends 2 from the centre.
    return centre + d * (radius / length);
}

Vector3 OnBox(const BoxCollider &box, const Vector3 &point) {
    const Transform &t = box.transform();
    const Vector3 centre = t.TransformPoint(box.center);
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    // A mirrored object has negative scale; without fabs the lower bound would exceed the upper
    // one, which std::clamp does not allow. Size 2 at scale -3 gives a half extent of 3.
    const Vector3 half(std::fabs(box.size.x * scale.x) * 0.5f, std::fabs(box.size.y * scale.y) * 0.5f,
                       std::fabs(box.size.z * scale.z) * 0.5f);
    // Only position and rotation are undone here. The scale is already in the half extents, so
    // local stays in world units.
    Vector3 local = Quaternion::Inverse(rotation) * (point - centre);
    for (int i = 0; i < 3; ++i) local[i] = std::clamp(local[i], -half[i], half[i]);
    return centre + rotation * local;
}

Vector3 OnSphere(const SphereCollider &sphere, const Vector3 &point) {
    const Transform &t = sphere.transform();
    const Vector3 scale = t.lossyScale();
    // The largest axis counts, so the shape stays a ball: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return OutToRadius(t.TransformPoint(sphere.center), point, sphere.radius * largest);
}

Vector3 OnCapsule(const CapsuleCollider &capsule, const Vector3 &point) {
    const Transform &t = capsule.transform();
    const Vector3 scale = t.lossyScale();
    // Any other number falls back to the y axis, which also keeps the indexing below in range.
    const int axis = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction : 1;
    const float along = std::fabs(scale[axis]);
    const float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    const float radius = capsule.radius * across;
    // The height includes both round caps: height 2 and radius 0.5 at scale 1 leave a half
    // cylinder of 0.5. A height below two radii gives 0, and the capsule becomes a ball.
    const float halfCylinder = std::max(0.0f, capsule.height * along - 2.0f * radius) * 0.5f;
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    const Vector3 direction = t.rotation() * localAxis;
    const Vector3 centre = t.TransformPoint(capsule.center);
    // The nearest point on the middle segment then serves as the centre of a ball.
    const float s = std::clamp(Vector3::Dot(point - centre, direction), -halfCylinder, halfCylinder);
    return OutToRadius(centre + direction * s, point, radius);
}

// The nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 OnTriangle(const Vector3 &p, const Vector3 &a, const Vector3 &b, const Vector3 &c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // Corners and edges are ruled out one after another; the face formula at the end holds only
    // once all of them have failed.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Beside edge ab the answer is the projection onto it: d1 = 3 and d3 = -1 give a point three
    // quarters of the way from a to b.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Above the face, va, vb and vc are the unscaled weights of a, b and c; dividing by their sum
    // makes them add up to 1.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 OnMesh(const MeshCollider &meshCollider, const Vector3 &point) {
    const Mesh *mesh = meshCollider.mesh.get();
    if (!mesh || mesh->triangles.size() < 3) return point;
    const Transform &t = meshCollider.transform();
    // Distances are measured in world space: a non-uniform scale distorts them in the mesh's own space.
    const Matrix4x4 toWorld = t.localToWorldMatrix();
    const size_t n = mesh->vertices.size();
    // Stays the answer if every triangle is skipped below.
    Vector3 best = point;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        const std::uint32_t ia = mesh->triangles[i], ib = mesh->triangles[i + 1], ic = mesh->triangles[i + 2];
        // A triangle naming a vertex the mesh does not have is left out rather than read past the
        // end.
        if (ia >= n || ib >= n || ic >= n) continue;
        // The centre is added before the matrix, so it is scaled and turned along with the
        // vertices.
        const Vector3 q = OnTriangle(point, toWorld.MultiplyPoint3x4(mesh->vertices[ia] + meshCollider.center),
                                     toWorld.MultiplyPoint3x4(mesh->vertices[ib] + meshCollider.center),
                                     toWorld.MultiplyPoint3x4(mesh->vertices[ic] + meshCollider.center));
        // Squared distances order the same way as distances, without a root for each triangle.
        const float d = (q - point).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

}  // namespace

Vector3 ClosestPointOnCollider(const Collider &collider, const Vector3 &point) {
    if (const auto *box = dynamic_cast<const BoxCollider *>(&collider)) return OnBox(*box, point);
    if (const auto *sphere = dynamic_cast<const SphereCollider *>(&collider)) return OnSphere(*sphere, point);
    if (const auto *capsule = dynamic_cast<const CapsuleCollider *>(&collider)) return OnCapsule(*capsule, point);
    if (const auto *mesh = dynamic_cast<const MeshCollider *>(&collider)) return OnMesh(*mesh, point);
    return point;
}

}  // namespace arena
