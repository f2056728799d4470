#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class RigidBody;
class SceneObject;
class Transform;

/// Something that bursts into loose pieces: at its first collision (or when broken by code) the intact
/// body is hidden, the object is held still and its pieces under `rootParts` appear in its place; a
/// moment later its own collider goes, so only the pieces stay solid.
class ExplodingObject : public Component {
public:
    bool explodeOnCollision = true;
    Ref<SceneObject> rootMeshRenderers;   // the intact body; optional
    Ref<Transform> rootParts;             // the pieces, inactive until the break
    float collisionTimer = 0.2f;          // s from the break until the own collider is off
    std::vector<Ref<RigidBody>> rbParts;  // collected at start
    bool isCollided = false;
    Ref<RigidBody> rb;

    /// The break itself; nothing once broken.
    void Break();

    void Start() override;
    void Update() override;
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<ExplodingObject> &t);

private:
    bool m_colliderOff = false;
};

}  // namespace arena
