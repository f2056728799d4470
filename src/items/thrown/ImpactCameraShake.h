#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

/// Gives a heavy hit its weight on screen: when its object strikes something on `layerMask` faster
/// than `minSpeed`, the main camera's position shakes briefly.
class ImpactCameraShake : public Component {
public:
    LayerMask layerMask = LayerMask::Of(8);        // what has to be struck; the dummy's body parts by default
    float minSpeed = 6.0f;                         // m/s of relative speed the impact must exceed
    float duration = 0.25f;                        // s
    Vector3 strength{0.12f, 0.12f, 0.0f};          // m of jolt on each axis at the start, fading out
    int vibrato = 18;                              // changes of direction a second

    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<ImpactCameraShake> &t);
};

}  // namespace arena
