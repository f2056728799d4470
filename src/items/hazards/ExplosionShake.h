#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

/// The jolt of a blast on the view: when its object is enabled the main camera shakes, fully within
/// `fullDistance` of it and less the farther away, down to nothing at `noneDistance`.
class ExplosionShake : public Component {
public:
    float duration = 0.45f;              // s
    Vector3 strength{0.25f, 0.25f, 0.1f};  // m at full strength
    int vibrato = 22;
    float fullDistance = 3.0f;           // m from the camera
    float noneDistance = 20.0f;          // m

    /// The share of `strength` a blast `distance` m from the camera gives: 1 up to fullDistance, then
    /// falling straight to 0 at noneDistance.
    float Falloff(float distance) const;

    void OnEnable() override;

    static void Describe(TypeInfo<ExplosionShake> &t);
};

}  // namespace arena
