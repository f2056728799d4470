#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class SceneObject;

/// Passes each collision of its object on to `targetObject` as the message "CollisionMessage" with the
/// collision; the target need not handle it.
class CollisionMessage : public Component {
public:
    static constexpr const char *kMessage = "CollisionMessage";

    Ref<SceneObject> targetObject;

    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<CollisionMessage> &t);
};

}  // namespace arena
