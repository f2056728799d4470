#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class Image;
class MeshCollider;
class MoveOnGround;
class RigidBody;
class SceneObject;
class StuffObject;
class Transform;

/// One piano of a piano drop: its body, whose direct children are the parts, and the local poses that
/// put it back together.
struct Piano {
    Ref<Transform> root_parts;                     // the body: rigid body, collider, DisableTimer, collision relay
    Vector3 root_pos;                              // the body's local position under the carrier, recorded at set-up
    Vector3 root_rot;                              // its local Euler angles (degrees)
    std::vector<Ref<RigidBody>> parts_rb;          // each direct child's body, in sibling order
    std::vector<Ref<MeshCollider>> parts_colliders;  // each direct child's mesh collider, same order
    std::vector<Vector3> init_pos;                 // each part's local position
    std::vector<Vector3> init_rot;                 // each part's local Euler angles (degrees)

    static void Describe(TypeInfo<Piano> &t);
};

/// A piano drop on a self-managed item: a held finger hangs the next piano under it (its carrier is the
/// ground follower), lifting the finger drops it, and its first impact breaks it into parts that tumble
/// on their own. The pianos take turns; one whose turn comes again is put back together exactly.
class Pianoforte : public Component {
public:
    std::vector<Piano> pianos;      // used in turn; at least one
    float waitTime = 1.5f;          // s after a drop before the next pick-up
    Ref<MoveOnGround> moveOnGround; // carries the hanging piano; its object is the pianos' parent while they hang
    Ref<StuffObject> mStuffObject;
    int currentIdx = 0;             // the piano picked up next
    Ref<Image> loadBar;             // the shared item load bar
    bool drop_ready = true;
    bool isFluctuating = false;     // a piano hangs under the finger
    float currWaitTime = 0.0f;      // s waited since the last drop

    void OnTouchDownCall(const Finger &finger);  // "OnTouchDownCall": picks up the current piano
    void OnTouchUpCall(const Finger &finger);    // "OnTouchUpCall": drops the hanging one
    /// "CollisionMessage" from a piano body's relay: freezes that object and, for a piano, frees its parts.
    void CollisionMessage(SceneObject *obj);

    void OnCreate() override;
    void Update() override;

    static void Describe(TypeInfo<Pianoforte> &t);

private:
    void PickUp();
    void Drop();
};

}  // namespace arena
