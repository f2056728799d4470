#pragma once

#include "platform/physics/Collider.h"

namespace arena {

/// A capsule around `center` along a local axis; `height` is the whole length, caps included
/// (a height below twice the radius makes a ball).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // m, > 0; scales with the larger of the two other axes
    float height = 2.0f;  // m, > 0; scales with the capsule's own axis
    int direction = 1;    // 0 = x, 1 = y, 2 = z

    static void Describe(TypeInfo<CapsuleCollider> &t);

protected:
    btCollisionShape *CreateShape(const Vector3 &scale, bool forDynamicBody) const override;
    bool ShapeFieldsChanged() const override {
        return radius != m_builtRadius || height != m_builtHeight || direction != m_builtDirection;
    }
    void MarkShapeFieldsBuilt() override {
        m_builtRadius = radius;
        m_builtHeight = height;
        m_builtDirection = direction;
    }
    float Volume(const Vector3 &scale) const override;

private:
    void ScaledSize(const Vector3 &scale, float &r, float &cylinder) const;

    float m_builtRadius = -1.0f;
    float m_builtHeight = -1.0f;
    int m_builtDirection = -1;
};

}  // namespace arena
