#pragma once

namespace arena {

/// Registers the physics component types scene data may name (RigidBody, the colliders, the joints);
/// safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace arena
