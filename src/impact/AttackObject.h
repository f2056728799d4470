#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Marks an object the dummy throws at the player: the player damage it does when it reaches the camera.
class AttackObject : public Component {
public:
    float damage = 1.0f;  // player health

    static void Describe(TypeInfo<AttackObject> &t);
};

}  // namespace arena
