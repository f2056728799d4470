#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Deactivates its object at its first collision.
class DeactivateOnCollision : public Component {
public:
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<DeactivateOnCollision> &t);
};

}  // namespace arena
