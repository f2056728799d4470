#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

/// Knocks a dummy muscle its object collides with: a muscle hit of `unpin` with the impulse `forceDir`.
class CollisionUnpin : public Component {
public:
    float unpin = 5.0f;
    Vector3 forceDir;  // N·s, world

    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<CollisionUnpin> &t);
};

}  // namespace arena
