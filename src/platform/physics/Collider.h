#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/TransformWatch.h"

#include <cstdint>

class btCollisionShape;
class btCollisionObject;

namespace arena {

class PhysicsWorld;
class RigidBody;
template <class T>
class TypeInfo;

/// A shape on an object. It is part of the nearest enabled RigidBody on its object or above it;
/// with none it is a static obstacle that follows its transform. Sizes scale with the object's lossy scale.
class Collider : public Component {
public:
    Vector3 center;            // local offset of the shape, scaled with the object
    bool isTrigger = false;    // no contact response and no reports; queries see it only when asked
    float friction = 0.6f;     // >= 0; multiplied with the other side's (Bullet's rule)
    float bounciness = 0.0f;   // 0..1; multiplied with the other side's

    /// The body this collider is part of as of the last physics step; null when static.
    RigidBody *attachedRigidbody() const { return m_body; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<Collider> &t);

protected:
    /// A new shape for an object of lossy scale `scale`, centred on the shape's origin (the centre
    /// offset is applied by the caller). `forDynamicBody`: the shape must be convex.
    virtual btCollisionShape *CreateShape(const Vector3 &scale, bool forDynamicBody) const = 0;
    /// Whether the type's own shape fields differ from what the current shape was built from.
    virtual bool ShapeFieldsChanged() const = 0;
    /// Remembers the type's own shape fields as built.
    virtual void MarkShapeFieldsBuilt() = 0;
    /// Makes `shape` (one this type's CreateShape made) what CreateShape would make now, in place, so
    /// a body keeps its shape and its place in the broad phase; false when the type cannot.
    virtual bool ResizeShape(btCollisionShape &, const Vector3 & /*scale*/) const { return false; }
    /// Volume at `scale` (m³): how a body shares its mass and finds its centre among its colliders.
    virtual float Volume(const Vector3 &scale) const = 0;

    /// A size a shape can be built from: tiny positive instead of zero, negative or NaN (warned once).
    float SafeSize(float size, const char *field) const;

private:
    friend class PhysicsWorld;
    friend class BodyBuilder;
    friend class BodySync;
    friend class PhysicsQueries;
    friend class ContactReporter;

    /// Whether the shape must be made again for this scale and use.
    bool ShapeOutdated(const Vector3 &scale, bool forDynamicBody) const;
    void MarkBuilt(const Vector3 &scale, bool forDynamicBody);

    PhysicsWorld *m_world = nullptr;          // set while registered with a world
    RigidBody *m_body = nullptr;              // the body the shape is part of; null = static
    btCollisionShape *m_shape = nullptr;      // owned by the world
    PhysicsWorld *m_spareWorld = nullptr;     // switched off with its shape kept (owned by that world)
    btCollisionObject *m_object = nullptr;    // own collision object (static colliders and triggers)
    TransformWatch m_watch;                   // static: up to the root; in a body: up to the body
    Vector3 m_relativePosition;               // pose in the body's frame (unscaled), when attached
    Quaternion m_relativeRotation;
    int m_childIndex = -1;                    // index in the body's compound; -1 when the body uses it directly
    int m_worldIndex = -1;                    // place in the world's list
    std::uint32_t m_id = 0;                   // the world's id for contact pairs (static colliders)
    Vector3 m_builtScale;
    Vector3 m_builtCenter;
    float m_builtFriction = -1.0f;
    float m_builtBounciness = -1.0f;
    bool m_builtTrigger = false;
    bool m_builtForDynamic = false;
    bool m_shapeBuilt = false;
    bool m_needsAssign = false;               // find the owning body again at the next flush
};

}  // namespace arena
