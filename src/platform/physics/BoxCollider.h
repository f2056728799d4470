#pragma once

#include "platform/physics/Collider.h"

namespace arena {

/// A box of `size` (local, scaled with the object) around `center`.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one;  // m, every side > 0

    static void Describe(TypeInfo<BoxCollider> &t);

protected:
    btCollisionShape *CreateShape(const Vector3 &scale, bool forDynamicBody) const override;
    bool ShapeFieldsChanged() const override { return !(size.x == m_builtSize.x && size.y == m_builtSize.y && size.z == m_builtSize.z); }
    void MarkShapeFieldsBuilt() override { m_builtSize = size; }
    float Volume(const Vector3 &scale) const override;

private:
    Vector3 m_builtSize;
};

}  // namespace arena
