#pragma once

#include "platform/core/Value.h"
#include "platform/math/Vector3.h"

namespace arena {

class RigidBody;
class SceneObject;
struct Collision;

/// A new contact between a muscle and something else, as PuppetBehaviour::onPostCollision reports it.
/// The pointers live only during the event (the collision's contacts even less): copy what you keep.
struct MuscleCollision {
    int muscleIndex = -1;                   // in Puppet::muscles
    const Collision *collision = nullptr;   // the report as the physics gave it
    SceneObject *other = nullptr;           // the other side's object
    RigidBody *otherBody = nullptr;         // its body; null for static colliders
    Vector3 relativeVelocity;               // m/s: the other side's velocity minus the muscle's
    float impulse = 0.0f;                   // N·s: what the impact is estimated to carry
    bool isStay = false;                    // reports are of new contacts only, so always false for now
};

/// Scene bindings on an event carrying a collision get the muscle's index.
inline Value ToValue(const MuscleCollision &c) { return c.muscleIndex; }

}  // namespace arena
