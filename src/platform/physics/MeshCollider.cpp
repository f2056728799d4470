#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/MeshField.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace arena {

namespace {

constexpr float kHullMargin = 0.04f;  // m, Bullet's usual rounding of convex shapes

// The convex hull of `points` with each corner moved inwards so that the faces around it sit one margin
// deeper. Bullet rounds a convex shape by its margin outside its corners: this way the rounded shape ends
// where the mesh does, with no more corners than the hull itself (Bullet's support search walks them all,
// so a hull shrunk face by face, which has three times the corners, would cost more every contact).
btConvexHullShape *InsetHull(const std::vector<btVector3> &points) {
    btConvexHullComputer hull;
    if (hull.compute(&points[0].x(), static_cast<int>(sizeof(btVector3)), static_cast<int>(points.size()), 0.0f, 0.0f) < 0.0f ||
        hull.vertices.size() < 4)
        return nullptr;
    const int corners = hull.vertices.size();
    btVector3 centre(0, 0, 0);
    for (int i = 0; i < corners; ++i) centre += hull.vertices[i];
    centre /= static_cast<btScalar>(corners);

    // Outward face normals (Newell's method over each face's edge loop), summed at each corner.
    std::vector<btVector3> faceNormal(static_cast<size_t>(hull.faces.size()));
    std::vector<btVector3> cornerNormal(static_cast<size_t>(corners), btVector3(0, 0, 0));
    btScalar inner = BT_LARGE_FLOAT;  // the nearest face to the centre
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge *first = &hull.edges[hull.faces[f]], *e = first;
        btVector3 n(0, 0, 0), mid(0, 0, 0);
        int count = 0;
        do {
            const btVector3 &a = hull.vertices[e->getSourceVertex()], &b = hull.vertices[e->getTargetVertex()];
            n += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                           (a.x() - b.x()) * (a.y() + b.y()));
            mid += a;
            ++count;
            e = e->getNextEdgeOfFace();
        } while (e != first);
        if (n.length2() < 1e-20f) continue;
        n.normalize();
        mid /= static_cast<btScalar>(count);
        if (n.dot(mid - centre) < 0) n = -n;
        inner = std::min(inner, n.dot(mid - centre));
        faceNormal[static_cast<size_t>(f)] = n;
        e = first;
        do {
            cornerNormal[static_cast<size_t>(e->getSourceVertex())] += n;
            e = e->getNextEdgeOfFace();
        } while (e != first);
    }
    // How far each corner must move along its mean normal for its steepest face to sink one margin.
    std::vector<btScalar> leastDot(static_cast<size_t>(corners), btScalar(1));
    for (btVector3 &n : cornerNormal)
        if (n.length2() > 1e-20f) n.normalize();
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge *first = &hull.edges[hull.faces[f]], *e = first;
        do {
            const size_t v = static_cast<size_t>(e->getSourceVertex());
            leastDot[v] = std::min(leastDot[v], faceNormal[static_cast<size_t>(f)].dot(cornerNormal[v]));
            e = e->getNextEdgeOfFace();
        } while (e != first);
    }
    const btScalar margin = std::min(kHullMargin, btScalar(0.5) * inner);  // thin meshes get a thinner rounding
    if (!(margin > 0)) return nullptr;
    std::vector<btVector3> inset(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const size_t v = static_cast<size_t>(i);
        inset[v] = hull.vertices[i] - cornerNormal[v] * (margin / std::max(leastDot[v], btScalar(0.5)));
    }
    auto *shape = new btConvexHullShape(&inset[0].x(), corners, sizeof(btVector3));
    shape->setMargin(margin);
    return shape;
}

}  // namespace

void MeshCollider::Describe(TypeInfo<MeshCollider> &t) {
    // Scene data names the same builtins a renderer draws; a hull's points give the rock its own outline.
    t.Base<Collider>().Field("mesh", &MeshCollider::mesh);
}

btCollisionShape *MeshCollider::CreateShape(const Vector3 &scale, bool forDynamicBody) const {
    if (!mesh || mesh->vertices.size() < 4) {
        Log::WarningOnce(DescribeForLog() + "|mesh", DescribeForLog() + ": no mesh (or fewer than 4 vertices); it collides with nothing");
        return nullptr;
    }
    if (forDynamicBody || mesh->triangles.size() < 3) {
        std::vector<btVector3> points;
        points.reserve(mesh->vertices.size());
        for (const Vector3 &v : mesh->vertices) points.push_back(BulletMath::ToBt(Vector3::Scale(v, scale)));
        btConvexHullShape *hull = InsetHull(points);
        if (!hull) Log::WarningOnce(DescribeForLog() + "|flat", DescribeForLog() + ": the mesh is flat; it collides with nothing");
        return hull;
    }
    auto *triangles = new btTriangleMesh(true, false);
    const auto &tri = mesh->triangles;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (tri[i] >= mesh->vertices.size() || tri[i + 1] >= mesh->vertices.size() || tri[i + 2] >= mesh->vertices.size())
            continue;
        triangles->addTriangle(BulletMath::ToBt(Vector3::Scale(mesh->vertices[tri[i]], scale)),
                               BulletMath::ToBt(Vector3::Scale(mesh->vertices[tri[i + 1]], scale)),
                               BulletMath::ToBt(Vector3::Scale(mesh->vertices[tri[i + 2]], scale)), false);
    }
    if (triangles->getNumTriangles() == 0) {
        delete triangles;
        return nullptr;
    }
    return new btBvhTriangleMeshShape(triangles, true);
}

float MeshCollider::Volume(const Vector3 &scale) const {
    if (!mesh || mesh->vertices.empty()) return 0.0f;
    Vector3 lo = Vector3::Scale(mesh->vertices[0], scale), hi = lo;
    for (const Vector3 &v : mesh->vertices) {
        const Vector3 s = Vector3::Scale(v, scale);
        lo = Vector3::Min(lo, s);
        hi = Vector3::Max(hi, s);
    }
    const Vector3 d = hi - lo;
    return std::fabs(d.x * d.y * d.z);
}

ARENA_DESCRIBED(MeshCollider)

}  // namespace arena
