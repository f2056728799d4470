#pragma once

namespace arena {

/// Registers the impact and hit component types scene data may name (CollisionEffect, RigidbodyHit,
/// ObjectRaycast, the collision relays, physics adjustments, timers and followers); safe to call more
/// than once.
void RegisterImpactComponents();

}  // namespace arena
