#pragma once

#include "platform/core/LayerMask.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// How a system's particles meet the physics world: each frame a particle's move is cast as a ray
/// against the colliders on `collidesWith`; on a hit it loses part of its lifetime and bounces off.
struct ParticleCollision {
    bool enabled = false;
    LayerMask collidesWith = LayerMask::Everything();
    float bounce = 1.0f;        // 0..1 of the speed kept, mirrored off the surface
    float lifetimeLoss = 0.0f;  // 0..1 of the start lifetime lost per hit; 1 = dies on the first
    float radiusScale = 1.0f;   // collision radius = size / 2 * this
    bool sendCollisionMessages = false;

    static void Describe(TypeInfo<ParticleCollision> &t);
};

}  // namespace arena
