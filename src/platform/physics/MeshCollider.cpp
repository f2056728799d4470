#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cmath>

namespace arena {

void MeshCollider::Describe(TypeInfo<MeshCollider> &t) { t.Base<Collider>(); }

btCollisionShape *MeshCollider::CreateShape(const Vector3 &scale, bool forDynamicBody) const {
    if (!mesh || mesh->vertices.size() < 4) {
        Log::WarningOnce(DescribeForLog() + "|mesh", DescribeForLog() + ": no mesh (or fewer than 4 vertices); it collides with nothing");
        return nullptr;
    }
    if (forDynamicBody || mesh->triangles.size() < 3) {
        auto *hull = new btConvexHullShape();
        for (const Vector3 &v : mesh->vertices) hull->addPoint(BulletMath::ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();  // keeps only the hull's corners: the support search walks them all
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

}  // namespace arena
