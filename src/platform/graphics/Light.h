#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace arena {

/// A directional light (the sun): its rays travel along the object's +z, so the rotation alone matters.
/// The renderer lights with the first enabled one; with `shadows`, objects that cast shadows darken
/// what lies behind them out to `shadowDistance` from the camera.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0 no darkening .. 1 only ambient light in the shadow
    float shadowDistance = 30.0f;  // units from the camera that get shadows

    static void Describe(TypeInfo<Light> &t);

    /// The way the light travels (world, unit length).
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace arena
