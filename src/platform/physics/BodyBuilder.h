#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btCollisionShape;

namespace arena {

class Collider;
class PhysicsWorld;
class RigidBody;

/// Turns a body's colliders into what Bullet simulates: one shape (the only collider's own shape when
/// it sits unrotated on the centre of mass, else a compound of all), the centre of mass, mass and inertia.
class BodyBuilder {
public:
    /// Makes the collider's shape again if its fields, its scale or its use changed (the old one is buried).
    static void EnsureShape(PhysicsWorld &world, Collider &collider, bool forDynamicBody);
    /// Where the collider's shape sits in the world: its object's pose moved by the scaled centre.
    static void ShapeWorldPose(const Collider &collider, Vector3 &position, Quaternion &rotation);
    /// Sets the body's shape, centre of mass, mass and inertia from its colliders (shapes already ensured).
    /// Returns the compound made for it, or null when a collider's shape serves directly.
    static btCollisionShape *Build(RigidBody &body);
    /// The shape of a body without colliders: it collides with nothing, but has to have one.
    static btCollisionShape &PlaceholderShape();
    /// Frees a shape and whatever it holds (triangle data).
    static void DestroyShape(btCollisionShape *shape);
};

}  // namespace arena
