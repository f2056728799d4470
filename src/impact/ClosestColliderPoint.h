#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Collider;

/// Keeps its object on the surface of `closestCollider`: every 0.08 s it moves to the collider's point
/// nearest to where it is.
class ClosestColliderPoint : public Component {
public:
    static constexpr float kInterval = 0.08f;  // s between moves

    Ref<Collider> closestCollider;  // empty: the object stays where it is
    float timer = 0.0f;             // s since the last move

    void Update() override;

    static void Describe(TypeInfo<ClosestColliderPoint> &t);
};

}  // namespace arena
