#pragma once

#include "platform/physics/Collider.h"

namespace arena {

/// A ball around `center`; the radius scales with the largest axis of the object's scale and may
/// change at run time (the shape follows at the next step).
class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // m, > 0

    static void Describe(TypeInfo<SphereCollider> &t);

protected:
    btCollisionShape *CreateShape(const Vector3 &scale, bool forDynamicBody) const override;
    bool ShapeFieldsChanged() const override { return radius != m_builtRadius; }
    bool ResizeShape(btCollisionShape &shape, const Vector3 &scale) const override;
    void MarkShapeFieldsBuilt() override { m_builtRadius = radius; }
    float Volume(const Vector3 &scale) const override;

private:
    float m_builtRadius = -1.0f;
};

}  // namespace arena
