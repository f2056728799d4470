#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Something brittle: the first time its object strikes something on `layerMask` faster than
/// `minSpeed`, the object is gone (its colliders at once, the object at the end of the frame). The
/// sound and the pieces are the impact's own effect on the same object (CollisionEffect), so a slow
/// bump that shows no effect breaks nothing either.
class BreakOnImpact : public Component {
public:
    LayerMask layerMask;      // what it breaks on
    float minSpeed = 2.0f;    // m/s of relative speed the impact must exceed
    bool broken = false;      // set at the breaking impact; later ones are ignored

    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<BreakOnImpact> &t);
};

}  // namespace arena
