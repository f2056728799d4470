#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/physics/Collider.h"

namespace arena {

/// A collider from a mesh (a builtin named in scene data, or set by code): its convex hull when part of a body, the triangles themselves
/// when static. Without a mesh (or with too few vertices) it collides with nothing.
class MeshCollider : public Collider {
public:
    MeshHandle mesh;

    static void Describe(TypeInfo<MeshCollider> &t);

protected:
    btCollisionShape *CreateShape(const Vector3 &scale, bool forDynamicBody) const override;
    bool ShapeFieldsChanged() const override { return mesh.get() != m_builtMesh; }
    void MarkShapeFieldsBuilt() override { m_builtMesh = mesh.get(); }
    float Volume(const Vector3 &scale) const override;

private:
    const Mesh *m_builtMesh = nullptr;
};

}  // namespace arena
