#pragma once

#include "platform/math/Vector3.h"

#include <span>

namespace arena {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

/// One point where two colliders touch, in world space; the normal points from the other side
/// towards the side receiving the report.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
};

/// What Component::OnCollision hears when its collider (or its body) starts touching something.
/// Every member describes the other side. The contacts live only during the call: copy what you keep.
struct Collision {
    Collider *collider = nullptr;      // the other collider
    RigidBody *rigidbody = nullptr;    // its body; null for a static collider
    SceneObject *gameObject = nullptr; // the body's object, or the collider's when static
    Transform *transform = nullptr;    // of that object
    Vector3 relativeVelocity;          // m/s: the other side's velocity minus ours, before the impact was solved
    std::span<const ContactPoint> contacts;
};

}  // namespace arena
