#pragma once

#include "platform/core/Value.h"
#include "platform/math/Vector3.h"

namespace arena {

/// A hit on one muscle, as MuscleHitRelay::Hit received it and PuppetBehaviour::onPostHit reports it.
struct MuscleHit {
    int muscleIndex = -1;  // in Puppet::muscles
    float unpin = 0.0f;    // how much pin the hit takes away (1 = the hit muscle's whole pin)
    Vector3 force;         // impulse, N·s, world
    Vector3 position;      // where it struck, world
};

/// Scene bindings on an event carrying a hit get the muscle's index.
inline Value ToValue(const MuscleHit &hit) { return hit.muscleIndex; }

}  // namespace arena
