#pragma once

#include "platform/math/Vector3.h"

namespace arena {

class Collider;
class RigidBody;
class Transform;

/// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// One thing a ray or a swept sphere met.
struct RaycastHit {
    Vector3 point;                   // world; (0, 0, 0) for a sweep that started inside the collider
    Vector3 normal;                  // world, unit, facing the query
    float distance = 0.0f;           // metres along the ray; 0 for a sweep that started inside
    Collider *collider = nullptr;
    RigidBody *rigidbody = nullptr;  // the collider's body; null for a static collider
    Transform *transform = nullptr;  // of the collider's object
};

}  // namespace arena
