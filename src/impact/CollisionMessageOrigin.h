#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class SceneObject;

/// Tells `targetObject` which object collided: the message "CollisionMessage" with its own object
/// (a SceneObject*) each time that object collides; the target need not handle it.
class CollisionMessageOrigin : public Component {
public:
    static constexpr const char *kMessage = "CollisionMessage";

    Ref<SceneObject> targetObject;

    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<CollisionMessageOrigin> &t);
};

}  // namespace arena
